/*
 * Edits a ReportTemplate for a visual designer: it stacks the bands in page millimetres, finds
 * what a point hits, keeps a selection, and changes controls with undo and redo. Each edit calls
 * push() first, then makes its change, then calls touched(). push() saves the template, the
 * selection and the revision onto the undo list (only once per gesture between beginGesture and
 * endGesture) and clears the redo list. touched() gives the template a new revision, which is
 * compared with the revision last saved. Control rectangles are stored relative to their band's
 * top and the left margin, while controlRect and Band.top give page positions. The selection is a
 * current control plus a list of selected (band, index) pairs, which removals and inserts rebuild
 * because indices shift. Copy and paste carry controls as a template of their own in JSON, with
 * the controls in its page header.
 */
#include "reportdesign.h"

#include "core/filesave.h"

#include <QFile>
#include <QFileInfo>
#include <QVector2D>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Past this many undo steps, the oldest snapshot is dropped.
constexpr int kMaxUndo = 200;
constexpr double kMinSize = 1.0;  // mm, the smallest box a resize leaves

// Rounds to the nearest multiple of ReportDesign::kGrid.
double snapped(double v)
{
    return std::round(v / ReportDesign::kGrid) * ReportDesign::kGrid;
}

// Keeps positions to a hundredth of a millimetre, so steps of a tenth add up to what they say.
double tidy(double v)
{
    // For example, 0.1 + 0.2, which is 0.30000000000000004 as a double, becomes 0.3.
    return std::round(v * 100) / 100;
}

// Projects p onto ab and clamps the position to [0, 1], so points beyond an end are measured to
// that end; a segment of zero length is measured to a. The arithmetic is done in float through
// QVector2D.
double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QVector2D ab(b - a);
    const QVector2D ap(p - a);
    const float len = ab.lengthSquared();
    const float t = len > 0 ? std::clamp(QVector2D::dotProduct(ap, ab) / len, 0.0f, 1.0f) : 0.0f;
    return (QVector2D(a) + t * ab - QVector2D(p)).length();
}

} // namespace

ReportDesign::ReportDesign() = default;

ReportDesign::ReportDesign(const ReportTemplate &report)
    : m_report(report)
{
}

// On failure the design stays as it was. On success the selection and both history lists are
// cleared, and the revision and saved revision are both set to 0, so the design counts as
// unchanged.
bool ReportDesign::loadFile(const QString &file, QString *error)
{
    const std::optional<ReportTemplate> report = ReportTemplate::fromFile(file, error);
    if (!report)
        return false;
    m_report = *report;
    m_selection = {};
    m_selected.clear();
    m_undo.clear();
    m_redo.clear();
    m_revision = m_savedRevision = 0;
    return true;
}

// Snapshots carry the revision, so undoing or redoing back to the state saved here makes the
// revision equal to the saved revision again.
bool ReportDesign::saveFile(const QString &file, QString *error)
{
    const QByteArray bytes = m_report.toJson();
    // What the designer writes must be a template the printing reads.
    if (!ReportTemplate::fromJson(bytes, error))
        return false;
    if (!SaveFileContent(file, bytes, error))
        return false;
    m_savedRevision = m_revision;
    return true;
}

QString ReportDesign::bandTitle(DesignBand band)
{
    switch (band) {
    case DesignBand::PageHeader: return QStringLiteral("页眉");
    case DesignBand::ReportHeader: return QStringLiteral("报表头(首页)");
    case DesignBand::DetailHeader: return QStringLiteral("明细表头");
    case DesignBand::Detail: return QStringLiteral("明细表");
    case DesignBand::DetailFooter: return QStringLiteral("明细表尾");
    case DesignBand::ReportFooter: return QStringLiteral("报表尾(末页)");
    case DesignBand::PageFooter: return QStringLiteral("页脚");
    }
    return {};
}

// Stacks the bands in fixed order from the top margin, skipping the detail band when there is no
// grid. The grid's height is its title plus its lines plus a total line: titleHeight 8 and
// rowHeight 6 give 8 + 60 + 6 = 74 for 10 lines with grandTotal, and 8 + 6 = 14 for 0 lines. The
// footer moves down only, never above where the bands before it end.
QList<ReportDesign::Band> ReportDesign::bands() const
{
    QList<Band> out;
    double top = m_report.page.top;
    for (const DesignBand b : {DesignBand::PageHeader, DesignBand::ReportHeader, DesignBand::DetailHeader, DesignBand::Detail,
                               DesignBand::DetailFooter, DesignBand::ReportFooter, DesignBand::PageFooter}) {
        double height = 0;
        if (b == DesignBand::Detail) {
            if (!m_report.grid)
                continue;
            // A form with a fixed number of lines shows them all, so what follows the grid
            // stands where it prints (and on the form's picture).
            const ReportGrid &g = *m_report.grid;
            height = g.titleHeight + g.rowHeight * std::max(1, g.linesPerPage) + (g.linesPerPage > 0 && g.grandTotal ? g.rowHeight : 0);
        } else {
            height = section(b)->height;
        }
        // The page footer stands at the foot of the paper, where it prints, when there is room.
        if (b == DesignBand::PageFooter)
            top = std::max(top, m_report.page.height - m_report.page.bottom - height);
        out.append({b, bandTitle(b), top, height});
        top += height;
    }
    return out;
}

ReportDesign::Band ReportDesign::band(DesignBand which) const
{
    for (const Band &b : bands())
        if (b.band == which)
            return b;
    // Only the detail band without a grid is missing from bands(); it gets top 0 and height 0.
    return {which, bandTitle(which), 0, 0};
}

double ReportDesign::contentWidth() const
{
    return m_report.page.width - m_report.page.left - m_report.page.right;
}

// The view is at least the paper's height, and longer when the bands plus the bottom margin run
// past it.
double ReportDesign::viewHeight() const
{
    const QList<Band> all = bands();
    const double used = all.isEmpty() ? 0 : all.last().top + all.last().height + m_report.page.bottom;
    return std::max(m_report.page.height, used);
}

const ReportSection *ReportDesign::section(DesignBand band) const
{
    // Shares the band-to-section mapping with sectionOf; the detail band has no section and gives
    // null.
    return const_cast<ReportDesign *>(this)->sectionOf(band);
}

ReportSection *ReportDesign::sectionOf(DesignBand band)
{
    switch (band) {
    case DesignBand::PageHeader: return &m_report.pageHeader;
    case DesignBand::ReportHeader: return &m_report.reportHeader;
    case DesignBand::DetailHeader: return &m_report.detailHeader;
    case DesignBand::DetailFooter: return &m_report.detailFooter;
    case DesignBand::ReportFooter: return &m_report.reportFooter;
    case DesignBand::PageFooter: return &m_report.pageFooter;
    case DesignBand::Detail: break;
    }
    return nullptr;
}

QRectF ReportDesign::controlRect(DesignBand which, int control) const
{
    const ReportSection *s = section(which);
    if (!s || control < 0 || control >= s->controls.size())
        return {};
    // Converts from band-relative coordinates to page coordinates by adding the left margin and
    // the band's top.
    return s->controls[control].rect.translated(m_report.page.left, band(which).top);
}

// A line gets two handles at its stored ends, which may lie in any direction since its rect is not
// normalised; a box gets eight handles on its normalised rect, each tagged with the sides it
// moves.
QList<QPair<QPointF, int>> ReportDesign::handles(DesignBand which, int control) const
{
    const ReportSection *s = section(which);
    if (!s || control < 0 || control >= s->controls.size())
        return {};
    const QRectF r = controlRect(which, control);
    if (s->controls[control].kind == ReportControl::Line)
        return {{r.topLeft(), Left | Top}, {r.bottomRight(), Right | Bottom}};
    const QRectF n = r.normalized();
    const double cx = n.center().x(), cy = n.center().y();
    return {{n.topLeft(), Left | Top},          {QPointF(cx, n.top()), Top},       {n.topRight(), Right | Top},
            {QPointF(n.right(), cy), Right},    {n.bottomRight(), Right | Bottom}, {QPointF(cx, n.bottom()), Bottom},
            {n.bottomLeft(), Left | Bottom},    {QPointF(n.left(), cy), Left}};
}

ReportDesign::Hit ReportDesign::hitTest(const QPointF &at, double tolerance) const
{
    Hit hit;
    // The current control's handles are tested first, so they win over any control lying under
    // them.
    if (m_selection.control >= 0)
        for (const auto &h : handles(m_selection.band, m_selection.control))
            if (std::abs(h.first.x() - at.x()) <= tolerance && std::abs(h.first.y() - at.y()) <= tolerance)
                return {Hit::Handle, m_selection.band, m_selection.control, h.second};
    const QList<Band> all = bands();
    // Controls: the one painted last lies on top.
    for (const Band &b : all) {
        const ReportSection *s = section(b.band);
        if (!s)
            continue;
        for (int i = s->controls.size() - 1; i >= 0; --i) {
            const QRectF r = controlRect(b.band, i);
            // A line is hit within the tolerance of its segment; a box is hit inside its rect or
            // up to half the tolerance outside it.
            const bool inside = s->controls[i].kind == ReportControl::Line
                ? distanceToSegment(at, r.topLeft(), r.bottomRight()) <= tolerance
                : r.normalized().adjusted(-tolerance / 2, -tolerance / 2, tolerance / 2, tolerance / 2).contains(at);
            if (inside)
                return {Hit::Control, b.band, i, NoSide};
        }
    }
    const double left = m_report.page.left;
    const double right = m_report.page.width - m_report.page.right;
    // The zone for band edges reaches four tolerances left of the margin, so an edge can be taken
    // from the gutter.
    if (at.x() >= left - tolerance * 4 && at.x() <= right) {
        // The lowest edge wins, so a band of no height can still be pulled open.
        for (int i = all.size() - 1; i >= 0; --i)
            if (std::abs(at.y() - (all[i].top + all[i].height)) <= tolerance)
                return {Hit::BandEdge, all[i].band, -1, Bottom};
    }
    for (const Band &b : all)
        if (at.y() >= b.top && at.y() < b.top + b.height && at.x() >= left && at.x() <= right)
            return {Hit::BandArea, b.band, -1, NoSide};
    // Nothing was hit: the Hit returned is default-constructed.
    return hit;
}

std::optional<DesignBand> ReportDesign::bandAt(const QPointF &at) const
{
    if (at.x() < m_report.page.left || at.x() > m_report.page.width - m_report.page.right)
        return std::nullopt;
    for (const Band &b : bands())
        if (at.y() >= b.top && at.y() < b.top + b.height)
            return b.band;
    return std::nullopt;
}

// An index that does not exist becomes a selection of the band alone; the selected list is emptied
// and then holds at most this one control.
void ReportDesign::select(DesignBand band, int control)
{
    const ReportSection *s = section(band);
    if (control >= 0 && (!s || control >= s->controls.size()))
        control = -1;
    m_selection = {band, control};
    m_selected.clear();
    if (control >= 0)
        m_selected.append(m_selection);
}

// Removing the current control makes the last one still selected current, or the band alone when
// none are left.
void ReportDesign::toggleSelected(DesignBand band, int control)
{
    const ReportSection *s = section(band);
    if (!s || control < 0 || control >= s->controls.size())
        return;
    const Selection which{band, control};
    if (m_selected.removeOne(which)) {
        if (m_selection == which)
            m_selection = m_selected.isEmpty() ? Selection{band, -1} : m_selected.last();
        return;
    }
    m_selected.append(which);
    m_selection = which;
}

// Changes only which of the already selected controls is current.
void ReportDesign::setCurrent(DesignBand band, int control)
{
    if (isSelected(band, control))
        m_selection = {band, control};
}

// Takes only controls lying wholly inside the area. When nothing is selected, the current
// selection becomes the band under the area's top-left corner, if there is one.
void ReportDesign::selectInside(const QRectF &area, bool add)
{
    if (!add)
        m_selected.clear();
    const QRectF a = area.normalized();
    for (const Band &b : bands()) {
        const ReportSection *s = section(b.band);
        if (!s)
            continue;
        for (int i = 0; i < s->controls.size(); ++i) {
            const QRectF r = controlRect(b.band, i).normalized();
            const Selection which{b.band, i};
            if (r.left() >= a.left() && r.right() <= a.right() && r.top() >= a.top() && r.bottom() <= a.bottom()
                && !m_selected.contains(which))
                m_selected.append(which);
        }
    }
    if (!m_selected.isEmpty())
        m_selection = m_selected.first();
    else if (const std::optional<DesignBand> b = bandAt(a.topLeft()))
        m_selection = {*b, -1};
    else
        m_selection.control = -1;
}

const ReportControl *ReportDesign::selectedControl() const
{
    const ReportSection *s = section(m_selection.band);
    if (!s || m_selection.control < 0 || m_selection.control >= s->controls.size())
        return nullptr;
    return &s->controls[m_selection.control];
}

// The union of the selected controls' normalised page rects.
QRectF ReportDesign::selectedArea() const
{
    if (m_selected.isEmpty())
        return {};
    QRectF area = controlRect(m_selected.first().band, m_selected.first().control).normalized();
    for (const Selection &sel : m_selected) {
        const QRectF r = controlRect(sel.band, sel.control).normalized();
        area = QRectF(QPointF(std::min(area.left(), r.left()), std::min(area.top(), r.top())),
                      QPointF(std::max(area.right(), r.right()), std::max(area.bottom(), r.bottom())));
    }
    return area;
}

double ReportDesign::snap(double mm) const
{
    // With snapping on, rounds to kSnapGrid; otherwise to a tenth of a millimetre, so 12.347
    // becomes 12.3.
    return m_snap ? std::round(mm / kSnapGrid) * kSnapGrid : tidy(std::round(mm * 10) / 10);
}

ReportDesign::Snapshot ReportDesign::snapshot() const
{
    return {m_report, m_selection, m_selected, m_revision};
}

void ReportDesign::restore(const Snapshot &s)
{
    m_report = s.report;
    m_selection = s.selection;
    m_selected = s.selected;
    m_revision = s.revision;
}

// Inside a gesture only the first push saves a snapshot, so a drag made of many steps undoes in
// one step. Outside a gesture, every edit saves one. Any new snapshot clears the redo list.
void ReportDesign::push()
{
    if (m_inGesture && m_gesturePushed)
        return;
    m_gesturePushed = m_inGesture;
    m_undo.append(snapshot());
    if (m_undo.size() > kMaxUndo)
        m_undo.removeFirst();
    m_redo.clear();
}

void ReportDesign::touched()
{
    // Revisions come from a counter that only grows, so a revision differs from the saved one
    // exactly when this state was not the one saved.
    m_revision = m_nextRevision++;
}

void ReportDesign::beginGesture()
{
    m_inGesture = true;
    m_gesturePushed = false;
}

void ReportDesign::endGesture()
{
    m_inGesture = false;
    m_gesturePushed = false;
}

// The present state goes onto the redo list before the snapshot replaces it; redo mirrors this.
bool ReportDesign::undo()
{
    if (m_undo.isEmpty())
        return false;
    m_redo.append(snapshot());
    restore(m_undo.takeLast());
    return true;
}

bool ReportDesign::redo()
{
    if (m_redo.isEmpty())
        return false;
    m_undo.append(snapshot());
    restore(m_redo.takeLast());
    return true;
}

// After the edit, select() re-checks the current control, then earlier selected pairs whose index
// is still below the section's control count are added back.
void ReportDesign::change(const std::function<void(ReportTemplate &)> &edit)
{
    push();
    edit(m_report);
    touched();
    // Keeps the selected controls that are still there.
    const QList<Selection> before = m_selected;
    select(m_selection.band, m_selection.control);
    for (const Selection &sel : before) {
        const ReportSection *sec = section(sel.band);
        if (sec && sel.control < sec->controls.size() && !m_selected.contains(sel))
            m_selected.append(sel);
    }
}

// Shifts the rect without resizing it so that its box lies inside the band. A box wider than the
// content width ends with its left edge at 0, since the left check comes second; with content
// width 190, a box from 170 to 200 gets dx = -10.
QRectF ReportDesign::kept(DesignBand which, const ReportControl &control, QRectF rect) const
{
    const ReportSection *s = section(which);
    if (!s)
        return rect;
    // A line may run either way; its bounding box is what has to stay inside.
    const QRectF box = rect.normalized();
    double dx = 0, dy = 0;
    if (box.right() > contentWidth())
        dx = contentWidth() - box.right();
    if (box.left() + dx < 0)
        dx = -box.left();
    if (box.bottom() > s->height)
        dy = s->height - box.bottom();
    if (box.top() + dy < 0)
        dy = -box.top();
    Q_UNUSED(control);
    return rect.translated(dx, dy);
}

int ReportDesign::addControl(DesignBand which, ReportControl::Kind kind, const QPointF &at)
{
    // The detail band holds no controls, so adding to it gives -1.
    ReportSection *s = sectionOf(which);
    if (!s)
        return -1;
    ReportControl c;
    c.kind = kind;
    c.font = m_report.font;
    QSizeF size(40, 6);
    switch (kind) {
    case ReportControl::Text: c.text = QStringLiteral("文字"); break;
    case ReportControl::Field: c.field = QStringLiteral("单据编号"); break;
    case ReportControl::Parameter: c.parameter = QStringLiteral("本单总金额"); c.format = QStringLiteral("#,##0.00"); size = {30, 6}; break;
    case ReportControl::Image: c.name = QStringLiteral("LOGOIMAGE"); size = {24, 16}; break;
    case ReportControl::Line: size = {40, 0}; break;
    case ReportControl::Box: size = {40, 12}; break;
    case ReportControl::PageNumber: c.align = HAlign::Center; break;
    case ReportControl::Sum: c.field = QStringLiteral("金额"); c.format = QStringLiteral("#,##0.00"); c.align = HAlign::Right; size = {30, 6}; break;
    case ReportControl::Capitals: c.field = QStringLiteral("金额"); size = {80, 6}; break;
    case ReportControl::Barcode: c.field = QStringLiteral("单据编号"); size = {46, 8}; break;
    }
    const Band b = band(which);
    // A 12 mm box dropped into a 5 mm band grows the band to snapped(13).
    push();
    // A band too low for the new control grows to hold it.
    if (s->height < size.height())
        s->height = snapped(size.height() + 1);
    // at is a page position; it is snapped to the grid relative to the margin and the band's top,
    // and kept then pulls the rect inside the band.
    QRectF rect(snapped(at.x() - m_report.page.left), snapped(at.y() - b.top), size.width(), size.height());
    c.rect = kept(which, c, rect);
    // A control naming a parameter also declares it in the template.
    declareParameterOf(c);
    s->controls.append(c);
    touched();
    select(which, static_cast<int>(s->controls.size()) - 1);
    return m_selection.control;
}

void ReportDesign::removeSelected()
{
    if (m_selected.isEmpty())
        return;
    push();
    takeSelected();
    touched();
    m_selection.control = -1;
}

// Sorts by band and then by falling index, so that removing one control does not shift another
// still to go: in one band, index 3 is removed before index 1.
void ReportDesign::takeSelected()
{
    QList<Selection> doomed = m_selected;
    // From the back, so the indices of those still to go hold.
    std::sort(doomed.begin(), doomed.end(), [](const Selection &a, const Selection &b) {
        return a.band != b.band ? a.band < b.band : a.control > b.control;
    });
    for (const Selection &sel : doomed)
        sectionOf(sel.band)->controls.removeAt(sel.control);
    m_selected.clear();
}

QPointF ReportDesign::moveSelected(const QPointF &delta)
{
    if (m_selected.isEmpty())
        return {};
    // The group moves as one: as far as the control nearest an edge may go.
    double dx = delta.x(), dy = delta.y();
    for (const Selection &sel : m_selected) {
        const QRectF box = section(sel.band)->controls[sel.control].rect.normalized();
        // Each control limits the move to what keeps it inside the content width; the max and min
        // with 0 stop a control already outside from forcing a move the other way. With delta.x 10
        // and a control whose right edge is at 185 of 190, dx becomes 5.
        dx = std::max(std::min(dx, std::max(contentWidth() - box.right(), 0.0)), std::min(-box.left(), 0.0));
        dy = std::max(std::min(dy, std::max(section(sel.band)->height - box.bottom(), 0.0)), std::min(-box.top(), 0.0));
    }
    // A move that rounds to nothing makes no undo step. The move actually made is returned, so the
    // caller can tell how much was held back.
    if (tidy(dx) == 0 && tidy(dy) == 0)
        return {};
    push();
    for (const Selection &sel : m_selected) {
        QRectF &r = sectionOf(sel.band)->controls[sel.control].rect;
        r.moveTo(tidy(r.x() + dx), tidy(r.y() + dy));
    }
    touched();
    return {dx, dy};
}

// Copies keep their place on the page: a control 5 mm down a band whose top is at 30 gets top -15
// in a band whose top is at 50, and kept then moves it to 0.
bool ReportDesign::moveSelectedToBand(DesignBand target)
{
    ReportSection *into = sectionOf(target);
    if (!into || m_selected.isEmpty())
        return false;
    const double top = band(target).top;
    QList<ReportControl> moving;
    int current = -1;
    for (const Selection &sel : m_selected) {
        ReportControl c = section(sel.band)->controls[sel.control];
        // The same place on the page, measured from the new band.
        c.rect.moveTop(tidy(c.rect.top() + band(sel.band).top - top));
        if (sel == m_selection)
            current = moving.size();
        moving.append(c);
    }
    push();
    takeSelected();
    insertControls(target, moving);
    touched();
    // insertControls appends the moved controls in their former order after takeSelected emptied
    // the list, so the saved position finds the current control's copy.
    if (current >= 0)
        m_selection = m_selected[current];
    return true;
}

// Grows the band to the tallest control, rounded up to kGrid but not beyond the paper's height.
// Inserted controls are appended to m_selected without clearing it, so callers clear it first.
void ReportDesign::insertControls(DesignBand which, const QList<ReportControl> &controls)
{
    ReportSection *s = sectionOf(which);
    // A band too low for the tallest control grows to hold it.
    for (const ReportControl &c : controls)
        if (s->height < std::abs(c.rect.height()))
            s->height = std::min(std::ceil(std::abs(c.rect.height()) / kGrid) * kGrid, m_report.page.height);
    for (ReportControl c : controls) {
        c.rect = kept(which, c, c.rect);
        declareParameterOf(c);
        s->controls.append(c);
        m_selected.append({which, static_cast<int>(s->controls.size()) - 1});
    }
    if (!m_selected.isEmpty())
        m_selection = m_selected.last();
}

void ReportDesign::resizeSelected(int sides, const QPointF &delta)
{
    QList<QPair<Selection, QRectF>> changed;
    for (const Selection &sel : m_selected) {
        const ReportControl &c = section(sel.band)->controls[sel.control];
        // A line may be pulled across itself; a box keeps the smallest size.
        const double least = c.kind == ReportControl::Line ? -std::numeric_limits<double>::infinity() : kMinSize;
        double left = c.rect.left(), top = c.rect.top(), right = c.rect.right(), bottom = c.rect.bottom();
        // Each moved side stops `least` short of the opposite side: for a box from 10 to 20,
        // dragging the left side by +15 gives min(25, 19) = 19.
        if (sides & Left)
            left = std::min(left + delta.x(), right - least);
        if (sides & Right)
            right = std::max(right + delta.x(), left + least);
        if (sides & Top)
            top = std::min(top + delta.y(), bottom - least);
        if (sides & Bottom)
            bottom = std::max(bottom + delta.y(), top + least);
        // A resize stays within the band: the sides moved stop at its edges.
        const double maxX = contentWidth(), maxY = section(sel.band)->height;
        const auto clampX = [&](double v) { return tidy(std::clamp(v, 0.0, maxX)); };
        const auto clampY = [&](double v) { return tidy(std::clamp(v, 0.0, std::max(maxY, 0.0))); };
        const QRectF r(QPointF(sides & Left ? clampX(left) : left, sides & Top ? clampY(top) : top),
                       QPointF(sides & Right ? clampX(right) : right, sides & Bottom ? clampY(bottom) : bottom));
        // Controls whose rect is unchanged are left out; if none changed, no undo step is made.
        if (r != c.rect)
            changed.append({sel, r});
    }
    if (changed.isEmpty())
        return;
    push();
    for (const auto &[sel, r] : changed)
        sectionOf(sel.band)->controls[sel.control].rect = r;
    touched();
}

void ReportDesign::setSelectedRect(const QRectF &rect)
{
    const ReportControl *c = selectedControl();
    if (!c)
        return;
    // An unchanged rect, once kept inside the band, makes no undo step.
    const QRectF r = kept(m_selection.band, *c, rect);
    if (r == c->rect)
        return;
    push();
    sectionOf(m_selection.band)->controls[m_selection.control].rect = r;
    touched();
}

// All selected controls change under one undo step, and each may declare a parameter.
void ReportDesign::changeSelected(const std::function<void(ReportControl &)> &edit)
{
    if (m_selected.isEmpty())
        return;
    push();
    for (const Selection &sel : m_selected) {
        ReportControl &c = sectionOf(sel.band)->controls[sel.control];
        edit(c);
        declareParameterOf(c);
    }
    touched();
}

void ReportDesign::changeCurrent(const std::function<void(ReportControl &)> &edit)
{
    if (!selectedControl())
        return;
    push();
    ReportControl &c = sectionOf(m_selection.band)->controls[m_selection.control];
    edit(c);
    declareParameterOf(c);
    touched();
}

void ReportDesign::declareParameterOf(const ReportControl &c)
{
    if (!c.parameter.trimmed().isEmpty() && !m_report.declaresParameter(c.parameter))
        m_report.parameters.append(c.parameter.trimmed());
}

bool ReportDesign::arrange(Arrange how)
{
    const bool distribute = how == DistributeAcross || how == DistributeDown;
    // Aligning needs two controls and spreading needs three, since spreading keeps the outer two
    // where they are.
    if (m_selected.size() < (distribute ? 3 : 2))
        return false;
    // Page positions (boxes of lines); edges and centres line up with the area of the whole
    // selection, sizes follow the current control.
    QList<QRectF> boxes;
    for (const Selection &sel : m_selected)
        boxes.append(controlRect(sel.band, sel.control).normalized());
    const QRectF area = selectedArea();
    // Sizes follow the current control, or the first selected one when none is current.
    const QRectF reference = selectedControl() ? controlRect(m_selection.band, m_selection.control).normalized() : boxes.first();
    QList<QRectF> placed = boxes;
    const auto spread = [&](bool across) {
        QList<int> order(boxes.size());
        std::iota(order.begin(), order.end(), 0);
        // A stable sort keeps the selection order for controls at the same position.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return across ? boxes[a].left() < boxes[b].left() : boxes[a].top() < boxes[b].top();
        });
        double used = 0;
        for (const QRectF &b : boxes)
            used += across ? b.width() : b.height();
        const double span = across ? area.width() : area.height();
        // Leaves equal gaps: in an area 100 wide, three boxes 20 wide get a gap of 20 and stand at
        // the left edge, +40 and +80. Boxes that overlap give a negative gap.
        const double gap = (span - used) / (boxes.size() - 1);
        double at = across ? area.left() : area.top();
        for (const int i : order) {
            if (across)
                placed[i].moveLeft(at);
            else
                placed[i].moveTop(at);
            at += (across ? boxes[i].width() : boxes[i].height()) + gap;
        }
    };
    for (QRectF &r : placed)
        switch (how) {
        case AlignLeft: r.moveLeft(area.left()); break;
        case AlignRight: r.moveRight(area.right()); break;
        case AlignTop: r.moveTop(area.top()); break;
        case AlignBottom: r.moveBottom(area.bottom()); break;
        case AlignCenter: r.moveLeft(area.center().x() - r.width() / 2); break;
        case AlignMiddle: r.moveTop(area.center().y() - r.height() / 2); break;
        case SameWidth: r.setWidth(reference.width()); break;
        case SameHeight: r.setHeight(reference.height()); break;
        case DistributeAcross:
        case DistributeDown: break;
        }
    if (distribute)
        spread(how == DistributeAcross);

    QList<QPair<Selection, QRectF>> changed;
    for (int i = 0; i < m_selected.size(); ++i) {
        const Selection &sel = m_selected[i];
        const ReportControl &c = section(sel.band)->controls[sel.control];
        QRectF r = c.rect;
        // Moves and sizes the control as its box moved; a line keeps its direction.
        r.translate(placed[i].left() - boxes[i].left(), placed[i].top() - boxes[i].top());
        // controlRect only translates, so the box's move applies as it is to the stored rect; a
        // negative width or height keeps a line's direction.
        if (placed[i].width() != boxes[i].width())
            r.setWidth(r.width() < 0 ? -placed[i].width() : placed[i].width());
        if (placed[i].height() != boxes[i].height())
            r.setHeight(r.height() < 0 ? -placed[i].height() : placed[i].height());
        // Values are rounded to hundredths and then kept inside the band, so a control can end
        // short of the alignment.
        r = kept(sel.band, c, QRectF(tidy(r.x()), tidy(r.y()), tidy(r.width()), tidy(r.height())));
        if (r != c.rect)
            changed.append({sel, r});
    }
    // Arranging counts as done even when nothing moved, but no undo step is made.
    if (changed.isEmpty())
        return true;
    push();
    for (const auto &[sel, r] : changed)
        sectionOf(sel.band)->controls[sel.control].rect = r;
    touched();
    return true;
}

// The clip's page header holds every copied control and grows to the lowest bottom among them.
// Parameters the controls use are declared in the clip.
QByteArray ReportDesign::copySelected() const
{
    if (m_selected.isEmpty())
        return {};
    // A template of its own, the controls in one band, placed as they stand on the page below
    // the top of the highest band they come from.
    ReportTemplate clip;
    clip.page = m_report.page;
    clip.font = m_report.font;
    double top = band(m_selected.first().band).top;
    for (const Selection &sel : m_selected)
        top = std::min(top, band(sel.band).top);
    for (const Selection &sel : m_selected) {
        ReportControl c = section(sel.band)->controls[sel.control];
        // With bands whose tops are at 20 and 60, a control 5 mm down the lower band goes to 45.
        c.rect.moveTop(tidy(c.rect.top() + band(sel.band).top - top));
        if (!c.parameter.isEmpty() && !clip.declaresParameter(c.parameter))
            clip.parameters.append(c.parameter);
        clip.pageHeader.height = std::max(clip.pageHeader.height, c.rect.normalized().bottom());
        clip.pageHeader.controls.append(c);
    }
    return clip.toJson();
}

bool ReportDesign::paste(const QByteArray &bytes, DesignBand which)
{
    // Fails on JSON that is not a template, on the detail band, or on a clip with no controls.
    const std::optional<ReportTemplate> clip = ReportTemplate::fromJson(bytes);
    const ReportSection *s = section(which);
    if (!clip || !s || clip->pageHeader.controls.isEmpty())
        return false;
    QList<ReportControl> controls = clip->pageHeader.controls;
    // Pasted onto copies of themselves they would hide each other: a step aside each time.
    const auto taken = [&] {
        // True only when every control, kept inside the band, would land exactly on an existing
        // control's rect.
        for (const ReportControl &c : controls) {
            const QRectF r = kept(which, c, c.rect);
            if (std::none_of(s->controls.begin(), s->controls.end(), [&](const ReportControl &o) { return o.rect == r; }))
                return false;
        }
        return true;
    };
    // While every control would cover an existing one, all of them shift 2 mm right and down, at
    // most 20 times.
    for (int i = 0; i < 20 && taken(); ++i)
        for (ReportControl &c : controls)
            c.rect.translate(2, 2);
    push();
    m_selected.clear();
    insertControls(which, controls);
    touched();
    return true;
}

// Copies are offset by 2 mm and grouped by band in the order bands first appear, so each band gets
// one insertControls call; kept pulls back copies that pass a band's edge.
bool ReportDesign::duplicateSelected()
{
    if (m_selected.isEmpty())
        return false;
    QList<QPair<DesignBand, QList<ReportControl>>> copies;
    for (const Selection &sel : m_selected) {
        ReportControl c = section(sel.band)->controls[sel.control];
        c.rect.translate(2, 2);
        auto it = std::find_if(copies.begin(), copies.end(), [&](const auto &p) { return p.first == sel.band; });
        if (it == copies.end())
            copies.append({sel.band, {c}});
        else
            it->second.append(c);
    }
    push();
    m_selected.clear();
    for (const auto &[b, controls] : copies)
        insertControls(b, controls);
    touched();
    return true;
}

void ReportDesign::setBandHeight(DesignBand which, double height)
{
    // Snapped to the grid, then clamped between 0 and the paper's height.
    height = std::clamp(snapped(height), 0.0, m_report.page.height);
    if (which == DesignBand::Detail) {
        if (!m_report.grid)
            return;
        // The detail band's height sets the grid's row height: a title of 8 and a height of 20
        // give rows of 12, and no row is lower than 2.
        const double row = std::max(2.0, height - m_report.grid->titleHeight);
        if (row == m_report.grid->rowHeight)
            return;
        push();
        m_report.grid->rowHeight = row;
        touched();
        return;
    }
    ReportSection *s = sectionOf(which);
    // A band never gets lower than the controls it holds.
    for (const ReportControl &c : s->controls)
        height = std::max(height, c.rect.normalized().bottom());
    // The height raised by the controls may be greater than the paper's height.
    if (height == s->height)
        return;
    push();
    s->height = height;
    touched();
}
