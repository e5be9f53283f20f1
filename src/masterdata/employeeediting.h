#pragma once

#include "masterdata/masterrecord.h"

// The rules of the employee editor: its columns, the one check (a name) and saving into the
// class the caller gives. Employees may share a name.
class EmployeeEditing
{
public:
    explicit EmployeeEditing(Database &db) : m_db(db) {}

    static const QStringList &columns();
    MasterRecord load(qint64 id) const;
    SaveCheck check(const MasterRecord &record) const;
    // Adds (id 0) or changes the employee; returns its FItemID.
    qint64 save(const MasterRecord &record, qint64 id, qint64 classId) const;

private:
    Database &m_db;
};
