/*
 * Dialog that edits the display name, the number prefix and the explanation of one bill type. The
 * constructor fills the three fields from BillTypes::find and leaves them empty for an unknown
 * type. The dialog button runs btnOKClick, which passes the texts to BillTypes::save. A database
 * error or a refusal keeps the dialog open; it is accepted only after a save with no refusal.
 */
#include "frmbillinfoedit.h"

#include "ui/dialogbutton.h"
#include "billtypes.h"
#include "core/databaseerror.h"
#include "ui/functionwindow.h"
#include "ui/msg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBillInfoEdit::TfrmBillInfoEdit(Database &db, int typeId, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_db(db), m_typeId(typeId)
{
    setObjectName(QStringLiteral("frmBillInfoEdit"));
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("单据编号名称 - 编辑"));
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(240);
        return e;
    };
    edcaptionname = edit("edcaptionname");
    edprefix = edit("edprefix");
    eddescription = edit("eddescription");
    if (const std::optional<BillType> type = BillTypes(db).find(typeId)) {
        edcaptionname->setText(type->FCaptionName);
        edprefix->setText(type->FPrefix);
        eddescription->setText(type->FDescription);
    }

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("显示名称:"), edcaptionname);
    form->addRow(QStringLiteral("编号前缀:"), edprefix);
    form->addRow(QStringLiteral("说        明:"), eddescription);
    // The button LayOutRecordDialog returns is the one wired to save; accept happens only through
    // btnOKClick.
    connect(LayOutRecordDialog(this, form), &QPushButton::clicked, this, &TfrmBillInfoEdit::btnOKClick);
}

void TfrmBillInfoEdit::keyPressEvent(QKeyEvent *event)
{
    // Enter moves to the next field, as in every dialog of the system.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter never reaches QDialog, so it cannot press a default button and close the dialog
        // unsaved.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmBillInfoEdit::btnOKClick()
{
    // nullopt after the call means the save went through.
    std::optional<BillTypes::Refusal> refusal;
    try {
        refusal = BillTypes(m_db).save(m_typeId, edcaptionname->text(), edprefix->text(), eddescription->text());
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
        return;
    }
    if (refusal) {
        // The field a refusal names gets the focus: the display name when flagged, otherwise the
        // prefix.
        Msg::warning(this, refusal->message);
        (refusal->focus == BillTypes::Field::edcaptionname ? edcaptionname : edprefix)->setFocus();
        return;
    }
    accept();
}
