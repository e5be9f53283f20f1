/*
 * Sets up a QTableView for grids whose model is a TextGridModel. The constructor gives movable,
 * centred column headers, a fixed row height, contiguous selection and elided single-line text.
 * applyColumnSettings reads each column's fwidth from the model's table, puts the columns back in
 * setting order and hides those of width zero or less. columnsInDisplayOrder does the reverse,
 * giving (FItemID, width) per visual position with 0 for hidden columns, so a saved layout can be
 * applied again. When the model is not a TextGridModel or has no table, each method does nothing
 * or returns an empty list or -1.
 */
#include "textgridview.h"

#include "textgridmodel.h"

#include <QHeaderView>


TextGridView::TextGridView(QWidget *parent)
    : QTableView(parent)
{
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Widths from the settings are taken as they are, however narrow.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setMinimumWidth(28);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
}

TextGridModel *TextGridView::gridModel() const
{
    return qobject_cast<TextGridModel *>(model());
}

void TextGridView::applyColumnSettings()
{
    TextGridModel *m = gridModel();
    if (!m || !m->table())
        return;
    QHeaderView *h = horizontalHeader();
    const QList<TCols> &columns = m->table()->columns();
    for (int logical = 0; logical < columns.size(); ++logical) {
        // Sections are moved in increasing logical order, so earlier ones stay put. For example,
        // with visual order [2,0,1], logical 0 moves from visual 1 to 0, giving [0,2,1], and
        // logical 1 moves from visual 2 to 1, giving [0,1,2].
        const int visual = h->visualIndex(logical);
        if (visual != logical)
            h->moveSection(visual, logical);
        const int width = columns[logical].fwidth;
        // A hidden column keeps its earlier width, since the width is set only when it is
        // positive.
        setColumnHidden(logical, width <= 0);
        if (width > 0)
            setColumnWidth(logical, width);
    }
}

QList<QPair<int, int>> TextGridView::columnsInDisplayOrder() const
{
    QList<QPair<int, int>> out;
    TextGridModel *m = gridModel();
    if (!m || !m->table())
        return out;
    const QHeaderView *h = horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        // A hidden column reports width 0, which applyColumnSettings turns back into a hidden
        // column.
        out.append({m->table()->columns()[logical].FItemID, isColumnHidden(logical) ? 0 : columnWidth(logical)});
    }
    return out;
}

int TextGridView::columnOf(const QString &field) const
{
    TextGridModel *m = gridModel();
    return m && m->table() ? m->table()->columnOf(field) : -1;
}

void TextGridView::useAsRowList()
{
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setStretchLastSection(true);
}

void TextGridView::useForSettings()
{
    // The settings order is applied before moving is switched off, so these grids always show the
    // columns in setting order.
    applyColumnSettings();
    horizontalHeader()->setSectionsMovable(false);
    verticalHeader()->setDefaultSectionSize(24);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
}
