#pragma once

#include <QList>
#include <QString>

class Database;

// Emptying whole groups of tables to start over, one transaction per group.
class DataClearing
{
public:
    enum Group { Products, Customers, Employees, Bills, Templates, Log };

    struct GroupInfo
    {
        Group group;
        QString name;      // vordex-cli's word for it
        QString button;    // objectName of the clearing dialog's button
        QString caption;
        QString question;
    };

    // In the order of the dialog's buttons.
    static const QList<GroupInfo> &groups();
    static const GroupInfo *find(const QString &name);

    static void clear(Database &db, Group group);
};
