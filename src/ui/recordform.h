#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QGridLayout;
class QLabel;
class QWidget;

// The fields of a record dialog by column: a label and a line edit, an editable list
// (Combo) or a multi-line note (Note), laid out in label/field pairs on a grid. Reads and
// writes texts by column name without regard to case, and focuses a column's field (showing
// its tab page first).
class RecordForm : public QObject
{
    Q_OBJECT
public:
    enum Kind { Line, Combo, Note };
    struct Field
    {
        const char *name;   // objectName of the control
        const char *label;
        const char *column;
        Kind kind = Line;
    };

    explicit RecordForm(QWidget *owner);

    // Adds the fields to grid, `perRow` label/field pairs a row, from row `firstRow`.
    void addFields(QGridLayout *grid, const QList<Field> &fields, int perRow, int firstRow = 0);
    QWidget *field(const QString &column) const { return m_fields.value(column.toUpper()); }
    QLabel *label(const QString &column) const { return m_labels.value(column.toUpper()); }
    QString text(const QString &column) const;
    void setText(const QString &column, const QString &text);
    void setItems(const QString &column, const QStringList &items);
    // Shows the tab page holding the field and focuses it.
    void focus(const QString &column) const;

private:
    QWidget *m_owner;
    QHash<QString, QWidget *> m_fields;
    QHash<QString, QLabel *> m_labels;
};
