#pragma once

#include "ui/masterlistwindow.h"

// 员工资料: employee groups (one level) and the employees of the selected group.
class TfrmLinker : public MasterListWindow
{
    Q_OBJECT
public:
    TfrmLinker(Session &session, QWidget *owner = nullptr);

protected:
    void loadTree() override;
    void addClassClick() override;
    void editClassClick() override;
    void deleteClassClick() override;
    void addRecordClick() override;
    void deleteRecordClick() override;
    void importClick() override;
    void editRecord() override;

private:
    void reloadTree(int selectClassId);
};
