#pragma once

#include <QList>
#include <QString>

class Database;

// One node of a class tree (customer classes, employee groups, product classes, modules).
struct TBases
{
    int FClassID = 0;   // the row's key (FItemID, FClassID or FModuleID by table)
    int FParentID = 0;  // 0 for a root
    QString FName;
    QString TableName;
    QString STR1, STR2, STR3;  // spare values for the window that owns the tree
    int image = 0;             // image numbers for the node and for the selected node
    int selectedImage = 0;
};

// The data side of the tree loaders: visible rows in FIndex order.
QList<TBases> CustomerClassRoots(Database &db);
QList<TBases> EmployeeGroupRoots(Database &db);
QList<TBases> ProductClassRoots(Database &db);
QList<TBases> ProductClassChildren(Database &db, int rootId);
QList<TBases> ModuleRoots(Database &db);
QList<TBases> ModuleChildren(Database &db, int rootId);
