/*
 * Keeps per-printer offsets in the settings file. Printer names are escaped into keys and back.
 * Reading ignores any malformed entry, and writing rounds to tenths of a millimetre within
 * ±kLimit. The file also builds a calibration template: a cross, two millimetre rulers and
 * instructions, all placed in millimetres as line and text controls of the page header.
 */
#include "printeroffsets.h"

#include "reporttemplate.h"
#include "core/inifile.h"
#include "core/settings.h"

#include <cmath>

namespace {

const QString kSection = QStringLiteral("PRINTEROFFSET");

// A printer name as a key: '=' would end the key, a leading ';', '#' or '[' would make the
// line a comment or a section, and '%' escapes them.
const QList<QPair<QString, QString>> &escapes()
{
    // '%' is replaced first so the percent signs added by later escapes are not escaped again;
    // nameOf walks the list backwards for the same reason.
    static const QList<QPair<QString, QString>> all = {{QStringLiteral("%"), QStringLiteral("%25")},
                                                       {QStringLiteral("="), QStringLiteral("%3D")},
                                                       {QStringLiteral(";"), QStringLiteral("%3B")},
                                                       {QStringLiteral("#"), QStringLiteral("%23")},
                                                       {QStringLiteral("["), QStringLiteral("%5B")}};
    return all;
}

QString keyOf(const QString &printer)
{
    // Names are trimmed, so " P1 " and "P1" share one entry.
    QString key = printer.trimmed();
    for (const auto &e : escapes())
        key.replace(e.first, e.second);
    return key;
}

QString nameOf(const QString &key)
{
    QString name = key;
    for (auto e = escapes().crbegin(); e != escapes().crend(); ++e)
        name.replace(e->second, e->first);
    return name;
}

double tenths(double mm)
{
    // Rounds to one decimal: 1.26 × 10 = 12.6 rounds to 13, giving 1.3.
    return std::round(mm * 10) / 10;
}

ReportControl line(double x, double y, double width, double height, double lineWidth = 0.2)
{
    ReportControl c;
    c.kind = ReportControl::Line;
    c.rect = QRectF(x, y, width, height);
    c.lineWidth = lineWidth;
    return c;
}

ReportControl label(double x, double y, double width, const QString &text, double size = 7, HAlign align = HAlign::Left)
{
    ReportControl c;
    c.kind = ReportControl::Text;
    // Labels are 4 mm tall; callers raise the last control's height for larger or wrapped text.
    c.rect = QRectF(x, y, width, 4);
    c.text = text;
    c.font.size = size;
    c.align = align;
    return c;
}

} // namespace

QPointF PrinterOffsets::offset(const QString &printer) const
{
    if (printer.trimmed().isEmpty())
        return {};
    // A missing key reads as empty, which splits into one part and so gives (0, 0); "1,2,3" is
    // rejected the same way.
    const QStringList parts = IniRead(SettingsFilePath(m_appFolder), kSection, keyOf(printer), QString()).split(QLatin1Char(','));
    if (parts.size() != 2)
        return {};
    bool okX = false, okY = false;
    const double x = parts[0].trimmed().toDouble(&okX);
    const double y = parts[1].trimmed().toDouble(&okY);
    // A value that is not numeric or lies beyond ±kLimit is ignored, not clamped.
    if (!okX || !okY || std::abs(x) > kLimit || std::abs(y) > kLimit)
        return {};
    return {tenths(x), tenths(y)};
}

bool PrinterOffsets::setOffset(const QString &printer, const QPointF &mm)
{
    // std::abs(NaN) > kLimit is false, so without the isfinite checks a NaN would pass the range
    // test and be written.
    if (printer.trimmed().isEmpty() || !std::isfinite(mm.x()) || !std::isfinite(mm.y()) || std::abs(mm.x()) > kLimit
        || std::abs(mm.y()) > kLimit)
        return false;
    // Example: (1.26, −2.54) is stored as "1.3,-2.5".
    const QString value = QStringLiteral("%1,%2").arg(tenths(mm.x()), 0, 'f', 1).arg(tenths(mm.y()), 0, 'f', 1);
    return IniWrite(SettingsFilePath(m_appFolder), kSection, keyOf(printer), value);
}

QStringList PrinterOffsets::printers() const
{
    QStringList names;
    for (const QString &key : IniKeys(SettingsFilePath(m_appFolder), kSection))
        names.append(nameOf(key));
    return names;
}

ReportTemplate PrinterOffsets::calibrationPage(const QString &printer, const QPointF &offset)
{
    ReportTemplate t;
    t.page = {210, 297, 0, 0, 0, 0};
    t.description = QStringLiteral("打印机偏移校准页");
    ReportSection &s = t.pageHeader;
    // A 287 mm header section has room for the vertical ruler's 280 mm in one section.
    s.height = 297 - 10;
    // The cross at (100, 100) mm from the paper's top left corner.
    s.controls.append(line(80, 100, 40, 0, 0.15));
    s.controls.append(line(100, 80, 0, 40, 0.15));
    s.controls.append(label(104, 94, 80, QStringLiteral("十字中心：距纸左边 100 mm，距纸上边 100 mm"), 8));
    // A horizontal ruler at y = 30 mm and a vertical one at x = 30 mm, from the paper's edges.
    for (int mm = 0; mm <= 200; ++mm) {
        // Tick lengths: 6 mm every 10 mm, 4 mm at each other multiple of 5, and 2 mm otherwise; so
        // 30 → 6, 25 → 4, 31 → 2.
        const double tick = mm % 10 == 0 ? 6 : mm % 5 == 0 ? 4 : 2;
        // The negative height draws each tick upward from the ruler line at y = 30.
        s.controls.append(line(mm, 30, 0, -tick, 0.1));
        if (mm % 10 == 0 && mm > 0)
            s.controls.append(label(mm - 5, 30.5, 10, QString::number(mm), 6, HAlign::Center));
    }
    for (int mm = 0; mm <= 280; ++mm) {
        const double tick = mm % 10 == 0 ? 6 : mm % 5 == 0 ? 4 : 2;
        s.controls.append(line(30, mm, -tick, 0, 0.1));
        // The vertical ruler's "30" is skipped because it would land beside the horizontal ruler
        // and that ruler's own labels.
        if (mm % 10 == 0 && mm > 0 && mm != 30)
            s.controls.append(label(31, mm - 2, 10, QString::number(mm), 6));
    }
    s.controls.append(label(50, 45, 150, QStringLiteral("打印机偏移校准页"), 14));
    // last() is the title just appended, given 7 mm of height for its 14-point bold text.
    s.controls.last().rect.setHeight(7);
    s.controls.last().font.bold = true;
    // Positive values get a "+": 1.5 shows as "+1.5", while 0 shows as "0.0".
    const auto signedMm = [](double mm) -> QString { return (mm > 0 ? QStringLiteral("+") : QString()) + QString::number(mm, 'f', 1); };
    s.controls.append(label(50, 54, 150,
                            QStringLiteral("打印机：%1　当前偏移：水平 %2 mm，垂直 %3 mm")
                                .arg(printer.trimmed(), signedMm(offset.x()), signedMm(offset.y())),
                            9));
    s.controls.append(line(0, 30, 200, 0, 0.1));
    s.controls.append(line(30, 0, 0, 280, 0.1));
    // Applying the rule in this text: a cross measured at X = 101.5 mm means adding 100 − 101.5 =
    // −1.5 mm to the horizontal offset.
    s.controls.append(label(50, 140, 140,
                            QStringLiteral("量出十字中心到纸左边的距离 X、到纸上边的距离 Y（单位 mm）："
                                           "水平偏移加上 100 − X，垂直偏移加上 100 − Y。"
                                           "偏移正确时十字中心正好在 100 mm 处，两把尺的刻度与纸边的距离正确。"),
                            9));
    s.controls.last().rect.setHeight(14);
    // Wrapping over 14 mm is needed because the instruction is longer than one 140 mm line.
    s.controls.last().wrap = true;
    return t;
}
