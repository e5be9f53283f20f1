/*
 * Operation-log list window. A date range, a user and search words form an OperationLogQuery for
 * OperationLogSearch, and its rows fill a fixed five-column grid with the count in the caption.
 * The user list, the dates and the first search are set up on first show, not in the constructor.
 * Return in the search-words field runs the search again.
 */
#include "frmoperationlog.h"

#include "admin/operationlogsearch.h"
#include "core/gridsettings.h"
#include "core/queryhelpers.h"
#include "ui/gridexport.h"
#include "ui/msg.h"
#include "ui/session.h"
#include "ui/textgridmodel.h"
#include "ui/textgridview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

TfrmOperationLog::TfrmOperationLog(Session &session, QWidget *owner)
    : ListWindow(QStringLiteral("操作日志"), owner), m_session(session)
{
    setObjectName(QStringLiteral("frmoperationlog"));
    addDateRange(QStringLiteral("从"), true);
    cbuser = new QComboBox;
    cbuser->setObjectName(QStringLiteral("cbuser"));
    cbuser->setEditable(true);
    cbuser->setInsertPolicy(QComboBox::NoInsert);
    cbuser->setMinimumWidth(120);
    addFilter(QStringLiteral("用户:"), cbuser);
    edsearchcontent = new QLineEdit;
    edsearchcontent->setObjectName(QStringLiteral("edsearchcontent"));
    edsearchcontent->setMinimumWidth(200);
    edsearchcontent->setToolTip(QStringLiteral("查找模块、功能和备注中的内容，可输入多个条件，以空格分隔"));
    connect(edsearchcontent, &QLineEdit::returnPressed, this, [this] { run([this] { search(); }); });
    addFilter(QStringLiteral("检索内容:"), edsearchcontent);
    addSearchButton();
    addFilterStretch();
    connect(addCaptionButton(QStringLiteral("sbexcel"), QStringLiteral("导出")), &QToolButton::clicked, this, [this] { run([this] { exportClick(); }); });

    // The columns are defined once here; search copies them into each new table so the grid layout
    // stays the same.
    m_table = GridTable({FixedColumn(QStringLiteral("FTime"), QStringLiteral("时间"), 150), FixedColumn(QStringLiteral("FUserName"), QStringLiteral("用户"), 110),
                         FixedColumn(QStringLiteral("FModule"), QStringLiteral("模块"), 150), FixedColumn(QStringLiteral("FFunction"), QStringLiteral("功能"), 120),
                         FixedColumn(QStringLiteral("FMemo"), QStringLiteral("备注"), 360)});
    m_model->setTable(&m_table);
    advgrid->applyColumnSettings();
    setGridCaption(QStringLiteral("   操作日志"));
}

void TfrmOperationLog::firstShow()
{
    run([this] {
        // A leading empty entry lets the user box start blank.
        cbuser->addItem(QString());
        cbuser->addItems(OperationLogSearch(m_session.db).users());
        // The start date comes from the 自动查单天数 parameter through firstDefaultDay; the end date is
        // today.
        dtpfrom->setDate(firstDefaultDay(m_session.params[QStringLiteral("自动查单天数")]));
        dtpto->setDate(QDate::currentDate());
        search();
    });
}

void TfrmOperationLog::search()
{
    const OperationLogQuery query{dtpfrom->date(), dtpto->date(), cbuser->currentText(), edsearchcontent->text()};
    // A non-empty refusal stops the search before any query runs, leaving the grid as it was.
    const QString refusal = OperationLogSearch::refusal(query);
    if (!refusal.isEmpty()) {
        Msg::warning(this, refusal);
        return;
    }
    const QList<OperationLogRow> rows = OperationLogSearch(m_session.db).search(query);
    // The new table replaces m_table whole and is handed to the model again, and the column
    // settings are re-applied, just as in the constructor.
    GridTable table(m_table.columns());
    for (const OperationLogRow &r : rows)
        table.appendRow({r.time, r.user, r.module, r.function, r.memo});
    m_table = table;
    m_model->setTable(&m_table);
    advgrid->applyColumnSettings();
    // %L1 groups the digits by locale; for example, 1234 rows shows as 1,234 in an English locale.
    setGridCaption(QStringLiteral("   操作日志（共 %L1 条）").arg(rows.size()));
}

void TfrmOperationLog::exportClick()
{
    TSAVEGRID record{QString(), QStringLiteral("操作日志")};
    // The export is logged only when ExportGridToSpreadsheet reports success.
    if (ExportGridToSpreadsheet(advgrid, record, this))
        LogOperation(m_session.db, QStringLiteral("操作日志"), QStringLiteral("导出"));
}
