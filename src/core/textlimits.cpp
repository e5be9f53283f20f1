#include "textlimits.h"

int TextLimits::maxLength(const QString &column)
{
    const QString c = column.toLower();
    const bool note = c.startsWith(QLatin1String("fmemo")) || c.startsWith(QLatin1String("fdescription"))
                      || c.contains(QLatin1String("address"));
    return note ? kNote : kLine;
}

QString TextLimits::refusal(const QString &caption, const QString &column, const QString &text)
{
    const int limit = maxLength(column);
    if (text.size() <= limit)
        return {};
    return QStringLiteral("【%1】最多只能输入 %2 个字符，现在有 %3 个，请缩短！").arg(caption).arg(limit).arg(text.size());
}
