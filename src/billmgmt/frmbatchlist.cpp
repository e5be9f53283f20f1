/*
 * Shared base for the batch windows. It builds a fixed set of bill columns over one grid table.
 * The tick column is editable and the quantity and amount columns are numeric. `firstShow` fills
 * the period and the customer list, applies the subclass's preset filter and runs the subclass's
 * `search`. Each search passes its bills to `showBills`, which rebuilds the table, the per-row
 * colours and the footer sums. `tickAll` and `tickedIds` then work on the `FSelect` cells of that
 * same table. Exporting and logging use the window's period and title.
 */
#include "frmbatchlist.h"

#include "billsearch.h"
#include "ui/session.h"
#include "core/datetext.h"
#include "core/permissions.h"
#include "core/queryhelpers.h"
#include "ui/gridexport.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

BatchListWindow::BatchListWindow(Session &session, const QString &title, bool withUnit, QWidget *owner)
    : ListWindow(title, owner), m_session(session), m_batch(session.db, session.params)
{
    // The columns every batch list has, in display order. Later code always finds a column by
    // field name through `columnOf`, never by position, so inserting the optional unit column does
    // not disturb it.
    QList<TCols> columns = {
        FixedColumn(QStringLiteral("FInterID"), QStringLiteral("FInterID"), 0),
        FixedColumn(QStringLiteral("FSelect"), QStringLiteral("选择"), 40, 0, true),
        FixedColumn(QStringLiteral("FDate"), QStringLiteral("日期"), 90),
        FixedColumn(QStringLiteral("FBillNo"), QStringLiteral("单号"), 120),
        FixedColumn(QStringLiteral("FBillStatus"), QStringLiteral("状态"), 70, 0),
        FixedColumn(QStringLiteral("FCS"), QStringLiteral("客户名称"), 180),
        FixedColumn(QStringLiteral("FQty"), QStringLiteral("数量"), 80, 1),
    };
    // The unit column is inserted before amount and memo only when the window asks for it. Callers
    // pass true for the sign-back list and false for the print list.
    if (withUnit)
        columns.append(FixedColumn(QStringLiteral("FUnit"), QStringLiteral("单位"), 0, 0));
    columns.append(FixedColumn(QStringLiteral("FAmount"), QStringLiteral("金额"), 100, 1));
    columns.append(FixedColumn(QStringLiteral("FMemo"), QStringLiteral("备注"), 200));
    m_table = GridTable(columns);
    m_model->setTable(&m_table);
    m_model->setEditable(true);
    // `FSelect` holds "1" or "0" and is shown as a tick box. It is the only thing the user can
    // change, because edit triggers are turned off below.
    m_model->setCheckColumn(m_table.columnOf(QStringLiteral("FSelect")), true);
    m_model->setNumericColumns({m_table.columnOf(QStringLiteral("FQty")), m_table.columnOf(QStringLiteral("FAmount"))});
    // The colour of a row comes from `m_rowColours` by position. `QList::value` gives an invalid
    // `QColor` for a missing row, which means the default colour.
    m_model->setCellColour([this](int row, int) { return m_rowColours.value(row); });
    advgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);  // only the tick box changes
    advgrid->applyColumnSettings();
    advgrid->horizontalHeader()->setStretchLastSection(true);

    // The box is editable so any text can be searched, but `NoInsert` keeps typed text out of the
    // list of customer names.
    m_filterBox = new QComboBox;
    m_filterBox->setEditable(true);
    m_filterBox->setInsertPolicy(QComboBox::NoInsert);
    m_filterBox->setMinimumWidth(200);
}

void BatchListWindow::firstShow()
{
    run([this] {
        dtpfrom->setDate(firstDefaultDay(m_session.params[QStringLiteral("自动查单天数")]));
        dtpto->setDate(QDate::currentDate());
        // The customer names are loaded before the preset text is set, so the preset is not
        // replaced by the first item.
        m_filterBox->addItems(m_batch.customers());
        // The preset goes in before `search`, so the first search already filters by it. For the
        // print window this is `l_Customer`.
        m_filterBox->setEditText(presetFilter());
        search();
    });
}

bool BatchListWindow::allowed(int permission)
{
    return PermissionGranted(m_session.db, permission, this);
}

void BatchListWindow::showBills(const QList<BatchBill> &bills, bool colourByStatus)
{
    // Without status colouring the hash is empty, so every lookup below yields an invalid colour
    // and the rows keep the default look.
    const QHash<QString, QColor> colours = colourByStatus ? BillStatusColours(m_session.params) : QHash<QString, QColor>();
    // The new rows are built in a separate table with the same columns and moved in at the end.
    // `m_table` therefore never holds a half-built result.
    GridTable table(m_table.columns());
    m_rowColours.clear();
    double qty = 0;
    double amount = 0;
    for (const BatchBill &b : bills) {
        QStringList cells(table.columnCount());
        auto set = [&](const char *field, const QString &text) { cells[table.columnOf(QString::fromLatin1(field))] = text; };
        set("FInterID", b.interId);
        set("FSelect", QStringLiteral("0"));
        set("FDate", b.date);
        set("FBillNo", b.billNo);
        set("FBillStatus", b.status);
        set("FCS", b.customer);
        set("FQty", m_batch.qtyText(b.qty));
        set("FAmount", m_batch.amountText(b.amount));
        set("FMemo", b.memo);
        table.appendRow(cells);
        // One colour per row, kept in step with the appended rows so that the row index used by
        // the colour callback matches.
        m_rowColours.append(colours.value(b.status));
        qty += b.qty;
        amount += b.amount;
    }
    // An empty result still shows one blank row. Its empty `FSelect` keeps `tickAll` from ticking
    // it, and its empty `FInterID` keeps it out of `tickedIds`.
    if (bills.isEmpty()) {
        table.appendRow({});
        m_rowColours.append(QColor());
    }
    m_table = std::move(table);
    // The model is pointed at `m_table` again because its content was replaced wholesale by the
    // move.
    m_model->setTable(&m_table);
    // The footer shows 合计 under the status column and the formatted sums under quantity and
    // amount. The sums are of the unformatted values, added up in the loop above.
    QStringList footer(m_table.columnCount());
    footer[m_table.columnOf(QStringLiteral("FBillStatus"))] = QStringLiteral("合计");
    footer[m_table.columnOf(QStringLiteral("FQty"))] = m_batch.footerText(qty);
    footer[m_table.columnOf(QStringLiteral("FAmount"))] = m_batch.footerText(amount);
    m_model->setFooter(footer);
    advgrid->applyColumnSettings();
    // Widths fitted to the contents, never narrower than the column's own width; the hidden
    // columns stay hidden.
    for (int c = 0; c < m_table.columnCount(); ++c) {
        if (advgrid->isColumnHidden(c))
            continue;
        advgrid->resizeColumnToContents(c);
        // For example, a column whose contents fit in 60 pixels but whose own width is 90 stays at
        // 90, while contents needing 150 widen it to 150.
        advgrid->setColumnWidth(c, std::max(advgrid->columnWidth(c), m_table.columns()[c].fwidth));
    }
}

void BatchListWindow::tickAll(bool tick)
{
    const int column = m_table.columnOf(QStringLiteral("FSelect"));
    // Only rows with a non-empty tick cell change, so the blank placeholder row stays blank.
    for (int row = 0; row < m_table.rowCount(); ++row)
        if (!m_table.cellAt(row, column).isEmpty())
            m_table.setCellAt(row, column, tick ? QStringLiteral("1") : QStringLiteral("0"));
    // One refresh repaints every row after all cells are set, instead of one repaint per cell.
    m_model->refreshRows(0, m_table.rowCount() - 1);
}

QStringList BatchListWindow::tickedIds() const
{
    QStringList ids;
    for (int row = 0; row < m_table.rowCount(); ++row) {
        // Trimmed so that an ID made only of spaces counts as empty and its row is skipped.
        const QString id = m_table.cell(row, QStringLiteral("FInterID")).trimmed();
        // Only the exact text "1" counts as ticked.
        if (!id.isEmpty() && m_table.cell(row, QStringLiteral("FSelect")) == QLatin1String("1"))
            ids.append(id);
    }
    return ids;
}

void BatchListWindow::exportClick(const QString &filterText)
{
    // Permission 115013 is checked before the button is touched, so a refusal leaves the window as
    // it was.
    if (!allowed(115013))
        return;
    auto *button = findChild<QToolButton *>(QStringLiteral("sbexcel"));
    // The export button is disabled while the export runs. The catch block re-enables it before
    // rethrowing, so a failed export does not leave it dead.
    button->setEnabled(false);
    // The sheet name is the filter text followed by the two dates of the period in parentheses,
    // joined by 至.
    TSAVEGRID record{QString(), filterText + QLatin1Char('(') + DateText(dtpfrom->date()) + QStringLiteral("至")
                                    + DateText(dtpto->date()) + QLatin1Char(')')};
    try {
        ExportGridToSpreadsheet(advgrid, record, this);
        // The log row is written only when the export returned without throwing.
        LogOperation(m_session.db, ptitle->text().trimmed(), QStringLiteral("导出"), QStringLiteral("报表数据导出"));
    } catch (...) {
        button->setEnabled(true);
        throw;
    }
    button->setEnabled(true);
}

void BatchListWindow::logSearch()
{
    // Called by the subclasses after every search. The module of the log row is the window's
    // trimmed title.
    LogOperation(m_session.db, ptitle->text().trimmed(), QStringLiteral("查询"), QStringLiteral("报表查询"));
}
