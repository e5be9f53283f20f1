/*
 * Builds a dialog that takes one name: the caption with its add or edit suffix, a label and the
 * name field, a body layout for a subclass's own fields, and an OK/Cancel row. OK runs the
 * subclass's save(); a DatabaseError thrown from it ends in an error box and the dialog stays
 * open, since save() never reached its accept(). Enter moves the focus instead of pressing a
 * button.
 */
#include "namedialog.h"

#include "dialogbutton.h"
#include "msg.h"
#include "core/databaseerror.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

NameDialog::NameDialog(const QString &caption, const QString &label, bool adding, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_adding(adding)
{
    setWindowTitle(caption + (adding ? QStringLiteral(" - 新增") : QStringLiteral(" - 编辑")));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(label, this));
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMinimumWidth(200);
    row->addWidget(edName, 1);
    layout->addLayout(row);
    m_body = new QVBoxLayout;
    // Stretch factor 1 gives any extra height to the body, so the name row stays at the top.
    layout->addLayout(m_body, 1);
    connect(AddOkCancelRow(this, layout), &QPushButton::clicked, this, [this] {
        try {
            save();
        } catch (const DatabaseError &e) {
            Msg::error(this, e.text());
        }
    });
}

void NameDialog::setName(const QString &name)
{
    edName->setText(name);
}

QString NameDialog::name() const
{
    // Trimmed, so a name made only of spaces reads as empty to save().
    return edName->text().trimmed();
}

void NameDialog::refuse(const QString &message)
{
    Msg::warning(this, message);
    edName->setFocus();
}

void NameDialog::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter stop here; passed on to QDialog they would press its default button and run
    // save() before the fields are filled.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}
