/*
 * Shows the first-start guide as three steps in a grid; each has a heading, an explanation, a
 * status cell and a button that runs a main-window command. After each command returns, refresh()
 * builds a fresh FirstStartSteps and rewrites the status marks. wanted() decides whether the guide
 * is offered at all. done() records the 不再显示 choice before the dialog closes, so any way of
 * closing honours the tick. The two settings buttons pass a callback that turns the settings
 * window to the matching tab.
 */
#include "frmfirststart.h"

#include "frmmain2.h"
#include "admin/firststartsteps.h"
#include "admin/systemsettings.h"
#include "core/database.h"
#include "core/settings.h"
#include "ui/dialogbutton.h"
#include "ui/msg.h"
#include "ui/session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Opens the settings dialog on one of its pages.
std::function<void(QWidget *)> onPage(SystemSettings::Page page)
{
    // Runs on the window that runCommand hands it: finds the tab widget named "pages" and selects
    // the page by the enum's integer value; without such a child it does nothing.
    return [page](QWidget *window) {
        if (auto *pages = window->findChild<QTabWidget *>(QStringLiteral("pages")))
            pages->setCurrentIndex(int(page));
    };
}

QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Rich text for a status cell: green with a check mark when done, red otherwise; mark(false,
// "已设置", "未设置") gives a red 未设置.
QString mark(bool done, const QString &doneText, const QString &openText)
{
    if (done)
        return QStringLiteral("<span style=\"color:#23965f\">✔ ") + doneText + QStringLiteral("</span>");
    return QStringLiteral("<span style=\"color:#c0392b\">") + openText + QStringLiteral("</span>");
}

} // namespace

TfrmFirstStart::TfrmFirstStart(Session &session, TfrmMain2 &main)
    : QDialog(&main, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_session(session), m_main(main)
{
    setObjectName(QStringLiteral("TfrmFirstStart"));
    setWindowTitle(QStringLiteral("首次使用"));
    setMinimumWidth(560);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    auto *title = new QLabel(QStringLiteral("欢迎使用岚舟送货单管理软件"), this);
    QFont big = title->font();
    // The title is 1.4 times the inherited point size; 9 pt becomes 12.6 pt.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    title->setStyleSheet(QStringLiteral("color:#0b4f8a"));
    layout->addWidget(title);
    layout->addWidget(wrapped(QStringLiteral("开第一张送货单之前，建议先做好下面三件事。每一项都可以以后再做，"
                                             "也可以随时在“系统功能”菜单中找到；关闭本页不会改变任何设置。"), this));

    auto *steps = new QGridLayout;
    steps->setHorizontalSpacing(14);
    steps->setVerticalSpacing(4);
    steps->setColumnStretch(0, 1);
    // Each step takes three grid rows: row*3 holds the heading and status, row*3+1 the body and
    // button, and row*3+2 an 8-pixel gap. Step 2 therefore uses rows 6 to 8.
    const auto step = [&](int row, const QString &heading, QWidget *body, QLabel *status, QPushButton *button) {
        auto *head = new QLabel(QStringLiteral("<b>") + heading + QStringLiteral("</b>"), this);
        steps->addWidget(head, row * 3, 0);
        steps->addWidget(status, row * 3, 1, Qt::AlignRight);
        steps->addWidget(body, row * 3 + 1, 0);
        steps->addWidget(button, row * 3 + 1, 1, Qt::AlignRight | Qt::AlignTop);
        steps->setRowMinimumHeight(row * 3 + 2, 8);
    };
    lbpassword = new QLabel(this);
    lbpassword->setObjectName(QStringLiteral("lbpassword"));
    lbcompany = new QLabel(this);
    lbcompany->setObjectName(QStringLiteral("lbcompany"));
    // Starts empty; refresh() puts the current numbering scheme in it.
    lbnumbering = wrapped(QString(), this);
    lbnumbering->setObjectName(QStringLiteral("lbnumbering"));
    step(0, QStringLiteral("1. 设置管理员密码"), wrapped(QStringLiteral("新账套的系统管理员没有密码，任何人都能用它登录。"), this), lbpassword,
         link("lnkpassword", QStringLiteral("修改密码…"), QStringLiteral("mmodifypwd")));
    step(1, QStringLiteral("2. 填写公司信息"), wrapped(QStringLiteral("公司名称、地址和电话打印在每一张送货单上。"), this), lbcompany,
         link("lnkcompany", QStringLiteral("公司信息…"), QStringLiteral("systemsetting")));
    auto *numbering = new QWidget(this);
    auto *numberingText = new QVBoxLayout(numbering);
    numberingText->setContentsMargins(0, 0, 0, 0);
    numberingText->addWidget(wrapped(QStringLiteral("决定送货单单号的样子，例如年月日加流水号，或带前缀。"), numbering));
    numberingText->addWidget(lbnumbering);
    // The numbering step has no done or undone mark, so an unnamed empty label fills its status
    // cell.
    step(2, QStringLiteral("3. 选择单据编号方式"), numbering, new QLabel(this),
         link("lnknumbering", QStringLiteral("单据编号…"), QStringLiteral("systemsetting")));
    layout->addLayout(steps);

    auto *row = new QHBoxLayout;
    cbnoshow = new QCheckBox(QStringLiteral("不再显示"), this);
    cbnoshow->setObjectName(QStringLiteral("cbnoshow"));
    row->addWidget(cbnoshow);
    row->addStretch(1);
    auto *close = DialogButton(this, "btnclose", QStringLiteral("关闭"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    layout->addLayout(row);

    // The buttons are looked up again by the object names that link() gave them. refresh() runs
    // once runCommand has returned, so the marks show what the settings window changed.
    connect(findChild<QPushButton *>(QStringLiteral("lnkcompany")), &QPushButton::clicked, this, [this] {
        m_main.runCommand(QStringLiteral("systemsetting"), QStringLiteral("系统设置"), onPage(SystemSettings::Page::Company));
        RunShowingErrors(this, [this] { refresh(); });
    });
    connect(findChild<QPushButton *>(QStringLiteral("lnknumbering")), &QPushButton::clicked, this, [this] {
        m_main.runCommand(QStringLiteral("systemsetting"), QStringLiteral("系统设置"), onPage(SystemSettings::Page::Numbering));
        RunShowingErrors(this, [this] { refresh(); });
    });
    connect(findChild<QPushButton *>(QStringLiteral("lnkpassword")), &QPushButton::clicked, this, [this] {
        m_main.runCommand(QStringLiteral("mmodifypwd"), QStringLiteral("修改密码"));
        RunShowingErrors(this, [this] { refresh(); });
    });
    // The first refresh fills the status labels before the dialog shows.
    RunShowingErrors(this, [this] { refresh(); });
}

// Builds a guide button with a hand cursor and a minimum width of 110 pixels. It is enabled only
// when the main window's registry has a factory for the command.
QPushButton *TfrmFirstStart::link(const char *name, const QString &text, const QString &command)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumWidth(110);
    // A link whose window this version lacks stays disabled.
    button->setEnabled(m_main.commandAvailable(command));
    return button;
}

// False for anyone who is not an administrator, and false once the guide setting reads "0".
// Otherwise true while the password or the company data is missing. The numbering scheme never
// keeps the guide coming back.
bool TfrmFirstStart::wanted(Session &session)
{
    // The setting is trimmed first, so " 0" also turns the guide off; any other value, an empty
    // one included, leaves it on.
    if (!session.db.currentUser().isAdmin() || ReadSetting(session.appFolder, Setting::FirstStartGuide).trimmed() == QLatin1String("0"))
        return false;
    const FirstStartSteps steps(session.db, session.params);
    return !steps.passwordSet() || !steps.companyEntered();
}

void TfrmFirstStart::refresh()
{
    const FirstStartSteps steps(m_session.db, m_session.params);
    lbpassword->setText(mark(steps.passwordSet(), QStringLiteral("已设置"), QStringLiteral("未设置")));
    lbcompany->setText(mark(steps.companyEntered(), QStringLiteral("已填写"), QStringLiteral("未填写")));
    const QString scheme = steps.numberingScheme();
    // With a scheme "X" the label reads 现在：X; an empty scheme blanks the label.
    lbnumbering->setText(scheme.isEmpty() ? QString() : QStringLiteral("现在：") + scheme);
    // The marks change width; lay out again before the next paint.
    layout()->activate();
}

// Every close goes through done(): the close button rejects, and Esc and the title bar's close
// button both end in reject as well, so the tick is honoured on each path.
void TfrmFirstStart::done(int result)
{
    // Only a ticked box writes; an unticked box leaves whatever the setting held.
    if (cbnoshow->isChecked())
        WriteSetting(m_session.appFolder, Setting::FirstStartGuide, QStringLiteral("0"));
    QDialog::done(result);
}
