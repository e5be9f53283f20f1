/*
 * Edits the template's optional detail grid: when there is none, only an add button shows; when
 * there is one, a property area shows its row heights, left offset, fonts, line width, total-row
 * labels and flags, plus its columns as an editable table. Property widgets and the add, delete
 * and move buttons change the design through ReportDesign::change and then emit edited. Cell edits
 * reach the model's dataChanged, which calls store() to rebuild the column list from the table's
 * text and commit it only when it differs. load() refills every widget from the design with
 * m_loading set, so the widgets' own change signals write nothing back while it runs.
 */
#include "frmreportgridpanel.h"

#include "designkit.h"
#include "reportdesign.h"

#include "core/numberformat.h"
#include "ui/gridcelldelegate.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace DesignKit;

// Column indexes of the column table, in the same order as the FixedColumn list built in the
// constructor; load() appends cells and store() reads them by these positions, so the two must
// change together.
enum ColumnField { CTitle, CField, CText, CWidth, CAlign, CFormat, CSum, CBlankZero, CWrap };

// Only title, field, text, width and alignment are set here; format, sum, blank zero and wrap keep
// what ReportColumn's default construction gives them.
ReportColumn newColumn(const QString &title, const QString &field, double width, HAlign align = HAlign::Left,
                       const QString &text = QString())
{
    ReportColumn c;
    c.title = title;
    c.field = field;
    c.text = text;
    c.width = width;
    c.align = align;
    return c;
}

} // namespace

// Builds every widget once and shows no values: load() fills them from the design and decides
// whether the add button or the property area is visible.
TReportGridPanel::TReportGridPanel(ReportDesign &design, std::function<QStringList()> fields, QWidget *parent)
    : QWidget(parent), m_design(design), m_fields(std::move(fields))
{
    QWidget *page = this;
    auto *layout = new QVBoxLayout(this);
    btnaddgrid = new QToolButton(page);
    btnaddgrid->setObjectName(QStringLiteral("btnaddgrid"));
    btnaddgrid->setText(QStringLiteral("添加明细表"));
    layout->addWidget(btnaddgrid);

    m_gridProperties = new QWidget(page);
    auto *gridLayout = new QVBoxLayout(m_gridProperties);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    auto *form = new QGridLayout;
    edrowheight = spin(m_gridProperties, "edrowheight", 2, 50);
    edtitleheight = spin(m_gridProperties, "edtitleheight", 0, 50);
    edgridx = spin(m_gridProperties, "edgridx", 0, 200);
    edgridfont = spin(m_gridProperties, "edgridfont", 4, 36, 0.5);
    // Keyboard tracking is off, so typing a number fires valueChanged once when editing ends
    // rather than on each keystroke, and each typed value becomes one design change; 0 is shown as
    // special text instead of a number.
    edlinesperpage = new QSpinBox(m_gridProperties);
    edlinesperpage->setObjectName(QStringLiteral("edlinesperpage"));
    edlinesperpage->setRange(0, 200);
    edlinesperpage->setSpecialValueText(QStringLiteral("不固定"));
    edlinesperpage->setKeyboardTracking(false);
    form->addWidget(new QLabel(QStringLiteral("行高(mm):")), 0, 0);
    form->addWidget(edrowheight, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("标题行高:")), 0, 2);
    form->addWidget(edtitleheight, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("左边距:")), 1, 0);
    form->addWidget(edgridx, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("字号:")), 1, 2);
    form->addWidget(edgridfont, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("每页行数:")), 2, 0);
    form->addWidget(edlinesperpage, 2, 1);
    // The grid's fonts, lines and the labels of its total rows.
    cbgridfontname = combo(m_gridProperties, "cbgridfontname", fontFamilies(), true);
    cbgridbold = check(m_gridProperties, "cbgridbold", QStringLiteral("明细粗体"));
    cbgridtitlebold = check(m_gridProperties, "cbgridtitlebold", QStringLiteral("标题粗体"));
    edgridlinewidth = spin(m_gridProperties, "edgridlinewidth", 0, 3, 0.05, 2);
    edsubtotaltext = new QLineEdit(m_gridProperties);
    edsubtotaltext->setObjectName(QStringLiteral("edsubtotaltext"));
    edtotaltext = new QLineEdit(m_gridProperties);
    edtotaltext->setObjectName(QStringLiteral("edtotaltext"));
    form->addWidget(new QLabel(QStringLiteral("线宽(mm):")), 2, 2);
    form->addWidget(edgridlinewidth, 2, 3);
    form->addWidget(new QLabel(QStringLiteral("字体:")), 3, 0);
    form->addWidget(cbgridfontname, 3, 1);
    form->addWidget(cbgridbold, 3, 2);
    form->addWidget(cbgridtitlebold, 3, 3);
    form->addWidget(new QLabel(QStringLiteral("小计文字:")), 4, 0);
    form->addWidget(edsubtotaltext, 4, 1);
    form->addWidget(new QLabel(QStringLiteral("合计文字:")), 4, 2);
    form->addWidget(edtotaltext, 4, 3);
    gridLayout->addLayout(form);
    auto *flags = new QHBoxLayout;
    cbautoheight = check(m_gridProperties, "cbautoheight", QStringLiteral("行高随内容"));
    cbpagesubtotal = check(m_gridProperties, "cbpagesubtotal", QStringLiteral("每页小计"));
    cbgrandtotal = check(m_gridProperties, "cbgrandtotal", QStringLiteral("合计行"));
    flags->addWidget(cbautoheight);
    flags->addWidget(cbpagesubtotal);
    flags->addWidget(cbgrandtotal);
    flags->addStretch(1);
    gridLayout->addLayout(flags);

    // Nine columns in ColumnField order; a cell is addressed by these indexes in load() and
    // store(), so adding or reordering one here means changing the enum too.
    m_columnTable = GridTable({FixedColumn(QStringLiteral("FTITLE"), QStringLiteral("标题"), 62, -1, true),
                               FixedColumn(QStringLiteral("FFIELD"), QStringLiteral("字段"), 66, -1, true),
                               FixedColumn(QStringLiteral("FTEXT"), QStringLiteral("文字"), 44, -1, true),
                               FixedColumn(QStringLiteral("FWIDTH"), QStringLiteral("宽mm"), 40, 1, true, QStringLiteral("edFloat")),
                               FixedColumn(QStringLiteral("FALIGN"), QStringLiteral("对齐"), 34, 0, true),
                               FixedColumn(QStringLiteral("FFORMAT"), QStringLiteral("格式"), 60, -1, true),
                               FixedColumn(QStringLiteral("FSUM"), QStringLiteral("合计"), 32, 0, true),
                               FixedColumn(QStringLiteral("FBLANKZERO"), QStringLiteral("零空"), 32, 0, true),
                               FixedColumn(QStringLiteral("FWRAP"), QStringLiteral("折行"), 32, 0, true)});
    advcolumns = new TextGridView(m_gridProperties);
    advcolumns->setObjectName(QStringLiteral("advcolumns"));
    m_columnModel = new TextGridModel(&m_columnTable, advcolumns);
    m_columnModel->setEditable(true);
    // The three flag columns are check columns; load() writes their cells as "1" or "0", and
    // store() counts only "1" as set.
    for (const int c : {CSum, CBlankZero, CWrap})
        m_columnModel->setCheckColumn(c, true);
    advcolumns->setModel(m_columnModel);
    advcolumns->useForSettings();
    advcolumns->setSelectionBehavior(QAbstractItemView::SelectRows);
    advcolumns->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *delegate = new GridCellDelegate(m_columnModel, advcolumns);
    // Lists offered by the cell editor: the field column gets an empty entry first and then the
    // names from m_fields, fetched on every call so the list follows the template; choosing the
    // empty entry clears the field, leaving the column to show its text. For example, fields
    // {"数量", "金额"} give {"", "数量", "金额"}. Alignment and format get DesignKit's lists, and every
    // other column gets none.
    delegate->setItemSource([this](int, int column) -> std::optional<QStringList> {
        if (column == CField)
            return QStringList{QString()} + m_fields();
        if (column == CAlign)
            return alignTexts();
        if (column == CFormat)
            return formats();
        return std::nullopt;
    });
    advcolumns->setItemDelegate(delegate);
    gridLayout->addWidget(new QLabel(QStringLiteral("明细列（字段或文字二选一；文字中 {#row} 为行号）:")));
    gridLayout->addWidget(advcolumns, 1);
    // Each cell edit is stored at once; while load() is refilling the table this is skipped, so
    // putting the design's own values into the table is not written back to it.
    connect(m_columnModel, &QAbstractItemModel::dataChanged, this, [this] {
        if (!m_loading)
            store();
    });

    auto *buttons = new QHBoxLayout;
    // Adds each button to the row in call order; the stretch before the remove-grid button pushes
    // that one to the far end.
    const auto button = [&](const char *name, const QString &text) {
        auto *b = new QToolButton(m_gridProperties);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        buttons->addWidget(b);
        return b;
    };
    QToolButton *btnaddcolumn = button("btnaddcolumn", QStringLiteral("增加列"));
    QToolButton *btndeletecolumn = button("btndeletecolumn", QStringLiteral("删除列"));
    QToolButton *btncolumnup = button("btncolumnup", QStringLiteral("上移"));
    QToolButton *btncolumndown = button("btncolumndown", QStringLiteral("下移"));
    buttons->addStretch(1);
    QToolButton *btnremovegrid = button("btnremovegrid", QStringLiteral("删除明细表"));
    gridLayout->addLayout(buttons);
    layout->addWidget(m_gridProperties, 1);

    // Row of the table's current cell, or -1 when there is none; the add, delete and move buttons
    // all work from it.
    const auto currentColumn = [this] { return advcolumns->currentIndex().isValid() ? advcolumns->currentIndex().row() : -1; };
    // A new grid takes the template's font for both body and title with the title bold, and four
    // sample columns: a row-number column that has text {#row} and no field, then product name,
    // quantity and amount; quantity and amount get number formats, and only amount is summed.
    connect(btnaddgrid, &QToolButton::clicked, this, [this] {
        m_design.change([](ReportTemplate &t) {
            ReportGrid g;
            g.font = t.font;
            g.titleFont = t.font;
            g.titleFont.bold = true;
            g.columns = {newColumn(QStringLiteral("序号"), QString(), 12, HAlign::Center, QStringLiteral("{#row}")),
                         newColumn(QStringLiteral("产品名称"), QStringLiteral("产品名称"), 60),
                         newColumn(QStringLiteral("数量"), QStringLiteral("数量"), 25, HAlign::Right),
                         newColumn(QStringLiteral("金额"), QStringLiteral("金额"), 30, HAlign::Right)};
            g.columns[2].format = QStringLiteral("#0.##");
            g.columns[3].format = QStringLiteral("#,##0.00");
            g.columns[3].sum = true;
            t.grid = g;
        });
        Q_EMIT edited();
    });
    // After confirmation the grid is dropped and the page header band becomes the selection,
    // because the band that was selected may have lived in the grid; both signals are emitted so
    // the window redraws and updates its selection.
    connect(btnremovegrid, &QToolButton::clicked, this, [this] {
        if (!Msg::question(this, QStringLiteral("确实要删除明细表吗？")))
            return;
        m_design.change([](ReportTemplate &t) { t.grid.reset(); });
        m_design.select(DesignBand::PageHeader);
        Q_EMIT edited();
        Q_EMIT selectionChanged();
    });
    // These buttons sit in the property area, which load() shows only when the template has a
    // grid, so grid-> is reached only with a grid present. A new column goes after the current
    // one, or at the end when none is current: with four columns and row 1 current it is inserted
    // at 2, with none current at 4. Its title cell then becomes current.
    connect(btnaddcolumn, &QToolButton::clicked, this, [this, currentColumn] {
        const int at = currentColumn() < 0 ? m_design.report().grid->columns.size() : currentColumn() + 1;
        m_design.change([at](ReportTemplate &t) { t.grid->columns.insert(at, newColumn(QStringLiteral("新列"), QString(), 20)); });
        Q_EMIT edited();
        advcolumns->setCurrentIndex(m_columnModel->index(at, CTitle));
    });
    // Does nothing without a current column, and never removes the last remaining column: a grid
    // keeps at least one.
    connect(btndeletecolumn, &QToolButton::clicked, this, [this, currentColumn] {
        const int row = currentColumn();
        if (row < 0 || m_design.report().grid->columns.size() <= 1)
            return;
        m_design.change([row](ReportTemplate &t) { t.grid->columns.removeAt(row); });
        Q_EMIT edited();
    });
    // Shifts the current column by one place in either direction, ignoring moves past either end
    // (row 0 moved up gives -1 and returns); the current cell then follows the moved column to its
    // new row.
    const auto moveColumn = [this, currentColumn](int by) {
        const int row = currentColumn();
        const int to = row + by;
        if (row < 0 || to < 0 || to >= m_design.report().grid->columns.size())
            return;
        m_design.change([row, to](ReportTemplate &t) { t.grid->columns.move(row, to); });
        Q_EMIT edited();
        advcolumns->setCurrentIndex(m_columnModel->index(to, CTitle));
    };
    connect(btncolumnup, &QToolButton::clicked, this, [moveColumn] { moveColumn(-1); });
    connect(btncolumndown, &QToolButton::clicked, this, [moveColumn] { moveColumn(1); });

    // Common path for the property widgets: skipped while load() runs or when there is no grid,
    // otherwise one design change per signal followed by edited.
    const auto gridEdit = [this](const std::function<void(ReportGrid &)> &edit) {
        if (m_loading || !m_design.report().grid)
            return;
        m_design.change([&edit](ReportTemplate &t) { edit(*t.grid); });
        Q_EMIT edited();
    };
    connect(edrowheight, &QDoubleSpinBox::valueChanged, this, [gridEdit](double v) { gridEdit([v](ReportGrid &g) { g.rowHeight = v; }); });
    connect(edtitleheight, &QDoubleSpinBox::valueChanged, this, [gridEdit](double v) { gridEdit([v](ReportGrid &g) { g.titleHeight = v; }); });
    connect(edgridx, &QDoubleSpinBox::valueChanged, this, [gridEdit](double v) { gridEdit([v](ReportGrid &g) { g.x = v; }); });
    // One size box sets both body and title font sizes, so they always move together.
    connect(edgridfont, &QDoubleSpinBox::valueChanged, this, [gridEdit](double v) {
        gridEdit([v](ReportGrid &g) {
            g.font.size = v;
            g.titleFont.size = v;
        });
    });
    connect(edlinesperpage, &QSpinBox::valueChanged, this, [gridEdit](int v) { gridEdit([v](ReportGrid &g) { g.linesPerPage = v; }); });
    connect(cbautoheight, &QCheckBox::toggled, this, [gridEdit](bool on) { gridEdit([on](ReportGrid &g) { g.autoHeight = on; }); });
    connect(cbpagesubtotal, &QCheckBox::toggled, this, [gridEdit](bool on) { gridEdit([on](ReportGrid &g) { g.pageSubtotal = on; }); });
    connect(cbgrandtotal, &QCheckBox::toggled, this, [gridEdit](bool on) { gridEdit([on](ReportGrid &g) { g.grandTotal = on; }); });
    // The font combo is editable, so while typing it can be blank; blank text is ignored, and the
    // trimmed family is set on both fonts.
    connect(cbgridfontname, &QComboBox::currentTextChanged, this, [gridEdit](const QString &text) {
        if (!text.trimmed().isEmpty())
            gridEdit([text](ReportGrid &g) { g.font.family = g.titleFont.family = text.trimmed(); });
    });
    connect(cbgridbold, &QCheckBox::toggled, this, [gridEdit](bool on) { gridEdit([on](ReportGrid &g) { g.font.bold = on; }); });
    connect(cbgridtitlebold, &QCheckBox::toggled, this, [gridEdit](bool on) { gridEdit([on](ReportGrid &g) { g.titleFont.bold = on; }); });
    connect(edgridlinewidth, &QDoubleSpinBox::valueChanged, this, [gridEdit](double v) { gridEdit([v](ReportGrid &g) { g.lineWidth = v; }); });
    // The label fields commit when editing finishes, and only when the text differs from the
    // stored label, so leaving a field unchanged makes no edit; the text is read from the field at
    // the moment the change runs.
    connect(edsubtotaltext, &QLineEdit::editingFinished, this, [this, gridEdit] {
        if (m_design.report().grid && edsubtotaltext->text() != m_design.report().grid->subtotalText)
            gridEdit([this](ReportGrid &g) { g.subtotalText = edsubtotaltext->text(); });
    });
    connect(edtotaltext, &QLineEdit::editingFinished, this, [this, gridEdit] {
        if (m_design.report().grid && edtotaltext->text() != m_design.report().grid->totalText)
            gridEdit([this](ReportGrid &g) { g.totalText = edtotaltext->text(); });
    });
}

TReportGridPanel::~TReportGridPanel()
{
    // The grid forgets its table before the table goes.
    advcolumns->setModel(nullptr);
}

// Remembers the current cell before emptying the table and puts it back only if that row still
// exists: after deleting the last of four columns, row 3 is gone and no cell stays current.
void TReportGridPanel::load()
{
    m_loading = true;
    const bool hasGrid = m_design.report().grid.has_value();
    btnaddgrid->setVisible(!hasGrid);
    m_gridProperties->setVisible(hasGrid);
    const QModelIndex current = advcolumns->currentIndex();
    m_columnTable.setRowCount(0);
    if (hasGrid) {
        const ReportGrid &g = *m_design.report().grid;
        for (const ReportColumn &c : g.columns)
            m_columnTable.appendRow({c.title, c.field, c.text, QString::number(c.width, 'g', 6), alignTexts().value(alignIndex(c.align)),
                                     c.format, c.sum ? QStringLiteral("1") : QStringLiteral("0"),
                                     c.blankZero ? QStringLiteral("1") : QStringLiteral("0"), c.wrap ? QStringLiteral("1") : QStringLiteral("0")});
        edrowheight->setValue(g.rowHeight);
        edtitleheight->setValue(g.titleHeight);
        edgridx->setValue(g.x);
        edgridfont->setValue(g.font.size);
        edlinesperpage->setValue(g.linesPerPage);
        cbautoheight->setChecked(g.autoHeight);
        cbpagesubtotal->setChecked(g.pageSubtotal);
        cbgrandtotal->setChecked(g.grandTotal);
        cbgridfontname->setCurrentText(g.font.family);
        cbgridbold->setChecked(g.font.bold);
        cbgridtitlebold->setChecked(g.titleFont.bold);
        edgridlinewidth->setValue(g.lineWidth);
        // A label field that has focus is left alone, so a reload caused by some other edit does
        // not throw away text still being typed; its editingFinished commits it later.
        if (!edsubtotaltext->hasFocus())
            edsubtotaltext->setText(g.subtotalText);
        if (!edtotaltext->hasFocus())
            edtotaltext->setText(g.totalText);
    }
    // The model is refreshed once after all rows are in, and only then can the remembered row be
    // checked against the new row count.
    m_columnModel->refreshAll();
    if (current.isValid() && current.row() < m_columnTable.rowCount())
        advcolumns->setCurrentIndex(m_columnModel->index(current.row(), current.column()));
    m_loading = false;
}

// Each row starts from the existing column at the same position, so any ReportColumn fields the
// table does not show are kept; rows past the old count start from a default column.
void TReportGridPanel::store()
{
    if (!m_design.report().grid)
        return;
    QList<ReportColumn> columns;
    const QList<ReportColumn> &before = m_design.report().grid->columns;
    for (int r = 0; r < m_columnTable.rowCount(); ++r) {
        ReportColumn c = r < before.size() ? before[r] : ReportColumn{};
        c.title = m_columnTable.cellAt(r, CTitle);
        c.field = m_columnTable.cellAt(r, CField).trimmed();
        c.text = m_columnTable.cellAt(r, CText);
        bool ok = false;
        // A width is taken only when it reads as a number of at least 1, and is capped at 1000;
        // otherwise the column keeps its previous width. For example "0.5" and "abc" keep the old
        // value, and "1500" becomes 1000.
        const double width = ReadNumber(m_columnTable.cellAt(r, CWidth), &ok);
        c.width = ok && width >= 1 ? std::min(width, 1000.0) : c.width;
        c.align = alignOf(alignTexts().indexOf(m_columnTable.cellAt(r, CAlign)));
        c.format = m_columnTable.cellAt(r, CFormat).trimmed();
        // Sum is kept only for a column with a field, so a ticked text-only column such as the
        // {#row} one does not sum.
        c.sum = m_columnTable.cellAt(r, CSum) == QLatin1String("1") && !c.field.isEmpty();
        c.blankZero = m_columnTable.cellAt(r, CBlankZero) == QLatin1String("1");
        c.wrap = m_columnTable.cellAt(r, CWrap) == QLatin1String("1");
        columns.append(c);
    }
    // Compares every shown field in order; when nothing differs, for example when only a trailing
    // space on a field was removed by trimming, there is no design change, no undo step and no
    // edited signal.
    if (columns.size() == before.size()) {
        bool same = true;
        for (int i = 0; i < columns.size() && same; ++i)
            same = columns[i].title == before[i].title && columns[i].field == before[i].field && columns[i].text == before[i].text
                && columns[i].width == before[i].width && columns[i].align == before[i].align && columns[i].format == before[i].format
                && columns[i].sum == before[i].sum && columns[i].blankZero == before[i].blankZero && columns[i].wrap == before[i].wrap;
        if (same)
            return;
    }
    // The whole list replaces the grid's columns in one change, so any number of cell edits stored
    // together make a single step.
    m_design.change([&columns](ReportTemplate &t) { t.grid->columns = columns; });
    // Later: the model is still in its setData when this runs.
    QTimer::singleShot(0, this, &TReportGridPanel::edited);
}
