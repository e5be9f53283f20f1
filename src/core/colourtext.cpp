/*
 * Turns a colour as parameters write it into a QColor. The text is tried in this order: a "$"
 * hexadecimal or decimal number in blue-green-red order, a name from the table, any other "cl"
 * name as invalid, then Qt's own colour parsing.
 */
#include "colourtext.h"

#include <QHash>

namespace {

QColor fromBgr(quint32 bgr)
{
    // The lowest byte is red. For example, 0x0000FF gives red 255, which is clRed.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

const QHash<QString, quint32> &namedColours()
{
    // The standard names with their blue-green-red values, and the few window colours a
    // parameter may name.
    static const QHash<QString, quint32> names = {
        {QStringLiteral("clblack"), 0x000000},   {QStringLiteral("clmaroon"), 0x000080}, {QStringLiteral("clgreen"), 0x008000},
        {QStringLiteral("clolive"), 0x008080},   {QStringLiteral("clnavy"), 0x800000},   {QStringLiteral("clpurple"), 0x800080},
        {QStringLiteral("clteal"), 0x808000},    {QStringLiteral("clgray"), 0x808080},   {QStringLiteral("clsilver"), 0xC0C0C0},
        {QStringLiteral("clred"), 0x0000FF},     {QStringLiteral("cllime"), 0x00FF00},   {QStringLiteral("clyellow"), 0x00FFFF},
        {QStringLiteral("clblue"), 0xFF0000},    {QStringLiteral("clfuchsia"), 0xFF00FF}, {QStringLiteral("claqua"), 0xFFFF00},
        {QStringLiteral("clwhite"), 0xFFFFFF},   {QStringLiteral("clmoneygreen"), 0xC0DCC0}, {QStringLiteral("clskyblue"), 0xF0CAA6},
        {QStringLiteral("clcream"), 0xF0FBFF},   {QStringLiteral("clmedgray"), 0xA4A0A0}, {QStringLiteral("clltgray"), 0xC0C0C0},
        {QStringLiteral("cldkgray"), 0x808080},  {QStringLiteral("clwindow"), 0xFFFFFF}, {QStringLiteral("clbtnface"), 0xF0F0F0},
        {QStringLiteral("clinfobk"), 0xE1FFFF},
    };
    return names;
}

} // namespace

QColor ColourFromText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    qint64 number = 0;
    if (t.startsWith(QLatin1Char('$')))
        number = t.mid(1).toLongLong(&ok, 16);
    else if (t.front().isDigit() || t.front() == QLatin1Char('-'))
        number = t.toLongLong(&ok, 10);
    // "-1" parses but is negative, and "$1000000" exceeds 0xFFFFFF. Both give an invalid colour.
    // Text that fails to parse, such as "1abc", goes on to the later steps.
    if (ok)
        return number >= 0 && number <= 0xFFFFFF ? fromBgr(static_cast<quint32>(number)) : QColor();
    // Table keys are lower case, so "clWhite" and "CLWHITE" both match.
    const auto named = namedColours().constFind(t.toLower());
    if (named != namedColours().constEnd())
        return fromBgr(*named);
    if (t.startsWith(QLatin1String("cl"), Qt::CaseInsensitive))
        return {};  // clNone, clDefault and names we do not know
    // Only text outside the "cl" names reaches Qt's parser, such as "red" or "#ffe0e0".
    return QColor::fromString(t);
}
