/*
 * Picks the simplified-Chinese font family by a fixed preference order, then caches that choice
 * for the process.
 */
#include "chinesefont.h"

#include <QFontDatabase>

QString ChineseFont::choose(const QStringList &chineseFamilies, const QString &desktopFamily)
{
    for (const QString &preferred : {QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")})
        if (chineseFamilies.contains(preferred, Qt::CaseInsensitive))
            return preferred;
    if (chineseFamilies.contains(desktopFamily, Qt::CaseInsensitive))
        return desktopFamily;
    // Returns an empty string when no family writes simplified Chinese.
    return chineseFamilies.value(0);
}

QString ChineseFont::family()
{
    // A function-local static is computed on the first call only.
    static const QString chosen = choose(QFontDatabase::families(QFontDatabase::SimplifiedChinese),
                                         QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    return chosen;
}
