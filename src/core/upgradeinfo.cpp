/*
 * Parses and checks the upgrade information file, and answers two questions about it: whether it
 * is newer than the installed version date, and what name the download is saved under. Dates are
 * read and written in the single dd/MM/yyyy format.
 */
#include "upgradeinfo.h"

#include <QRegularExpression>

namespace {

const char kDateFormat[] = "dd/MM/yyyy";

} // namespace

QDate UpgradeInfo::parseVersionDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), QLatin1String(kDateFormat));
}

QString UpgradeInfo::versionDateText(const QDate &date)
{
    return date.toString(QLatin1String(kDateFormat));
}

bool UpgradeInfo::isAllowedUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

std::optional<UpgradeInfo> UpgradeInfo::parse(const QByteArray &text, QString *error)
{
    UpgradeInfo info;
    QString dateText;
    QString hashText;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        // trimmed does not remove a byte-order mark, so one at the start of the first line is cut
        // off here.
        if (line.startsWith(QChar(0xFEFF)))
            line = line.mid(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines with no = or with nothing before it are skipped. The first = splits the line, so a
        // value may itself contain = signs.
        if (eq <= 0)
            continue;
        // Keys match without regard to case, and a later line with the same key overwrites an
        // earlier one; unknown keys are ignored.
        const QString key = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("DATE"))
            dateText = value;
        else if (key == QLatin1String("URL"))
            info.url = QUrl(value, QUrl::StrictMode);
        else if (key == QLatin1String("SHA256"))
            hashText = value;
        else if (key == QLatin1String("NOTE"))
            info.note = value;
    }
    info.date = parseVersionDate(dateText);
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    QString problem;
    // Only the first problem found is reported, checked in the order date, address, hash. NOTE may
    // be absent.
    if (!info.date.isValid())
        problem = QStringLiteral("DATE 不是 dd/MM/yyyy 格式的日期");
    else if (!isAllowedUrl(info.url))
        problem = QStringLiteral("URL 不是 http 或 https 地址");
    else if (!hex.match(hashText).hasMatch())
        problem = QStringLiteral("SHA256 不是 64 位十六进制数");
    if (!problem.isEmpty()) {
        if (error)
            *error = QStringLiteral("升级信息文件格式不正确：") + problem;
        return std::nullopt;
    }
    info.sha256 = QByteArray::fromHex(hashText.toLatin1());
    return info;
}

bool UpgradeInfo::isNewerThan(const QString &installedVersionDate) const
{
    const QDate installed = parseVersionDate(installedVersionDate);
    // Strictly later: an information file carrying the installed date itself is not newer.
    return !installed.isValid() || date > installed;
}

QString UpgradeInfo::fileName() const
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,99}$"));
    const QString last = url.path().section(QLatin1Char('/'), -1);
    // The first character must be a letter or digit, which rules out names such as "..". An
    // address ending in / gives an empty last part and so the fixed name, as does a last part
    // longer than 100 characters.
    return plain.match(last).hasMatch() ? last : QStringLiteral("vordex-upgrade.bin");
}
