/*
 * Reads a report template from JSON and writes it back. fromFile passes size-limited bytes from
 * readFile to fromJson, which checks the size, the format marker and a whole version number no
 * newer than kVersion, then fills a ReportTemplate through Reader. Each Reader helper either
 * returns a value or throws ParseError carrying a dotted path such as "detail.columns[2].width",
 * and that error is caught once in fromJson and turned into the error text. toJson does the
 * reverse and leaves out values equal to the reader's fallbacks, so a saved template reads back
 * the same. Small members of ReportControl, ReportGrid and ReportTemplate sit here as well.
 */
#include "reporttemplate.h"

#include "core/boundedread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// fromJson refuses any document whose "format" is not this exact text, and toJson always writes
// it.
const QString kFormatName = QStringLiteral("vordex-report");
// Larger than any sensible template with a few embedded pictures; keeps a wrong file from
// being read whole into memory.
constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;
// Default upper bound for Reader::number, so lengths and positions run from 0 to 2000 mm unless a
// caller passes other limits.
constexpr double kMaxLength = 2000;  // mm

// The only keys allowed under "sections". fromJson refuses any other key before it reads anything.
// "detail" is listed here but is read as the grid, not through sections().
const char *const kSectionNames[] = {"reportHeader", "pageHeader", "detailHeader", "detail", "detailFooter", "pageFooter", "reportFooter"};

// One table serves both directions: control() looks up a kind by its name and controlJson looks up
// a name by its kind. A kind missing from this table would be written without "type" and then
// refused when read back.
const QList<QPair<QString, ReportControl::Kind>> &kindNames()
{
    static const QList<QPair<QString, ReportControl::Kind>> all = {
        {QStringLiteral("text"), ReportControl::Text},         {QStringLiteral("field"), ReportControl::Field},
        {QStringLiteral("parameter"), ReportControl::Parameter}, {QStringLiteral("image"), ReportControl::Image},
        {QStringLiteral("line"), ReportControl::Line},         {QStringLiteral("box"), ReportControl::Box},
        {QStringLiteral("pageNumber"), ReportControl::PageNumber}, {QStringLiteral("sum"), ReportControl::Sum},
        {QStringLiteral("capitals"), ReportControl::Capitals}, {QStringLiteral("barcode"), ReportControl::Barcode},
    };
    return all;
}

// Anything other than Center or Right becomes "left". halign also uses this to turn its fallback
// into the text it parses.
QString alignName(HAlign a)
{
    return a == HAlign::Center ? QStringLiteral("center") : a == HAlign::Right ? QStringLiteral("right") : QStringLiteral("left");
}

QString valignName(VAlign a)
{
    return a == VAlign::Top ? QStringLiteral("top") : a == VAlign::Bottom ? QStringLiteral("bottom") : QStringLiteral("middle");
}

// Code128 comes first and is the reader's default; controlJson leaves it out of the file.
const QList<QPair<QString, BarcodeType>> &barcodeNames()
{
    static const QList<QPair<QString, BarcodeType>> all = {{QStringLiteral("code128"), BarcodeType::Code128},
                                                           {QStringLiteral("ean13"), BarcodeType::Ean13},
                                                           {QStringLiteral("qr"), BarcodeType::QrCode}};
    return all;
}

// On an unknown name *type is left untouched and the result is false, which lets the caller report
// the error.
bool barcodeType(const QString &name, BarcodeType *type)
{
    for (const auto &b : barcodeNames())
        if (b.first == name) {
            *type = b.second;
            return true;
        }
    return false;
}

// A refusal with the place in the document where it was found.
struct ParseError
{
    QString message;
};

// Every helper either returns a checked value or throws ParseError through fail, so callers never
// test results. That only works because all of them run inside the try block in fromJson.
class Reader
{
public:
    // An empty where, as used for top-level keys, gives the message alone; otherwise the path and
    // the message are joined by the full-width colon.
    [[noreturn]] static void fail(const QString &where, const QString &what)
    {
        throw ParseError{where.isEmpty() ? what : where + QStringLiteral("：") + what};
    }

    static QJsonObject object(const QJsonValue &v, const QString &where)
    {
        if (!v.isObject())
            fail(where, QStringLiteral("应为对象"));
        return v.toObject();
    }

    // A missing or null key returns fallback without checking it against the range. A present
    // value must be a finite JSON number within [min, max]: a page width of 10 with min 20 is
    // refused, and so is the string "5".
    static double number(const QJsonObject &o, const char *key, const QString &where, double fallback,
                         double min = 0, double max = kMaxLength)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        const QString at = where + QLatin1Char('.') + QLatin1String(key);
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            fail(at, QStringLiteral("应为数字"));
        const double d = v.toDouble();
        if (d < min || d > max)
            fail(at, QStringLiteral("数值 %1 超出范围 %2 … %3").arg(d).arg(min).arg(max));
        return d;
    }

    // Null counts as missing here too, so "text": null gives the fallback rather than an error.
    static QString text(const QJsonObject &o, const char *key, const QString &where, const QString &fallback = QString())
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isString())
            fail(where + QLatin1Char('.') + QLatin1String(key), QStringLiteral("应为文字"));
        return v.toString();
    }

    static bool flag(const QJsonObject &o, const char *key, const QString &where, bool fallback)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isBool())
            fail(where + QLatin1Char('.') + QLatin1String(key), QStringLiteral("应为 true 或 false"));
        return v.toBool();
    }

    // Starts from base, so a font object with only "size": 12 keeps base's family and flags. The
    // family must still be non-empty after trimming, and the size must lie between 1 and 200.
    static ReportFont font(const QJsonObject &o, const char *key, const QString &where, const ReportFont &base)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return base;
        const QString at = where + QLatin1Char('.') + QLatin1String(key);
        const QJsonObject f = object(v, at);
        ReportFont out = base;
        out.family = text(f, "family", at, base.family).trimmed();
        if (out.family.isEmpty())
            fail(at + QStringLiteral(".family"), QStringLiteral("不能为空"));
        out.size = number(f, "size", at, base.size, 1, 200);
        out.bold = flag(f, "bold", at, base.bold);
        out.italic = flag(f, "italic", at, base.italic);
        out.underline = flag(f, "underline", at, base.underline);
        return out;
    }

    // The fallback is turned into its name and parsed back, so a missing key and an explicit one
    // go through the same comparisons. Any other string fails, and because fail never returns, no
    // final return is needed.
    static HAlign halign(const QJsonObject &o, const QString &where, HAlign fallback)
    {
        const QString a = text(o, "align", where, alignName(fallback));
        if (a == QLatin1String("left"))
            return HAlign::Left;
        if (a == QLatin1String("center"))
            return HAlign::Center;
        if (a == QLatin1String("right"))
            return HAlign::Right;
        fail(where + QStringLiteral(".align"), QStringLiteral("应为 left、center 或 right"));
    }

    // Middle is the default, which matches controlJson leaving out "valign" for Middle.
    static VAlign valign(const QJsonObject &o, const QString &where)
    {
        const QString a = text(o, "valign", where, QStringLiteral("middle"));
        if (a == QLatin1String("top"))
            return VAlign::Top;
        if (a == QLatin1String("middle"))
            return VAlign::Middle;
        if (a == QLatin1String("bottom"))
            return VAlign::Bottom;
        fail(where + QStringLiteral(".valign"), QStringLiteral("应为 top、middle 或 bottom"));
    }

    // An embedded picture ("data", base64).
    static QByteArray picture(const QJsonObject &o, const QString &at)
    {
        const QString data = text(o, "data", at);
        if (data.isEmpty())
            return {};
        const auto decoded = QByteArray::fromBase64Encoding(data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            fail(at + QStringLiteral(".data"), QStringLiteral("图片数据不是 base64"));
        return *decoded;
    }

    // Reads every key whatever the kind, then applies the rules that link keys together. t must
    // already hold its parameters, because a parameter reference is checked against them.
    static ReportControl control(const QJsonObject &o, const QString &at, const ReportTemplate &t)
    {
        ReportControl c;
        const QString type = text(o, "type", at);
        bool known = false;
        for (const auto &k : kindNames())
            if (k.first == type) {
                c.kind = k.second;
                known = true;
            }
        if (!known)
            fail(at + QStringLiteral(".type"), QStringLiteral("未知的控件类型“%1”").arg(type));
        c.name = text(o, "name", at);
        const bool line = c.kind == ReportControl::Line;
        // Only a Line may have a negative width or height, down to -2000 mm. Every other kind must
        // use 0 to 2000.
        c.rect = QRectF(number(o, "x", at, 0), number(o, "y", at, 0),
                        number(o, "width", at, 0, line ? -kMaxLength : 0), number(o, "height", at, 0, line ? -kMaxLength : 0));
        c.text = text(o, "text", at);
        c.field = text(o, "field", at).trimmed();
        c.parameter = text(o, "parameter", at).trimmed();
        c.format = text(o, "format", at);
        c.blankZero = flag(o, "blankZero", at, false);
        // Only "report" and "page" are accepted; pageScope is true for "page" only.
        const QString scope = text(o, "scope", at, QStringLiteral("report"));
        if (scope != QLatin1String("report") && scope != QLatin1String("page"))
            fail(at + QStringLiteral(".scope"), QStringLiteral("应为 report 或 page"));
        c.pageScope = scope == QLatin1String("page");
        c.font = font(o, "font", at, t.font);
        c.align = halign(o, at, HAlign::Left);
        c.valign = valign(o, at);
        c.wrap = flag(o, "wrap", at, false);
        c.skipEmpty = flag(o, "skipEmpty", at, false);
        c.designOnly = flag(o, "designOnly", at, false);
        // Upper-cased before the check, so "lt" is stored as "LT". Repeated letters pass the
        // check.
        c.border = text(o, "border", at).toUpper();
        for (const QChar ch : c.border)
            if (!QStringLiteral("LTRB").contains(ch))
                fail(at + QStringLiteral(".border"), QStringLiteral("只能由 L、T、R、B 组成"));
        // The 0.2 fallback must stay equal to the literal controlJson compares with, or every
        // saved control would gain a "lineWidth" key.
        c.lineWidth = number(o, "lineWidth", at, 0.2, 0, 10);
        const QString color = text(o, "color", at, QStringLiteral("#000000"));
        c.color = QColor::fromString(color);
        if (!c.color.isValid())
            fail(at + QStringLiteral(".color"), QStringLiteral("不是颜色：%1").arg(color));
        c.imageData = picture(o, at);

        // Read for every kind, so a bad "symbology" on a text control is refused as well.
        const QString symbology = text(o, "symbology", at, QStringLiteral("code128"));
        if (!barcodeType(symbology, &c.barcode))
            fail(at + QStringLiteral(".symbology"), QStringLiteral("应为 code128、ean13 或 qr"));

        // Field and Sum need a field; a Barcode needs a field or a fixed text; a Parameter control
        // needs a parameter.
        if ((c.kind == ReportControl::Field || c.kind == ReportControl::Sum) && c.field.isEmpty())
            fail(at + QStringLiteral(".field"), QStringLiteral("必须指定字段"));
        if (c.kind == ReportControl::Barcode && c.field.isEmpty() && c.text.isEmpty())
            fail(at, QStringLiteral("条码须指定字段或文字"));
        if (c.kind == ReportControl::Parameter && c.parameter.isEmpty())
            fail(at + QStringLiteral(".parameter"), QStringLiteral("必须指定参数"));
        // Exactly one source is allowed: a Capitals control with both a field and a parameter is
        // refused, and so is one with neither.
        if (c.kind == ReportControl::Capitals && c.field.isEmpty() == c.parameter.isEmpty())
            fail(at, QStringLiteral("大写金额须指定一个字段或一个参数"));
        // The check is case-insensitive and ignores surrounding spaces, through declaresParameter.
        if (!c.parameter.isEmpty() && !t.declaresParameter(c.parameter))
            fail(at + QStringLiteral(".parameter"), QStringLiteral("参数“%1”未在 parameters 中声明").arg(c.parameter));
        return c;
    }

    // dpi may run from 0 to 2400 and brightness from 0 to 100. A missing brightness keeps
    // ReportBackground's own default, and the value is truncated to int.
    static ReportBackground background(const QJsonObject &o, const QString &at)
    {
        ReportBackground b;
        b.imageData = picture(o, at);
        b.drawn = flag(o, "drawn", at, false);
        b.dpi = number(o, "dpi", at, 0, 0, 2400);
        b.brightness = static_cast<int>(number(o, "brightness", at, b.brightness, 0, 100));
        b.preview = flag(o, "preview", at, false);
        return b;
    }

    // A missing "controls" means no controls, but null is not undefined, so "controls": null is
    // refused as not an array.
    static ReportSection section(const QJsonObject &o, const QString &at, const ReportTemplate &t)
    {
        ReportSection s;
        s.height = number(o, "height", at, 0);
        const QJsonValue controls = o.value(QStringLiteral("controls"));
        if (!controls.isUndefined() && !controls.isArray())
            fail(at + QStringLiteral(".controls"), QStringLiteral("应为数组"));
        const QJsonArray list = controls.toArray();
        for (int i = 0; i < list.size(); ++i) {
            const QString cat = at + QStringLiteral(".controls[%1]").arg(i);
            s.controls.append(control(object(list[i], cat), cat, t));
        }
        return s;
    }

    // Unlike a section, the grid must have at least one column. Without "titleFont" the titles use
    // a bold copy of the grid font, which is the same rule gridJson uses to decide whether to
    // write it.
    static ReportGrid grid(const QJsonObject &o, const QString &at, const ReportTemplate &t)
    {
        ReportGrid g;
        g.x = number(o, "x", at, 0);
        g.rowHeight = number(o, "height", at, g.rowHeight, 1);
        g.titleHeight = number(o, "titleHeight", at, g.titleHeight);
        g.font = font(o, "font", at, t.font);
        ReportFont bold = g.font;
        bold.bold = true;
        g.titleFont = font(o, "titleFont", at, bold);
        g.lineWidth = number(o, "lineWidth", at, g.lineWidth, 0, 10);
        g.autoHeight = flag(o, "autoHeight", at, g.autoHeight);
        // Truncated toward zero, so 12.7 becomes 12. Zero is the fallback.
        g.linesPerPage = static_cast<int>(number(o, "linesPerPage", at, 0, 0, 500));
        g.pageSubtotal = flag(o, "pageSubtotal", at, g.pageSubtotal);
        g.grandTotal = flag(o, "grandTotal", at, g.grandTotal);
        g.subtotalText = text(o, "subtotalText", at, g.subtotalText);
        g.totalText = text(o, "totalText", at, g.totalText);
        const QJsonValue columns = o.value(QStringLiteral("columns"));
        if (!columns.isArray() || columns.toArray().isEmpty())
            fail(at + QStringLiteral(".columns"), QStringLiteral("明细表至少要有一列"));
        const QJsonArray list = columns.toArray();
        for (int i = 0; i < list.size(); ++i) {
            const QString cat = at + QStringLiteral(".columns[%1]").arg(i);
            const QJsonObject c = object(list[i], cat);
            ReportColumn col;
            col.title = text(c, "title", cat);
            col.field = text(c, "field", cat).trimmed();
            col.text = text(c, "text", cat);
            col.width = number(c, "width", cat, col.width, 1);
            col.format = text(c, "format", cat);
            // The default alignment depends on the format: right for a formatted column, left
            // otherwise. That is why gridJson always writes "align".
            col.align = halign(c, cat, col.format.isEmpty() ? HAlign::Left : HAlign::Right);
            col.blankZero = flag(c, "blankZero", cat, false);
            col.sum = flag(c, "sum", cat, false);
            // Wrapping is on unless the file sets it to false, so gridJson writes the key only
            // when it is false.
            col.wrap = flag(c, "wrap", cat, true);
            if (col.sum && col.field.isEmpty())
                fail(cat + QStringLiteral(".sum"), QStringLiteral("合计列必须指定字段"));
            g.columns.append(col);
        }
        return g;
    }
};

QJsonObject fontJson(const ReportFont &f)
{
    // Every flag is written: a font left out inherits from a base that may differ.
    return {{QStringLiteral("family"), f.family}, {QStringLiteral("size"), f.size}, {QStringLiteral("bold"), f.bold},
            {QStringLiteral("italic"), f.italic}, {QStringLiteral("underline"), f.underline}};
}

// Writes only what differs from control()'s fallbacks, except the type and the rect, which are
// always written. base is the template font, the same font control() falls back to.
QJsonObject controlJson(const ReportControl &c, const ReportFont &base)
{
    QJsonObject o;
    for (const auto &k : kindNames())
        if (k.second == c.kind)
            o.insert(QStringLiteral("type"), k.first);
    if (!c.name.isEmpty())
        o.insert(QStringLiteral("name"), c.name);
    o.insert(QStringLiteral("x"), c.rect.x());
    o.insert(QStringLiteral("y"), c.rect.y());
    o.insert(QStringLiteral("width"), c.rect.width());
    o.insert(QStringLiteral("height"), c.rect.height());
    const auto put = [&o](const char *key, const QString &v) {
        if (!v.isEmpty())
            o.insert(QLatin1String(key), v);
    };
    put("text", c.text);
    put("field", c.field);
    put("parameter", c.parameter);
    put("format", c.format);
    put("border", c.border);
    if (c.blankZero)
        o.insert(QStringLiteral("blankZero"), true);
    if (c.pageScope)
        o.insert(QStringLiteral("scope"), QStringLiteral("page"));
    if (!(c.font == base))
        o.insert(QStringLiteral("font"), fontJson(c.font));
    if (c.align != HAlign::Left)
        o.insert(QStringLiteral("align"), alignName(c.align));
    if (c.valign != VAlign::Middle)
        o.insert(QStringLiteral("valign"), valignName(c.valign));
    if (c.wrap)
        o.insert(QStringLiteral("wrap"), true);
    if (c.skipEmpty)
        o.insert(QStringLiteral("skipEmpty"), true);
    if (c.designOnly)
        o.insert(QStringLiteral("designOnly"), true);
    if (c.lineWidth != 0.2)
        o.insert(QStringLiteral("lineWidth"), c.lineWidth);
    if (c.color != QColor(Qt::black))
        o.insert(QStringLiteral("color"), c.color.name());
    if (!c.imageData.isEmpty())
        o.insert(QStringLiteral("data"), QString::fromLatin1(c.imageData.toBase64()));
    // Code128 is left out because the reader defaults to it.
    for (const auto &b : barcodeNames())
        if (b.second == c.barcode && c.barcode != BarcodeType::Code128)
            o.insert(QStringLiteral("symbology"), b.first);
    return o;
}

// Both the height and the controls array are always written, even when the array is empty.
QJsonObject sectionJson(const ReportSection &s, const ReportFont &base)
{
    QJsonArray controls;
    for (const ReportControl &c : s.controls)
        controls.append(controlJson(c, base));
    return {{QStringLiteral("height"), s.height}, {QStringLiteral("controls"), controls}};
}

// Most grid values are written even when they equal the defaults. Only the two fonts are left out
// when they match what the reader would derive.
QJsonObject gridJson(const ReportGrid &g, const ReportFont &base)
{
    QJsonArray columns;
    for (const ReportColumn &c : g.columns) {
        QJsonObject o{{QStringLiteral("title"), c.title}, {QStringLiteral("width"), c.width}};
        if (!c.field.isEmpty())
            o.insert(QStringLiteral("field"), c.field);
        if (!c.text.isEmpty())
            o.insert(QStringLiteral("text"), c.text);
        if (!c.format.isEmpty())
            o.insert(QStringLiteral("format"), c.format);
        o.insert(QStringLiteral("align"), alignName(c.align));
        if (c.blankZero)
            o.insert(QStringLiteral("blankZero"), true);
        if (c.sum)
            o.insert(QStringLiteral("sum"), true);
        if (!c.wrap)
            o.insert(QStringLiteral("wrap"), false);
        columns.append(o);
    }
    QJsonObject o{{QStringLiteral("x"), g.x},
                  {QStringLiteral("height"), g.rowHeight},
                  {QStringLiteral("titleHeight"), g.titleHeight},
                  {QStringLiteral("lineWidth"), g.lineWidth},
                  {QStringLiteral("autoHeight"), g.autoHeight},
                  {QStringLiteral("linesPerPage"), g.linesPerPage},
                  {QStringLiteral("pageSubtotal"), g.pageSubtotal},
                  {QStringLiteral("grandTotal"), g.grandTotal},
                  {QStringLiteral("subtotalText"), g.subtotalText},
                  {QStringLiteral("totalText"), g.totalText},
                  {QStringLiteral("columns"), columns}};
    if (!(g.font == base))
        o.insert(QStringLiteral("font"), fontJson(g.font));
    ReportFont bold = g.font;
    bold.bold = true;
    if (!(g.titleFont == bold))
        o.insert(QStringLiteral("titleFont"), fontJson(g.titleFont));
    return o;
}

} // namespace

// An image control whose name is LOGOIMAGE in any letter case.
bool ReportControl::isLogo() const
{
    return kind == Image && name.compare(QLatin1String("LOGOIMAGE"), Qt::CaseInsensitive) == 0;
}

// The sum of the column widths, 0 with no columns.
double ReportGrid::width() const
{
    double w = 0;
    for (const ReportColumn &c : columns)
        w += c.width;
    return w;
}

// Trims the name and compares case-insensitively against parameters, which fromJson stores
// trimmed. It serves both the duplicate check and control references.
bool ReportTemplate::declaresParameter(const QString &name) const
{
    return parameters.contains(name.trimmed(), Qt::CaseInsensitive);
}

// The six band sections in print order. The detail grid is not among them because it is a
// ReportGrid, not a ReportSection.
QList<QPair<QString, const ReportSection *>> ReportTemplate::sections() const
{
    return {{QStringLiteral("reportHeader"), &reportHeader}, {QStringLiteral("pageHeader"), &pageHeader},
            {QStringLiteral("detailHeader"), &detailHeader}, {QStringLiteral("detailFooter"), &detailFooter},
            {QStringLiteral("pageFooter"), &pageFooter},     {QStringLiteral("reportFooter"), &reportFooter}};
}

namespace {

QString notTemplate(const QString &why)
{
    return QStringLiteral("不是有效的打印模板文件：") + why;
}

} // namespace

// Refuses a path that is not a regular file, cannot be opened, or is larger than kMaxBytes. On
// success *error is left alone; fromJson clears it later.
std::optional<QByteArray> ReportTemplate::readFile(const QString &path, QString *error)
{
    QFile in(path);
    const QFileInfo info(path);
    QString why;
    if (!info.isFile() || !in.open(QIODevice::ReadOnly))
        why = QStringLiteral("无法读取模板文件：%1").arg(QDir::toNativeSeparators(path));
    else if (info.size() > kMaxBytes)
        why = notTemplate(QStringLiteral("文件过大"));
    else
        return ReadAtMost(in, kMaxBytes);  // a file that grew meanwhile is still refused by size
    if (error)
        *error = why;
    return std::nullopt;
}

// Stops at the first failure; each step fills *error on its own.
std::optional<ReportTemplate> ReportTemplate::fromFile(const QString &path, QString *error)
{
    const std::optional<QByteArray> bytes = readFile(path, error);
    return bytes ? fromJson(*bytes, error) : std::nullopt;
}

// The cheap checks run first (size, JSON syntax, format marker, version). Only then is the content
// read, and any Reader failure is caught below.
std::optional<ReportTemplate> ReportTemplate::fromJson(const QByteArray &bytes, QString *error)
{
    const auto refuse = [error](const QString &why) -> std::optional<ReportTemplate> {
        if (error)
            *error = notTemplate(why);
        return std::nullopt;
    };
    // Checked again here because bytes may come from somewhere other than readFile.
    if (bytes.size() > kMaxBytes)
        return refuse(QStringLiteral("文件过大"));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (doc.isNull())
        return refuse(QStringLiteral("无法读取（%1，位置 %2）").arg(parseError.errorString()).arg(parseError.offset));
    if (!doc.isObject() || doc.object().value(QStringLiteral("format")).toString() != kFormatName)
        return refuse(QStringLiteral("缺少格式标记“%1”").arg(kFormatName));
    const QJsonObject root = doc.object();
    const QJsonValue version = root.value(QStringLiteral("version"));
    // The version must be a whole JSON number of at least 1: 1.5, 0 and the string "2" are all
    // refused.
    if (!version.isDouble() || version.toDouble() < 1 || version.toDouble() != std::floor(version.toDouble()))
        return refuse(QStringLiteral("缺少版本号"));
    if (version.toDouble() > kVersion)
        return refuse(QStringLiteral("模板版本 %1 比本程序支持的版本 %2 新，请升级本程序").arg(version.toDouble()).arg(kVersion));

    try {
        ReportTemplate t;
        t.description = Reader::text(root, "description", QString());
        // "page" is required: when it is missing, Reader::object fails on the undefined value.
        const QJsonObject page = Reader::object(root.value(QStringLiteral("page")), QStringLiteral("page"));
        t.page.width = Reader::number(page, "width", QStringLiteral("page"), t.page.width, 20);
        t.page.height = Reader::number(page, "height", QStringLiteral("page"), t.page.height, 20);
        const QJsonValue margins = page.value(QStringLiteral("margins"));
        if (!margins.isUndefined()) {
            const QJsonObject m = Reader::object(margins, QStringLiteral("page.margins"));
            const QString at = QStringLiteral("page.margins");
            t.page.left = Reader::number(m, "left", at, t.page.left);
            t.page.top = Reader::number(m, "top", at, t.page.top);
            t.page.right = Reader::number(m, "right", at, t.page.right);
            t.page.bottom = Reader::number(m, "bottom", at, t.page.bottom);
        }
        // At least 10 mm must remain each way. With a 210 mm width, left 100 and right 100 give
        // 200 ≥ 200 and are refused.
        if (t.page.left + t.page.right >= t.page.width - 10 || t.page.top + t.page.bottom >= t.page.height - 10)
            Reader::fail(QStringLiteral("page.margins"), QStringLiteral("页边距过大，纸张上没有可打印的区域"));
        t.font = Reader::font(root, "font", QString(), t.font);
        t.dataOnly = Reader::flag(root, "dataOnly", QString(), false);
        const QJsonValue background = root.value(QStringLiteral("background"));
        if (!background.isUndefined() && !background.isNull())
            t.background = Reader::background(Reader::object(background, QStringLiteral("background")), QStringLiteral("background"));

        // Parameters are read before the sections because control() checks each reference against
        // t.parameters.
        const QJsonValue params = root.value(QStringLiteral("parameters"));
        if (!params.isUndefined() && !params.isArray())
            Reader::fail(QStringLiteral("parameters"), QStringLiteral("应为数组"));
        for (const QJsonValue &p : params.toArray()) {
            if (!p.isString() || p.toString().trimmed().isEmpty())
                Reader::fail(QStringLiteral("parameters"), QStringLiteral("参数名必须是非空文字"));
            // Duplicates are found after trimming and ignoring case, so " Qty" and "qty" clash.
            if (t.declaresParameter(p.toString()))
                Reader::fail(QStringLiteral("parameters"), QStringLiteral("参数“%1”重复").arg(p.toString()));
            t.parameters.append(p.toString().trimmed());
        }

        // "sections" is required, and every key in it must be a known section name.
        const QJsonValue sectionsValue = root.value(QStringLiteral("sections"));
        const QJsonObject sections = Reader::object(sectionsValue, QStringLiteral("sections"));
        for (auto it = sections.begin(); it != sections.end(); ++it) {
            bool known = false;
            for (const char *name : kSectionNames)
                known = known || it.key() == QLatin1String(name);
            if (!known)
                Reader::fail(QStringLiteral("sections"), QStringLiteral("未知的区域“%1”").arg(it.key()));
        }
        // A missing section keeps its default value, but a null one is refused by Reader::object.
        const auto read = [&](const char *name, ReportSection &into) {
            const QJsonValue v = sections.value(QLatin1String(name));
            if (!v.isUndefined())
                into = Reader::section(Reader::object(v, QLatin1String(name)), QLatin1String(name), t);
        };
        read("reportHeader", t.reportHeader);
        read("pageHeader", t.pageHeader);
        read("detailHeader", t.detailHeader);
        read("detailFooter", t.detailFooter);
        read("pageFooter", t.pageFooter);
        read("reportFooter", t.reportFooter);
        // The detail grid is optional; toJson writes it only when grid holds a value.
        const QJsonValue detail = sections.value(QStringLiteral("detail"));
        if (!detail.isUndefined())
            t.grid = Reader::grid(Reader::object(detail, QStringLiteral("detail")), QStringLiteral("detail"), t);
        // Cleared only on success, so after a failure the caller sees the reason and after success
        // an empty text.
        if (error)
            error->clear();
        return t;
    } catch (const ParseError &e) {
        return refuse(e.message);
    }
}

// A section with no height and no controls is left out, and on reading it keeps ReportSection's
// default. The page, font and parameters are always written.
QByteArray ReportTemplate::toJson() const
{
    QJsonObject sections;
    for (const auto &s : this->sections())
        if (s.second->height > 0 || !s.second->controls.isEmpty())
            sections.insert(s.first, sectionJson(*s.second, font));
    if (grid)
        sections.insert(QStringLiteral("detail"), gridJson(*grid, font));
    QJsonArray params;
    for (const QString &p : parameters)
        params.append(p);
    QJsonObject root{{QStringLiteral("format"), kFormatName},
                     {QStringLiteral("version"), kVersion},
                     {QStringLiteral("page"), QJsonObject{{QStringLiteral("width"), page.width},
                                                          {QStringLiteral("height"), page.height},
                                                          {QStringLiteral("margins"), QJsonObject{{QStringLiteral("left"), page.left},
                                                                                                  {QStringLiteral("top"), page.top},
                                                                                                  {QStringLiteral("right"), page.right},
                                                                                                  {QStringLiteral("bottom"), page.bottom}}}}},
                     {QStringLiteral("font"), fontJson(font)},
                     {QStringLiteral("parameters"), params},
                     {QStringLiteral("sections"), sections}};
    if (!description.isEmpty())
        root.insert(QStringLiteral("description"), description);
    // Written only when used, so a template without them keeps its bytes.
    if (dataOnly)
        root.insert(QStringLiteral("dataOnly"), true);
    // The background is written only when isSet says so. "drawn" and the picture data are written
    // only when present, matching the reader's fallbacks.
    if (background.isSet()) {
        QJsonObject b{{QStringLiteral("dpi"), background.dpi},
                      {QStringLiteral("brightness"), background.brightness},
                      {QStringLiteral("preview"), background.preview}};
        if (background.drawn)
            b.insert(QStringLiteral("drawn"), true);
        if (!background.imageData.isEmpty())
            b.insert(QStringLiteral("data"), QString::fromLatin1(background.imageData.toBase64()));
        root.insert(QStringLiteral("background"), b);
    }
    // Indented output keeps the template readable and easy to compare as text.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
