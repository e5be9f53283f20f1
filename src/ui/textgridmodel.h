#pragma once

#include "core/gridtable.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <functional>

// The model of every grid: text cells of a GridTable, captions and alignment from the column
// settings, per-row colours, check-box columns ("1"/"0"), button columns, read-only columns
// painted grey, a footer row with sums, and the full cell text as the hint. The table is not
// owned.
class TextGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Called when a cell is confirmed with a new text: may rewrite other cells of the table and
    // returns the text the cell keeps. Without it the text is stored as typed.
    using CellValidator = std::function<QString(int row, int column, const QString &text)>;
    // A cell's own background; an invalid colour leaves the cell as the other rules paint it.
    using CellColour = std::function<QColor(int row, int column)>;

    explicit TextGridModel(GridTable *table, QObject *parent = nullptr);

    GridTable *table() const { return m_table; }
    void setTable(GridTable *table);  // a new table (or new columns): the views rebuild
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    void setCellValidator(CellValidator validator) { m_validator = std::move(validator); }
    void setPaintReadOnly(bool paint) { m_paintReadOnly = paint; }
    // A check-box column shows a box for "1" (ticked) and "0"; any other text has no box.
    void setCheckColumn(int column, bool check);
    // A button column shows its cell text on a push button (GridCellDelegate::buttonClicked).
    void setButtonColumn(int column, bool button);
    bool isButtonColumn(int column) const { return m_buttonColumns.contains(column); }
    void setRowColour(int row, const QColor &colour);
    void clearRowColours() { m_rowColours.clear(); }
    void setCellColour(CellColour colour) { m_cellColour = std::move(colour); }
    // The text of a row's number in the left margin (default: the row counted from 1).
    void setRowLabel(std::function<QString(int row)> label) { m_rowLabel = std::move(label); }
    // Columns holding numbers: exported as numbers and sorted by value.
    void setNumericColumns(const QSet<int> &columns) { m_numericColumns = columns; }
    bool isNumericColumn(int column) const { return m_numericColumns.contains(column); }
    // Lets a click on a column header sort the rows (the footer stays last); rowsReordered
    // tells the owner the new order so that what it keeps per row can follow.
    void setSortable(bool sortable) { m_sortable = sortable; }
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // An icon shown in every data cell of the column.
    void setColumnIcon(int column, const QIcon &icon);
    // The footer row under the data rows; an empty list removes it.
    void setFooter(const QStringList &cells);
    bool isFooterRow(int row) const { return !m_footer.isEmpty() && row == m_table->rowCount(); }
    // Centres the footer's captions ("合计"); by default they sit as their column's cells do.
    void setFooterCaptionsCentred(bool centred) { m_footerCaptionsCentred = centred; }

    // Row changes made through the model, so that the views keep their current cell.
    void insertTableRows(int at, int count);
    void removeTableRow(int row);
    void moveTableRow(int from, int to);
    void setTableRowCount(int count);

    // Tell the views that rows of the table changed outside the model.
    void refreshRows(int first, int last);
    void refreshAll();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Read-only cells are painted in this grey (the classic button face of the original).
    static QColor readOnlyColour() { return QColor(0xE9, 0xEC, 0xED); }

Q_SIGNALS:
    // Row i now holds what was row order[i].
    void rowsReordered(const QList<int> &order);

private:
    bool hasBox(int row, int column) const;

    GridTable *m_table;
    bool m_editable = false;
    bool m_paintReadOnly = false;
    CellValidator m_validator;
    CellColour m_cellColour;
    QSet<int> m_checkColumns;
    QSet<int> m_buttonColumns;
    QHash<int, QColor> m_rowColours;
    QHash<int, QIcon> m_columnIcons;
    QStringList m_footer;
    bool m_footerCaptionsCentred = false;
    std::function<QString(int)> m_rowLabel;
    QSet<int> m_numericColumns;
    bool m_sortable = false;
};
