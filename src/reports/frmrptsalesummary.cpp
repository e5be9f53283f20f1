#include "frmrptsalesummary.h"

#include "frmrptsaledetail.h"
#include "core/queryhelpers.h"
#include "ui/gridcelldelegate.h"
#include "ui/session.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QDateEdit>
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
    addFilterStretch();
    if (report == SalesReport::Profit) {
        setGridCaption(QStringLiteral("提示: 本报表取数自同一时间段内销售送货单的【销售单价】和【成本价】的差额"));
    } else {
        setGridCaption(QStringLiteral("   利润 = 数量 × (单价 − 成本价)；成本价为空的行不计入利润"));
        auto *buttons = new GridCellDelegate(m_model, advgrid);
        advgrid->setItemDelegate(buttons);
        connect(buttons, &GridCellDelegate::buttonClicked, this, [this](int row, int) { run([this, row] { drillDown(row); }); });
    }
    m_model->setSortable(report != SalesReport::Profit);
}

void TfrmRptSaleSummary::opening()
{
    const QDate today = QDate::currentDate();
    dtpfrom->setDate(firstDefaultDay(m_session.params[QStringLiteral("自动查单天数")]));
    dtpto->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

void TfrmRptSaleSummary::search()
{
    auto *button = findChild<QToolButton *>(QStringLiteral("sbsearch"));
    button->setEnabled(false);
    const auto enable = qScopeGuard([button] { button->setEnabled(true); });
    showResult(SalesSummary(m_session.db, m_session.params).summary(m_report, {dtpfrom->date(), dtpto->date(), keyText(), guigeText()}));
    m_model->setButtonColumn(m_result.buttonColumn, m_result.buttonColumn >= 0);
    LogOperation(m_session.db, ptitle->text(), QStringLiteral("查询"), QStringLiteral("报表查询"));
}

void TfrmRptSaleSummary::drillDown(int row)
{
    const QStringList key = SalesSummary::rowKey(m_report, m_result, row);
    if (key.join(QString()).isEmpty())
        return;
    auto *detail = new TfrmRptSaleDetail(m_session, m_report, key.value(0), key.value(1), dtpfrom->date(), dtpto->date(), this);
    detail->show();
    detail->raise();
    detail->activateWindow();
}

void TfrmRptSaleSummary::exportClick()
{
    exportGrid(ptitle->text(), ptitle->text());
}
