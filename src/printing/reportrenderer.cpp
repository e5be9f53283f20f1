/*
 * Lays out and paints a print template with its data, page by page, in hundredths of a millimetre.
 * The constructor numbers every control for the image cache, then measureRows reads the data rows
 * once, storing each row's height and the numbers of every summed field, and then paginate splits
 * the rows into pages. paginate reads what measureRows stored, so the order of the two calls
 * matters. paintPage draws one page from those pages: the background, the bands, the grid with its
 * blank and total lines, and the page footer. The layer decides whether the form parts, the data
 * or both are drawn, and images are decoded once and can be shared with another renderer.
 */
#include "reportrenderer.h"

#include "core/chinesefont.h"

#include "imageprinttarget.h"
#include <QFile>

#include "barcode.h"
#include "formbackground.h"
#include "printtarget.h"
#include "reporttextbox.h"
#include "bills/billtotals.h"
#include "core/datetext.h"
#include "core/numberformat.h"
#include "core/pictures.h"

#include <QFileInfo>
#include <QPainter>
#include <QPen>
#include <climits>
#include <cmath>

namespace {

// The painter works in hundredths of a millimetre, so fonts can be sized in whole "pixels" of
// that unit on every device and text measures the same on paper, preview and PDF.
constexpr double kUnits = 100;
constexpr double kCellPadding = 1.0;     // mm, left and right of a cell's text
constexpr double kCellPaddingTop = 0.6;  // mm, above and below
// Tolerance in millimetres when summed heights are compared. Without it, a row that fits exactly
// could be pushed onto the next page by rounding error.
constexpr double kEpsilon = 0.001;

// Converts a rectangle in millimetres to painter units, for example 10 mm wide becomes 1000 units.
QRectF units(const QRectF &mm)
{
    return QRectF(mm.x() * kUnits, mm.y() * kUnits, mm.width() * kUnits, mm.height() * kUnits);
}

// Any width below 0.05 mm, zero included, is drawn as 0.05 mm (5 units), so the width always
// scales with the painter. Square caps and mitred joins close the corners where border lines meet.
QPen pen(double widthMm, const QColor &color = Qt::black)
{
    QPen p(color, std::max(widthMm, 0.05) * kUnits);
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

// Writes the number and returns true for the numeric types and for strings that ReadNumber
// accepts. For anything else it returns false and leaves *out untouched.
bool numberOf(const QVariant &value, double *out)
{
    // PostgreSQL hands a NULL number over as a null QVariant of a number type.
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        *out = value.toDouble();
        return true;
    case QMetaType::QString: {
        bool ok = false;
        *out = ReadNumber(value.toString(), &ok);
        return ok;
    }
    default:
        return false;
    }
}

} // namespace

// The layer falls back to data only when the template is marked dataOnly and to everything
// otherwise. m_imageIndex is keyed by the address of each control inside m_report, so paintControl
// must look up the very same objects.
ReportRenderer::ReportRenderer(const ReportTemplate &report, const ReportData &data, const QString &logoFile,
                               std::optional<Layer> layer)
    : m_report(report), m_data(data), m_layer(layer.value_or(report.dataOnly ? Layer::Data : Layer::Everything)), m_logoFile(logoFile)
{
    // Every control of every section gets a running number in sections() order. images() appends
    // one entry per control in that same order, so the number is the control's position in
    // Images::controls.
    int index = 0;
    for (const auto &s : m_report.sections())
        for (const ReportControl &c : s.second->controls)
            m_imageIndex.insert(&c, index++);
    if (m_report.grid) {
        m_gridFont = font(m_report.grid->font);
        m_titleFont = font(m_report.grid->titleFont);
    }
    // measureRows must run first: paginate reads m_rowHeights and m_rowCount.
    measureRows();
    paginate();
}

// Built on the first call and cached in m_images. Each control appends one image, null for
// non-image controls and for logos, which keeps the positions aligned with m_imageIndex. Every
// logo control shares one decoded logo.
std::shared_ptr<const ReportRenderer::Images> ReportRenderer::images() const
{
    if (m_images)
        return m_images;
    auto images = std::make_shared<Images>();
    QSizeF logoBox;
    for (const auto &s : m_report.sections())
        for (const ReportControl &c : s.second->controls) {
            QImage image;
            if (c.kind == ReportControl::Image && c.isLogo())
                logoBox = logoBox.expandedTo(c.rect.size());
            else if (c.kind == ReportControl::Image && !c.imageData.isEmpty())
                image = Pictures::decodeFor(c.imageData, Pictures::printPixels(c.rect.size()));
            images->controls.append(image);
        }
    // The logo file is read only when some control shows a logo and a file is named. A file larger
    // than Pictures::MaxBytes, or one that fails to open, leaves the logo null, and logo controls
    // then draw nothing.
    if (!logoBox.isEmpty() && !m_logoFile.isEmpty()) {
        QFile logo(m_logoFile);
        if (logo.size() <= Pictures::MaxBytes && logo.open(QIODevice::ReadOnly))
            images->logo = Pictures::decodeFor(logo.readAll(), Pictures::printPixels(logoBox));
    }
    m_images = images;
    return m_images;
}

// Takes the other renderer's image cache, building it there first if needed. Positions only line
// up when both renderers hold the same controls in the same order.
void ReportRenderer::shareImages(const ReportRenderer &other)
{
    m_images = other.images();
}

// Converts points to pixels of 0.01 mm: 12 pt is 12 × 25.4 / 72 = 4.233 mm, which rounds to 423
// units. The result is never below 1.
QFont ReportRenderer::font(const ReportFont &f)
{
    QFont font;
    // The machine's Chinese font carries the characters wherever the chosen family is missing.
    font.setFamilies({f.family, ChineseFont::family()});
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 25.4 / 72 * kUnits))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    // No hinting and no kerning keep glyph widths independent of the device's resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// Null or invalid values give an empty string, and dates and date-times use the shared date text.
// A number equal to exactly zero is blanked when blankZero is set, and a format goes through
// NumberFormat. Otherwise a numeric type prints with up to 15 significant digits (3.5 gives
// "3.5"), while a numeric string is returned as typed, so "007" stays "007".
QString ReportRenderer::valueText(const QVariant &value, const QString &format, bool blankZero)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return DateText(value.toDate());
    if (value.typeId() == QMetaType::QDateTime)
        return DateTimeText(value.toDateTime());
    double number = 0;
    const bool isNumber = numberOf(value, &number);
    if (isNumber && blankZero && number == 0)
        return {};
    if (isNumber && !format.isEmpty())
        return NumberFormat(format, number);
    if (isNumber && value.typeId() != QMetaType::QString)
        return QString::number(number, 'g', 15);
    return value.toString();
}

// sides holds the letters L, T, R and B in any order. Each letter present draws that side with the
// painter's current pen, so "LR" draws only the two verticals.
void ReportRenderer::drawBorder(QPainter &painter, const QRectF &box, const QString &sides)
{
    if (sides.contains(QLatin1Char('L')))
        painter.drawLine(box.topLeft(), box.bottomLeft());
    if (sides.contains(QLatin1Char('T')))
        painter.drawLine(box.topLeft(), box.topRight());
    if (sides.contains(QLatin1Char('R')))
        painter.drawLine(box.topRight(), box.bottomRight());
    if (sides.contains(QLatin1Char('B')))
        painter.drawLine(box.bottomLeft(), box.bottomRight());
}

// The paper has exactly the template's size, with no margins. ExactMatch keeps a custom size from
// being replaced by a near standard one. The template's margins are applied while drawing instead.
QPageLayout ReportRenderer::pageLayout() const
{
    const QPageSize size(QSizeF(m_report.page.width, m_report.page.height), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Clears the previous measurement, so a second call starts afresh.
void ReportRenderer::measureRows()
{
    m_rowHeights.clear();
    m_sumIndex.clear();
    m_sumValues.clear();
    m_rowCount = 0;
    // The numbers of the summed fields are kept row by row, so that page and report totals
    // never read the rows again.
    QList<QPair<int, int>> summed;  // (data column, m_sumValues index)
    // Fields are keyed trimmed and upper-cased, so "amount" and " AMOUNT " share one list. A field
    // missing from the data gets no list, and columnSum then returns a null value for it.
    const auto sumField = [&](const QString &field) {
        const QString key = field.trimmed().toUpper();
        const int column = m_data.columnIndex(field);
        if (column >= 0 && !m_sumIndex.contains(key)) {
            m_sumIndex.insert(key, static_cast<int>(m_sumValues.size()));
            summed.append({column, static_cast<int>(m_sumValues.size())});
            m_sumValues.emplace_back();
        }
    };
    if (m_report.grid)
        for (const ReportColumn &c : m_report.grid->columns)
            if (c.sum)
                sumField(c.field);
    for (const auto &s : m_report.sections())
        for (const ReportControl &c : s.second->controls)
            if (c.kind == ReportControl::Sum || (c.kind == ReportControl::Capitals && !c.field.isEmpty()))
                sumField(c.field);

    // Rows grow only for wrapped grids without a fixed number of lines per page, because a fixed
    // form needs equal rows.
    const ReportGrid *g = m_report.grid ? &*m_report.grid : nullptr;
    const bool grow = g && g->autoHeight && g->linesPerPage == 0;
    const ReportPage &p = m_report.page;
    // A row is never taller than what one page leaves for it.
    const double maxHeight = !g ? 0
        : std::max(g->rowHeight, p.height - p.top - p.bottom - m_report.pageHeader.height - m_report.reportHeader.height
                                     - m_report.detailHeader.height - g->titleHeight - m_report.pageFooter.height
                                     - (g->pageSubtotal ? g->rowHeight : 0));
    // One pass over the rows, in order: a streamed report is read here once.
    for (int r = 0; m_data.hasRow(r); ++r) {
        ++m_rowCount;
        for (const auto &[column, sum] : summed) {
            double v = 0;
            // A value that is not a number is stored as NaN, so columnSum skips it while row r
            // still sits at index r.
            m_sumValues[sum].push_back(numberOf(m_data.value(r, column), &v) ? v : std::nan(""));
        }
        if (!g)
            continue;
        double h = g->rowHeight;
        if (grow) {
            for (const ReportColumn &c : g->columns) {
                if (!c.wrap)
                    continue;
                // Only wrapped columns can make a row taller.
                const QString text = cellText(c, r);
                if (text.isEmpty())
                    continue;
                const ReportTextBox box(text, m_gridFont, (c.width - 2 * kCellPadding) * kUnits, true);
                // The text height plus the padding above and below. For example, three 4 mm lines
                // give 13.2 mm, which replaces a 6 mm rowHeight.
                h = std::max(h, box.height() / kUnits + 2 * kCellPaddingTop);
            }
        }
        m_rowHeights.push_back(std::min(h, maxHeight));
    }
}

// Without a grid the whole report is one last page. Otherwise each page takes rows until the space
// left after the bands, titles and subtotal is used up, and the last page must also hold the grand
// total and the footers.
void ReportRenderer::paginate()
{
    m_pages.clear();
    const ReportPage &p = m_report.page;
    const double content = p.height - p.top - p.bottom;
    // The report header takes room on the first page only.
    const auto fixed = [&](int page) {
        return m_report.pageHeader.height + (page == 0 ? m_report.reportHeader.height : 0) + m_report.detailHeader.height
            + m_report.pageFooter.height;
    };
    if (!m_report.grid) {
        Page only;
        only.last = true;
        m_pages.append(only);
        return;
    }
    const ReportGrid &g = *m_report.grid;
    const int total = m_rowCount;
    const double subtotal = g.pageSubtotal ? g.rowHeight : 0;
    const double trailer = (g.grandTotal ? g.rowHeight : 0) + m_report.detailFooter.height + m_report.reportFooter.height;
    int next = 0;
    for (int page = 0;; ++page) {
        const double avail = content - fixed(page) - g.titleHeight - subtotal;
        int capacity = INT_MAX;
        // Example: 150 mm free with 7 mm rows fits floor(21.43) = 21 rows, so linesPerPage 30 is
        // capped at 21. The cap is never below 1.
        if (g.linesPerPage > 0)
            capacity = std::max(1, std::min(g.linesPerPage, static_cast<int>(std::floor(avail / g.rowHeight + kEpsilon))));
        int n = 0;
        double used = 0;
        // The first row of a page is always taken, even when it is taller than avail, so each page
        // makes progress.
        while (next + n < total && n < capacity && (n == 0 || used + m_rowHeights[next + n] <= avail + kEpsilon)) {
            used += m_rowHeights[next + n];
            ++n;
        }
        // A fixed form always fills its lines with blank rows, so the page uses all of them.
        if (g.linesPerPage > 0)
            used = capacity * g.rowHeight;
        Page out;
        out.firstRow = next;
        out.rowCount = n;
        if (next + n == total) {
            // A report of one page prints no subtotal, so its totals may use that row.
            const double room = avail + (page == 0 ? subtotal : 0);
            // A fixed form ends here regardless of the totals. On the first page, room also counts
            // the subtotal row, which a one-page report never prints.
            if (used + trailer <= room + kEpsilon || g.linesPerPage > 0) {
                out.last = true;
            } else if (n > 1) {
                // The totals need room: carry the last rows over, so the last page is never
                // totals alone.
                while (n > 1 && used + trailer > avail + kEpsilon) {
                    --n;
                    used -= m_rowHeights[next + n];
                }
                out.rowCount = n;
            }
        }
        // Blank filler lines are drawn for lines beyond rowCount, so only fixed forms get them.
        out.lines = g.linesPerPage > 0 ? capacity : out.rowCount;
        out.rowsHeight = used;
        m_pages.append(out);
        next += out.rowCount;
        if (out.last)
            break;
        // Reached when the previous page carried no rows over but its trailer did not fit. The
        // loop then ends with an empty page.
        if (next == total && out.rowCount == 0) {
            // Not even one row and the totals fit a page: the totals print on a page of their own.
            m_pages.last().last = true;
            break;
        }
        if (page > total + 2) {
            m_pages.last().last = true;  // cannot happen; keeps a broken layout from looping
            break;
        }
    }
}

// A field column prints the value in this row. A text column expands its pattern with this row, so
// {#row} and data fields refer to it; blankZero does not apply to text columns.
QString ReportRenderer::cellText(const ReportColumn &column, int row) const
{
    if (!column.field.isEmpty())
        return valueText(m_data.value(row, column.field), column.format, column.blankZero);
    if (column.text.isEmpty())
        return {};
    Context context;
    context.row = row;
    return expand(column.text, context);
}

QVariant ReportRenderer::columnSum(const QString &field, int firstRow, int rowCount) const
{
    // Uses the same trimmed, upper-cased key as measureRows. A field that was not collected gives
    // a null value.
    const int index = m_sumIndex.value(field.trimmed().toUpper(), -1);
    if (index < 0)
        return {};
    const std::vector<double> &values = m_sumValues[index];
    double sum = 0;
    bool any = false;
    // The range is clipped to the stored rows, and NaN entries are skipped. Example: rows holding
    // 2, NaN and 3 sum to 5. When there is no number at all, the result is null, so valueText
    // prints nothing rather than 0.
    const int end = std::min<int>(firstRow + rowCount, static_cast<int>(values.size()));
    for (int r = std::max(firstRow, 0); r < end; ++r) {
        const double v = values[r];
        if (!std::isnan(v)) {
            sum += v;
            any = true;
        }
    }
    return any ? QVariant(sum) : QVariant();
}

// Replaces each {name} or {name:format} with its value. Doubled braces print one brace, and a '{'
// with no later '}' is copied as it is. Names that resolve to nothing vanish. filled reports
// whether any placeholder produced text.
QString ReportRenderer::expand(const QString &text, const Context &context, bool *filled) const
{
    if (filled)
        *filled = false;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if ((ch == QLatin1Char('{') || ch == QLatin1Char('}')) && i + 1 < text.size() && text.at(i + 1) == ch) {
            out += ch;
            ++i;
            continue;
        }
        // Only an opening brace starts a placeholder, so a lone '}' is copied as it stands.
        const qsizetype close = ch == QLatin1Char('{') ? text.indexOf(QLatin1Char('}'), i + 1) : -1;
        if (close < 0) {
            out += ch;
            continue;
        }
        QString name = text.mid(i + 1, close - i - 1);
        i = close;
        QString format;
        // The format is everything after the first colon, for example "#0.00" in {amount:#0.00}.
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            format = name.mid(colon + 1);
            name = name.left(colon);
        }
        name = name.trimmed();
        const qsizetype before = out.size();
        // Lookup order: page, page count, row and value, then a data column, then a declared
        // parameter. A column is read at context.row, or at row 0 when there is none, such as in
        // headers.
        if (name == QLatin1String("#page"))
            out += QString::number(context.page + 1);
        else if (name == QLatin1String("#pages"))
            out += QString::number(pageCount());
        else if (name == QLatin1String("#row"))
            out += context.row >= 0 ? QString::number(context.row + 1) : QString();
        else if (name == QLatin1String("#value"))
            out += context.value;
        else if (m_data.hasColumn(name))
            out += valueText(m_data.value(context.row < 0 ? 0 : context.row, name), format);
        else if (m_report.declaresParameter(name) && m_data.hasParameter(name))
            out += valueText(m_data.parameter(name), format.isEmpty() ? QStringLiteral("#0.00") : format);
        if (filled && out.size() > before)
            *filled = true;
    }
    return out;
}

// Each kind computes ctx.value. Kinds other than Text default their pattern to {#value}, so a text
// such as "Total: {#value}" wraps the value. With skipEmpty set, the whole text is blanked unless
// some placeholder produced text; for example, "Tel: {phone}" prints nothing when phone is empty.
QString ReportRenderer::controlText(const ReportControl &c, const Context &context) const
{
    Context ctx = context;
    QString pattern = c.text;
    switch (c.kind) {
    case ReportControl::Field:
        ctx.value = valueText(m_data.header(c.field), c.format, c.blankZero);
        break;
    case ReportControl::Parameter:
        if (m_data.hasParameter(c.parameter))
            ctx.value = valueText(m_data.parameter(c.parameter), c.format.isEmpty() ? QStringLiteral("#0.00") : c.format, c.blankZero);
        break;
    case ReportControl::Sum: {
        int first = 0;
        int count = m_rowCount;
        // A page-scoped sum covers only the rows on that page. Otherwise it covers every row.
        if (c.pageScope && context.page < m_pages.size()) {
            first = m_pages[context.page].firstRow;
            count = m_pages[context.page].rowCount;
        }
        ctx.value = valueText(columnSum(c.field, first, count), c.format.isEmpty() ? QStringLiteral("#0.00") : c.format, c.blankZero);
        break;
    }
    case ReportControl::Capitals: {
        // The amount comes from the parameter when no field is set, or else from the field's sum
        // over all rows. With neither, the value stays empty.
        const QVariant amount = c.field.isEmpty() ? (m_data.hasParameter(c.parameter) ? QVariant(m_data.parameter(c.parameter)) : QVariant())
                                                  : columnSum(c.field, 0, m_rowCount);
        if (amount.isValid())
            ctx.value = AmountInCapitals(amount.toDouble());
        break;
    }
    case ReportControl::PageNumber:
        if (pattern.isEmpty())
            pattern = QStringLiteral("第 {#page} 页 / 共 {#pages} 页");
        break;
    default:
        break;
    }
    if (c.kind != ReportControl::Text && pattern.isEmpty())
        pattern = QStringLiteral("{#value}");
    bool filled = false;
    const QString text = expand(pattern, ctx, &filled);
    return c.skipEmpty && !filled ? QString() : text;
}

// In the data layer, controls marked designOnly are skipped. In the form layer, those are drawn in
// full and every other control draws only its border, by being treated as a Box without content.
// The everything layer draws it all.
void ReportRenderer::paintControl(QPainter &painter, const ReportControl &c, double left, double top, int page) const
{
    const QRectF mm = c.rect.translated(left, top);
    const QRectF box = units(mm);
    if (m_layer == Layer::Data && c.designOnly)
        return;
    // The form holds the controls marked as its own and the borders of the others.
    const bool content = m_layer != Layer::Form || c.designOnly;
    const bool borders = m_layer != Layer::Data;
    switch (content ? c.kind : ReportControl::Box) {
    // A line runs from the top-left to the bottom-right corner of its rect, so a horizontal line
    // has a rect of zero height.
    case ReportControl::Line:
        painter.setPen(pen(c.lineWidth, c.color));
        painter.drawLine(box.topLeft(), box.bottomRight());
        return;
    case ReportControl::Box:
        if (content) {
            painter.setPen(pen(c.lineWidth, c.color));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            return;
        }
        break;
    case ReportControl::Barcode: {
        Context context;
        context.page = page;
        // Without a field, the barcode encodes the expanded text. With one, it encodes the header
        // value in the control's format.
        Barcode::draw(painter, box, c.barcode, c.field.isEmpty() ? expand(c.text, context) : valueText(m_data.header(c.field), c.format), c.color);
        break;
    }
    case ReportControl::Image: {
        const std::shared_ptr<const Images> all = images();
        const QImage &image = c.isLogo() ? all->logo : all->controls.at(m_imageIndex.value(&c));
        if (!image.isNull() && box.width() > 0 && box.height() > 0) {
            // The image is scaled to fit while keeping its aspect ratio. Example: a 100×100 image
            // in a 4000×2000 box becomes 2000×2000, and centred alignment shifts it by dx = 1000.
            QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
            const double dx = c.align == HAlign::Center ? (box.width() - size.width()) / 2
                              : c.align == HAlign::Right ? box.width() - size.width() : 0;
            const double dy = c.valign == VAlign::Middle ? (box.height() - size.height()) / 2
                              : c.valign == VAlign::Bottom ? box.height() - size.height() : 0;
            painter.drawImage(QRectF(box.topLeft() + QPointF(dx, dy), size), image);
        }
        break;
    }
    default: {
        Context context;
        context.page = page;
        const QString text = controlText(c, context);
        if (!text.isEmpty()) {
            // Text keeps off a side that carries a border line.
            const QRectF inner = box.adjusted(c.border.contains(QLatin1Char('L')) ? kCellPadding * kUnits : 0, 0,
                                              c.border.contains(QLatin1Char('R')) ? -kCellPadding * kUnits : 0, 0);
            const ReportTextBox layout(text, font(c.font), inner.width(), c.wrap);
            painter.setPen(c.color);
            layout.draw(painter, inner, c.align, c.valign);
        }
        break;
    }
    }
    // The border is drawn after the content, over it, and never in the data layer.
    if (!c.border.isEmpty() && borders) {
        painter.setPen(pen(c.lineWidth, c.color));
        drawBorder(painter, box, c.border);
    }
}

// In the data layer the pen draws nothing, so the grid code runs unchanged but leaves no lines.
QPen ReportRenderer::gridPen() const
{
    return m_layer == Layer::Data ? QPen(Qt::NoPen) : pen(m_report.grid->lineWidth);
}

// Control rects are relative to their band, so each is shifted by the left margin and the band's
// top on this page.
void ReportRenderer::paintSection(QPainter &painter, const ReportSection &section, double top, int page) const
{
    for (const ReportControl &c : section.controls)
        paintControl(painter, c, m_report.page.left, top, page);
}

// Draws this row's bottom line, each column's left line and text, then the closing right line. The
// top line comes from the caller or from the previous row's bottom. Title cells are centred and
// always wrap.
void ReportRenderer::paintRow(QPainter &painter, double top, double height, const QStringList &cells, const QFont &font,
                              bool title) const
{
    const ReportGrid &g = *m_report.grid;
    double x = m_report.page.left + g.x;
    // Titles and lines belong to the form, the cells to the data.
    const bool texts = title ? m_layer != Layer::Data : m_layer != Layer::Form;
    painter.setPen(gridPen());
    painter.drawLine(QPointF(x * kUnits, (top + height) * kUnits), QPointF((x + g.width()) * kUnits, (top + height) * kUnits));
    for (int i = 0; i < g.columns.size(); ++i) {
        const ReportColumn &c = g.columns[i];
        painter.setPen(gridPen());
        painter.drawLine(QPointF(x * kUnits, top * kUnits), QPointF(x * kUnits, (top + height) * kUnits));
        const QString text = texts ? cells.value(i) : QString();
        if (!text.isEmpty()) {
            const QRectF box = units(QRectF(x + kCellPadding, top + kCellPaddingTop, c.width - 2 * kCellPadding,
                                            height - 2 * kCellPaddingTop));
            const ReportTextBox layout(text, font, box.width(), title || c.wrap);
            painter.setPen(Qt::black);
            layout.draw(painter, box, title ? HAlign::Center : c.align, VAlign::Middle);
        }
        x += c.width;
    }
    painter.setPen(gridPen());
    painter.drawLine(QPointF(x * kUnits, top * kUnits), QPointF(x * kUnits, (top + height) * kUnits));
}

void ReportRenderer::paintTotalRow(QPainter &painter, double top, const QString &label, int firstRow, int rowCount) const
{
    const ReportGrid &g = *m_report.grid;
    const double height = g.rowHeight;
    double x = m_report.page.left + g.x;
    painter.setPen(gridPen());
    painter.drawLine(QPointF(x * kUnits, (top + height) * kUnits), QPointF((x + g.width()) * kUnits, (top + height) * kUnits));
    painter.drawLine(QPointF(x * kUnits, top * kUnits), QPointF(x * kUnits, (top + height) * kUnits));
    // The label spans the columns before the first summed one.
    int i = 0;
    double labelWidth = 0;
    while (i < g.columns.size() && !g.columns[i].sum)
        labelWidth += g.columns[i++].width;
    // When the first column is summed, the label takes that column instead, and its sum is not
    // printed. Example: widths 20, 30 and 25, with only the third summed, give a 50 mm label.
    if (labelWidth == 0 && !g.columns.isEmpty()) {
        labelWidth = g.columns[0].width;
        i = 1;
    }
    const QRectF labelBox = units(QRectF(x + kCellPadding, top + kCellPaddingTop, labelWidth - 2 * kCellPadding,
                                         height - 2 * kCellPaddingTop));
    painter.setPen(Qt::black);
    if (m_layer != Layer::Data)
        ReportTextBox(label, m_titleFont, labelBox.width(), false).draw(painter, labelBox, HAlign::Center, VAlign::Middle);
    x += labelWidth;
    for (; i < g.columns.size(); ++i) {
        const ReportColumn &c = g.columns[i];
        painter.setPen(gridPen());
        painter.drawLine(QPointF(x * kUnits, top * kUnits), QPointF(x * kUnits, (top + height) * kUnits));
        if (c.sum && m_layer != Layer::Form) {
            const QString text = valueText(columnSum(c.field, firstRow, rowCount), c.format.isEmpty() ? QStringLiteral("#0.00") : c.format);
            const QRectF box = units(QRectF(x + kCellPadding, top + kCellPaddingTop, c.width - 2 * kCellPadding,
                                            height - 2 * kCellPaddingTop));
            painter.setPen(Qt::black);
            ReportTextBox(text, m_titleFont, box.width(), false).draw(painter, box, c.align, VAlign::Middle);
        }
        x += c.width;
    }
    painter.setPen(gridPen());
    painter.drawLine(QPointF(x * kUnits, top * kUnits), QPointF(x * kUnits, (top + height) * kUnits));
}

// Draws the top line, the titles, the measured rows, blank filler lines, a subtotal when there is
// more than one page, and the grand total on the last page. The height drawn here must equal what
// paintPage adds after the grid.
void ReportRenderer::paintGrid(QPainter &painter, const Page &page, double top) const
{
    const ReportGrid &g = *m_report.grid;
    const double left = m_report.page.left + g.x;
    if (g.titleHeight > 0) {
        QStringList titles;
        for (const ReportColumn &c : g.columns)
            titles.append(c.title);
        painter.setPen(gridPen());
        painter.drawLine(QPointF(left * kUnits, top * kUnits), QPointF((left + g.width()) * kUnits, top * kUnits));
        paintRow(painter, top, g.titleHeight, titles, m_titleFont, true);
        top += g.titleHeight;
    } else {
        painter.setPen(gridPen());
        painter.drawLine(QPointF(left * kUnits, top * kUnits), QPointF((left + g.width()) * kUnits, top * kUnits));
    }
    for (int r = page.firstRow; r < page.firstRow + page.rowCount; ++r) {
        QStringList cells;
        for (const ReportColumn &c : g.columns)
            cells.append(cellText(c, r));
        paintRow(painter, top, m_rowHeights[r], cells, m_gridFont, false);
        top += m_rowHeights[r];
    }
    // Blank lines keep a pre-printed form's grid the same on every page.
    for (int n = page.rowCount; n < page.lines; ++n) {
        paintRow(painter, top, g.rowHeight, {}, m_gridFont, false);
        top += g.rowHeight;
    }
    if (g.pageSubtotal && m_pages.size() > 1) {
        paintTotalRow(painter, top, g.subtotalText, page.firstRow, page.rowCount);
        top += g.rowHeight;
    }
    if (page.last && g.grandTotal)
        paintTotalRow(painter, top, g.totalText, 0, m_rowCount);
}

// Indexes outside the pages draw nothing.
void ReportRenderer::paintPage(QPainter &painter, int pageIndex, double dotsPerInch, BackgroundUse background) const
{
    if (pageIndex < 0 || pageIndex >= m_pages.size())
        return;
    const Page &page = m_pages[pageIndex];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Converts units to device dots. At 300 dpi the scale is 300 / 25.4 / 100 = 0.118, so 1 mm
    // (100 units) becomes 11.8 dots.
    const double scale = dotsPerInch / 25.4 / kUnits;
    painter.scale(scale, scale);

    if (background == BackgroundUse::Always || (background == BackgroundUse::InPreview && m_report.background.preview)) {
        // The background image is built once and kept for later pages.
        if (!m_background)
            m_background = FormBackground::image(m_report, m_data);
        if (!m_background->isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(units(FormBackground::placement(m_report)), *m_background);
        }
    }

    double y = m_report.page.top;
    paintSection(painter, m_report.pageHeader, y, pageIndex);
    y += m_report.pageHeader.height;
    if (pageIndex == 0) {
        paintSection(painter, m_report.reportHeader, y, pageIndex);
        y += m_report.reportHeader.height;
    }
    paintSection(painter, m_report.detailHeader, y, pageIndex);
    y += m_report.detailHeader.height;
    if (m_report.grid) {
        const ReportGrid &g = *m_report.grid;
        paintGrid(painter, page, y);
        // Must match what paintGrid draws, or the footers overlap the grid or leave a gap.
        y += g.titleHeight + page.rowsHeight + (g.pageSubtotal && m_pages.size() > 1 ? g.rowHeight : 0) + (page.last && g.grandTotal ? g.rowHeight : 0);
    }
    if (page.last) {
        paintSection(painter, m_report.detailFooter, y, pageIndex);
        y += m_report.detailFooter.height;
        paintSection(painter, m_report.reportFooter, y, pageIndex);
    }
    // The page footer is anchored to the bottom margin, wherever the content ends.
    paintSection(painter, m_report.pageFooter, m_report.page.height - m_report.page.bottom - m_report.pageFooter.height, pageIndex);
    painter.restore();
}

// Each page starts with beginPage. A null painter stops the run and returns false, and pages
// already painted stay with the target.
bool ReportRenderer::render(PrintTarget &target) const
{
    const QPageLayout layout = pageLayout();
    for (int i = 0; i < pageCount(); ++i) {
        QPainter *painter = target.beginPage(layout);
        if (!painter)
            return false;
        paintPage(*painter, i, target.resolution(), target.background());
    }
    return true;
}

// Q_INIT_RESOURCE has to be called outside any namespace, which is why this helper sits at file
// scope.
static void initTemplateResources()
{
    Q_INIT_RESOURCE(seed);
}

// Loads the built-in delivery template, then lays it out and draws it with empty data into 24 dpi
// images. On failure it returns false and, when reason is given, stores why.
bool ReportRenderer::selfCheck(QString *reason)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    initTemplateResources();
    QFile file(QStringLiteral(":/seed/templates/delivery-a4.json"));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("内置送货单模板无法读取。"));
    const std::optional<ReportTemplate> report = ReportTemplate::fromJson(file.readAll());
    if (!report)
        return fail(QStringLiteral("内置送货单模板格式不正确。"));
    ImagePrintTarget target(24);
    const ReportRenderer renderer(*report, ReportData());
    if (!renderer.render(target) || target.pages().isEmpty() || target.pages().first().isNull())
        return fail(QStringLiteral("内置送货单模板无法排版或绘制。"));
    return true;
}
