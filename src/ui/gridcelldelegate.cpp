#include "gridcelldelegate.h"

#include "textgridmodel.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpressionValidator>

GridCellDelegate::GridCellDelegate(TextGridModel *model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

QWidget *GridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const TCols &setting = m_model->table()->columns()[index.column()];
    const QString kind = setting.FEDITORTYPE;
    if (kind == QLatin1String("edDateEdit")) {
        auto *edit = new QDateEdit(parent);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
        return edit;
    }
    const std::optional<QStringList> items = m_items ? m_items(index.row(), index.column()) : std::nullopt;
    if (items) {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(*items);
        combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
        combo->completer()->setFilterMode(Qt::MatchContains);
        return combo;
    }
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    if (kind == QLatin1String("edFloat")) {
        // Digits, one point, a sign and thousands separators; the line reads what it can.
        static const QRegularExpression number(QStringLiteral("^[-+]?[0-9,]*\\.?[0-9]*$"));
        edit->setValidator(new QRegularExpressionValidator(number, edit));
    } else if (kind == QLatin1String("edEditBtn")) {
        QAction *more = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
        more->setText(QStringLiteral("…"));
        more->setToolTip(QStringLiteral("选择产品"));
        const int row = index.row(), column = index.column();
        connect(more, &QAction::triggered, this, [this, row, column] { Q_EMIT const_cast<GridCellDelegate *>(this)->ellipsisClicked(row, column); });
    }
    Q_UNUSED(option);
    return edit;
}

void GridCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *date = qobject_cast<QDateEdit *>(editor)) {
        const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        date->setDate(d.isValid() ? d : QDate::currentDate());
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setEditText(text);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(text);
    }
}

void GridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QString text;
    if (auto *date = qobject_cast<QDateEdit *>(editor))
        text = date->date().toString(QStringLiteral("yyyy-MM-dd"));
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        text = combo->currentText();
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        text = line->text();
    model->setData(index, text, Qt::EditRole);
}
