#pragma once

#include "ui/masterlistwindow.h"

// 客户资料: customer classes (one level) and their customers. In picker mode (inside
// TfrmCustomerSelect) only the tree, the grid, the search and the export are offered.
class TfrmCustomer : public MasterListWindow
{
    Q_OBJECT
public:
    enum class Mode { Book, Picker };
    TfrmCustomer(Session &session, QWidget *owner = nullptr);
    TfrmCustomer(Session &session, QWidget *owner, Mode mode);

protected:
    void loadTree() override;
    void addClassClick() override;
    void editClassClick() override;
    void deleteClassClick() override;
    void addRecordClick() override;
    void deleteRecordClick() override;
    void importClick() override;
    void editRecord() override;
    QMenu *treeMenu() override { return pm; }
    QMenu *gridMenu() override { return pmgrid; }

private:
    void reloadTree(int selectClassId);
    void mniN4Click();
    void mgridsettingClick();
    void mniN2Click();
    void mniN5Click();

    QMenu *pm = nullptr;
    QMenu *pmgrid = nullptr;
};
