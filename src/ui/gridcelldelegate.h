#pragma once

#include <QStyledItemDelegate>
#include <functional>

class TextGridModel;

// Cell editors by the column's editor kind: "edFloat" a number field, "edDateEdit" a date
// (yyyy-MM-dd), "edEditBtn" a field with a "…" button, "edComboEdit" an editable list whose
// items are asked for each time it opens; anything else a plain field (or a list when the
// item source gives one for the column).
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Items for a list editor of (row, column); nullopt-like empty optional = no list.
    using ItemSource = std::function<std::optional<QStringList>(int row, int column)>;

    explicit GridCellDelegate(TextGridModel *model, QObject *parent = nullptr);
    void setItemSource(ItemSource source) { m_items = std::move(source); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

Q_SIGNALS:
    // The "…" button of an edEditBtn cell.
    void ellipsisClicked(int row, int column);

private:
    TextGridModel *m_model;
    ItemSource m_items;
};
