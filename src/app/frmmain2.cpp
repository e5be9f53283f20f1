/*
 * Builds the main window: a banner, a home panel of picture and text buttons, and an MDI area that
 * replaces the panel while function windows are open. The home-panel buttons and the menu items
 * tied to commands go through runCommand. It looks the name up in the CommandRegistry, checks
 * permission, opens the window as MDI child, modal dialog or bill editor, and writes an
 * operation-log row. startUp runs the login; setUp then loads the parameters and starts two
 * timers, one rotating status-bar hints and one bringing the home panel back once few enough
 * function windows remain. closeEvent asks once; shutDown then saves settings, optionally backs
 * up, clears caches and closes the database.
 */
#include "frmmain2.h"
#include "core/pictures.h"

#include "printing/reportrenderer.h"

#include "artwork.h"
#include "frmabout.h"
#include "frmfirststart.h"
#include "frmlogin.h"
#include "picturebutton.h"
#include "ui/session.h"
#include "upgradedialog.h"
#include "admin/databackup.h"
#include "core/cachefolder.h"
#include "core/database.h"
#include "core/databaseerror.h"
#include "core/friendhint.h"
#include "core/permissions.h"
#include "core/picturestore.h"
#include "core/queryhelpers.h"
#include "core/settings.h"
#include "ui/filedialog.h"
#include "ui/functionwindow.h"
#include "ui/msg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("岚舟科技 - 送货单管理软件（启程版）");
const QString kProductName = QStringLiteral("岚舟送货单管理软件");
const QString kBanner = QStringLiteral("MERIDOX");
const QString kEnter = QStringLiteral("进入功能");
const QString kLogoName = QStringLiteral("mainlogo.PNG");

struct PictureButtonPlace
{
    const char *name;
    Artwork::Button picture;
    const char *menuItem;  // the 功能菜单 item that runs it
    const char *menuCaption;
};

// Picture buttons sit 150 pixels apart from x 25, so the five land at 25, 175, 325, 475 and 625
// inside APM. menuItem names the 功能菜单 action that mirrors each one.
const PictureButtonPlace kPictureButtons[] = {
    {"btnX2", Artwork::NewBill, "N5", "开送货单"},
    {"btnX5", Artwork::Statement, "N13", "对账单"},
    {"btnX10", Artwork::BatchPrint, "N4", "批量打印"},
    {"btnX11", Artwork::BatchSignBack, "N6", "批量签回"},
    {"btnX4", Artwork::BillList, "N7", "单据列表"},
};

struct TextButtonPlace
{
    const char *name;
    const char *caption;
    int left, top, width;
};

// Positions are relative to the M2 strip: two rows at tops 15 and 50, each button 30 pixels high.
const TextButtonPlace kTextButtons[] = {
    {"btnB1", "产品资料", 50, 15, 100},   {"btnB2", "客户资料", 50, 50, 100},
    {"btnB3", "员工资料", 150, 15, 100},  {"btnB6", "辅助资料", 150, 50, 100},
    {"btnR02", "产品销售汇总明细表", 280, 15, 150}, {"btnR01", "客户销售汇总明细表", 280, 50, 150},
    {"btnR03", "业务员销售统计报表", 435, 15, 150}, {"btnR04", "司机送货汇总明细表", 435, 50, 150},
    {"btnR10", "销售利润统计分析表", 590, 15, 150}, {"btnR09", "车号送货汇总明细表", 590, 50, 150},
};

} // namespace

TfrmMain2::TfrmMain2(Session &session, const CommandRegistry &commands, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_commands(commands)
{
    setObjectName(QStringLiteral("frmMain2"));
    setWindowTitle(QStringLiteral("岚舟送货单管理软件-启程版"));
    setMinimumSize(950, 650);
    resize(950, 680);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildBanner(client);
    buildHomePanel(client);
    m_mdi = new QMdiArea(client);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    // The MDI area starts hidden; showHomePanel always shows exactly one of it and PMAIN.
    m_mdi->hide();
    layout->addWidget(m_mdi, 1);
    setCentralWidget(client);

    buildMenus();
    buildStatusBar();
    // Runs after the buttons and menus exist, because it finds them by object name.
    enableCommands();

    // Both timers are created stopped; setUp starts them only after a successful login and
    // parameter load.
    TimerHint = new QTimer(this);
    TimerHint->setObjectName(QStringLiteral("TimerHint"));
    // 60000 ms gives one new hint a minute.
    TimerHint->setInterval(60000);
    connect(TimerHint, &QTimer::timeout, this, &TfrmMain2::TimerHintTimer);
    AutoShowTimer = new QTimer(this);
    AutoShowTimer->setObjectName(QStringLiteral("AutoShowTimer"));
    // The home panel check polls every 300 ms.
    AutoShowTimer->setInterval(300);
    connect(AutoShowTimer, &QTimer::timeout, this, &TfrmMain2::AutoShowTimerTimer);
}

TfrmMain2::~TfrmMain2() = default;

void TfrmMain2::buildBanner(QWidget *client)
{
    auto *toppanel = new QWidget(client);
    toppanel->setObjectName(QStringLiteral("toppanel"));
    toppanel->setFixedHeight(100);
    auto *row = new QHBoxLayout(toppanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *toppanel_left = new QLabel(toppanel);
    toppanel_left->setObjectName(QStringLiteral("toppanel_left"));
    // The left banner is fixed at 600 by 100; the right part stretches and tiles bannerTile, so
    // extra width is filled.
    toppanel_left->setFixedSize(600, 100);
    toppanel_left->setPixmap(Artwork::banner(600, 100));
    row->addWidget(toppanel_left);

    auto *toppanel_right = new QWidget(toppanel);
    toppanel_right->setObjectName(QStringLiteral("toppanel_right"));
    toppanel_right->setAutoFillBackground(true);
    QPalette tiled = toppanel_right->palette();
    tiled.setBrush(QPalette::Window, QBrush(Artwork::bannerTile(100)));
    toppanel_right->setPalette(tiled);
    auto *right = new QHBoxLayout(toppanel_right);
    right->setContentsMargins(0, 0, 0, 0);
    right->addStretch(1);
    auto *panelright = new QWidget(toppanel_right);
    panelright->setObjectName(QStringLiteral("panelright"));
    panelright->setFixedWidth(250);
    auto *logoBox = new QHBoxLayout(panelright);
    logoBox->setContentsMargins(0, 2, 8, 2);
    logoBox->addStretch(1);
    ilogo = new QLabel(panelright);
    ilogo->setObjectName(QStringLiteral("ilogo"));
    ilogo->setFixedSize(220, 96);
    ilogo->setAlignment(Qt::AlignCenter);
    ilogo->setToolTip(QStringLiteral("双击更换为公司LOGO图片,PNG格式,220*80"));
    // The main window's eventFilter turns a double-click here into changeLogo().
    ilogo->installEventFilter(this);
    logoBox->addWidget(ilogo);
    right->addWidget(panelright);
    row->addWidget(toppanel_right, 1);

    client->layout()->addWidget(toppanel);
}

void TfrmMain2::buildHomePanel(QWidget *client)
{
    PMAIN = new QWidget(client);
    PMAIN->setObjectName(QStringLiteral("PMAIN"));
    PMAIN->setAutoFillBackground(true);
    QPalette white = PMAIN->palette();
    white.setColor(QPalette::Window, Qt::white);
    PMAIN->setPalette(white);
    // PMAIN's resize and show events recentre the fixed-size APM block.
    PMAIN->installEventFilter(this);

    APM = new QWidget(PMAIN);
    APM->setObjectName(QStringLiteral("APM"));
    APM->setFixedSize(780, 350);
    int left = 25;
    for (const PictureButtonPlace &place : kPictureButtons) {
        auto *button = new PictureButton(Artwork::pictureButton(place.picture, 130), APM);
        button->setObjectName(QString::fromLatin1(place.name));
        button->setGeometry(left, 25, 130, 130);
        button->setToolTip(Artwork::buttonText(place.picture));
        const QString name = button->objectName();
        // The picture buttons have no caption, so their log rows carry an empty module.
        connect(button, &QAbstractButton::clicked, this, [this, name] { runCommand(name, QString()); });
        left += 150;
    }

    auto *M2 = new QWidget(APM);
    M2->setObjectName(QStringLiteral("M2"));
    // The text-button strip takes the bottom 96 pixels of the 350-pixel block, from y 254.
    M2->setGeometry(0, 350 - 96, 780, 96);
    for (const TextButtonPlace &place : kTextButtons) {
        auto *button = new QPushButton(QString::fromUtf8(place.caption), M2);
        button->setObjectName(QString::fromLatin1(place.name));
        button->setGeometry(place.left, place.top, place.width, 30);
        button->setCursor(Qt::PointingHandCursor);
        // A text button's caption becomes the log row's module.
        connect(button, &QPushButton::clicked, this, [this, button] { runCommand(button->objectName(), button->text()); });
    }
    client->layout()->addWidget(PMAIN);
    static_cast<QVBoxLayout *>(client->layout())->setStretchFactor(PMAIN, 1);
}

// With a command, the action runs that button's command with the button's text as caption. Without
// one, it runs a registry command of its own name when the registry has one. Otherwise the action
// stays unconnected and the caller wires its own handler.
QAction *TfrmMain2::addCommandAction(QMenu *menu, const QString &name, const QString &caption, const QString &command)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    if (!command.isEmpty()) {
        // Menu items of 功能菜单 and 基础资料 run their button's click, log row included.
        connect(action, &QAction::triggered, this, [this, command] {
            auto *button = findChild<QAbstractButton *>(command);
            runCommand(command, button ? button->text() : QString());
        });
    } else if (m_commands.find(name)) {
        connect(action, &QAction::triggered, this, [this, name, action] { runCommand(name, action->text()); });
    }
    return action;
}

void TfrmMain2::buildMenus()
{
    QMenuBar *MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    QMenu *nsys = MainMenu->addMenu(QStringLiteral("系统功能(&M)"));
    nsys->setObjectName(QStringLiteral("nsys"));
    addCommandAction(nsys, QStringLiteral("systemsetting"), QStringLiteral("系统设置"));
    nsys->addSeparator();
    addCommandAction(nsys, QStringLiteral("mmodifypwd"), QStringLiteral("修改密码"));
    addCommandAction(nsys, QStringLiteral("nuserpower"), QStringLiteral("权限管理"));
    addCommandAction(nsys, QStringLiteral("moperationlog"), QStringLiteral("操作日志"));
    nsys->addSeparator();
    QAction *nbackup = addCommandAction(nsys, QStringLiteral("nbackup"), QStringLiteral("数据备份"));
    // The backup handler is connected here, alongside any registry command of the same name that
    // addCommandAction connected.
    connect(nbackup, &QAction::triggered, this, [this, nbackup] { backup(nbackup->text()); });
    QAction *nrestore = addCommandAction(nsys, QStringLiteral("nrestore"), QStringLiteral("数据恢复"));
    connect(nrestore, &QAction::triggered, this, [this, nrestore] { restore(nrestore->text()); });
    nsys->addSeparator();
    addCommandAction(nsys, QStringLiteral("mcleardata"), QStringLiteral("清空内置数据(初始化)"));
    nsys->addSeparator();
    QAction *NUPDATE = addCommandAction(nsys, QStringLiteral("NUPDATE"), QStringLiteral("在线升级"));
    connect(NUPDATE, &QAction::triggered, this, [this] {
        UpgradeDialog dialog(m_session, this);
        dialog.run();
    });
    nsys->addSeparator();
    QAction *nclosesys = addCommandAction(nsys, QStringLiteral("nclosesys"), QStringLiteral("退出系统"));
    connect(nclosesys, &QAction::triggered, this, &QWidget::close);

    QMenu *NSALE = MainMenu->addMenu(QStringLiteral("功能菜单(&S)"));
    NSALE->setObjectName(QStringLiteral("NSALE"));
    for (const PictureButtonPlace &place : kPictureButtons) {
        addCommandAction(NSALE, QString::fromLatin1(place.menuItem), QString::fromUtf8(place.menuCaption), QString::fromLatin1(place.name));
        // Separators follow the 对账单 and 批量签回 items, splitting the five into groups of two, two and
        // one.
        if (place.picture == Artwork::Statement || place.picture == Artwork::BatchSignBack)
            NSALE->addSeparator();
    }

    QMenu *NBASE = MainMenu->addMenu(QStringLiteral("基础资料(&B)"));
    NBASE->setObjectName(QStringLiteral("NBASE"));
    addCommandAction(NBASE, QStringLiteral("mniN13"), QStringLiteral("产品资料"), QStringLiteral("btnB1"));
    addCommandAction(NBASE, QStringLiteral("mniN14"), QStringLiteral("客户资料"), QStringLiteral("btnB2"));
    addCommandAction(NBASE, QStringLiteral("mniN15"), QStringLiteral("员工资料"), QStringLiteral("btnB3"));
    NBASE->addSeparator();
    addCommandAction(NBASE, QStringLiteral("N10"), QStringLiteral("辅助资料"), QStringLiteral("btnB6"));

    nwindows = MainMenu->addMenu(QStringLiteral("窗口管理(&W)"));
    nwindows->setObjectName(QStringLiteral("nwindows"));
    QAction *NCLOSEWINDOWS = addCommandAction(nwindows, QStringLiteral("NCLOSEWINDOWS"), QStringLiteral("关闭当前窗口"));
    NCLOSEWINDOWS->setShortcut(Qt::Key_F12);
    // An application-wide shortcut, so F12 also works while focus is inside an MDI child.
    NCLOSEWINDOWS->setShortcutContext(Qt::ApplicationShortcut);
    connect(NCLOSEWINDOWS, &QAction::triggered, this, [this] {
        if (QMdiSubWindow *sub = m_mdi->currentSubWindow())
            sub->close();
    });
    nwindows->addSeparator();
    QAction *mshowstautsbar = addCommandAction(nwindows, QStringLiteral("mshowstautsbar"), QStringLiteral("显示/隐藏状态栏"));
    connect(mshowstautsbar, &QAction::triggered, this, &TfrmMain2::toggleStatusBar);
    // The list of open windows is rebuilt each time the menu opens.
    connect(nwindows, &QMenu::aboutToShow, this, &TfrmMain2::fillWindowMenu);

    QMenu *nhelp = MainMenu->addMenu(QStringLiteral("帮助(&H)"));
    nhelp->setObjectName(QStringLiteral("nhelp"));
    QAction *nhelpfile = addCommandAction(nhelp, QStringLiteral("nhelpfile"), QStringLiteral("在线帮助"));
    connect(nhelpfile, &QAction::triggered, this, &TfrmMain2::openHelp);
    QAction *nabout = addCommandAction(nhelp, QStringLiteral("nabout"), QStringLiteral("关于软件"));
    connect(nabout, &QAction::triggered, this, [this] {
        TfrmAbout about(this);
        about.exec();
    });
}

void TfrmMain2::buildStatusBar()
{
    SB = statusBar();
    SB->setObjectName(QStringLiteral("SB"));
    SB->setSizeGripEnabled(false);
    // Panel 1 has width 0 and no frame; panel 2 shows the rotating hints; panel 3 gets stretch
    // factor 1, at least 50 pixels, and the database location.
    const int widths[4] = {260, 0, 450, 50};
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(SB);
        panel->setObjectName(QStringLiteral("SBPanel%1").arg(i));
        panel->setAlignment(i == 3 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        panel->setFrameShape(i == 1 ? QFrame::NoFrame : QFrame::StyledPanel);
        if (i == 3)
            panel->setMinimumWidth(widths[i]);
        else
            panel->setFixedWidth(widths[i]);
        SB->addWidget(panel, i == 3 ? 1 : 0);
        m_panels[i] = panel;
    }
}

// Enables each registry entry's button or action by whether it has a factory. Then each mirrored
// menu item copies its button's state, so a menu item pointing at a disabled button is disabled
// too.
void TfrmMain2::enableCommands()
{
    // A command whose window is not built yet stays disabled; nothing stands in for it.
    for (const CommandRegistry::Command &command : m_commands.commands()) {
        const bool built = bool(command.create);
        if (auto *button = findChild<QAbstractButton *>(command.name))
            button->setEnabled(built);
        if (auto *action = findChild<QAction *>(command.name))
            action->setEnabled(built);
    }
    for (const PictureButtonPlace &place : kPictureButtons)
        findChild<QAction *>(QString::fromLatin1(place.menuItem))->setEnabled(findChild<QAbstractButton *>(QString::fromLatin1(place.name))->isEnabled());
    // "action=button" pairs for the 基础资料 menu, split at '='.
    for (const char *pair : {"mniN13=btnB1", "mniN14=btnB2", "mniN15=btnB3", "N10=btnB6"}) {
        const QStringList names = QString::fromLatin1(pair).split(QLatin1Char('='));
        findChild<QAction *>(names[0])->setEnabled(findChild<QAbstractButton *>(names[1])->isEnabled());
    }
}

// Returns false when the login was cancelled or the connection failed, and then the main window
// never shows. The login object is kept so comeToFront can find it.
bool TfrmMain2::startUp()
{
    m_login = std::make_unique<TfrmLogin>(m_session);
    m_login->exec();
    if (!m_login->loggedIn())
        return false;
    m_login->hide();
    return setUp();
}

bool TfrmMain2::setUp()
{
    // The report engine is checked once; printing reports its own errors later, so a failure
    // here changes nothing.
    ReportRenderer::selfCheck();
    Database &db = m_session.db;
    // The tooltip repeats the location because the panel may cut it short.
    m_panels[3]->setText(db.config().location());
    m_panels[3]->setToolTip(db.config().location());
    // Without its parameters the program would write amounts with no number formats: it ends.
    try {
        LoadSystemParameters(db, m_session.appFolder, m_session.params);
    } catch (const DatabaseError &e) {
        Msg::error(this, QStringLiteral("读取系统参数失败，程序将退出。\n") + e.text());
        return false;
    }
    TimerHint->start();
    AutoShowTimer->start();
    setWindowTitle(kTitle + QStringLiteral(" - ") + db.currentUser().name + QStringLiteral(" - ") + kBanner);
    m_panels[1]->setFixedWidth(0);

    // The start count goes up only when the stored value parses as a number: "41" becomes "42" and
    // is written back. A non-number stays as it is, and shutDown later writes it to setting.ini
    // unchanged.
    m_startCounter = m_session.params.value(QStringLiteral("软件使用次数"));
    bool isNumber = false;
    const qlonglong count = m_startCounter.trimmed().toLongLong(&isNumber);
    if (isNumber) {
        m_startCounter = QString::number(count + 1);
        try {
            m_session.params.update(db, QStringLiteral("软件使用次数"), m_startCounter);
        } catch (const DatabaseError &) {
            // Counting starts is a background step.
        }
    }

    // Only "0" hides the logo and only "1" shows and loads it. Any other value leaves the logo
    // label as built: visible and empty.
    const QString showLogo = m_session.params.value(QStringLiteral("显示主界面LOGO"));
    if (showLogo == QLatin1String("0")) {
        ilogo->hide();
    } else if (showLogo == QLatin1String("1")) {
        ilogo->show();
        const QString path = PictureStore(db, m_session.appFolder).load(kLogoName);
        const QPixmap logo(path);
        // The logo is scaled into 220 by 96 keeping its aspect ratio; a path that does not load
        // leaves an empty picture.
        ilogo->setPixmap(logo.isNull() ? QPixmap() : logo.scaled(ilogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // The status bar shows only when the setting trims to exactly "1".
    SB->setVisible(ReadSetting(m_session.appFolder, Setting::ShowStatusBar).trimmed() == QLatin1String("1"));
    return true;
}

// Prefers the active modal widget, then a visible login, then the main window. A hidden target is
// left alone, and a minimised one is restored before it is raised.
void TfrmMain2::comeToFront()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window)
        window = m_login && m_login->isVisible() ? static_cast<QWidget *>(m_login.get()) : this;
    if (!window->isVisible())
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
}

// NoPermission always passes; otherwise HasPermission decides, and a refusal shows a message and
// returns false.
bool TfrmMain2::allowed(int permission)
{
    if (permission == CommandRegistry::NoPermission || HasPermission(m_session.db, permission))
        return true;
    Msg::info(this, PermissionRefusal());
    return false;
}

bool TfrmMain2::commandAvailable(const QString &name) const
{
    const CommandRegistry::Command *command = m_commands.find(name);
    return command && command->create;
}

void TfrmMain2::offerFirstStartGuide()
{
    bool wanted = false;
    try {
        wanted = TfrmFirstStart::wanted(m_session);
    } catch (const DatabaseError &) {
        // A guide is not worth a message.
    }
    if (!wanted)
        return;
    auto *guide = new TfrmFirstStart(m_session, *this);
    guide->setAttribute(Qt::WA_DeleteOnClose);
    guide->open();
}

// Unknown names and commands without a factory return silently, with no log row. A DatabaseError
// anywhere in the switch ends in a single message.
void TfrmMain2::runCommand(const QString &name, const QString &caption, const std::function<void(QWidget *)> &prepare)
{
    const CommandRegistry::Command *command = m_commands.find(name);
    if (!command || !command->create)
        return;
    Database &db = m_session.db;
    try {
        if (!allowed(command->permission))
            return;
        switch (command->openAs) {
        case CommandRegistry::OpenAs::Child:
            // prepare gets the window whether it was just created or already open.
            if (QWidget *window = openOrActivate(*command); prepare)
                prepare(window);
            // Child commands log on every run, even when an open window was only brought forward.
            LogOperation(db, caption, command->logFunction);
            showHomePanel(false);
            break;
        case CommandRegistry::OpenAs::Modal: {
            std::unique_ptr<QWidget> window(command->create(m_session, this));
            MarkFunctionWindow(window.get());
            if (prepare)
                prepare(window.get());
            if (auto *dialog = qobject_cast<QDialog *>(window.get()))
                dialog->exec();
            // The modal window is destroyed before its log row, so the row records that it closed.
            window.reset();
            LogOperation(db, caption, command->logFunction);
            break;
        }
        case CommandRegistry::OpenAs::BillEditor:
            try {
                std::unique_ptr<QWidget> editor(command->create(m_session, this));
                MarkFunctionWindow(editor.get());
                if (prepare)
                    prepare(editor.get());
                // The bill editor is logged before it shows, so the row exists however the editor
                // ends.
                LogOperation(db, caption, command->logFunction);
                if (auto *dialog = qobject_cast<QDialog *>(editor.get()))
                    dialog->exec();
            } catch (const std::exception &) {
                Msg::error(this, QStringLiteral("启动时产生异常，一般是由于COM组件注册失败造成！\n"
                                                "请把出错前的操作告诉您的软件供应商，以获得技术支持。"));
            }
            break;
        }
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
    }
}

QWidget *TfrmMain2::openOrActivate(const CommandRegistry::Command &command)
{
    // One window per class: an open one is brought to the front, maximised.
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        QWidget *window = sub->widget();
        // A window is matched by its metaObject class name against the command's windowClass, so a
        // second command naming the same class activates the same window.
        if (window && command.windowClass == QLatin1String(window->metaObject()->className())) {
            if (sub->isHidden())
                sub->show();
            sub->showMaximized();
            m_mdi->setActiveSubWindow(sub);
            window->setFocus();
            sub->raise();
            return window;
        }
    }
    QWidget *window = command.create(m_session, this);
    MarkFunctionWindow(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = m_mdi->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window that closes itself (Esc in a list) takes its frame with it.
    connect(window, &QObject::destroyed, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    sub->showMaximized();
    m_mdi->setActiveSubWindow(sub);
    return window;
}

void TfrmMain2::showHomePanel(bool show)
{
    PMAIN->setVisible(show);
    m_mdi->setVisible(!show);
    if (show)
        centreHomePanel();
}

void TfrmMain2::centreHomePanel()
{
    // Centred and clamped at 0: a 950 by 530 PMAIN puts the 780 by 350 APM at (85, 90); a smaller
    // PMAIN pins it to the top left.
    const int top = qMax(0, qRound((PMAIN->height() - APM->height()) / 2.0));
    const int left = qMax(0, qRound((PMAIN->width() - APM->width()) / 2.0));
    APM->move(left, top);
}

bool TfrmMain2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PMAIN && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        centreHomePanel();
    else if (watched == ilogo && event->type() == QEvent::MouseButtonDblClick)
        changeLogo();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain2::fillWindowMenu()
{
    // Entries from the previous opening are deleted first, so the menu never repeats windows.
    qDeleteAll(m_windowEntries);
    m_windowEntries.clear();
    const QList<QMdiSubWindow *> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
    if (!subs.isEmpty())
        m_windowEntries.append(nwindows->addSeparator());
    int number = 0;
    for (QMdiSubWindow *sub : subs) {
        // Entries read "&1 title", "&2 title" in creation order; the number is the menu
        // accelerator.
        QAction *entry = nwindows->addAction(QStringLiteral("&%1 %2").arg(++number).arg(sub->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(sub == m_mdi->currentSubWindow());
        connect(entry, &QAction::triggered, this, [this, sub] {
            sub->showMaximized();
            m_mdi->setActiveSubWindow(sub);
        });
        m_windowEntries.append(entry);
    }
}

void TfrmMain2::AutoShowTimerTimer()
{
    // The home panel comes back when no more marked windows are open than "SHOWFUNCTION"
    // allows (the hidden login is one of them).
    bool isNumber = false;
    // Shows the home panel while SHOWFUNCTION parses as an integer no smaller than the count of
    // function windows. With "1", only the hidden login counts and the panel shows; one open child
    // makes 2 and keeps it hidden. A non-number never brings it back.
    const int allowedWindows = m_session.params.value(QStringLiteral("SHOWFUNCTION")).trimmed().toInt(&isNumber);
    if (isNumber && allowedWindows >= CountFunctionWindows())
        showHomePanel(true);
}

void TfrmMain2::TimerHintTimer()
{
    // Hints update only while the status bar is visible.
    if (SB->isHidden())
        return;
    try {
        m_panels[2]->setText(RandomHint(m_session.db));
    } catch (const DatabaseError &) {
        // A hint is not worth a message.
    }
}

void TfrmMain2::toggleStatusBar()
{
    SB->setVisible(SB->isHidden());
    // Writes "1" or "0" to match what setUp reads on the next start.
    WriteSetting(m_session.appFolder, Setting::ShowStatusBar, SB->isHidden() ? QStringLiteral("0") : QStringLiteral("1"));
}

// Logs with the function 进入功能. A failed log is shown together with the finished action's text,
// since the backup or restore itself has already succeeded.
void TfrmMain2::logDone(const QString &done, const QString &caption)
{
    try {
        LogOperation(m_session.db, caption, kEnter);
    } catch (const DatabaseError &e) {
        Msg::error(this, done + QStringLiteral("\n但操作日志未能写入：") + e.text());
    }
}

void TfrmMain2::backup(const QString &caption)
{
    try {
        // Permission 0 is the administrators-only level of the registry's permission field.
        if (!allowed(0))
            return;
        const QString file = FileDialog::saveFile(this, QStringLiteral("备份|*.vordex"), QStringLiteral("vordex"),
                                                  DataBackup::proposedFileName(QDate::currentDate()));
        if (file.isEmpty())
            return;
        DataBackup(m_session.db, m_session.params, m_session.appFolder).backupToFile(file);
        logDone(QStringLiteral("备份已写入：") + QDir::toNativeSeparators(file), caption);
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
    }
}

void TfrmMain2::restore(const QString &caption)
{
    try {
        if (!allowed(0))
            return;
        const QString file = FileDialog::openFile(this, QStringLiteral("备份|*.vordex"), QStringLiteral("vordex"));
        // A cancelled dialog or a file that no longer exists returns without a message.
        if (file.isEmpty() || !QFileInfo::exists(file))
            return;
        DataBackup(m_session.db, m_session.params, m_session.appFolder).restoreFromFile(file);
        logDone(QStringLiteral("数据已由备份恢复：") + QDir::toNativeSeparators(file), caption);
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
    }
}

void TfrmMain2::changeLogo()
{
    try {
        if (!allowed(0))
            return;
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
        return;
    }
    const QString file = FileDialog::openFile(this, QStringLiteral("PNG格式|*.PNG"), QStringLiteral("PNG"));
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    QFile in(file);
    // A file larger than Pictures::MaxBytes, or one that will not open, becomes empty content.
    // That content gets the generic not-an-image message instead of the refusal from
    // Pictures::read.
    const QByteArray content = in.size() <= Pictures::MaxBytes && in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    QString refusal;
    const QImage logo = Pictures::read(content, QStringLiteral("所选文件"), &refusal);
    if (logo.isNull()) {
        Msg::warning(this, content.isEmpty() ? QStringLiteral("所选文件不是可以读取的图片。") : refusal);
        return;
    }
    // The label shows the full image scaled down.
    ilogo->setPixmap(QPixmap::fromImage(logo.scaled(ilogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // The stored copy is what Pictures::fitted returns for LogoPixels, under the name that setUp
    // loads on later starts.
    PictureStore(m_session.db, m_session.appFolder).store(kLogoName, Pictures::fitted(content, logo, Pictures::LogoPixels));
}

void TfrmMain2::openHelp()
{
    Q_INIT_RESOURCE(help);
    // The guide ships inside the program; the browser gets a copy in tmp/.
    const QString path = m_session.appFolder + QStringLiteral("tmp/vordex-help.html");
    // QFile::copy does not overwrite, so the old copy is removed first. A copy taken from a
    // resource is read-only, so setPermissions makes it writable and the next remove can succeed.
    QFile::remove(path);
    QFile::copy(QStringLiteral(":/help/index.html"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void TfrmMain2::closeEvent(QCloseEvent *event)
{
    // m_exitConfirmed makes the question and shutDown happen at most once, even if close is
    // requested again.
    if (!m_exitConfirmed && !Msg::confirm(this, QStringLiteral("您确定要退出【") + kProductName + QStringLiteral("】吗？"))) {
        event->ignore();
        return;
    }
    if (!m_exitConfirmed) {
        m_exitConfirmed = true;
        shutDown();
    }
    event->accept();
}

void TfrmMain2::shutDown()
{
    Database &db = m_session.db;
    // The start counter is written before any database step, so a later failure cannot lose it.
    WriteSetting(m_session.appFolder, Setting::UsedCount, m_startCounter);
    try {
        SaveUserList(db, SettingsFilePath(m_session.appFolder));
        const QString folder = m_session.params.value(QStringLiteral("退出时自动备份数据库")).trimmed();
        // The automatic backup runs only when the parameter names an existing folder.
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            DataBackup(db, m_session.params, m_session.appFolder).backupToFolder(folder);
    } catch (const DatabaseError &) {
        // The exit goes on whatever the backup says.
    }
    TimerHint->stop();
    AutoShowTimer->stop();
    ClearCacheFolder(m_session.appFolder + QStringLiteral("tmp"));
    ClearCacheFolder(m_session.appFolder + QStringLiteral("gif"));
    // The database closes last, after the user list and backup have used it.
    db.close();
}
