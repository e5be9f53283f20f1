#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUrl>
#include <optional>

// The upgrade information file published next to a new version: UTF-8 "KEY=VALUE" lines,
// "#" starts a comment.
//   DATE=15/06/2024          version date, dd/MM/yyyy like setting.ini UPDATE/DATE
//   URL=https://…/file       where to download it (http or https)
//   SHA256=<64 hex digits>   the file's SHA-256; a download that differs is thrown away
//   NOTE=…                   optional, shown to the user
struct UpgradeInfo
{
    QDate date;
    QUrl url;
    QByteArray sha256;  // 32 bytes
    QString note;

    // Null with the reason in error when the text is not a complete information file.
    static std::optional<UpgradeInfo> parse(const QByteArray &text, QString *error);
    // A version date as setting.ini keeps it (dd/MM/yyyy); invalid when it is not one.
    static QDate parseVersionDate(const QString &text);
    static QString versionDateText(const QDate &date);
    // Only plain web addresses are fetched.
    static bool isAllowedUrl(const QUrl &url);

    // Newer than the version date the installation has; an unreadable installed date counts
    // as old, so a broken setting never hides an upgrade.
    bool isNewerThan(const QString &installedVersionDate) const;
    // The file name the download is saved under: the last part of the address when it is a
    // plain file name, else a fixed one.
    QString fileName() const;
};
