/*
 * Turns the grid's visible columns, in the order the user sees them, into a SheetData of one
 * caption row plus one row per model row, and hands it to a SpreadsheetWriter created from the
 * file name. The name comes from the record or, when it is blank, from a save dialog; a chosen
 * name is written back into the record so the caller keeps it. Writer failures are shown through
 * Msg rather than returned.
 */
#include "gridexport.h"

#include "filedialog.h"
#include "msg.h"
#include "textgridmodel.h"
#include "textgridview.h"
#include "spreadsheet/sheetdata.h"
#include "spreadsheet/spreadsheetwriter.h"

#include <QFileInfo>
#include <QHeaderView>

bool ExportGridToSpreadsheet(TextGridView *grid, TSAVEGRID &record, QWidget *owner)
{
    QString name = record.FILENAME.trimmed();
    if (name.isEmpty()) {
        name = FileDialog::saveFile(owner,
                                    QStringLiteral("Excel文件（*.XLS）|*.XLS|Excel 2007 及以上（*.xlsx）|*.xlsx|CSV 文件（UTF-8）|*.csv"),
                                    QStringLiteral("XLS"), QString());
        if (name.trimmed().isEmpty())
            return false;
        record.FILENAME = name;
    }
    name = name.trimmed();
    // A workbook of the old kind unless the user asked for one of the newer formats by name.
    const QString upper = name.toUpper();
    // A name without a recognised extension gets ".XLS" appended: "report" becomes "report.XLS",
    // and "a.txt" becomes "a.txt.XLS". The test runs on an upper-cased copy, so "x.xlsx" also
    // passes unchanged.
    if (!upper.endsWith(QLatin1String(".XLS")) && !upper.endsWith(QLatin1String(".XLSX")) && !upper.endsWith(QLatin1String(".CSV")))
        name += QStringLiteral(".XLS");
    // Declining to overwrite still returns true, because a name was given. Only a cancelled dialog
    // returns false.
    if (QFileInfo::exists(name) && !Msg::question(owner, QStringLiteral("File %1 文件已经存在，是否覆盖文件 ?").arg(name)))
        return true;

    SheetData sheet;
    sheet.name = record.SHEETNAME;
    TextGridModel *model = grid->gridModel();
    const QHeaderView *header = grid->horizontalHeader();
    QList<int> columns;
    QStringList captions;
    // Walks visual positions and maps each one to its logical column, so a column order the user
    // changed carries into the file while the model is still read by logical index.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (grid->isColumnHidden(logical))
            continue;
        columns.append(logical);
        captions.append(model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString());
        sheet.columnWidths.append(grid->columnWidth(logical));
        // A column counts as numeric when its editor kind is edFloat or when the model reports it
        // as numeric.
        sheet.numericColumns.append(model->table()->columns()[logical].FEDITORTYPE == QLatin1String("edFloat")
                                     || model->isNumericColumn(logical));
    }
    sheet.rows.append(captions);
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int c : columns)
            cells.append(model->data(model->index(row, c), Qt::DisplayRole).toString());
        sheet.rows.append(cells);
    }

    QString error;
    const auto writer = SpreadsheetWriter::create(name, &error);
    // When create returns null, write is never called. Either failure shows the error text, and
    // the function still returns true.
    if (!writer || !writer->write(name, sheet, &error))
        Msg::error(owner, error);
    return true;
}
