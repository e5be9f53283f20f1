/*
 * Window for the customer statement. It builds the search bar and caption buttons, runs
 * CustomerStatement::search into m_result and shows its table through m_model, colouring rows by
 * statement kind. m_result.kinds must stay index-aligned with the model's rows, so it is reordered
 * whenever the model sorts. Printing needs a search that ran first, because it reuses the saved
 * request l_QuerySQL. Double-clicking a delivery line opens its bill.
 */
#include "frmrptsale11.h"

#include "bills/frmsalebill.h"
#include "core/database.h"
#include "core/queryhelpers.h"
#include "printing/frmbillprintselect.h"
#include "ui/frmgridsetting.h"
#include "ui/gridexport.h"
#include "ui/gridlayoutsave.h"
#include "ui/msg.h"
#include "ui/session.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QScopeGuard>
#include <QToolButton>

namespace {

// The same grid name CustomerStatement::search reads its columns from, so settings and widths
// saved here shape the next search.
const QString kGrid = QStringLiteral("销售对账单");

} // namespace

TfrmRptSale11::TfrmRptSale11(Session &session, QWidget *owner)
    : ListWindow(QStringLiteral("对账单"), owner), m_session(session)
{
    setObjectName(QStringLiteral("frmrptsale11"));

    edsearchcontent = addSearchWords(QStringLiteral("录入送货单上的内容试试吧。可输入多个条件，以空格分隔"));
    addDateRange(QStringLiteral("从"), true, true);
    addSearchButton();
    addFilterStretch();

    setGridCaption(QStringLiteral("   对账单 (双击打开送货单)"));
    connect(addCaptionButton(QStringLiteral("sbexcel"), QStringLiteral("导出")), &QToolButton::clicked, this,
            [this] { run([this] { sbexcelClick(); }); });
    connect(addCaptionButton(QStringLiteral("sbprint"), QStringLiteral("打印对账单")), &QToolButton::clicked, this,
            [this] { run([this] { sbprintClick(); }); });
    QToolButton *more = addCaptionButton(QStringLiteral("sbmore"), QStringLiteral("更多"));
    // The buttons are found again by the object names given to addCaptionButton.
    findChild<QToolButton *>(QStringLiteral("sbexcel"))->setToolTip(QStringLiteral("导出EXCEL"));
    findChild<QToolButton *>(QStringLiteral("sbprint"))->setToolTip(QStringLiteral("打印"));
    more->setToolTip(QStringLiteral("更多其它功能"));

    pmmore = new QMenu(this);
    pmmore->setObjectName(QStringLiteral("pmmore"));
    QAction *settings = pmmore->addAction(QStringLiteral("表格属性设置"));
    settings->setObjectName(QStringLiteral("ngridsetting"));
    connect(settings, &QAction::triggered, this, [this] { run([this] { ngridsettingClick(); }); });
    QAction *save = pmmore->addAction(QStringLiteral("保存表格宽度和列顺序"));
    save->setObjectName(QStringLiteral("nsavegridproperty"));
    connect(save, &QAction::triggered, this, [this] { run([this] { SaveGridLayout(m_session.db, advgrid, kGrid, this); }); });
    connect(more, &QToolButton::clicked, this, [this] { pmmore->popup(QCursor::pos()); });

    connect(advgrid, &QAbstractItemView::doubleClicked, this, [this] { run([this] { advgridDblClick(); }); });
    // order gives, for each new row, its old row index. Rebuilding kinds that way keeps each row's
    // colour and the double-click check attached to its own row.
    connect(m_model, &TextGridModel::rowsReordered, this, [this](const QList<int> &order) {
        QList<StatementKind> kinds;
        for (int from : order)
            kinds.append(m_result.kinds.value(from));
        m_result.kinds = std::move(kinds);
    });
    m_model->setCellColour([this](int row, int) {
        // Delivery rows are white, return rows take the palette's Dark colour, and other rows get
        // an invalid QColor.
        switch (m_result.kinds.value(row, StatementKind::Other)) {
        case StatementKind::Delivery: return QColor(Qt::white);
        case StatementKind::Return: return QApplication::palette().color(QPalette::Dark);
        default: return QColor();
        }
    });
}

TfrmRptSale11::~TfrmRptSale11()
{
    // Points the model at the window's own table before m_result is destroyed, so the model never
    // refers to a destroyed table.
    m_model->setTable(&m_table);  // the result goes first
}

QString TfrmRptSale11::module() const
{
    // The trimmed title text is the module name written to the operation log.
    return ptitle->text().trimmed();
}

void TfrmRptSale11::firstShow()
{
    dtpfrom->setFocus();
    // Fills the search box with customer names and leaves it empty (index -1). The start date
    // comes from 自动查单天数 and the end date is the last day of the current month, e.g. any day in a
    // 30-day month gives the 30th. Then a first search runs.
    run([this] {
        edsearchcontent->addItems(CustomerStatement(m_session.db, m_session.params).customerNames());
        edsearchcontent->setCurrentIndex(-1);
        const QDate today = QDate::currentDate();
        dtpfrom->setDate(firstDefaultDay(m_session.params[QStringLiteral("自动查单天数")]));
        dtpto->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
        search();
    });
}

bool TfrmRptSale11::allowed(int permission)
{
    return PermissionGranted(m_session.db, permission, this);
}

void TfrmRptSale11::search()
{
    const StatementRequest request{dtpfrom->date(), dtpto->date(), edsearchcontent->currentText().trimmed()};
    CustomerStatement statement(m_session.db, m_session.params);
    StatementResult found = statement.search(request);
    // A refused search leaves the shown result and the saved request as they were.
    if (!found.refusal.isEmpty()) {
        Msg::warning(this, found.refusal);
        edsearchcontent->setFocus();
        return;
    }
    // The request is saved only after a search that ran, so printing uses the period and words of
    // the grid on screen.
    l_QuerySQL = request;
    m_result = std::move(found);
    // Set after the move, so the model points at the member table that stays alive.
    m_model->setTable(&m_result.table);
    m_model->setFooter(m_result.footer);
    m_model->setNumericColumns(m_result.numericColumns);
    m_model->setSortable(true);
    advgrid->applyColumnSettings();
    LogOperation(m_session.db, module(), QStringLiteral("查询"), QStringLiteral("生成对账单"));
}

void TfrmRptSale11::sbprintClick()
{
    if (!allowed(110513))
        return;
    // Empty until the first search that ran.
    if (!l_QuerySQL) {
        Msg::warning(this, QStringLiteral("请使用查询功能生成报表，再进行打印。"));
        return;
    }
    Tfrmbillprintselect dialog(m_session, this);
    dialog.l_GongnengID = PrintSelection::kReport;
    // printRows reads the lines again from the database with the saved request, so the grid's
    // sorting and hidden columns do not change the printout.
    dialog.l_Data = CustomerStatement(m_session.db, m_session.params).printRows(*l_QuerySQL);
    dialog.l_IfPreview = 1;
    dialog.exec();
    LogOperation(m_session.db, module(), QStringLiteral("打印"), QStringLiteral("报表打印"));
}

void TfrmRptSale11::sbexcelClick()
{
    if (!allowed(110513))
        return;
    auto *button = findChild<QToolButton *>(QStringLiteral("sbexcel"));
    // The button is disabled during the export and re-enabled by the scope guard on every exit,
    // including an exception.
    button->setEnabled(false);
    const auto enable = qScopeGuard([button] { button->setEnabled(true); });
    TSAVEGRID record{QString(), module()};
    if (ExportGridToSpreadsheet(advgrid, record, this))
        LogOperation(m_session.db, module(), QStringLiteral("导出"), QStringLiteral("报表数据导出"));
}

void TfrmRptSale11::advgridDblClick()
{
    const int row = advgrid->currentIndex().row();
    // Only delivery lines open a bill; returns, other lines and rows outside the table do nothing.
    if (row < 0 || row >= m_result.table.rowCount() || m_result.kinds.value(row) != StatementKind::Delivery)
        return;
    const QString id = m_result.table.cell(row, QStringLiteral("FInterID")).trimmed();
    // Without an ID in the row's FInterID cell nothing opens.
    if (id.isEmpty())
        return;
    // Logs the edit under the bill number of the bill's first line, before the editor opens.
    LogOperation(m_session.db, m_session.params.deliveryNoteCaption(), QStringLiteral("编辑"),
                 SelectValue(m_session.db, QStringLiteral("cqSaleBill"), QStringLiteral("FBillNo"),
                             Where(QStringLiteral("FInterID=? order by FEntryID"), {id.toLongLong()})));
    TfrmSaleBill editor(m_session, this);
    editor.l_InterID = id;
    editor.exec();
}

void TfrmRptSale11::ngridsettingClick()
{
    // Grid settings are guarded by permission 0, checked through PermissionGranted.
    if (!allowed(0))
        return;
    Tfrmgridsetting dialog(m_session.db, kGrid, QStringLiteral("REPORT"), this);
    dialog.setWindowTitle(QStringLiteral("表格设置 - ") + kGrid);
    dialog.exec();
}
