/*
 * Bill list window. It searches the delivery notes of a period through `BillSearch` and shows the
 * result table directly from `m_result`. The result's per-row subtotal flags, statuses and row
 * numbers drive the row labels and colours. These side lists are reordered with the rows whenever
 * the model sorts, so row `i` of each list always belongs to row `i` of the table. Commands act on
 * the selected row's `FInterID`: `BillStore` checks the command first, may ask a question, then
 * applies it. The status cell of that one row is updated in place, except for delete, which
 * searches again.
 */
#include "frmsalebillmanagement.h"

#include "printing/frmbillprintselect.h"

#include "ui/session.h"
#include "bills/frmsalebill.h"
#include "core/database.h"
#include "core/databaseerror.h"
#include "core/permissions.h"
#include "core/queryhelpers.h"
#include "ui/frmgridsetting.h"
#include "ui/gridexport.h"
#include "ui/gridlayoutsave.h"
#include "ui/msg.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QComboBox>
#include <QCompleter>
#include <QCursor>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

Tfrmsalebillmanagement::Tfrmsalebillmanagement(Session &session, QWidget *owner)
    : ListWindow(QStringLiteral("单据列表"), owner), m_session(session)
{
    setObjectName(QStringLiteral("frmsalebillmanagement"));
    // The delivery note caption is the module name of most log rows written here.
    m_caption = session.params.deliveryNoteCaption();

    edsearchcontent = addSearchWords(QStringLiteral("录入单据上的内容试试吧。可输入多个条件，以空格分隔"));
    addDateRange(QStringLiteral("从"), true);
    addSearchButton();
    // This check box decides whether the next search adds subtotal rows, and with them whether the
    // grid can be sorted.
    cbshowxiaoji = new QCheckBox(QStringLiteral("显示小计"));
    cbshowxiaoji->setObjectName(QStringLiteral("cbshowxiaoji"));
    addFilter(QString(), cbshowxiaoji);
    addFilterStretch();

    setGridCaption(QStringLiteral("   单据列表 (双击打开单据)"));
    connect(addCaptionButton(QStringLiteral("sbnewbill"), QStringLiteral("新增")), &QToolButton::clicked, this,
            [this] { run([this] { newBillClick(); }); });
    connect(addCaptionButton(QStringLiteral("sbdelete"), QStringLiteral("删除")), &QToolButton::clicked, this,
            [this] { run([this] { deleteClick(); }); });
    connect(addCaptionButton(QStringLiteral("sbexcel"), QStringLiteral("导出")), &QToolButton::clicked, this,
            [this] { run([this] { exportClick(); }); });
    QToolButton *more = addCaptionButton(QStringLiteral("sbmore"), QStringLiteral("更多"));

    pmmore = new QMenu(this);
    pmmore->setObjectName(QStringLiteral("pmmore"));
    // Each menu entry is an action whose click goes through `run`, like the buttons.
    auto add = [this](const char *name, const char *caption, std::function<void()> click) {
        QAction *action = pmmore->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, click] { run(click); });
    };
    add("nprint", "打印 - 送货单", [this] { printClick(); });
    add("nqianhui", "签回 - 送货单", [this] { statusClick(BillCommand::SignBack); });
    pmmore->addSeparator();
    add("ngridsetting", "表格属性设置", [this] { gridSettingsClick(); });
    add("nsavegridproperty", "保存表格宽度和列顺序", [this] { saveWidthsClick(); });
    pmmore->addSeparator();
    add("nfanshen", "反审 - 送货单(标记为未打印)", [this] { statusClick(BillCommand::Reverse); });
    add("nzuofei", "作废 - 送货单", [this] { statusClick(BillCommand::Void); });
    // The 更多 button opens the menu at the mouse pointer rather than under the button.
    connect(more, &QToolButton::clicked, this, [this] { pmmore->popup(QCursor::pos()); });

    connect(advgrid, &QAbstractItemView::doubleClicked, this, [this] { run([this] { openClick(); }); });
    // What the result keeps per row follows the rows when they are sorted.
    connect(m_model, &TextGridModel::rowsReordered, this, [this](const QList<int> &order) {
        // `order[i]` is the old index of the row now at position `i`. For example, order {2,0,1}
        // turns side data [a,b,c] into [c,a,b]. A missing index yields a default value.
        auto follow = [&order](auto &perRow) {
            std::remove_reference_t<decltype(perRow)> sorted;
            for (int from : order)
                sorted.append(perRow.value(from));
            perRow = std::move(sorted);
        };
        follow(m_result.subtotal);
        follow(m_result.statuses);
        follow(m_result.rowNumbers);
    });
    // Rows whose stored number is 0 or missing get no row label.
    m_model->setRowLabel([this](int row) {
        const int n = m_result.rowNumbers.value(row);
        return n > 0 ? QString::number(n) : QString();
    });
    // A subtotal row takes the subtotal colour ahead of any status colour. An unknown status gives
    // an invalid colour, which means the default look.
    m_model->setCellColour([this](int row, int) {
        if (m_result.subtotal.value(row))
            return BillSubtotalColour();
        return m_statusColours.value(m_result.statuses.value(row));
    });
}

Tfrmsalebillmanagement::~Tfrmsalebillmanagement()
{
    // The model points at `m_result.table`, which is destroyed before the base window's model.
    // Switching the model to the base table first means it never refers to a destroyed table.
    m_model->setTable(&m_table);  // the result goes first
}

void Tfrmsalebillmanagement::firstShow()
{
    dtpfrom->setFocus();
    run([this] {
        // The customer names become choices in the search box. Index -1 then leaves the box empty
        // instead of showing the first name.
        edsearchcontent->addItems(BillSearch(m_session.db, m_session.params).customerNames());
        edsearchcontent->setCurrentIndex(-1);
        dtpfrom->setDate(firstDefaultDay(m_session.params[QStringLiteral("自动查单天数")]));
        dtpto->setDate(QDate::currentDate());
        search();
    });
}

bool Tfrmsalebillmanagement::allowed(int permission)
{
    return PermissionGranted(m_session.db, permission, this);
}

void Tfrmsalebillmanagement::search()
{
    // Searching needs permission 110210. Without it, nothing is searched or logged.
    if (!allowed(110210))
        return;
    BillSearch searcher(m_session.db, m_session.params);
    // A long period takes a moment: the caption counts the rows and the window keeps painting.
    const QString caption = gridCaption();
    // The progress callback repaints the caption with the row count read so far. It excludes user
    // input, so no click is handled halfway through a search.
    searcher.setProgress([this](qint64 rows) {
        setGridCaption(QStringLiteral("   正在查找… 已读取 %L1 行").arg(rows));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The guard puts the caption back on every way out: after the search, on a refusal and when an
    // exception escapes.
    const auto restoreCaption = qScopeGuard([&] { setGridCaption(caption); });
    // With no configured view, nothing is searched and the grid keeps its content, but the search
    // is still logged.
    if (searcher.view() != BillListView::None) {
        const bool subtotals = cbshowxiaoji->isChecked();
        BillListResult found = searcher.search({dtpfrom->date(), dtpto->date(), edsearchcontent->currentText().trimmed(), subtotals});
        // A refused search shows its message, returns focus to the search box and keeps the
        // previous result on screen without logging.
        if (!found.refusal.isEmpty()) {
            Msg::warning(this, found.refusal);
            edsearchcontent->setFocus();
            return;
        }
        // Status colours are reread on every search, so changed colour settings show on the next
        // search.
        m_statusColours = BillStatusColours(m_session.params);
        m_result = std::move(found);
        m_model->setTable(&m_result.table);
        m_model->setFooter(m_result.footer);
        m_model->setNumericColumns(m_result.numericColumns);
        // With subtotals, sorting is switched off in both the model and the view. Clearing the
        // sort indicator keeps a new result from showing an old sort arrow.
        m_model->setSortable(!subtotals);
        advgrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        advgrid->setSortingEnabled(!subtotals);
        advgrid->applyColumnSettings();
    }
    LogOperation(m_session.db, m_caption, QStringLiteral("查询"));
}

QString Tfrmsalebillmanagement::selectedId() const
{
    const int row = advgrid->currentIndex().row();
    // An invalid current index gives row -1, so with no selection the ID is empty.
    if (row < 0 || row >= m_result.table.rowCount())
        return {};
    return m_result.table.cell(row, QStringLiteral("FInterID")).trimmed();
}

QString Tfrmsalebillmanagement::billNo(const QString &interId) const
{
    // A bill has one `cqsalebill` row per line. Ordering by `FEntryID` takes the number from its
    // first line.
    return SelectValue(m_session.db, QStringLiteral("cqsalebill"), QStringLiteral("FBillNo"),
                       Where(QStringLiteral("FInterID=? order by FEntryID"), {interId.toLongLong()}));
}

void Tfrmsalebillmanagement::setSelectedStatus(const QString &status)
{
    const int row = advgrid->currentIndex().row();
    const int column = m_result.table.columnOf(QStringLiteral("FBillStatus"));
    // No selection, or a result without a status column, leaves the grid unchanged.
    if (row < 0 || row >= m_result.table.rowCount() || column < 0)
        return;
    m_result.table.setCellAt(row, column, status);
    // Only the changed row is repainted.
    m_model->refreshRows(row, row);
}

void Tfrmsalebillmanagement::openBill(const QString &interId)
{
    TfrmSaleBill editor(m_session, this);
    editor.l_InterID = interId;
    editor.exec();
}

void Tfrmsalebillmanagement::openClick()
{
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    LogOperation(m_session.db, m_caption, QStringLiteral("编辑"), billNo(id));
    openBill(id);
}

void Tfrmsalebillmanagement::newBillClick()
{
    if (!allowed(110211))
        return;
    LogOperation(m_session.db, m_caption, QStringLiteral("新增"));
    // "0" opens the editor on a new, unsaved bill.
    openBill(QStringLiteral("0"));
}

void Tfrmsalebillmanagement::deleteClick()
{
    if (!allowed(110212))
        return;
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    BillStore store(m_session.db, m_session.params);
    const StatusCheck check = store.checkCommand(BillCommand::Delete, id);
    if (!check.refusal.isEmpty()) {
        Msg::info(this, check.refusal);
        return;
    }
    // Delete always asks. The list is searched again whether or not the answer was yes.
    if (Msg::question(this, check.question))
        store.applyCommand(BillCommand::Delete, id);
    search();
}

void Tfrmsalebillmanagement::statusClick(BillCommand command)
{
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    BillStore store(m_session.db, m_session.params);
    const StatusCheck check = store.checkCommand(command, id);
    if (!check.refusal.isEmpty()) {
        Msg::info(this, check.refusal);
        return;
    }
    // Unlike delete, other commands ask only when the check returned a question.
    if (!check.question.isEmpty() && !Msg::question(this, check.question))
        return;
    // `applyCommand` returns the bill's new status, which is written into the selected row without
    // a new search.
    setSelectedStatus(store.applyCommand(command, id));
}

void Tfrmsalebillmanagement::printClick()
{
    if (!allowed(110213))
        return;
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    Tfrmbillprintselect dialog(m_session, this);
    dialog.l_GongnengID = PrintSelection::kDeliveryNotes;
    dialog.l_InterID = id;
    // The single-bill dialog opens with preview on, unlike batch printing.
    dialog.l_IfPreview = 1;
    dialog.exec();
    BillStore store(m_session.db, m_session.params);
    // The status is read back from the store after the dialog, because printing may have changed
    // it.
    setSelectedStatus(store.status(id));
    LogOperation(m_session.db, m_caption, QStringLiteral("打印"), billNo(id));
}

void Tfrmsalebillmanagement::exportClick()
{
    // Export is granted by the same permission as printing, 110213.
    if (!allowed(110213))
        return;
    auto *button = findChild<QToolButton *>(QStringLiteral("sbexcel"));
    button->setEnabled(false);
    // The grid is also disabled during the export. Both are re-enabled on failure before the
    // exception goes on.
    advgrid->setEnabled(false);
    TSAVEGRID record{QString(), QStringLiteral("销售查单-单据列表")};
    try {
        ExportGridToSpreadsheet(advgrid, record, this);
        LogOperation(m_session.db, QStringLiteral("销售查单"), QStringLiteral("导出"), QStringLiteral("单据查询界面导出查询结果"));
    } catch (...) {
        button->setEnabled(true);
        advgrid->setEnabled(true);
        throw;
    }
    button->setEnabled(true);
    advgrid->setEnabled(true);
}

void Tfrmsalebillmanagement::gridSettingsClick()
{
    // Permission 0 is asked before the settings dialog opens.
    if (!allowed(0))
        return;
    const BillListView view = BillSearch(m_session.db, m_session.params).view();
    if (view == BillListView::None)
        return;
    // The line view and the other view keep their grid settings under two different names, and the
    // dialog title follows the same choice.
    const bool lines = view == BillListView::Lines;
    Tfrmgridsetting dialog(m_session.db, lines ? QStringLiteral("销售查单-送货单") : QStringLiteral("销售查单-送货单2"),
                           QStringLiteral("REPORT"), this);
    dialog.setWindowTitle(lines ? QStringLiteral("表格设置 - 查询送货单") : QStringLiteral("表格设置 - 查询送货单2"));
    dialog.exec();
}

void Tfrmsalebillmanagement::saveWidthsClick()
{
    // Saves the current column widths and order under the list's own name.
    SaveGridLayout(m_session.db, advgrid, QStringLiteral("销售查单"), this);
}
