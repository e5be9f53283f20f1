/*
 * Presents a GridTable to Qt views as a flat table model, with an optional footer row after the
 * last table row that holds sums or captions and is never edited. The model does not own the
 * table: setTable swaps the pointer inside a model reset, and row changes go through
 * insertTableRows, removeTableRow, moveTableRow and setTableRowCount so views get the matching
 * begin and end notifications. Column sets mark check-box, button and numeric columns; row
 * colours, a cell colour callback, a validator and a row-label callback shape what data, setData
 * and headerData give. Sorting reorders the table itself and carries persistent indexes and row
 * colours along.
 */
#include "textgridmodel.h"

#include "core/numberformat.h"

#include <QFont>
#include <algorithm>
#include <numeric>

TextGridModel::TextGridModel(GridTable *table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table)
{
}

void TextGridModel::setTable(GridTable *table)
{
    beginResetModel();
    m_table = table;
    // Row colours are keyed by row number of the old table, so they are dropped with it.
    m_rowColours.clear();
    endResetModel();
}

void TextGridModel::setCheckColumn(int column, bool check)
{
    if (check)
        m_checkColumns.insert(column);
    else
        m_checkColumns.remove(column);
}

void TextGridModel::setRowColour(int row, const QColor &colour)
{
    m_rowColours.insert(row, colour);
    refreshRows(row, row);
}

void TextGridModel::setButtonColumn(int column, bool button)
{
    if (button)
        m_buttonColumns.insert(column);
    else
        m_buttonColumns.remove(column);
}

void TextGridModel::setColumnIcon(int column, const QIcon &icon)
{
    m_columnIcons.insert(column, icon);
}

bool TextGridModel::hasBox(int row, int column) const
{
    if (!m_checkColumns.contains(column))
        return false;
    const QString text = m_table->cellAt(row, column);
    // Only a cell holding exactly "1" or "0" gets a box; any other text in a check column shows
    // neither a box nor text.
    return text == QLatin1String("1") || text == QLatin1String("0");
}

void TextGridModel::insertTableRows(int at, int count)
{
    if (count <= 0)
        return;
    // at is clamped to 0..rowCount, so a position past the end appends and a negative one
    // prepends.
    at = qBound(0, at, m_table->rowCount());
    beginInsertRows({}, at, at + count - 1);
    // Each insert goes at the same index: at 2 with count 3 fills rows 2 to 4 and the old row 2
    // becomes row 5.
    for (int i = 0; i < count; ++i)
        m_table->insertRow(at);
    endInsertRows();
}

void TextGridModel::removeTableRow(int row)
{
    if (row < 0 || row >= m_table->rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_table->removeRow(row);
    endRemoveRows();
}

void TextGridModel::moveTableRow(int from, int to)
{
    const int rows = m_table->rowCount();
    if (from == to || from < 0 || to < 0 || from >= rows || to >= rows)
        return;
    // Qt names the place before which the row lands.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    m_table->moveRow(from, to);
    endMoveRows();
}

void TextGridModel::setTableRowCount(int count)
{
    const int rows = m_table->rowCount();
    if (count > rows) {
        insertTableRows(rows, count - rows);
    } else if (count < rows) {
        // Shrinking removes rows count..rows-1 in one notification: 10 rows cut to 7 removes rows
        // 7 to 9.
        beginRemoveRows({}, count, rows - 1);
        m_table->setRowCount(count);
        endRemoveRows();
    }
}

void TextGridModel::setFooter(const QStringList &cells)
{
    const bool had = !m_footer.isEmpty();
    const bool has = !cells.isEmpty();
    // The footer's row index is the table's row count, just past the data rows.
    const int row = m_table->rowCount();
    // A footer appearing or disappearing changes rowCount, so it is announced as an insert or a
    // remove around the assignment; one footer replaced by another only refreshes its row.
    if (had && !has)
        beginRemoveRows({}, row, row);
    else if (!had && has)
        beginInsertRows({}, row, row);
    m_footer = cells;
    if (had && !has)
        endRemoveRows();
    else if (!had && has)
        endInsertRows();
    else if (has)
        refreshRows(row, row);
}

void TextGridModel::sort(int column, Qt::SortOrder order)
{
    // Sorting off or a column out of range leaves the table untouched.
    if (!m_sortable || column < 0 || column >= columnCount())
        return;
    const int rows = m_table->rowCount();
    // Keys read once: a list may hold a few hundred thousand rows.
    const bool numeric = m_numericColumns.contains(column);
    QList<double> numbers;
    QStringList texts;
    // Numeric columns compare ReadNumber's values, so "10" sorts after "9"; other columns compare
    // the texts as QString does, by UTF-16 code units.
    if (numeric) {
        numbers.reserve(rows);
        for (int r = 0; r < rows; ++r)
            numbers.append(ReadNumber(m_table->cellAt(r, column)));
    } else {
        texts.reserve(rows);
        for (int r = 0; r < rows; ++r)
            texts.append(m_table->cellAt(r, column));
    }
    QList<int> rowOrder(rows);
    std::iota(rowOrder.begin(), rowOrder.end(), 0);
    // Both orders use a strict comparison, so stable_sort keeps rows with equal keys in their
    // previous relative order; rowOrder[r] is the old row that becomes row r.
    std::stable_sort(rowOrder.begin(), rowOrder.end(), [&](int a, int b) {
        const bool less = numeric ? numbers[a] < numbers[b] : texts[a] < texts[b];
        const bool greater = numeric ? numbers[b] < numbers[a] : texts[b] < texts[a];
        return order == Qt::AscendingOrder ? less : greater;
    });
    // layoutAboutToBeChanged has to come before the table changes, and the persistent indexes have
    // to be remapped before layoutChanged.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_table->reorder(rowOrder);
    QList<int> newRowOf(rows);
    for (int r = 0; r < rows; ++r)
        newRowOf[rowOrder[r]] = r;
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex &i : before)
        after.append(i.row() < rows ? index(newRowOf[i.row()], i.column()) : i);
    changePersistentIndexList(before, after);
    QHash<int, QColor> colours;
    // Colours follow their rows to the new row numbers.
    for (int r = 0; r < rows; ++r)
        if (m_rowColours.contains(rowOrder[r]))
            colours.insert(r, m_rowColours.value(rowOrder[r]));
    m_rowColours = colours;
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // rowsReordered carries rowOrder, so anything keyed by old row numbers can follow the sort.
    Q_EMIT rowsReordered(rowOrder);
}

void TextGridModel::refreshRows(int first, int last)
{
    // With an empty range or no columns the end index would be invalid, so no signal goes out.
    if (first > last || columnCount() == 0)
        return;
    Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
}

void TextGridModel::refreshAll()
{
    beginResetModel();
    endResetModel();
}

int TextGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_table)
        return 0;
    // A footer with any cells adds one row after the table's rows.
    return m_table->rowCount() + (m_footer.isEmpty() ? 0 : 1);
}

int TextGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_table ? 0 : m_table->columnCount();
}

QVariant TextGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    const TCols &setting = m_table->columns()[column];
    if (isFooterRow(row)) {
        switch (role) {
        case Qt::DisplayRole:
            return m_footer.value(column);
        case Qt::FontRole: {
            QFont f;
            f.setBold(true);
            return f;
        }
        case Qt::BackgroundRole:
            return QColor(0xF4, 0xC6, 0xD8);  // the footer colour of the lists
        case Qt::TextAlignmentRole: {
            // Sums to the right; a caption ("合计") sits as its column's cells do.
            bool number = false;
            // A footer cell that reads as a number, or any footer cell of a numeric column, goes
            // right; other text is centred when m_footerCaptionsCentred is set, else aligned like
            // the column's cells.
            ReadNumber(m_footer.value(column), &number);
            if (number || m_numericColumns.contains(column))
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            if (m_footerCaptionsCentred)
                return QVariant::fromValue(Qt::AlignCenter);
            // falign 0 centres, 1 aligns right, any other value aligns left.
            const Qt::Alignment h = setting.falign == 0 ? Qt::AlignHCenter : setting.falign == 1 ? Qt::AlignRight : Qt::AlignLeft;
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        default:
            return {};
        }
    }
    const QString text = m_table->cellAt(row, column);
    switch (role) {
    case Qt::DisplayRole:
        // A check column shows no text; the box from CheckStateRole stands for the value.
        return m_checkColumns.contains(column) ? QVariant() : QVariant(text);
    case Qt::EditRole:
        return text;
    case Qt::ToolTipRole:
        // An empty cell has no tooltip, and check cells have none either.
        return text.isEmpty() || m_checkColumns.contains(column) ? QVariant() : QVariant(text);
    case Qt::CheckStateRole:
        if (!hasBox(row, column))
            return {};
        return text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        return m_columnIcons.value(column);
    case Qt::ForegroundRole: {
        // Text stays readable on a dark cell colour.
        const QColor own = m_cellColour ? m_cellColour(row, column) : QColor();
        // Lightness runs 0..255; below 128 the text turns white, above it the view's default
        // colour stays.
        if (own.isValid() && own.lightness() < 128)
            return QColor(Qt::white);
        return {};
    }
    case Qt::TextAlignmentRole: {
        const Qt::Alignment h = setting.falign == 0 ? Qt::AlignHCenter : setting.falign == 1 ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        // Background order: the cell colour callback first, then the row colour, then the
        // read-only colour for a column that cannot be edited when m_paintReadOnly is on.
        if (m_cellColour) {
            const QColor own = m_cellColour(row, column);
            if (own.isValid())
                return own;
        }
        if (m_rowColours.contains(row))
            return m_rowColours.value(row);
        if (m_paintReadOnly && !setting.isEditable())
            return readOnlyColour();
        return {};
    default:
        return {};
    }
}

bool TextGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || isFooterRow(index.row()))
        return false;
    QString text;
    // A check toggle is stored as "1" or "0"; CheckStateRole on a cell without a box is refused
    // like any other role.
    if (role == Qt::CheckStateRole && hasBox(index.row(), index.column()))
        text = value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    else if (role == Qt::EditRole)
        text = value.toString();
    else
        return false;
    // Leaving a cell as it was confirms nothing: the line keeps what was derived from it.
    if (text == m_table->cellAt(index.row(), index.column()))
        return true;
    // What the validator returns is stored, not the text as typed.
    if (m_validator)
        text = m_validator(index.row(), index.column(), text);
    m_table->setCellAt(index.row(), index.column(), text);
    // A confirmed cell may have rewritten its whole line.
    refreshRows(index.row(), index.row());
    return true;
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole) {
            if (isFooterRow(section))
                return {};
            // Rows are numbered from 1 unless a row-label callback gives the text; the footer row
            // has none.
            return m_rowLabel ? QVariant(m_rowLabel(section)) : QVariant(section + 1);
        }
        return {};
    }
    if (section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_table->columns()[section].fshowname;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags TextGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isFooterRow(index.row()))
        return f;
    // A cell can be edited only when both the model and its column's setting allow it.
    const bool editable = m_editable && m_table->columns()[index.column()].isEditable();
    if (m_checkColumns.contains(index.column()))
        return editable && hasBox(index.row(), index.column()) ? f | Qt::ItemIsUserCheckable : f;
    // Button columns never get ItemIsEditable, even in an editable column.
    if (m_buttonColumns.contains(index.column()))
        return f;
    return editable ? f | Qt::ItemIsEditable : f;
}
