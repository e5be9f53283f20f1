/*
 * Employee editor dialog with four tabs of RecordForm fields (basic, work, private, memo) and a
 * photo panel beside the basic fields, bound to RecordPhoto::employee. FormShow fills the sex list
 * and, for an existing employee, loads the values by column and the photo. The OK button gathers
 * EmployeeEditing's columns, checks them, saves and keeps the returned id.
 */
#include "frmmodlinker.h"

#include "ui/session.h"
#include "core/databaseerror.h"
#include "masterdata/employeeediting.h"
#include "masterdata/recordphoto.h"
#include "ui/dialogbutton.h"
#include "ui/filedialog.h"
#include "ui/msg.h"
#include "ui/photopanel.h"
#include "ui/recordform.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QList<RecordForm::Field> kBasic = {
    {"edname", "姓名:", "fname"},          {"edsex", "性别:", "fsex", RecordForm::Combo},
    {"edchenghu", "称呼:", "fchenghu", RecordForm::Combo}, {"ednickname", "昵称:", "fnickname"},
    {"edgroup", "分组:", "fgroup", RecordForm::Combo},     {"edmobile", "手机:", "fmobile"},
    {"edxiaolingtong", "小灵通:", "fxiaolingtong"}, {"edfamilyphone", "住宅电话:", "ffamilyphone"},
    {"edprovince", "省份:", "fprovince", RecordForm::Combo}, {"edcity", "城市:", "fcity", RecordForm::Combo},
    {"edaddress", "住址:", "faddress"},    {"edpostcode", "邮编:", "fpostcode"},
    {"edblog", "博客:", "fblog"},          {"edperhttp", "网址:", "fperhttp"},
};
const QList<RecordForm::Field> kWork = {
    {"edcompany", "公司:", "fcompany"},          {"eddepartment", "部门:", "fdepartment", RecordForm::Combo},
    {"edduty", "职位:", "fduty", RecordForm::Combo}, {"edofficephone", "电话:", "fofficephone"},
    {"edofficefax", "传真:", "fofficefax"},      {"edcompanyaddress", "地址:", "fcompanyaddress"},
    {"edhttp", "网址:", "fhttp"},
};
const QList<RecordForm::Field> kPrivate = {
    {"edpeiou", "配偶:", "fpeiou"},     {"edchengyuan", "成员:", "fchengyuan"}, {"edbirthday", "生日:", "fbirthday"},
    {"edmemory", "纪念日:", "fmemory"}, {"edfirstdate", "初次相识日:", "ffirstdate"}, {"edemail", "邮件:", "femail"},
    {"edqq", "ＱＱ:", "fqq"},           {"edmsn", "MSN:", "fmsn"},              {"edaihao", "爱好:", "faihao"},
    {"edtechang", "特长:", "ftechang"},
};
const QList<RecordForm::Field> kMemo = {{"edmemo", "注释 (回车:Ctrl+Enter)", "fmemo", RecordForm::Note}};

// Unlike the customer dialog's helper, this returns the grid itself, so each page's fields can be
// added in one line.
QGridLayout *page(QTabWidget *tabs, const QString &title)
{
    auto *w = new QWidget(tabs);
    auto *grid = new QGridLayout(w);
    grid->setVerticalSpacing(5);
    tabs->addTab(w, title);
    return grid;
}

} // namespace

TfrmModLinker::TfrmModLinker(Session &session, QWidget *owner)
    : ContactDialog(owner), m_session(session)
{
    setObjectName(QStringLiteral("frmmodlinker"));
    setWindowTitle(QStringLiteral("员工资料"));
    auto *outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pagecontrol"));

    QGridLayout *basic = page(m_tabs, QStringLiteral("基本信息"));
    m_form->addFields(basic, kBasic, 2);
    // The texts are the size hint, the two button captions and the two refusals shown while the
    // employee is still new.
    m_photo = new PhotoPanel(QSize(140, 120),
                             {QStringLiteral("140*120"), QStringLiteral("添加照片"), QStringLiteral("清除照片"),
                              QStringLiteral("必须在编辑状态下才能添加照片，请先保存！"), QStringLiteral("必须在编辑状态下才能清除照片，请先保存！")},
                             m_tabs->widget(0));
    // The lambda reads l_IFNEW and l_ItemID each time it runs, not once here; an unsaved employee
    // yields 0.
    m_photo->bind(RecordPhoto::employee(session.db), [this] { return l_IFNEW ? qint64(0) : l_ItemID; });
    // The panel spans rows 0 to 6 in column 4, to the right of the two-per-row fields; row 7 takes
    // the spare height.
    basic->addWidget(m_photo, 0, 4, 7, 1);
    basic->setRowStretch(7, 1);
    m_form->addFields(page(m_tabs, QStringLiteral("工作信息")), kWork, 2);
    m_form->addFields(page(m_tabs, QStringLiteral("私人信息")), kPrivate, 2);
    m_form->addFields(page(m_tabs, QStringLiteral("  注    释  ")), kMemo, 1);
    // Only tabs 1 and 2, work and private, get a stretch row; row 10 lies below their fields.
    for (int i = 1; i < 3; ++i)
        static_cast<QGridLayout *>(m_tabs->widget(i)->layout())->setRowStretch(10, 1);
    outer->addWidget(m_tabs, 1);

    connect(AddOkCancelRow(this, outer), &QPushButton::clicked, this, [this] { run([this] { btnOKClick(); }); });
    resize(680, 400);
}

void TfrmModLinker::FormShow()
{
    if (auto *sex = qobject_cast<QComboBox *>(m_form->field(QStringLiteral("fsex")))) {
        sex->addItems({QStringLiteral("男"), QStringLiteral("女")});
        // Index -1 leaves the sex unset for a new employee.
        sex->setCurrentIndex(-1);
    }
    if (!l_IFNEW) {
        const MasterRecord record = EmployeeEditing(m_session.db).load(l_ItemID);
        for (auto it = record.begin(); it != record.end(); ++it)
            m_form->setText(it.key(), it.value());
        // A failed photo read does not stop the dialog from opening with the other fields filled.
        try {
            m_photo->showPicture(RecordPhoto::employee(m_session.db).load(l_ItemID));
        } catch (const DatabaseError &) {
            // The photo is a side matter.
        }
    }
    m_form->focus(QStringLiteral("fname"));
}

void TfrmModLinker::btnOKClick()
{
    MasterRecord record;
    for (const QString &column : EmployeeEditing::columns())
        record.insert(column, m_form->text(column));
    const EmployeeEditing editing(m_session.db);
    // The check takes only the record, with no id. Any refusal is shown as an error, with its
    // field focused.
    const SaveCheck check = editing.check(record);
    if (check.outcome != SaveCheck::Passed) {
        Msg::error(this, check.message);
        m_form->focus(check.field);
        return;
    }
    // save returns the id; for a new employee it is the one just created.
    l_ItemID = editing.save(record, l_IFNEW ? 0 : l_ItemID, l_ClassID);
    l_IFOK = true;
    accept();
}

