#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

// A print template of our own report engine, as stored in cq_doc_template.FContent and cached
// as template/<name>.grf: a versioned JSON document (docs/template-format.md). Lengths are in
// millimetres, font sizes in points.

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class BarcodeType { Code128, Ean13, QrCode };

struct ReportFont
{
    QString family = QStringLiteral("SimSun");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const ReportFont &) const = default;
};

struct ReportControl
{
    enum Kind { Text, Field, Parameter, Image, Line, Box, PageNumber, Sum, Capitals, Barcode };

    Kind kind = Text;
    QString name;
    QRectF rect;           // within its section; a line runs from the top left to the bottom right
    QString text;          // with {field} placeholders; {#value} is the control's own value
    QString field;         // Field, Sum, Capitals, Barcode
    QString parameter;     // Parameter, Capitals
    QString format;        // number pattern of NumberFormat
    bool blankZero = false;
    bool pageScope = false;  // Sum: the rows of the page instead of the whole report
    ReportFont font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wrap = false;
    bool skipEmpty = false;  // prints nothing when every placeholder of the text is empty
    QString border;        // any of "L", "T", "R", "B"
    double lineWidth = 0.2;
    QColor color = Qt::black;
    QByteArray imageData;  // Image: an embedded picture; LOGOIMAGE takes the company logo instead
    BarcodeType barcode = BarcodeType::Code128;
    bool designOnly = false;  // part of the pre-printed form: left out when only the data prints

    bool isLogo() const;
};

struct ReportSection
{
    double height = 0;
    QList<ReportControl> controls;
};

struct ReportColumn
{
    QString title;
    QString field;  // the value of the column, or
    QString text;   // a text with placeholders ({#row} is the running line number)
    double width = 20;
    HAlign align = HAlign::Left;
    QString format;
    bool blankZero = false;
    bool sum = false;  // summed in the page subtotal and the total row
    bool wrap = true;
};

// The detail grid: one row per data row under repeated column titles.
struct ReportGrid
{
    double x = 0;
    double rowHeight = 7;
    double titleHeight = 8;
    ReportFont font;
    ReportFont titleFont;
    double lineWidth = 0.2;
    bool autoHeight = true;   // rows grow for wrapped text (not with linesPerPage)
    int linesPerPage = 0;     // > 0: a fixed number of lines, blank filler rows up to it
    bool pageSubtotal = false;
    bool grandTotal = true;
    QString subtotalText = QStringLiteral("本页小计");
    QString totalText = QStringLiteral("合计");
    QList<ReportColumn> columns;

    double width() const;
};

struct ReportPage
{
    double width = 210;
    double height = 297;
    double left = 10;
    double top = 10;
    double right = 10;
    double bottom = 10;
};

// The blank form a template is laid onto: a scan of it, or the form the program draws from the
// template's own form parts. Shown while designing and, when asked, in the preview or a PDF;
// never on paper, where the form already is.
struct ReportBackground
{
    QByteArray imageData;  // PNG or JPEG
    bool drawn = false;    // no picture: the form drawn from the template itself
    double dpi = 0;        // 0: the picture fills the page; else its own resolution
    int brightness = 40;   // percent towards white, so the controls stand out on it
    bool preview = false;  // also in the preview

    bool isSet() const { return drawn || !imageData.isEmpty(); }
};

// Whether a page carries the template's background: never (paper), in a preview when the
// template asks for it, or always (a PDF for which the user asked).
enum class BackgroundUse { Never, InPreview, Always };

class ReportTemplate
{
public:
    static constexpr int kVersion = 1;

    // Reads a template; nullopt with a message for the user when the bytes are not a template
    // of ours (another program's file, a damaged or newer one).
    static std::optional<ReportTemplate> fromJson(const QByteArray &bytes, QString *error = nullptr);
    // The bytes of a template file; nullopt with a message when it cannot be read or is larger
    // than any template, which is refused before it is read into memory.
    static std::optional<QByteArray> readFile(const QString &path, QString *error = nullptr);
    // readFile and fromJson in one.
    static std::optional<ReportTemplate> fromFile(const QString &path, QString *error = nullptr);
    QByteArray toJson() const;

    bool declaresParameter(const QString &name) const;
    bool hasGrid() const { return grid.has_value(); }
    // The sections in printing order, with their JSON names.
    QList<QPair<QString, const ReportSection *>> sections() const;

    QString description;
    ReportPage page;
    bool dataOnly = false;  // prints only the data: the form's labels, lines and grid are on the paper
    ReportBackground background;
    ReportFont font;
    QStringList parameters;
    ReportSection reportHeader;
    ReportSection pageHeader;
    ReportSection detailHeader;
    std::optional<ReportGrid> grid;
    ReportSection detailFooter;
    ReportSection pageFooter;
    ReportSection reportFooter;
};
