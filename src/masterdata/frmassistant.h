/*
 * Declares the 辅助资料 window, which lists four fixed name tables from a built-in tree and overrides
 * MasterListWindow's tree, listing, record and export hooks.
 */
#pragma once

#include "ui/masterlistwindow.h"

// 辅助资料: the four name lists (units, colours, packings, departments).
class TfrmAssistant : public MasterListWindow
{
    Q_OBJECT
public:
    TfrmAssistant(Session &session, QWidget *owner = nullptr);

protected:
    void loadTree() override;
    void listClass(const TBases &node) override;
    void addRecordClick() override;
    void deleteRecordClick() override;
    void editRecord() override;
    QString exportMemo() const override;

private:
    QString table() const;
};
