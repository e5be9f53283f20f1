/*
 * Drives the two network steps of the online upgrade over one QNetworkAccessManager, with at most
 * one reply in flight, because fetchInfo and download both begin with cancel. The information file
 * is capped at 64 KiB and handed to UpgradeInfo::parse. A download streams through
 * takeDownloadData into the .part file and the SHA-256 hash as it arrives, and finishDownload
 * compares the hash before renaming. Every error ends in failed; fail also drops the reply and
 * deletes the .part file.
 */
#include "upgradecheck.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr qint64 kMaxInfoSize = 64 * 1024;
// 1 GiB, counted over the bytes actually received, not the size the server announces.
constexpr qint64 kMaxDownloadSize = qint64(1) << 30;
constexpr int kTimeoutMs = 30000;

QNetworkRequest requestFor(const QUrl &url)
{
    QNetworkRequest request(url);
    // Redirects are followed, but never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A transfer that makes no progress for 30 seconds is aborted and finishes with an error.
    request.setTransferTimeout(kTimeoutMs);
    return request;
}

} // namespace

UpgradeCheck::UpgradeCheck(QObject *parent)
    : QObject(parent), m_network(std::make_unique<QNetworkAccessManager>())
{
}

UpgradeCheck::~UpgradeCheck()
{
    cancel();
}

void UpgradeCheck::cancel()
{
    if (m_reply) {
        // Disconnecting before abort keeps the finished signal that abort raises from reaching
        // finishInfo or finishDownload.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_part) {
        m_part->close();
        // The partial file is deleted whenever a download is cancelled or fails.
        m_part->remove();
        m_part.reset();
    }
}

void UpgradeCheck::fail(const QString &message)
{
    cancel();
    Q_EMIT failed(message);
}

void UpgradeCheck::fetchInfo(const QUrl &address)
{
    cancel();
    if (!UpgradeInfo::isAllowedUrl(address)) {
        Q_EMIT failed(QStringLiteral("升级信息文件的地址不是 http 或 https 地址：") + address.toString());
        return;
    }
    m_reply = m_network->get(requestFor(address));
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        // downloadProgress reports the bytes received so far, so an oversized file is stopped as
        // soon as it passes 64 KiB rather than at the end.
        if (received > kMaxInfoSize)
            fail(QStringLiteral("升级信息文件过大。"));
    });
    connect(m_reply, &QNetworkReply::finished, this, &UpgradeCheck::finishInfo);
}

void UpgradeCheck::finishInfo()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        Q_EMIT failed(QStringLiteral("无法读取升级信息文件：") + reply->errorString());
        return;
    }
    QString error;
    // read takes at most 64 KiB, even if more arrived before the progress check stopped the reply.
    const auto info = UpgradeInfo::parse(reply->read(kMaxInfoSize), &error);
    if (!info) {
        Q_EMIT failed(error);
        return;
    }
    Q_EMIT infoReady(*info);
}

void UpgradeCheck::download(const UpgradeInfo &info, const QString &folder)
{
    cancel();
    if (!UpgradeInfo::isAllowedUrl(info.url)) {
        Q_EMIT failed(QStringLiteral("下载地址不是 http 或 https 地址。"));
        return;
    }
    QDir().mkpath(folder);
    m_info = info;
    m_target = QDir(folder).filePath(info.fileName());
    m_part = std::make_unique<QFile>(m_target + QStringLiteral(".part"));
    if (!m_part->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString reason = m_part->errorString();
        m_part.reset();
        Q_EMIT failed(QStringLiteral("无法写入下载文件：") + reason);
        return;
    }
    m_hash.reset();
    m_received = 0;
    m_reply = m_network->get(requestFor(info.url));
    connect(m_reply, &QNetworkReply::readyRead, this, &UpgradeCheck::takeDownloadData);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &UpgradeCheck::progress);
    connect(m_reply, &QNetworkReply::finished, this, &UpgradeCheck::finishDownload);
}

void UpgradeCheck::takeDownloadData()
{
    const QByteArray data = m_reply->readAll();
    m_received += data.size();
    if (m_received > kMaxDownloadSize) {
        fail(QStringLiteral("下载的文件过大。"));
        return;
    }
    m_hash.addData(data);
    if (m_part->write(data) != data.size())
        fail(QStringLiteral("无法写入下载文件：") + m_part->errorString());
}

void UpgradeCheck::finishDownload()
{
    // Bytes that arrived after the last readyRead are taken here before any check. If taking them
    // fails, fail has already cleared m_part.
    takeDownloadData();
    if (!m_part)
        return;  // failed while taking the data
    QNetworkReply *reply = m_reply;
    // m_reply is cleared only after this check, so on a network error fail can still abort and
    // delete the reply through cancel, together with the part file.
    if (reply->error() != QNetworkReply::NoError) {
        fail(QStringLiteral("下载失败：") + reply->errorString());
        return;
    }
    m_reply = nullptr;
    reply->deleteLater();
    // Compares the 32 raw digest bytes with the bytes parse decoded from the 64 hex digits.
    if (m_hash.result() != m_info.sha256) {
        fail(QStringLiteral("下载的文件未通过 SHA-256 校验，已删除。"));
        return;
    }
    m_part->close();
    // QFile::rename refuses an existing target, so a file of the same name from an earlier
    // download is removed first.
    QFile::remove(m_target);
    if (!m_part->rename(m_target)) {
        fail(QStringLiteral("无法保存下载文件：") + m_part->errorString());
        return;
    }
    m_part.reset();
    Q_EMIT downloaded(m_target);
}
