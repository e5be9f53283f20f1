#pragma once

#include "core/gridsettingrows.h"
#include "core/gridtable.h"

#include <QDialog>

class Database;
class TextGridModel;
class TextGridView;

// 表格设置: caption, width, read-only flag, alignment and required flag of a grid's columns.
// The caller sets the window title and has tested HasPermission(0). Kind "BASE" or "REPORT"
// keeps the read-only and required flags as they are. Windows open already keep their
// columns until they are built again.
class Tfrmgridsetting : public QDialog
{
    Q_OBJECT
public:
    Tfrmgridsetting(Database &db, const QString &gridName, const QString &kind, QWidget *parent = nullptr);

protected:
    // A double click on the dialog shows the editor kind, original caption and column number.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void btnOKClick();

    GridSettingRows m_settings;
    QList<GridSettingRow> m_rows;
    GridTable m_table;
    TextGridModel *m_model = nullptr;
    TextGridView *advgrid = nullptr;
};
