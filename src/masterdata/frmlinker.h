#pragma once

#include "ui/contactlistwindow.h"

// 员工资料: employee groups (one level) and the employees of the selected group.
class TfrmLinker : public ContactListWindow
{
    Q_OBJECT
public:
    TfrmLinker(Session &session, QWidget *owner = nullptr);

protected:
    void loadTree() override;
    std::unique_ptr<NameDialog> classDialog(qint64 classId) override;
    QString deleteClass(const TBases &node) override;
    std::unique_ptr<ContactDialog> recordEditor() override;
    void importClick() override;
};
