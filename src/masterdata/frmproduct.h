#pragma once

#include "ui/masterlistwindow.h"

class QMenu;

// 产品资料: the product catalogue, two levels of classes and the products of the selected one.
// In picker mode (inside TfrmProductSelect) it has no import and no popup menus, the last major
// class may be deleted, and a double click or Enter hands the row to the picker.
class TfrmProduct : public MasterListWindow
{
    Q_OBJECT
public:
    enum class Mode { Catalogue, Picker };
    TfrmProduct(Session &session, QWidget *owner = nullptr);
    TfrmProduct(Session &session, QWidget *owner, Mode mode);

    // Sets the picker's list title (selection mode).
    void setSelectionTitle();

protected:
    void FormShow() override;
    void loadTree() override;
    void addClassClick() override;
    void addModelClick() override;
    void editClassClick() override;
    void deleteClassClick() override;
    void addRecordClick() override;
    void deleteRecordClick() override;
    void importClick() override;
    void editRecord() override;
    QMenu *treeMenu() override;
    QMenu *gridMenu() override;

private:
    void setUnitOfClass(const QString &unit);
    void N2Click();
    void mniN6Click();
    QString rowTitle() const;

    Mode m_mode;
    QMenu *pm = nullptr;
    QMenu *pmgrid = nullptr;
};
