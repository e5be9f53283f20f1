/*
 * Implements the class and record commands of a list window on top of MasterListWindow. Each
 * command first checks the layout's change or delete permission, then needs a selected class, and
 * for record commands also a current record id. The dialogs and the class deletion come from the
 * subclass through classDialog, recordEditor and deleteClass. A class command then reloads the
 * tree with a class to select, a record command refreshes the list, and each writes a log row with
 * the window's words.
 */
#include "contactlistwindow.h"

#include "contactdialog.h"
#include "msg.h"
#include "namedialog.h"
#include "ui/session.h"
#include "core/queryhelpers.h"
#include "masterdata/masterlist.h"

ContactListWindow::ContactListWindow(Session &session, const MasterListSource *source, const MasterListLayout &layout, const Words &words,
                                     QWidget *parent)
    : MasterListWindow(session, source, layout, parent), m_words(words)
{
}

void ContactListWindow::openEditor(qint64 id, qint64 classId)
{
    // The editor is owned here and destroyed when openEditor returns, after exec.
    const std::unique_ptr<ContactDialog> editor = recordEditor();
    editor->l_IFNEW = id == 0;
    editor->l_ItemID = id;
    editor->l_ClassID = classId;
    editor->exec();
}

void ContactListWindow::addClassClick()
{
    if (!allowed(m_layout.changePermission))
        return;
    const std::unique_ptr<NameDialog> dialog = classDialog(0);
    dialog->exec();
    if (!dialog->l_IFOK)
        return;
    const auto node = currentClass();
    // The tree is reloaded with the key of the class that was current, or 0 when there was none.
    reloadTree(node ? node->FClassID : 0);
    log(m_words.addClass);
}

void ContactListWindow::editClassClick()
{
    if (!allowed(m_layout.changePermission))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    const std::unique_ptr<NameDialog> dialog = classDialog(node->FClassID);
    dialog->setName(node->FName);
    dialog->exec();
    if (!dialog->l_IFOK)
        return;
    reloadTree(node->FClassID);
    log(m_words.editClass, node->FName);
}

void ContactListWindow::deleteClassClick()
{
    if (!allowed(m_layout.deletePermission))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    // The question's %1 gets the class name; declining changes nothing.
    if (!Msg::question(this, m_words.deleteClassQuestion.arg(node->FName)))
        return;
    // A non-empty text means the class was not deleted; it is shown, and nothing is reloaded or
    // logged.
    const QString refusal = deleteClass(*node);
    if (!refusal.isEmpty()) {
        Msg::info(this, refusal);
        return;
    }
    reloadTree(0);
    log(m_words.deleteClass, node->FName);
}

void ContactListWindow::addRecordClick()
{
    if (!allowed(m_layout.changePermission))
        return;
    const auto node = currentClass();
    if (!node)
        return;
    // exec blocks until the editor closes.
    openEditor(0, node->FClassID);
    // Saved or not, the list is read again and the command logged.
    refresh();
    log(m_words.addRecord);
}

void ContactListWindow::editRecord()
{
    if (!allowed(m_layout.changePermission))
        return;
    const qint64 id = currentRecordId();
    if (!currentClass() || id == 0)
        return;
    // A record found by a search may stand in another class than the one selected: it keeps its own.
    const Where record(QString(m_source->keyColumn + QStringLiteral("=?")), {id});
    openEditor(id, SelectValue(m_session.db, m_source->table, QStringLiteral("FParentID"), record).toLongLong());
    refresh();
    // The name is read after the editor closed, so the log shows the name as saved.
    log(m_words.editRecord, SelectValue(m_session.db, m_source->table, QStringLiteral("FName"), record));
}

void ContactListWindow::deleteRecordClick()
{
    if (!allowed(m_layout.deletePermission))
        return;
    const qint64 id = currentRecordId();
    if (!currentClass() || id == 0)
        return;
    // The name comes from the list's fname column before deletion, for both the question and the
    // log.
    const QString name = currentCell(QStringLiteral("fname"));
    if (!Msg::question(this, m_words.deleteRecordQuestion.arg(name)))
        return;
    MasterList(m_session.db, *m_source).deleteRecord(id);
    refresh();
    log(m_words.deleteRecord, name);
}
