#pragma once

#include "ui/namedialog.h"

class Database;

// 产品大类: adds or renames a major product class; names are unique among major classes.
class TfrmAddClass : public NameDialog
{
    Q_OBJECT
public:
    // classId 0: add.
    TfrmAddClass(Database &db, qint64 classId, QWidget *parent = nullptr);

protected:
    void save() override;

private:
    Database &m_db;
    qint64 m_classId;
};
