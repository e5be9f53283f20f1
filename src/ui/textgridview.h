#pragma once

#include <QPair>
#include <QTableView>

class TextGridModel;

// The view of every grid: column widths from the settings (0 hides a column), columns the user
// may move and size, and the current order and widths for saving them back.
class TextGridView : public QTableView
{
    Q_OBJECT
public:
    explicit TextGridView(QWidget *parent = nullptr);

    TextGridModel *gridModel() const;
    // Widths from the column settings, columns back in setting order.
    void applyColumnSettings();
    // (FItemID, width) of every column in the order shown, for SaveGridOrderAndWidths.
    QList<QPair<int, int>> columnsInDisplayOrder() const;
    // The grids of the settings dialogs: fixed column order, roomy rows, editing on any key.
    void useForSettings();
    // A read-only list picked one whole row at a time: no row header, the last column stretching.
    void useAsRowList();
    // The visual column of a field, or -1.
    int columnOf(const QString &field) const;
};
