#pragma once

#include "reportdesign.h"

#include <QImage>
#include <QWidget>
#include <optional>

// The designer's drawing of a template: rulers in millimetres along the top and the left, the
// paper with its margins, the bands one under the other with their names in the gutter, the
// controls as they are placed and the detail grid's columns. Controls are picked (Ctrl- or
// Shift-click adds or takes away, a rubber band picks all inside it), moved together with the
// mouse, also into another band, and with the arrow keys (0.1 mm, Shift 1 mm; Ctrl resizes),
// resized with the handles of the current one; a band's lower edge is dragged to change its
// height; with a palette tool armed, a click in a band places a new control there; Ctrl+wheel
// zooms.
class TReportDesignCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit TReportDesignCanvas(ReportDesign &design, QWidget *parent = nullptr);

    double pixelsPerMm() const { return m_scale; }
    // The scale against the paper's real size on this screen, in per cent.
    int zoomPercent() const { return qRound(m_scale / (logicalDpiX() / 25.4) * 100); }
    void setPixelsPerMm(double scale);
    // The control kind the next click places; nullopt for picking.
    void armTool(std::optional<ReportControl::Kind> kind) { m_tool = kind; }
    std::optional<ReportControl::Kind> armedTool() const { return m_tool; }

    // Widget position of a design point (mm), and back.
    QPointF toWidget(const QPointF &mm) const;
    QPointF toDesign(const QPointF &pixels) const;

    QSize sizeHint() const override;

    // The blank form under the bands (null for none), placed in mm from the paper's corner.
    void setBackground(const QImage &image, const QRectF &mm);

Q_SIGNALS:
    // The template changed (an edit of the canvas).
    void edited();
    // The selection changed (also after edited, when it moved elsewhere).
    void selectionChanged();
    // A tool was used; the palette lets go of its button.
    void toolUsed();
    // Ctrl+wheel changed the scale.
    void zoomed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    enum class Drag { None, Move, Resize, Band, Rubber };

    void paintBand(QPainter &painter, const ReportDesign::Band &band) const;
    void paintControl(QPainter &painter, const ReportControl &control, const QRectF &mm) const;
    void paintGrid(QPainter &painter, const ReportDesign::Band &band) const;
    void paintRulers(QPainter &painter) const;
    void updateCursor(const QPointF &mm);
    double tolerance() const { return 4 / m_scale; }

    ReportDesign &m_design;
    QImage m_background;
    QRectF m_backgroundMm;
    double m_scale = 3.6;  // pixels per mm
    std::optional<ReportControl::Kind> m_tool;
    Drag m_drag = Drag::None;
    QPointF m_pressMm;
    QPointF m_lastMm;
    QRectF m_startRect;  // Move: the current control on the page when the drag began
    bool m_rubberAdds = false;
    double m_startHeight = 0;
    DesignBand m_dragBand = DesignBand::PageHeader;
    int m_sides = 0;
};
