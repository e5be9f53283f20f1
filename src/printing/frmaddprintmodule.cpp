/*
 * Dialog that adds or edits the record of a print template. The caller sets l_IFNEW and, for an
 * edit, l_ItemID, l_ModuleName, l_Description and l_GongnengName before showing it; the first show
 * fills the function list and the fields from these. Saving hands the record, with or without a
 * template file, to TemplateStore::saveRecord. On success, l_ModuleName, l_ItemID and l_IFOK are
 * set and the dialog is accepted; otherwise the dialog stays open and shows the refusal.
 */
#include "frmaddprintmodule.h"

#include "templatestore.h"
#include "ui/session.h"
#include "core/databaseerror.h"
#include "core/permissions.h"
#include "ui/dialogbutton.h"
#include "ui/filedialog.h"
#include "ui/functionwindow.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmAddPrintModule::TfrmAddPrintModule(Session &session, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_session(session)
{
    setObjectName(QStringLiteral("frmAddPrintModule"));
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("管理打印模板"));
    // Helper for the three line edits, each given an object name and a minimum width of 320
    // pixels.
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumWidth(320);
        return e;
    };
    edName = edit("edName");
    edpath = edit("edpath");
    edDescription = edit("edDescription");
    edGongneng = new QComboBox(this);
    edGongneng->setObjectName(QStringLiteral("edGongneng"));
    cbnofile = new QCheckBox(QStringLiteral("不上传模板文件(无须录入”模板文件路径“)"), this);
    cbnofile->setObjectName(QStringLiteral("cbnofile"));

    auto *browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("btnpath"));
    browse->setText(QStringLiteral("…"));
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString file = FileDialog::openFile(this, QStringLiteral("打印模板文件|*.GRF;*.grf"), QStringLiteral("grf"));
        if (!file.isEmpty())
            edpath->setText(file);
    });
    // With no file to upload, the path field and its browse button are disabled.
    connect(cbnofile, &QCheckBox::toggled, this, [this, browse](bool noFile) {
        edpath->setEnabled(!noFile);
        browse->setEnabled(!noFile);
    });
    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(4);
    pathRow->addWidget(edpath, 1);
    pathRow->addWidget(browse);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("打印模板名称:"), edName);
    form->addRow(QStringLiteral("模板文件路径:"), pathRow);
    form->addRow(QString(), cbnofile);
    form->addRow(QStringLiteral("模板文件说明:"), edDescription);
    form->addRow(QStringLiteral("模板所属功能:"), edGongneng);

    // The button LayOutRecordDialog returns is the only one wired to btnOKClick here.
    connect(LayOutRecordDialog(this, form), &QPushButton::clicked, this, &TfrmAddPrintModule::btnOKClick);
}

void TfrmAddPrintModule::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The form is filled on the first show only, so hiding and showing the dialog again keeps what
    // was typed.
    if (m_shown)
        return;
    m_shown = true;
    try {
        // A database error while reading the functions is shown, and the dialog stays open with
        // the function list left empty.
        FormShow();
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
    }
}

void TfrmAddPrintModule::FormShow()
{
    m_functions = TemplateStore(m_session.db, m_session.appFolder).functions();
    edGongneng->clear();
    for (const auto &f : m_functions)
        edGongneng->addItem(f.second, f.first);
    const int chosen = edGongneng->findText(l_GongnengName);
    // When no function name is given, or the name is not in the list, the first function is
    // chosen.
    edGongneng->setCurrentIndex(l_GongnengName.isEmpty() || chosen < 0 ? 0 : chosen);
    if (l_IFNEW) {
        edName->clear();
        edDescription->clear();
        cbnofile->setChecked(false);
        setWindowTitle(QStringLiteral("管理打印模板 - 新增"));
    } else {
        edName->setText(l_ModuleName);
        edDescription->setText(l_Description);
        // Editing starts with no file to upload, and checking the box disables the path through
        // the toggled handler.
        cbnofile->setChecked(true);
        setWindowTitle(QStringLiteral("管理打印模板 - 编辑"));
    }
    edName->setFocus();
}

void TfrmAddPrintModule::keyPressEvent(QKeyEvent *event)
{
    // Enter moves to the next field, as in every dialog of the system.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter therefore never triggers a default button; saving needs a click on the button
        // itself.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmAddPrintModule::btnOKClick()
{
    TemplateRecord record;
    // A new record goes to saveRecord with ID 0.
    record.id = l_IFNEW ? 0 : l_ItemID;
    record.name = edName->text();
    record.description = edDescription->text();
    // With an empty function list, the function is saved as 0.
    record.function = edGongneng->currentIndex() >= 0 ? edGongneng->currentData().toInt() : 0;
    const bool withFile = !cbnofile->isChecked();
    QString refusal;
    try {
        // Without a file, an empty path is passed along with withFile set to false.
        refusal = TemplateStore(m_session.db, m_session.appFolder).saveRecord(record, withFile ? edpath->text().trimmed() : QString(), withFile);
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
        return;
    }
    // An empty refusal means the record was saved; the permission refusal is shown as information,
    // and any other text as a warning.
    if (refusal == PermissionRefusal()) {
        Msg::info(this, refusal);
        return;
    }
    if (!refusal.isEmpty()) {
        // Refusals that mention 路径 or start with 不是有效 put the focus on the path field; all others
        // put it on the name.
        Msg::warning(this, refusal);
        (refusal.contains(QStringLiteral("路径")) || refusal.startsWith(QStringLiteral("不是有效")) ? edpath : edName)->setFocus();
        return;
    }
    l_ModuleName = record.name;
    // l_ItemID takes record.id as it stands after saveRecord.
    l_ItemID = record.id;
    l_IFOK = true;
    accept();
}
