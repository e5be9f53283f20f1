#pragma once

#include "masterlistwindow.h"

class ContactDialog;
class NameDialog;

// The customer and employee windows: one level of classes kept in the record table itself,
// class commands through a name dialog, records through an editor that refreshes the list
// and writes its log row whenever it closes.
class ContactListWindow : public MasterListWindow
{
    Q_OBJECT
public:
    // Log functions and questions ("%1" the name) of one window.
    struct Words
    {
        QString addClass, editClass, deleteClass, addRecord, editRecord, deleteRecord;
        QString deleteClassQuestion, deleteRecordQuestion;
    };
    ContactListWindow(Session &session, const MasterListSource *source, const MasterListLayout &layout, const Words &words, QWidget *parent);

protected:
    // The class dialog (classId 0: add).
    virtual std::unique_ptr<NameDialog> classDialog(qint64 classId) = 0;
    // Deletes the class or returns the refusal.
    virtual QString deleteClass(const TBases &node) = 0;
    // The record editor, inputs still to be set.
    virtual std::unique_ptr<ContactDialog> recordEditor() = 0;

    void addClassClick() override;
    void editClassClick() override;
    void deleteClassClick() override;
    void addRecordClick() override;
    void editRecord() override;
    void deleteRecordClick() override;

private:
    // Shows the record editor (id 0: add) for the class; returns when it closed.
    void openEditor(qint64 id, qint64 classId);

    Words m_words;
};
