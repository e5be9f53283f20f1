#pragma once

#include "ui/namedialog.h"

class Database;

// 客户分类 (and, for employees, 联系人分类): adds or renames a class of the flat class tables;
// names are unique among the classes of the table.
class TfrmAddCustomerClass : public NameDialog
{
    Q_OBJECT
public:
    // classId 0: add.
    TfrmAddCustomerClass(Database &db, qint64 classId, QWidget *parent = nullptr);

protected:
    TfrmAddCustomerClass(Database &db, qint64 classId, const QString &caption, bool employees, QWidget *parent);
    void save() override;

private:
    Database &m_db;
    qint64 m_classId;
    bool m_employees;
};
