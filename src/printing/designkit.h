#pragma once

#include "reporttemplate.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QWidget;

// What the designer's panels share: the fields they are made of, and the lists they offer.
namespace DesignKit {

// 左, 中, 右 as the detail grid's columns name them.
const QStringList &alignTexts();
int alignIndex(HAlign a);
HAlign alignOf(int index);
// The number patterns offered for a field or a column.
const QStringList &formats();
const QStringList &fontFamilies();

// A millimetre field that takes its value when typing ends.
QDoubleSpinBox *spin(QWidget *parent, const char *name, double min, double max, double step = 0.5, int decimals = 1);
QCheckBox *check(QWidget *parent, const char *name, const QString &text);
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items, bool editable);

} // namespace DesignKit
