/*
 * Customer editor dialog with three tabs of fields built by RecordForm from the tables below, each
 * entry naming the widget, its label and the database column. FormShow fills the combo lists and,
 * for an existing customer, loads its values by column. The OK button gathers every column
 * CustomerEditing lists, checks them, saves, and keeps the new id. A refusal from either the check
 * or the save leaves the dialog open with the field focused.
 */
#include "frmmodcustomer.h"

#include "ui/session.h"
#include "core/databaseerror.h"
#include "masterdata/customerediting.h"
#include "ui/dialogbutton.h"
#include "ui/msg.h"
#include "ui/recordform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Each entry gives the object name, label and column, plus a kind where the widget is not a plain
// line edit: combos for group and price style, a note box for the memo.
const QList<RecordForm::Field> kBasic = {
    {"edname", "客户名称:", "fname"},          {"edbianma", "客户编号:", "fbianma"},
    {"edgroup", "分组:", "fgroup", RecordForm::Combo}, {"edphone", "电        话:", "fphone"},
    {"edfax", "传        真:", "ffax"},        {"edlinker", "联  系  人:", "flinker"},
    {"edlinkerphone", "联系电话:", "flinkerphone"}, {"edcountry", "国家:", "fcountry"},
    {"edprovince", "省份:", "fprovince"},      {"edcity", "城市:", "fcity"},
    {"edpostcode", "邮编:", "fpostcode"},      {"edzhekou", "客户折扣率:", "FZHEKOU"},
    {"edpricestyle", "关联产品价格:", "FPRICESTYLE", RecordForm::Combo},
};
const QList<RecordForm::Field> kAddress = {{"edaddress", "地        址:", "faddress"}};
const QList<RecordForm::Field> kDetail = {
    {"edfaren", "法        人:", "ffaren"},      {"edkaihuhang", "开  户  行:", "fkaihuhang"},
    {"edemployees", "员工人数:", "femployees"}, {"edregamount", "注册资本:", "fregamount"},
    {"edannualsale", "年营业额:", "fannualsale"}, {"edyingyezhizhao", "营业执照:", "fyingyezhizhao"},
    {"edzhanghao", "帐号:", "fzhanghao"},       {"edshuihao", "税号:", "fshuihao"},
    {"edhangye", "行业:", "fhangye"},           {"ediso", "ISO编号:", "fiso"},
    {"edhttp", "网址:", "fhttp"},               {"edemail", "邮件:", "femail"},
    {"edfirstdate", "初次交易日期:", "ffirstdate"},
};
const QList<RecordForm::Field> kMemo = {{"edmemo", "注释 (回车:Ctrl+Enter)", "fmemo", RecordForm::Note}};

// Returns the page widget and hands its grid back through the out parameter, so the caller can
// reuse one pointer for each tab.
QWidget *page(QTabWidget *tabs, const QString &title, QGridLayout **grid)
{
    auto *w = new QWidget(tabs);
    *grid = new QGridLayout(w);
    (*grid)->setVerticalSpacing(5);
    tabs->addTab(w, title);
    return w;
}

} // namespace

TfrmModCustomer::TfrmModCustomer(Session &session, QWidget *owner)
    : ContactDialog(owner), m_session(session)
{
    setObjectName(QStringLiteral("frmmodcustomer"));
    setWindowTitle(QStringLiteral("客户资料"));
    auto *outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pagecontrol"));
    QGridLayout *grid = nullptr;
    page(m_tabs, QStringLiteral("基本信息"), &grid);
    m_form->addFields(grid, kBasic, 2);
    // The thirteen basic fields, two to a row, fill rows 0 to 6, so the address starts on row 7.
    // It is then stretched across columns 1 to 3, and row 8 takes the spare height.
    m_form->addFields(grid, kAddress, 1, 7);
    grid->addWidget(m_form->field(QStringLiteral("faddress")), 7, 1, 1, 3);
    grid->setRowStretch(8, 1);
    page(m_tabs, QStringLiteral("详细资料"), &grid);
    m_form->addFields(grid, kDetail, 2);
    grid->setRowStretch(7, 1);
    page(m_tabs, QStringLiteral("  注    释  "), &grid);
    m_form->addFields(grid, kMemo, 1);
    outer->addWidget(m_tabs, 1);

    connect(AddOkCancelRow(this, outer), &QPushButton::clicked, this, [this] { run([this] { btnOKClick(); }); });
    resize(600, 380);
}

void TfrmModCustomer::FormShow()
{
    const CustomerEditing editing(m_session.db);
    m_form->setItems(QStringLiteral("fgroup"), editing.groups());
    m_form->setItems(QStringLiteral("FPRICESTYLE"), CustomerEditing::priceStyles());
    // Not editable, so only listed price styles can be chosen.
    if (auto *style = qobject_cast<QComboBox *>(m_form->field(QStringLiteral("FPRICESTYLE"))))
        style->setEditable(false);
    if (!l_IFNEW) {
        const MasterRecord record = editing.load(l_ItemID);
        for (auto it = record.begin(); it != record.end(); ++it)
            m_form->setText(it.key(), it.value());
        // The stored value is trimmed first; findText returns -1 for a value not in the list,
        // which leaves the combo with no selection.
        if (auto *style = qobject_cast<QComboBox *>(m_form->field(QStringLiteral("FPRICESTYLE"))))
            style->setCurrentIndex(style->findText(record.value(QStringLiteral("FPRICESTYLE")).trimmed()));
    }
    m_form->focus(QStringLiteral("fname"));
}

void TfrmModCustomer::btnOKClick()
{
    MasterRecord record;
    for (const QString &column : CustomerEditing::columns())
        record.insert(column, m_form->text(column));
    const CustomerEditing editing(m_session.db);
    // The save checks again while it holds the writers' lock: a name or code another user took
    // since is refused like any other, and the fields keep what was typed.
    SaveResult saved;
    // A new customer is checked with id 0; an existing one passes its own id.
    saved.check = editing.check(record, l_IFNEW ? 0 : l_ItemID);
    if (saved.saved())
        saved = editing.save(record, l_IFNEW ? 0 : l_ItemID, l_ClassID);
    if (!saved.saved()) {
        const SaveCheck &check = saved.check;
        // An empty name gets an error box; every other refusal, including a failed save, gets a
        // warning.
        if (check.field == QLatin1String("fname") && recordText(record, QStringLiteral("fname")).isEmpty())
            Msg::error(this, check.message);
        else
            Msg::warning(this, check.message);
        m_form->focus(check.field);
        return;
    }
    // For a new customer this is the id the save assigned.
    l_ItemID = saved.id;
    l_IFOK = true;
    accept();
}
