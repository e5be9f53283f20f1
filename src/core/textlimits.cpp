/*
 * Checks a text against its column's limit, looking for control characters first and then counting
 * the length in code points.
 */
#include "textlimits.h"

int TextLimits::maxLength(const QString &column)
{
    const QString c = column.toLower();
    // For example, FCSAddress lowercases to fcsaddress, which contains address, so it gets kNote
    // (2000); fxinghao gets kLine (255).
    const bool note = c.startsWith(QLatin1String("fmemo")) || c.startsWith(QLatin1String("fdescription"))
                      || c.contains(QLatin1String("address"));
    return note ? kNote : kLine;
}

int TextLimits::controlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return c.unicode();
    return -1;
}

QString TextLimits::controlRefusal(const QString &caption, const QString &text)
{
    const int c = controlCharacter(text);
    if (c < 0)
        return {};
    return QStringLiteral("【%1】含有控制字符 U+%2，不能保存，请删除！").arg(caption).arg(c, 4, 16, QLatin1Char('0'));
}

qsizetype TextLimits::characters(const QString &text)
{
    return QStringView(text).toUcs4().size();
}

QString TextLimits::refusal(const QString &caption, const QString &column, const QString &text)
{
    if (const QString control = controlRefusal(caption, text); !control.isEmpty())
        return control;
    const int limit = maxLength(column);
    // A text never has fewer UTF-16 units than code points, so a text within the limit in units
    // fits, and the slower count runs only when needed. For example, 200 emoji are 400 units but
    // only 200 characters, which is under 255.
    if (text.size() <= limit)
        return {};
    const qsizetype count = characters(text);
    if (count <= limit)
        return {};
    return QStringLiteral("【%1】最多只能输入 %2 个字符，现在有 %3 个，请缩短！").arg(caption).arg(limit).arg(count);
}
