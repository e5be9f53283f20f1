#pragma once

#include "ui/contactlistwindow.h"

// 客户资料: customer classes (one level) and their customers. In picker mode (inside
// TfrmCustomerSelect) only the tree, the grid, the search and the export are offered.
class TfrmCustomer : public ContactListWindow
{
    Q_OBJECT
public:
    enum class Mode { Book, Picker };
    TfrmCustomer(Session &session, QWidget *owner = nullptr);
    TfrmCustomer(Session &session, QWidget *owner, Mode mode);

protected:
    void loadTree() override;
    std::unique_ptr<NameDialog> classDialog(qint64 classId) override;
    QString deleteClass(const TBases &node) override;
    std::unique_ptr<ContactDialog> recordEditor() override;
    void importClick() override;
    QMenu *treeMenu() override { return pm; }
    QMenu *gridMenu() override { return pmgrid; }

private:
    void mniN2Click();

    QMenu *pm = nullptr;
    QMenu *pmgrid = nullptr;
};
