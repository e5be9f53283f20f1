#pragma once

#include "core/gridtable.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QToolButton;
class ReportDesign;
class TextGridModel;
class TextGridView;

// 明细表 on the designer's right: adds or removes the template's detail grid, its rows, fonts,
// lines and total rows, and its columns as a grid of their own (title, field or text, width,
// alignment, pattern, sum, blank zero, wrap).
class TReportGridPanel : public QWidget
{
    Q_OBJECT
public:
    // fields: the names a column may show, as the template's function offers them.
    TReportGridPanel(ReportDesign &design, std::function<QStringList()> fields, QWidget *parent = nullptr);
    ~TReportGridPanel() override;

    // Shows the template's grid.
    void load();

Q_SIGNALS:
    void edited();
    // The grid was removed with the band that was chosen in it.
    void selectionChanged();

private:
    // Takes the columns as the grid of columns holds them.
    void store();

    ReportDesign &m_design;
    std::function<QStringList()> m_fields;
    bool m_loading = false;
    GridTable m_columnTable;
    TextGridModel *m_columnModel = nullptr;
    TextGridView *advcolumns = nullptr;
    QWidget *m_gridProperties = nullptr;
    QToolButton *btnaddgrid = nullptr;
    QDoubleSpinBox *edrowheight = nullptr, *edtitleheight = nullptr, *edgridx = nullptr, *edgridfont = nullptr;
    QSpinBox *edlinesperpage = nullptr;
    QCheckBox *cbpagesubtotal = nullptr, *cbgrandtotal = nullptr, *cbautoheight = nullptr;
    QComboBox *cbgridfontname = nullptr;
    QCheckBox *cbgridbold = nullptr, *cbgridtitlebold = nullptr;
    QDoubleSpinBox *edgridlinewidth = nullptr;
    QLineEdit *edsubtotaltext = nullptr, *edtotaltext = nullptr;
};
