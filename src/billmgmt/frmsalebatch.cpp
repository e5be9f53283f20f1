/*
 * Two batch windows built on the shared list. The print window lists a customer's bills by date,
 * opens a bill on double-click and prints the ticked bills. It prints either straight to the paper
 * printer with a fixed template or through the print-selection dialog in multi-bill mode. The
 * sign-back window lists bills found by search words, coloured by status, and signs back the
 * ticked bills. Each command runs its search again at the end so the list shows the new states.
 */
#include "frmsalebatch.h"

#include "ui/session.h"
#include "bills/frmsalebill.h"
#include "core/queryhelpers.h"
#include "printing/billprinter.h"
#include "printing/frmbillprintselect.h"
#include "printing/frmprintpreview.h"
#include "printing/paperprinter.h"
#include "printing/printerprinttarget.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

TfrmSaleBatch::TfrmSaleBatch(Session &session, QWidget *owner)
    : BatchListWindow(session, QStringLiteral("批量打印"), false, owner)
{
    setObjectName(QStringLiteral("frmSaleBatch"));
    addDateRange(QStringLiteral("日期:   从"), false);
    m_filterBox->setObjectName(QStringLiteral("edcs"));
    addFilter(QStringLiteral("客户名称:"), m_filterBox);
    addSearchButton();
    addFilterStretch();
    // Ticking and unticking change only the grid, so they are connected directly without going
    // through `run`.
    connect(addCommand(QStringLiteral("sballyes"), QStringLiteral("全选")), &QToolButton::clicked, this, [this] { tickAll(true); });
    connect(addCommand(QStringLiteral("sballno"), QStringLiteral("取消")), &QToolButton::clicked, this, [this] { tickAll(false); });
    // The export names its sheet after the current customer text and the period.
    connect(addCommand(QStringLiteral("sbexcel"), QStringLiteral("导出")), &QToolButton::clicked, this,
            [this] { run([this] { exportClick(m_filterBox->currentText()); }); });
    connect(addCommand(QStringLiteral("sbbatchprint"), QStringLiteral("批量打印")), &QToolButton::clicked, this,
            [this] { run([this] { batchPrintClick(); }); });
    connect(advgrid, &QAbstractItemView::doubleClicked, this, [this] { run([this] { openClick(); }); });
}

QString TfrmSaleBatch::presetFilter() const
{
    // Whatever a caller put into `l_Customer` before the window was first shown becomes the
    // starting filter text.
    return l_Customer;
}

void TfrmSaleBatch::search()
{
    // Print lists are not coloured by status.
    showBills(m_batch.printList(dtpfrom->date(), dtpto->date(), m_filterBox->currentText()), false);
    logSearch();
}

void TfrmSaleBatch::openClick()
{
    const int row = advgrid->currentIndex().row();
    // The blank row shown for an empty result has an empty `FInterID`, so double-clicking it does
    // nothing.
    const QString id = m_table.cell(row, QStringLiteral("FInterID")).trimmed();
    if (id.isEmpty())
        return;
    // Permission 110210 is asked only once there is a bill to open.
    if (!allowed(110210))
        return;
    // The editor is modal. The list is not searched again after it closes.
    TfrmSaleBill editor(m_session, this);
    editor.l_InterID = id;
    editor.exec();
}

void TfrmSaleBatch::batchPrintClick()
{
    if (!allowed(110213))
        return;
    const QStringList ids = tickedIds();
    // Nothing ticked means nothing is printed and nothing is logged.
    if (ids.isEmpty()) {
        Msg::info(this, QStringLiteral("您还没有选择批量打印的单据！"));
        return;
    }
    BillPrinter printer(m_session.db, m_session.params, m_session.appFolder);
    // A non-empty fixed template means the bills go straight to the configured paper printer,
    // shifted by its offset, with no dialog.
    const QString fixed = printer.fixedTemplate();
    if (!fixed.isEmpty()) {
        PaperPrinter paper(m_session.params);
        PrinterPrintTarget target(paper.printer());
        target.setOffset(paper.offset(m_session.appFolder));
        const PrintOutcome outcome = printer.PrintBill({fixed, ids, 0, PrintCaller::Batch}, target);
        // When printing fails, the outcome is shown and the method returns before logging and
        // before refreshing the list.
        if (!outcome.done) {
            ShowPrintOutcome(this, outcome);
            return;
        }
    } else {
        // The print dialog in multi-bill mode: a template and an option, no preview.
        Tfrmbillprintselect dialog(m_session, this);
        dialog.l_GongnengID = PrintSelection::kDeliveryNotes;
        // The dialog receives all ticked IDs as one comma-separated text.
        dialog.l_IDs = ids.join(QLatin1Char(','));
        dialog.exec();
    }
    // Reached after either way of printing, including when the dialog was closed without printing.
    // The list is then searched again so that changed statuses show.
    LogOperation(m_session.db, ptitle->text().trimmed(), QStringLiteral("打印"), QStringLiteral("批量打印"));
    search();
}

TfrmSaleBatchUpdateStatus::TfrmSaleBatchUpdateStatus(Session &session, QWidget *owner)
    : BatchListWindow(session, QStringLiteral("批量签回"), true, owner)
{
    setObjectName(QStringLiteral("frmSaleBatchUpdateStatus"));
    addDateRange(QStringLiteral("日期:   从"), false);
    m_filterBox->setObjectName(QStringLiteral("edsearchcontent"));
    m_filterBox->setToolTip(QStringLiteral("录入单据上的内容试试吧。可输入多个条件，以空格分隔"));
    // Enter in the search box runs the search, in addition to the search button.
    connect(m_filterBox->lineEdit(), &QLineEdit::returnPressed, this, [this] { run([this] { search(); }); });
    addFilter(QStringLiteral("检索内容:"), m_filterBox);
    addSearchButton();
    addFilterStretch();
    connect(addCommand(QStringLiteral("sballyes"), QStringLiteral("全选")), &QToolButton::clicked, this, [this] { tickAll(true); });
    connect(addCommand(QStringLiteral("sballno"), QStringLiteral("取消")), &QToolButton::clicked, this, [this] { tickAll(false); });
    connect(addCommand(QStringLiteral("sbbatchqianhui"), QStringLiteral("批量签回")), &QToolButton::clicked, this,
            [this] { run([this] { signBackClick(); }); });
    connect(addCommand(QStringLiteral("sbexcel"), QStringLiteral("导出")), &QToolButton::clicked, this,
            [this] { run([this] { exportClick(m_filterBox->currentText()); }); });
}

void TfrmSaleBatchUpdateStatus::search()
{
    // Sign-back lists are coloured by bill status.
    showBills(m_batch.signBackList(dtpfrom->date(), dtpto->date(), m_filterBox->currentText()), true);
    logSearch();
}

void TfrmSaleBatchUpdateStatus::signBackClick()
{
    // The ticked IDs are passed as they are, possibly none. No question or message is shown here
    // before the list is refreshed.
    m_batch.signBack(tickedIds());
    search();
}
