#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

class TextGridModel;

// Cell editors by the column's editor kind: "edFloat" a number field, "edDateEdit" a date
// (yyyy-MM-dd), "edEditBtn" a field with a "…" button (shown only while someone listens to
// ellipsisClicked), "edComboEdit" an editable list whose items are asked for each time it
// opens, "edSpinEdit" a whole number, "edColorBox" a choice of colour names, "edCheckList"
// a set of the listed words written "a,b"; anything else a plain field, a list when the item
// source gives one for the cell, or a grid drop-down when the drop-down source gives one.
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Items for a list editor of (row, column); nullopt = no list.
    using ItemSource = std::function<std::optional<QStringList>(int row, int column)>;
    // A grid drop-down: rows of a model (loaded once by its owner), filtered as the user types
    // by the start of matchColumn, without regard to case. The model's rows must be sorted
    // by that column the same way (QString::compare, case-insensitive).
    struct DropDown
    {
        TextGridModel *model = nullptr;
        int matchColumn = 0;
    };
    using DropDownSource = std::function<std::optional<DropDown>(int row, int column)>;

    explicit GridCellDelegate(TextGridModel *model, QObject *parent = nullptr);
    void setItemSource(ItemSource source) { m_items = std::move(source); }
    void setDropDownSource(DropDownSource source) { m_dropDowns = std::move(source); }

    // Confirms the text of the editor that is open (before a command reads the grid).
    void commitOpenEditor();
    bool hasOpenEditor() const { return !m_openEditor.isNull(); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index) override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

Q_SIGNALS:
    // The "…" button of an edEditBtn cell.
    void ellipsisClicked(int row, int column);
    // The button of a cell in a button column (TextGridModel::setButtonColumn).
    void buttonClicked(int row, int column);
    // The user accepted the cell with Enter or by picking a drop-down row; the text is confirmed.
    void editorAccepted(int row, int column);
    // A drop-down row was taken into the cell: its row in the drop-down's model.
    void dropDownChosen(int row, int column, int dropDownRow);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    QWidget *createDropDownEditor(QWidget *parent, const DropDown &dropDown) const;
    void accept(QWidget *editor);

    TextGridModel *m_model;
    ItemSource m_items;
    DropDownSource m_dropDowns;
    mutable QPointer<QWidget> m_openEditor;
    mutable QPersistentModelIndex m_openIndex;
};
