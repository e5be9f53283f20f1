/*
 * Builds and saves a sale bill the way the editor would. A BillDocument on the cqsalebill grid
 * columns gets its header fields first. Each non-empty cell of each line then goes through
 * LineCalculator as if it were typed. BillStore saves the bill, and only afterwards are the status
 * and any given bill number applied, since both need the FInterID that the document holds after
 * the save.
 */
#include "clerkbill.h"

#include "bills/billdocument.h"
#include "bills/billstore.h"
#include "bills/linecalculator.h"
#include "core/database.h"
#include "core/gridsettings.h"
#include "core/systemparameters.h"
#include "printing/billprinter.h"

#include <gtest/gtest.h>

QString SaveClerkBill(Database &db, const SystemParameters &params, const ClerkBill &bill)
{
    BillDocument document(GridColumns(db, QStringLiteral("cqsalebill")));
    // The parameter counts the title row, so one is taken off. A missing or zero parameter still
    // gives one row, and "10" gives 9 rows.
    const int defaultRows = qMax(1, params[QStringLiteral("默认单据行数")].trimmed().toInt() - 1);
    // Row 0 stays empty and the lines start at row 1, so the grid needs one row more than there
    // are lines: 12 lines on a 9-row default give 13 rows.
    document.setRowCount(qMax(defaultRows, int(bill.lines.size()) + 1));
    document.setHeader(QStringLiteral("fcs"), bill.customer);
    document.setHeader(QStringLiteral("fbillno"), QStringLiteral("新单"));
    document.setHeader(QStringLiteral("fdate"), bill.date);
    document.setHeader(QStringLiteral("fzhidan"), bill.maker.isEmpty() ? db.currentUser().name : bill.maker);
    document.setHeader(QStringLiteral("fmemo"), bill.memo);
    // These are set after the fixed fields, so a header entry such as fmemo overrides them.
    for (const auto &[field, text] : bill.header)
        document.setHeader(field, text);

    LineCalculator calculator(db, params);
    for (int i = 0; i < bill.lines.size(); ++i) {
        const ClerkLine &line = bill.lines[i];
        QList<std::pair<QString, QString>> cells = {{QStringLiteral("FXINGHAO"), line.name}, {QStringLiteral("FGUIGE"), line.guige},
                                                    {QStringLiteral("FUNIT"), line.unit},    {QStringLiteral("FQTY"), line.qty},
                                                    {QStringLiteral("FPRICE"), line.price}};
        // Extra cells follow the fixed five, so a cell such as FAMOUNT is typed after quantity and
        // price.
        cells += line.more;
        // Empty cells are never confirmed, just as a clerk would pass over them, and line i goes
        // into grid row i + 1.
        for (const auto &[field, text] : cells)
            if (!text.isEmpty())
                calculator.advgridCellValidate(document, i + 1, field, text);
    }

    BillStore store(db, params);
    const SaveResult saved = store.SaveBill(document);
    if (!saved.saved) {
        ADD_FAILURE() << "the bill of " << bill.customer.toStdString() << " was not saved: " << saved.message.toStdString();
        return {};
    }
    const QString id = document.interId();
    if (bill.status == QStringLiteral("已打印"))
        BillPrinter(db, params, QString()).markPrinted({id});
    else if (bill.status == QStringLiteral("已签回"))
        store.applyCommand(BillCommand::SignBack, id);
    else if (bill.status == QStringLiteral("已作废"))
        store.applyCommand(BillCommand::Void, id);
    else if (!bill.status.isEmpty() && bill.status != QStringLiteral("未打印"))
        ADD_FAILURE() << "no bill status " << bill.status.toStdString();
    // The number is written straight into the table after the status step, past BillStore.
    if (!bill.billNo.isEmpty())
        db.exec(QStringLiteral("update cqsalebill set fbillno=? where FInterID=?"), {bill.billNo, id.toLongLong()});
    return id;
}
