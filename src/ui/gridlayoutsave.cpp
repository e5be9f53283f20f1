/*
 * Stores the grid's columns in display order with their widths, then logs the action under the
 * module. A DatabaseError from either step gives a warning; otherwise a success message is shown.
 */
#include "gridlayoutsave.h"

#include "msg.h"
#include "textgridview.h"
#include "core/databaseerror.h"
#include "core/gridsettings.h"
#include "core/queryhelpers.h"

void SaveGridLayout(Database &db, TextGridView *grid, const QString &module, QWidget *owner)
{
    try {
        SaveGridOrderAndWidths(db, grid->columnsInDisplayOrder());
        LogOperation(db, module, QStringLiteral("其它"), QStringLiteral("保存表格宽度和列顺序"));
    } catch (const DatabaseError &) {
        Msg::warning(owner, QStringLiteral("表格的宽度和列顺序保存失败。"));
        return;
    }
    Msg::info(owner, QStringLiteral("表格的宽度和列顺序保存成功。"));
}
