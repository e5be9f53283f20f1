#pragma once

#include "upgradeinfo.h"

#include <QCryptographicHash>
#include <QObject>
#include <QPointer>
#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

// The online upgrade: reads the information file, and on request downloads the file it names
// into a folder. The download is written as "<name>.part", checked against the SHA-256 of the
// information file and only then given its name; a file that does not match is deleted.
// Nothing downloaded is ever run.
class UpgradeCheck : public QObject
{
    Q_OBJECT

public:
    explicit UpgradeCheck(QObject *parent = nullptr);
    ~UpgradeCheck() override;

    // Ends with infoReady or failed.
    void fetchInfo(const QUrl &address);
    // Ends with downloaded or failed.
    void download(const UpgradeInfo &info, const QString &folder);
    void cancel();

Q_SIGNALS:
    void infoReady(const UpgradeInfo &info);
    void progress(qint64 received, qint64 total);
    void downloaded(const QString &path);
    void failed(const QString &message);

private:
    void finishInfo();
    void takeDownloadData();
    void finishDownload();
    void fail(const QString &message);

    std::unique_ptr<QNetworkAccessManager> m_network;
    QPointer<QNetworkReply> m_reply;
    UpgradeInfo m_info;
    QString m_target;
    std::unique_ptr<QFile> m_part;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_received = 0;
};
