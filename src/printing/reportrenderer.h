#pragma once

#include "reportdata.h"
#include "reporttemplate.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPen>
#include <QPageLayout>
#include <memory>
#include <optional>
#include <vector>

class PrintTarget;
class QPainter;

// Lays a report out on pages and paints them. Page headers, the detail header and the column
// titles repeat on every page; the report header opens the first page, the total row, the
// detail footer and the report footer close the last one. The layout is measured once, in
// device-independent units, so paper, preview and PDF break pages at the same rows.
class ReportRenderer
{
public:
    // What a page holds: everything; only the data (the labels, lines and grid are on the
    // pre-printed form); or only the form, for drawing the blank form itself.
    enum class Layer { Everything, Data, Form };

    // logoFile: the company logo for the LOGOIMAGE controls; a missing file prints nothing there.
    // Without a layer the template's "print only the data" decides.
    ReportRenderer(const ReportTemplate &report, const ReportData &data, const QString &logoFile = QString(),
                   std::optional<Layer> layer = std::nullopt);
    ReportRenderer(const ReportRenderer &) = delete;
    ReportRenderer &operator=(const ReportRenderer &) = delete;

    // Which detail rows a page holds.
    struct Page
    {
        int firstRow = 0;
        int rowCount = 0;
        int lines = 0;          // grid lines drawn, filler rows included
        double rowsHeight = 0;  // mm
        bool last = false;
    };

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const Page &page(int index) const { return m_pages.at(index); }
    QPageLayout pageLayout() const;
    // Paints one page (from 0) with a painter on a device of the given resolution.
    void paintPage(QPainter &painter, int page, double dotsPerInch, BackgroundUse background = BackgroundUse::Never) const;
    // Adds every page to the target; false with the target's error text.
    bool render(PrintTarget &target) const;
    // Uses the pictures another renderer of the same template and logo decoded: the bills of
    // one print decode them once, and a PDF holds each once.
    void shareImages(const ReportRenderer &other);

    // Whether the engine can lay out and paint a page at all (fonts, painting): the start-up
    // checks it once and goes on either way. reason, when given, receives why it failed.
    static bool selfCheck(QString *reason = nullptr);

    // The font a template font stands for, with the Chinese fallback family.
    static QFont font(const ReportFont &font);
    // The sides of a box a control's border names ("L", "T", "R", "B"), with the painter's pen.
    static void drawBorder(QPainter &painter, const QRectF &box, const QString &sides);
    // How a value prints: numbers in the pattern (blank for 0 when asked), dates as yyyy-MM-dd.
    static QString valueText(const QVariant &value, const QString &format, bool blankZero = false);

private:
    struct Context
    {
        int page = 0;
        int row = -1;        // the data row of a grid cell; header fields read row 0
        QString value;       // {#value}
    };

    void measureRows();
    void paginate();
    // filled: set to whether any placeholder gave a text.
    QString expand(const QString &text, const Context &context, bool *filled = nullptr) const;
    QString controlText(const ReportControl &control, const Context &context) const;
    QString cellText(const ReportColumn &column, int row) const;
    // The sum of a column's numbers; an invalid value when no row holds one (a blank form).
    QVariant columnSum(const QString &field, int firstRow, int rowCount) const;

    // The grid's lines: none when only the data prints.
    QPen gridPen() const;
    void paintSection(QPainter &painter, const ReportSection &section, double top, int page) const;
    void paintControl(QPainter &painter, const ReportControl &control, double left, double top, int page) const;
    void paintGrid(QPainter &painter, const Page &page, double top) const;
    void paintRow(QPainter &painter, double top, double height, const QStringList &cells, const QFont &font,
                  bool title) const;
    void paintTotalRow(QPainter &painter, double top, const QString &label, int firstRow, int rowCount) const;

    ReportTemplate m_report;
    ReportData m_data;
    Layer m_layer;
    // The template's pictures at the size they print, and the logo: decoded on first use.
    struct Images
    {
        QImage logo;
        QList<QImage> controls;  // by m_imageIndex
    };
    std::shared_ptr<const Images> images() const;

    mutable std::optional<QImage> m_background;  // made on first use
    QString m_logoFile;
    QHash<const ReportControl *, int> m_imageIndex;  // every control, in section order
    mutable std::shared_ptr<const Images> m_images;
    std::vector<double> m_rowHeights;  // mm
    int m_rowCount = 0;
    // Per summed field (upper-cased): its number in every row, NaN where there is none.
    QHash<QString, int> m_sumIndex;
    std::vector<std::vector<double>> m_sumValues;
    QList<Page> m_pages;
    QFont m_gridFont;
    QFont m_titleFont;
};
