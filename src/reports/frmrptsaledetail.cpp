/*
 * Builds the detail window that a summary row opens, and runs its search, export and bill opening.
 * The constructor lays out the filters and fills in the dates handed over by the summary.
 * opening() then puts the key and guige into the filter boxes, so search() asks
 * SalesSummary::detail for that exact key over that period. A double-click opens the sale bill
 * editor on the row's FInterID, and export names the file after the key and the period.
 */
#include "frmrptsaledetail.h"

#include "frmrptsale01_det.h"
#include "frmrptsale02_det.h"
#include "frmrptsale20_det.h"
#include "frmrptsale21_det.h"
#include "frmrptsale22_det.h"

#include "bills/frmsalebill.h"
#include "core/queryhelpers.h"
#include "ui/msg.h"
#include "ui/session.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

TfrmRptSaleDetail::TfrmRptSaleDetail(Session &session, SalesReport report, const QString &key, const QString &guige,
                                     const QDate &from, const QDate &to, QWidget *owner)
    : SalesReportWindow(session, report, SalesReportOf(report).detailCaption, owner), m_key(key), m_guige(guige)
{
    setObjectName(QStringLiteral("frmRptSaleDetail"));
    setWindowFlag(Qt::Window);
    // The window frees itself on close, so no pointer to it may be kept once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 600);
    addKeyFilters();
    addDateRange(QStringLiteral("日期:    从"), false);
    dtpto->setObjectName(QStringLiteral("dtpend"));
    dtpfrom->setDate(from);
    dtpto->setDate(to);
    addSearchButton();
    connect(addFilterButton(QStringLiteral("sbexcel"), QStringLiteral("导出")), &QToolButton::clicked, this,
            [this] { run([this] { exportClick(); }); });
    connect(addFilterButton(QStringLiteral("btnclose"), QStringLiteral("关闭")), &QToolButton::clicked, this, &QWidget::close);
    addFilterStretch();
    setGridCaption(QStringLiteral("   双击打开单据"));
    connect(advgrid, &QAbstractItemView::doubleClicked, this, [this] { run([this] { openBill(); }); });
}

TfrmRptSaleDetail *TfrmRptSaleDetail::create(Session &session, SalesReport report, const QString &key, const QString &guige,
                                             const QDate &from, const QDate &to, QWidget *owner)
{
    // The profit table has no detail, so it falls through to nullptr; drillDown checks for that
    // before showing anything.
    switch (report) {
    case SalesReport::Customer: return new TfrmRptSale01_Det(session, key, guige, from, to, owner);
    case SalesReport::Product: return new TfrmRptSale02_Det(session, key, guige, from, to, owner);
    case SalesReport::Salesman: return new TfrmRptSale20_Det(session, key, guige, from, to, owner);
    case SalesReport::Driver: return new TfrmRptSale21_Det(session, key, guige, from, to, owner);
    case SalesReport::Vehicle: return new TfrmRptSale22_Det(session, key, guige, from, to, owner);
    case SalesReport::Profit: break;
    }
    return nullptr;
}

void TfrmRptSaleDetail::opening()
{
    setKey(m_key, m_guige);
}

void TfrmRptSaleDetail::search()
{
    QString refusal;
    // The refusal is set only for an empty key. The table is still shown in that case (empty, with
    // its footer), and the query is logged either way.
    showResult(SalesSummary(m_session.db, m_session.params).detail(m_report, {dtpfrom->date(), dtpto->date(), keyText(), guigeText()}, &refusal));
    LogOperation(m_session.db, windowTitle(), QStringLiteral("查询"), QStringLiteral("报表查询"));
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        // Focus goes back to the key box so the user can type the missing key.
        keyBox()->setFocus();
    }
}

void TfrmRptSaleDetail::openBill()
{
    const int row = advgrid->currentIndex().row();
    // Row -1 means nothing is selected. The footer row holds sums rather than a bill line, so
    // neither opens anything.
    if (row < 0 || m_model->isFooterRow(row))
        return;
    const QString id = m_result.table.cell(row, QStringLiteral("FInterID")).trimmed();
    if (id.isEmpty() || !allowed(110210))
        return;
    // The editor is modal and lives on the stack: exec() blocks until it closes, then it is
    // destroyed.
    TfrmSaleBill editor(m_session, this);
    editor.l_InterID = id;
    editor.exec();
}

void TfrmRptSaleDetail::exportClick()
{
    const QString period = QLatin1Char('(') + dtpfrom->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("至")
        + dtpto->date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(')');
    // A product detail is keyed by name and guige. For example, name 钢管 and guige 20 export as
    // "钢管-20(from至to)"; every other report uses the key alone.
    const QString key = m_report == SalesReport::Product ? keyText() + QLatin1Char('-') + guigeText() : keyText();
    exportGrid(key + period, windowTitle());
}
