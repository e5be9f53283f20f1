#pragma once

#include "reporttemplate.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

// The bands of a template as the designer shows them, top to bottom.
enum class DesignBand { PageHeader, ReportHeader, DetailHeader, Detail, DetailFooter, ReportFooter, PageFooter };

// The editing of a print template in the designer, free of widgets: the bands stacked on the
// page, hit testing, selection, moving and resizing controls, band heights, property and
// column edits, an undo stack and whether the template differs from what was last saved.
// Coordinates are millimetres from the paper's top left corner in the design view, where the
// bands stand one under the other from the top margin.
class ReportDesign
{
public:
    // Resize handles: the sides a handle moves.
    enum Side { NoSide = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };

    struct Band
    {
        DesignBand band;
        QString title;
        double top = 0;
        double height = 0;
    };

    struct Selection
    {
        DesignBand band = DesignBand::PageHeader;
        int control = -1;  // -1: the band itself (the detail grid for DesignBand::Detail)
        bool operator==(const Selection &) const = default;
    };

    struct Hit
    {
        enum Kind { None, Control, Handle, BandEdge, BandArea } kind = None;
        DesignBand band = DesignBand::PageHeader;
        int control = -1;
        int sides = NoSide;  // Handle: the sides it moves
    };

    static constexpr double kGrid = 0.5;  // mm: positions snap to it, the arrow keys move by it

    ReportDesign();
    explicit ReportDesign(const ReportTemplate &report);

    // Reads a template file; the design starts clean with an empty undo stack. False with the
    // reason when the file is missing or not a template of ours.
    bool loadFile(const QString &file, QString *error);
    // Writes the template (it must read back as one); on success the design is clean.
    bool saveFile(const QString &file, QString *error);

    const ReportTemplate &report() const { return m_report; }
    bool isDirty() const { return m_revision != m_savedRevision; }

    static QString bandTitle(DesignBand band);
    QList<Band> bands() const;
    Band band(DesignBand band) const;
    // The width the bands have: the paper between the margins.
    double contentWidth() const;
    // The height of the design view: the paper, or the bands when they need more.
    double viewHeight() const;
    // Where a control stands in the design view.
    QRectF controlRect(DesignBand band, int control) const;
    const ReportSection *section(DesignBand band) const;
    // The handles of a control (their centres) with the sides each moves.
    QList<QPair<QPointF, int>> handles(DesignBand band, int control) const;

    // What lies under a point; handles of the selected control come first, then controls
    // (the topmost first), band edges, band areas. tolerance in mm.
    Hit hitTest(const QPointF &at, double tolerance) const;
    // The band a point lies in (between its top and its lower edge), whatever lies on it.
    std::optional<DesignBand> bandAt(const QPointF &at) const;

    Selection selection() const { return m_selection; }
    void select(DesignBand band, int control = -1);
    const ReportControl *selectedControl() const;

    // Edits; each is one step of undo, except those within a gesture (beginGesture …
    // endGesture), which make one step together.
    int addControl(DesignBand band, ReportControl::Kind kind, const QPointF &at);
    void removeSelected();
    void moveSelected(const QPointF &delta);
    void resizeSelected(int sides, const QPointF &delta);
    // Places the selected control (section coordinates), kept inside its band.
    void setSelectedRect(const QRectF &rect);
    void changeSelected(const std::function<void(ReportControl &)> &edit);
    void setBandHeight(DesignBand band, double height);
    void change(const std::function<void(ReportTemplate &)> &edit);

    void beginGesture();
    void endGesture();

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool undo();

private:
    struct Snapshot
    {
        ReportTemplate report;
        Selection selection;
        int revision;
    };

    ReportSection *sectionOf(DesignBand band);
    void push();
    void touched();
    // Keeps a rect (section coordinates) inside its band as far as it fits.
    QRectF kept(DesignBand band, const ReportControl &control, QRectF rect) const;

    ReportTemplate m_report;
    Selection m_selection;
    QList<Snapshot> m_undo;
    int m_revision = 0;
    int m_savedRevision = 0;
    int m_nextRevision = 1;
    bool m_inGesture = false;
    bool m_gesturePushed = false;
};
