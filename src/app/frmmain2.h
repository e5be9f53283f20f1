#pragma once

#include "commandregistry.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
class QTimer;
class TfrmLogin;
struct Session;

// The main window: banner, home panel with the picture and text buttons, the menu bar, the
// MDI area for list, report and master-data windows, and the status bar. Commands test the
// permission, open their window and write a log row (CommandRegistry).
class TfrmMain2 : public QMainWindow
{
    Q_OBJECT

public:
    TfrmMain2(Session &session, const CommandRegistry &commands = CommandRegistry::standard(), QWidget *parent = nullptr);
    ~TfrmMain2() override;

    // The start-up: the login, then set-up. False when the login did not succeed or the
    // parameters could not be read; the program then ends.
    bool startUp();
    // A second start asked this copy to come to the front.
    void comeToFront();

    // Runs the command of a button or menu item, as its click does; prepare, when given, sees
    // the new window before it shows.
    void runCommand(const QString &name, const QString &caption, const std::function<void(QWidget *)> &prepare = {});
    // Whether the command has its window in this version.
    bool commandAvailable(const QString &name) const;
    // After the main window shows: the first-start guide, when it is wanted.
    void offerFirstStartGuide();
    QMdiArea *mdiArea() const { return m_mdi; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool setUp();  // false when the parameters cannot be read: the program ends
    void buildBanner(QWidget *client);
    void buildHomePanel(QWidget *client);
    void buildMenus();
    void buildStatusBar();
    QAction *addCommandAction(QMenu *menu, const QString &name, const QString &caption, const QString &command = QString());
    void enableCommands();

    bool allowed(int permission);
    QWidget *openOrActivate(const CommandRegistry::Command &command);
    void showHomePanel(bool show);
    void centreHomePanel();
    void fillWindowMenu();

    void AutoShowTimerTimer();
    void TimerHintTimer();
    void backup(const QString &caption);
    void restore(const QString &caption);
    // The log row of a command whose work is done: a failure to write it says the work stands.
    void logDone(const QString &done, const QString &caption);
    void changeLogo();
    void toggleStatusBar();
    void openHelp();
    void shutDown();

    Session &m_session;
    CommandRegistry m_commands;
    std::unique_ptr<TfrmLogin> m_login;
    QString m_startCounter;
    bool m_exitConfirmed = false;

    QWidget *PMAIN = nullptr;
    QWidget *APM = nullptr;
    QLabel *ilogo = nullptr;
    QMdiArea *m_mdi = nullptr;
    QStatusBar *SB = nullptr;
    QLabel *m_panels[4] = {};
    QMenu *nwindows = nullptr;
    QList<QAction *> m_windowEntries;
    QTimer *TimerHint = nullptr;
    QTimer *AutoShowTimer = nullptr;
};
