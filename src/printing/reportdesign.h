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
// page, hit testing, a selection of one or more controls, moving, resizing and aligning them,
// moving them from band to band, copying and pasting them (also into another template), band
// heights, property and column edits, undo and redo, and whether the template differs from
// what was last saved.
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

    static constexpr double kGrid = 0.5;  // mm: band heights and placed controls snap to it
    static constexpr double kSnapGrid = 1.0;  // mm: the grid drags snap to when snapping is on

    // Arranging several controls; positions are compared on the page, across bands.
    enum Arrange { AlignLeft, AlignRight, AlignTop, AlignBottom, AlignCenter, AlignMiddle, SameWidth, SameHeight,
                   DistributeAcross, DistributeDown };

    // The type under which copied controls travel on the clipboard.
    static QString clipboardType() { return QStringLiteral("application/x-vordex-report-controls"); }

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

    // The current band and control: the one the property panel shows and whose handles show.
    Selection selection() const { return m_selection; }
    // Every selected control; the current one among them.
    QList<Selection> selectedControls() const { return m_selected; }
    bool isSelected(DesignBand band, int control) const { return m_selected.contains(Selection{band, control}); }
    void select(DesignBand band, int control = -1);
    // Ctrl- or Shift-click: adds the control to the selection, or takes it out.
    void toggleSelected(DesignBand band, int control);
    // Makes a selected control the current one, the selection staying as it is.
    void setCurrent(DesignBand band, int control);
    // A rubber band: the controls lying wholly inside the area (design view), added to the
    // selection or in its place.
    void selectInside(const QRectF &area, bool add);
    const ReportControl *selectedControl() const;
    // The area the selected controls cover in the design view.
    QRectF selectedArea() const;

    // Positions snap to kSnapGrid (on) or to a tenth of a millimetre (off).
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on) { m_snap = on; }
    double snap(double mm) const;

    // Edits; each is one step of undo, except those within a gesture (beginGesture …
    // endGesture), which make one step together.
    int addControl(DesignBand band, ReportControl::Kind kind, const QPointF &at);
    void removeSelected();
    // Moves the selected controls together, as far as all of them stay inside their bands;
    // returns how far they went.
    QPointF moveSelected(const QPointF &delta);
    // Moves the selected controls into another band; each keeps its place on the page as far
    // as the band holds it. False when there is nothing to move or the band takes no controls.
    bool moveSelectedToBand(DesignBand band);
    void resizeSelected(int sides, const QPointF &delta);
    // Places the current control (section coordinates), kept inside its band.
    void setSelectedRect(const QRectF &rect);
    // Changes every selected control (a font, a colour), or the current one only (its text).
    void changeSelected(const std::function<void(ReportControl &)> &edit);
    void changeCurrent(const std::function<void(ReportControl &)> &edit);
    // Lines up, sizes or spaces the selected controls; false when there are too few of them.
    bool arrange(Arrange how);
    // The selected controls as clipboard bytes (a small template of their own); empty when
    // nothing is selected.
    QByteArray copySelected() const;
    // Places copied controls into a band at the places they were copied from (a little lower
    // and to the right when that place is taken) and selects them. False when the bytes are
    // not copied controls or the band takes none.
    bool paste(const QByteArray &clip, DesignBand band);
    // Copies of the selected controls beside them, in their own bands, selected.
    bool duplicateSelected();
    void setBandHeight(DesignBand band, double height);
    void change(const std::function<void(ReportTemplate &)> &edit);

    void beginGesture();
    void endGesture();

    bool canUndo() const { return !m_undo.isEmpty(); }
    bool undo();
    bool canRedo() const { return !m_redo.isEmpty(); }
    bool redo();

private:
    struct Snapshot
    {
        ReportTemplate report;
        Selection selection;
        QList<Selection> selected;
        int revision;
    };

    ReportSection *sectionOf(DesignBand band);
    Snapshot snapshot() const;
    void restore(const Snapshot &s);
    // Takes the selected controls out of their bands (no undo step of its own).
    void takeSelected();
    // Inserts controls into a band and selects them.
    void insertControls(DesignBand band, const QList<ReportControl> &controls);
    // A parameter a control prints is one the template declares.
    void declareParameterOf(const ReportControl &control);
    void push();
    void touched();
    // Keeps a rect (section coordinates) inside its band as far as it fits.
    QRectF kept(DesignBand band, const ReportControl &control, QRectF rect) const;

    ReportTemplate m_report;
    Selection m_selection;
    QList<Selection> m_selected;
    QList<Snapshot> m_undo;
    QList<Snapshot> m_redo;
    bool m_snap = true;
    int m_revision = 0;
    int m_savedRevision = 0;
    int m_nextRevision = 1;
    bool m_inGesture = false;
    bool m_gesturePushed = false;
};
