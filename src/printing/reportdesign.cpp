#include "reportdesign.h"

#include "core/filesave.h"

#include <QFile>
#include <QFileInfo>
#include <QVector2D>
#include <cmath>

namespace {

constexpr int kMaxUndo = 200;
constexpr double kMinSize = 1.0;  // mm, the smallest box a resize leaves

double snapped(double v)
{
    return std::round(v / ReportDesign::kGrid) * ReportDesign::kGrid;
}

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

bool ReportDesign::loadFile(const QString &file, QString *error)
{
    const std::optional<ReportTemplate> report = ReportTemplate::fromFile(file, error);
    if (!report)
        return false;
    m_report = *report;
    m_selection = {};
    m_undo.clear();
    m_revision = m_savedRevision = 0;
    return true;
}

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
            height = m_report.grid->titleHeight + m_report.grid->rowHeight;
        } else {
            height = section(b)->height;
        }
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
    return {which, bandTitle(which), 0, 0};
}

double ReportDesign::contentWidth() const
{
    return m_report.page.width - m_report.page.left - m_report.page.right;
}

double ReportDesign::viewHeight() const
{
    const QList<Band> all = bands();
    const double used = all.isEmpty() ? 0 : all.last().top + all.last().height + m_report.page.bottom;
    return std::max(m_report.page.height, used);
}

const ReportSection *ReportDesign::section(DesignBand band) const
{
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
    return s->controls[control].rect.translated(m_report.page.left, band(which).top);
}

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
            const bool inside = s->controls[i].kind == ReportControl::Line
                ? distanceToSegment(at, r.topLeft(), r.bottomRight()) <= tolerance
                : r.normalized().adjusted(-tolerance / 2, -tolerance / 2, tolerance / 2, tolerance / 2).contains(at);
            if (inside)
                return {Hit::Control, b.band, i, NoSide};
        }
    }
    const double left = m_report.page.left;
    const double right = m_report.page.width - m_report.page.right;
    if (at.x() >= left - tolerance * 4 && at.x() <= right) {
        // The lowest edge wins, so a band of no height can still be pulled open.
        for (int i = all.size() - 1; i >= 0; --i)
            if (std::abs(at.y() - (all[i].top + all[i].height)) <= tolerance)
                return {Hit::BandEdge, all[i].band, -1, Bottom};
    }
    for (const Band &b : all)
        if (at.y() >= b.top && at.y() < b.top + b.height && at.x() >= left && at.x() <= right)
            return {Hit::BandArea, b.band, -1, NoSide};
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

void ReportDesign::select(DesignBand band, int control)
{
    const ReportSection *s = section(band);
    if (control >= 0 && (!s || control >= s->controls.size()))
        control = -1;
    m_selection = {band, control};
}

const ReportControl *ReportDesign::selectedControl() const
{
    const ReportSection *s = section(m_selection.band);
    if (!s || m_selection.control < 0 || m_selection.control >= s->controls.size())
        return nullptr;
    return &s->controls[m_selection.control];
}

void ReportDesign::push()
{
    if (m_inGesture && m_gesturePushed)
        return;
    m_gesturePushed = m_inGesture;
    m_undo.append({m_report, m_selection, m_revision});
    if (m_undo.size() > kMaxUndo)
        m_undo.removeFirst();
}

void ReportDesign::touched()
{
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

bool ReportDesign::undo()
{
    if (m_undo.isEmpty())
        return false;
    const Snapshot s = m_undo.takeLast();
    m_report = s.report;
    m_selection = s.selection;
    m_revision = s.revision;
    return true;
}

void ReportDesign::change(const std::function<void(ReportTemplate &)> &edit)
{
    push();
    edit(m_report);
    touched();
    select(m_selection.band, m_selection.control);
}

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
    push();
    // A band too low for the new control grows to hold it.
    if (s->height < size.height())
        s->height = snapped(size.height() + 1);
    QRectF rect(snapped(at.x() - m_report.page.left), snapped(at.y() - b.top), size.width(), size.height());
    c.rect = kept(which, c, rect);
    if (kind == ReportControl::Parameter && !m_report.declaresParameter(c.parameter))
        m_report.parameters.append(c.parameter);
    s->controls.append(c);
    touched();
    m_selection = {which, static_cast<int>(s->controls.size()) - 1};
    return m_selection.control;
}

void ReportDesign::removeSelected()
{
    ReportSection *s = sectionOf(m_selection.band);
    if (!s || !selectedControl())
        return;
    push();
    s->controls.removeAt(m_selection.control);
    touched();
    m_selection.control = -1;
}

void ReportDesign::moveSelected(const QPointF &delta)
{
    const ReportControl *c = selectedControl();
    if (!c)
        return;
    setSelectedRect(c->rect.translated(delta));
}

void ReportDesign::resizeSelected(int sides, const QPointF &delta)
{
    const ReportControl *c = selectedControl();
    if (!c)
        return;
    QRectF r = c->rect;
    const bool line = c->kind == ReportControl::Line;
    if (sides & Left) {
        r.setLeft(r.left() + delta.x());
        if (!line && r.width() < kMinSize)
            r.setLeft(r.right() - kMinSize);
    }
    if (sides & Right) {
        r.setRight(r.right() + delta.x());
        if (!line && r.width() < kMinSize)
            r.setRight(r.left() + kMinSize);
    }
    if (sides & Top) {
        r.setTop(r.top() + delta.y());
        if (!line && r.height() < kMinSize)
            r.setTop(r.bottom() - kMinSize);
    }
    if (sides & Bottom) {
        r.setBottom(r.bottom() + delta.y());
        if (!line && r.height() < kMinSize)
            r.setBottom(r.top() + kMinSize);
    }
    // A resize stays within the band: the sides moved stop at its edges.
    const ReportSection *s = section(m_selection.band);
    const double maxX = contentWidth(), maxY = s->height;
    const auto clampX = [&](double v) { return std::clamp(v, 0.0, maxX); };
    const auto clampY = [&](double v) { return std::clamp(v, 0.0, std::max(maxY, 0.0)); };
    if (sides & Left)
        r.setLeft(clampX(r.left()));
    if (sides & Right)
        r.setRight(clampX(r.right()));
    if (sides & Top)
        r.setTop(clampY(r.top()));
    if (sides & Bottom)
        r.setBottom(clampY(r.bottom()));
    push();
    sectionOf(m_selection.band)->controls[m_selection.control].rect = r;
    touched();
}

void ReportDesign::setSelectedRect(const QRectF &rect)
{
    const ReportControl *c = selectedControl();
    if (!c)
        return;
    const QRectF r = kept(m_selection.band, *c, rect);
    if (r == c->rect)
        return;
    push();
    sectionOf(m_selection.band)->controls[m_selection.control].rect = r;
    touched();
}

void ReportDesign::changeSelected(const std::function<void(ReportControl &)> &edit)
{
    if (!selectedControl())
        return;
    push();
    ReportControl &c = sectionOf(m_selection.band)->controls[m_selection.control];
    edit(c);
    // A parameter a control prints is one the template declares.
    if (!c.parameter.isEmpty() && !m_report.declaresParameter(c.parameter))
        m_report.parameters.append(c.parameter.trimmed());
    touched();
}

void ReportDesign::setBandHeight(DesignBand which, double height)
{
    height = std::clamp(snapped(height), 0.0, m_report.page.height);
    if (which == DesignBand::Detail) {
        if (!m_report.grid)
            return;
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
    if (height == s->height)
        return;
    push();
    s->height = height;
    touched();
}
