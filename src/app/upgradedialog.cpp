/*
 * Runs the online upgrade check as two waits on one local event loop. First the information file
 * is fetched; then, if it is newer than the stored version date and the user agrees, the file is
 * downloaded into tmp. Every UpgradeCheck result signal and the cancel button quit the loop, and
 * run reads the locals they set to choose its message.
 */
#include "upgradedialog.h"

#include "ui/session.h"
#include "core/datetext.h"
#include "core/settings.h"
#include "core/upgradecheck.h"
#include "ui/functionwindow.h"
#include "ui/msg.h"

#include <QDir>
#include <QEventLoop>

UpgradeDialog::UpgradeDialog(Session &session, QWidget *parent)
    : QProgressDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("在线升级"));
    setCancelButtonText(QStringLiteral("取消"));
    setWindowModality(Qt::WindowModal);
    setMinimumDuration(0);
    // Neither auto close nor auto reset, so reaching the maximum does not hide or reset the
    // dialog; run hides it and shows it again itself between the two phases.
    setAutoClose(false);
    setAutoReset(false);
}

void UpgradeDialog::run()
{
    const QString address = m_session.params.value(QStringLiteral("inf文件的互联网路径")).trimmed();
    if (address.isEmpty()) {
        Msg::info(parentWidget(), QStringLiteral("没有设置升级信息文件的地址，请在系统设置中填写“inf文件的互联网路径”。"));
        return;
    }
    UpgradeCheck check;
    QEventLoop loop;
    QString failure;
    std::optional<UpgradeInfo> found;
    QString downloadedPath;
    connect(&check, &UpgradeCheck::failed, &loop, [&](const QString &message) { failure = message; loop.quit(); });
    connect(&check, &UpgradeCheck::infoReady, &loop, [&](const UpgradeInfo &info) { found = info; loop.quit(); });
    connect(&check, &UpgradeCheck::downloaded, &loop, [&](const QString &path) { downloadedPath = path; loop.quit(); });
    // Shown in KiB: a total of 2,097,152 bytes gives a maximum of 2048, and an unknown total gives
    // maximum 0, which shows a busy bar.
    connect(&check, &UpgradeCheck::progress, this, [this](qint64 received, qint64 total) {
        setMaximum(total > 0 ? int(total / 1024) : 0);
        setValue(int(received / 1024));
    });
    // Clearing failure makes a cancel end silently in either phase, because found or
    // downloadedPath then stays empty.
    connect(this, &QProgressDialog::canceled, &loop, [&] {
        check.cancel();
        failure.clear();
        loop.quit();
    });

    setLabelText(QStringLiteral("正在读取升级信息……"));
    // A range of 0 to 0 shows a busy bar until progress sets a maximum.
    setRange(0, 0);
    show();
    check.fetchInfo(QUrl(address));
    loop.exec();
    hide();
    if (!found) {
        if (!failure.isEmpty())
            Msg::error(parentWidget(), failure);
        return;
    }
    if (!found->isNewerThan(m_session.upgradeVersionDate)) {
        Msg::info(parentWidget(), QStringLiteral("您使用的已是最新版本，无需升级。"));
        return;
    }
    QString question = QStringLiteral("发现新版本（版本日期 %1）。").arg(DateText(found->date));
    if (!found->note.isEmpty())
        question += QLatin1Char('\n') + found->note;
    question += QStringLiteral("\n是否现在下载？");
    if (!Msg::question(parentWidget(), question))
        return;

    setLabelText(QStringLiteral("正在下载新版本……"));
    show();
    check.download(*found, m_session.appFolder + QStringLiteral("tmp"));
    loop.exec();
    hide();
    if (downloadedPath.isEmpty()) {
        if (!failure.isEmpty())
            Msg::error(parentWidget(), failure);
        return;
    }
    // The installation now has that version's file; later checks compare with its date.
    m_session.upgradeVersionDate = UpgradeInfo::versionDateText(found->date);
    // Also written to the settings, so the date survives a restart.
    WriteSetting(m_session.appFolder, Setting::UpdateDate, m_session.upgradeVersionDate);
    Msg::info(parentWidget(), QStringLiteral("新版本已下载并通过校验：\n%1\n\n本软件不会运行下载的文件，请退出本软件后自行安装。"
                                             "tmp 文件夹在退出时会被清空，请先把该文件另存到其他位置。")
                                  .arg(QDir::toNativeSeparators(downloadedPath)));
}
