/*
 * Builds the pieces the designer panels reuse: fixed lists of alignment names, number patterns and
 * font families, the mapping between alignments and list positions, and factories for named spin
 * boxes, check boxes and combo boxes parented to a given widget.
 */
#include "designkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>

namespace DesignKit {

const QStringList &alignTexts()
{
    static const QStringList texts = {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")};
    return texts;
}

int alignIndex(HAlign a)
{
    // Indexes follow the order of alignTexts; anything other than Center or Right maps to 0.
    return a == HAlign::Center ? 1 : a == HAlign::Right ? 2 : 0;
}

HAlign alignOf(int index)
{
    // Any index other than 1 or 2, such as -1 from a combo with nothing selected, gives Left.
    return index == 1 ? HAlign::Center : index == 2 ? HAlign::Right : HAlign::Left;
}

const QStringList &formats()
{
    // Each list is built once, on first call, and returned by reference afterwards.
    static const QStringList list = {QString(), QStringLiteral("#,##0.00"), QStringLiteral("#0.00"), QStringLiteral("0.00"),
                                     QStringLiteral("#,##0.000"), QStringLiteral("#0.###"), QStringLiteral("0")};
    return list;
}

const QStringList &fontFamilies()
{
    static const QStringList list = {QStringLiteral("SimSun"), QStringLiteral("SimHei"), QStringLiteral("KaiTi"),
                                     QStringLiteral("FangSong"), QStringLiteral("Microsoft YaHei"), QStringLiteral("WenQuanYi Micro Hei")};
    return list;
}

QDoubleSpinBox *spin(QWidget *parent, const char *name, double min, double max, double step, int decimals)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    s->setSingleStep(step);
    s->setDecimals(decimals);
    // Without keyboard tracking the value changes only when editing ends, not on each digit typed.
    s->setKeyboardTracking(false);
    return s;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items, bool editable)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    c->addItems(items);
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace DesignKit
