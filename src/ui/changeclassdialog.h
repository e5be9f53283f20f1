#pragma once

#include <QDialog>

class ClassTreeView;
class Database;
struct MasterListSource;

// "更改资料分类": moves one record into the class chosen in the tree. The subclass fills the
// tree; "确定" needs a node, moves the record and reports l_IFOK.
class ChangeClassDialog : public QDialog
{
    Q_OBJECT
public:
    ChangeClassDialog(Database &db, const MasterListSource &source, qint64 recordId, const QString &recordName, QWidget *parent);
    bool l_IFOK = false;

protected:
    ClassTreeView *tree() const { return m_tree; }
    Database &m_db;

private:
    void btnOKClick();

    const MasterListSource &m_source;
    qint64 m_recordId;
    ClassTreeView *m_tree = nullptr;
};
