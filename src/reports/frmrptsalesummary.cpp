/*
 * Drives the summary windows. The constructor builds the filters, the export and chart buttons and
 * the chart beside the grid; outside the profit table it also adds the "点击查看" button delegate.
 * search() fills the grid from SalesSummary::summary, clears the sort indicator and hands the top
 * sellers to the chart. A button click passes its row to drillDown, which opens a detail window
 * for that row's key and the current dates. When the model is sorted, m_result's amounts and
 * profits are reordered in step, so they stay aligned with the grid's rows.
 */
#include "frmrptsalesummary.h"

#include "frmrptsaledetail.h"
#include "core/filesave.h"
#include "core/queryhelpers.h"
#include "core/settings.h"
#include "reports/salesranking.h"
#include "ui/filedialog.h"
#include "ui/msg.h"
#include "ui/saleschart.h"
#include "ui/gridcelldelegate.h"
#include "ui/session.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QBuffer>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>

TfrmRptSaleSummary::TfrmRptSaleSummary(Session &session, SalesReport report, QWidget *owner)
    : SalesReportWindow(session, report, SalesReportOf(report).title, owner)
{
    setObjectName(QStringLiteral("frmRptSaleSummary"));
    addKeyFilters();
    addDateRange(QStringLiteral("从"), true, true);
    dtpto->setObjectName(QStringLiteral("dtpend"));
    findChild<QToolButton *>(QStringLiteral("spkuaijie"))->setObjectName(QStringLiteral("spb"));
    addSearchButton();
    connect(addFilterButton(QStringLiteral("sbexcel"), QStringLiteral("导出"), QStringLiteral("导出EXCEL")), &QToolButton::clicked, this,
            [this] { run([this] { exportClick(); }); });
    auto *chartButton = addFilterButton(QStringLiteral("sbchart"), QStringLiteral("图表"), QStringLiteral("显示或隐藏图表"));
    chartButton->setCheckable(true);
    connect(addFilterButton(QStringLiteral("sbchartpng"), QStringLiteral("导出图表"), QStringLiteral("把图表存为PNG图片")),
            &QToolButton::clicked, this, [this] { run([this] { exportChart(); }); });
    addFilterStretch();
    m_chart = new SalesChart(this);
    placeBesideGrid(m_chart);
    // Any stored value other than "0" shows the chart. Each later toggle writes the choice back.
    const bool chartShown = ReadSetting(m_session.appFolder, Setting::SalesChart) != QLatin1String("0");
    chartButton->setChecked(chartShown);
    showChart(chartShown);
    connect(chartButton, &QToolButton::toggled, this, [this](bool shown) {
        showChart(shown);
        WriteSetting(m_session.appFolder, Setting::SalesChart, shown ? QStringLiteral("1") : QStringLiteral("0"));
    });
    if (report == SalesReport::Profit) {
        setGridCaption(QStringLiteral("提示: 本报表取数自同一时间段内销售送货单的【销售单价】和【成本价】的差额"));
    } else {
        setGridCaption(QStringLiteral("   利润 = 数量 × (单价 − 成本价)；没有成本价（空或0）的行不计入利润"));
        // Only reports with a button column get the delegate. Its row argument goes straight to
        // drillDown.
        auto *buttons = new GridCellDelegate(m_model, advgrid);
        advgrid->setItemDelegate(buttons);
        connect(buttons, &GridCellDelegate::buttonClicked, this, [this](int row, int) { run([this, row] { drillDown(row); }); });
    }
    // A click on a column header sorts every summary but the profit table.
    const bool sortable = report != SalesReport::Profit;
    m_model->setSortable(sortable);
    // Sort column -1 clears the indicator, so the grid starts in the query's key order.
    advgrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    advgrid->setSortingEnabled(sortable);
    // order[i] is the old row that now stands at i. For example, {2,0,1} moves old row 2 to the
    // top. value() yields 0 for a row the lists lack.
    connect(m_model, &TextGridModel::rowsReordered, this, [this](const QList<int> &order) {
        QList<double> amounts, profits;
        for (int from : order) {
            amounts.append(m_result.amounts.value(from));
            profits.append(m_result.profits.value(from));
        }
        m_result.amounts = std::move(amounts);
        m_result.profits = std::move(profits);
    });
}

void TfrmRptSaleSummary::opening()
{
    const QDate today = QDate::currentDate();
    dtpfrom->setDate(firstDefaultDay(m_session.params[QStringLiteral("自动查单天数")]));
    // The end date is the last day of the current month, taken from daysInMonth (the 29th in a
    // leap-year February).
    dtpto->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

void TfrmRptSaleSummary::search()
{
    auto *button = findChild<QToolButton *>(QStringLiteral("sbsearch"));
    button->setEnabled(false);
    // The guard re-enables the button on every exit, including when summary() throws a database
    // error.
    const auto enable = qScopeGuard([button] { button->setEnabled(true); });
    showResult(SalesSummary(m_session.db, m_session.params).summary(m_report, {dtpfrom->date(), dtpto->date(), keyText(), guigeText()}));
    // A new result comes in the summary's own order.
    advgrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // The profit table has buttonColumn -1, which turns the buttons off.
    m_model->setButtonColumn(m_result.buttonColumn, m_result.buttonColumn >= 0);
    m_chart->setBars(TopSales(m_report, m_result),
                     m_report == SalesReport::Profit ? QStringLiteral("利润前15名") : QStringLiteral("销售金额前15名"));
    LogOperation(m_session.db, ptitle->text(), QStringLiteral("查询"), QStringLiteral("报表查询"));
}

void TfrmRptSaleSummary::drillDown(int row)
{
    const QStringList key = SalesSummary::rowKey(m_report, m_result, row);
    // A row whose key parts are all empty opens nothing.
    if (key.join(QString()).isEmpty())
        return;
    // The detail lives on its own: closing the summary leaves it open. It belongs to the main
    // window, which frees it at the latest when the program ends.
    QWidget *host = window() != this ? window() : nullptr;
    auto *detail = TfrmRptSaleDetail::create(m_session, m_report, key.value(0), key.value(1), dtpfrom->date(), dtpto->date(), host);
    if (!detail)
        return;
    detail->show();
    detail->raise();
    detail->activateWindow();
}

void TfrmRptSaleSummary::exportClick()
{
    exportGrid(ptitle->text(), ptitle->text());
}

void TfrmRptSaleSummary::showChart(bool shown)
{
    m_chart->setVisible(shown);
    // Saving the chart as a picture is possible only while the chart is visible.
    findChild<QToolButton *>(QStringLiteral("sbchartpng"))->setEnabled(shown);
}

void TfrmRptSaleSummary::exportChart()
{
    if (!allowed(SalesReportOf(m_report).exportPermission))
        return;
    const QString file = FileDialog::saveFile(this, QStringLiteral("PNG图片|*.png"), QStringLiteral("png"),
                                              ptitle->text().trimmed() + QStringLiteral(".png"));
    if (file.isEmpty())
        return;
    // The PNG is first encoded into memory, so SaveFileContent writes the file in one step and can
    // report a failure with its reason.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    m_chart->picture().save(&buffer, "PNG");
    QString reason;
    if (!SaveFileContent(file, png, &reason)) {
        Msg::warning(this, QStringLiteral("图表没有保存：") + reason);
        return;
    }
    // The export is logged only after a successful save.
    LogOperation(m_session.db, ptitle->text().trimmed(), QStringLiteral("导出"), QStringLiteral("图表导出"));
}
