#pragma once

#include "ui/namedialog.h"

class ClassTreeView;
class Database;

// 产品分类: adds a sub-class under the major class chosen in the tree, or renames a sub-class
// and may move it under another major class. Sub-class names are unique among all sub-classes.
class TfrmAddModel : public NameDialog
{
    Q_OBJECT
public:
    // classId 0: add; parentId preselects the major class.
    TfrmAddModel(Database &db, qint64 classId, qint64 parentId, QWidget *parent = nullptr);

protected:
    void save() override;

private:
    Database &m_db;
    qint64 m_classId;
    ClassTreeView *m_tree = nullptr;
};
