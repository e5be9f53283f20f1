/*
 * Takes a chosen quick-entry item into a bill line. select resolves the product, either by its id
 * or, for items without one, by an exact name and guige match. It then takes the product's cells
 * and blanks the quantity, amount, discount and second-price cells. fillRow writes those cells
 * into the row and, when automatic pricing is on, asks PriceLookup for the header customer's
 * prices. A failed price read puts every cell of the row back before the error is rethrown.
 */
#include "quickentryfill.h"

#include "billdocument.h"
#include "lineproduct.h"
#include "pricelookup.h"
#include "core/database.h"
#include "core/databaseerror.h"
#include "core/systemparameters.h"

QuickEntryFill::QuickEntryFill(Database &db, const SystemParameters &params) : m_db(db), m_params(params) {}

std::optional<QuickEntryRowFill> QuickEntryFill::select(const QuickEntryItem &item) const
{
    QString id = item.FMODELID.trimmed();
    if (id.isEmpty()) {
        // Items of earlier bills carry no id: find the product by name and guige.
        const QString name = item.FXINGHAO.trimmed();
        const QString guige = item.FGUIGE.trimmed();
        if (name.isEmpty() && guige.isEmpty())
            return std::nullopt;
        // The name index narrows by upper case; the product must match exactly.
        QSqlQuery candidates = m_db.exec(QStringLiteral("select FModelID, FXinghao, FGuige from cqproduct "
                                                        "where upper(FXinghao)=upper(?) and upper(FGuige)=upper(?) order by FModelID"),
                                         {name, guige});
        // The SQL narrows in upper case only, so "ab" and "AB" both come back. Only a candidate
        // equal to the item in case as well is taken, the lowest FModelID first. The loop stops at
        // the first one because id is then non-empty.
        while (id.isEmpty() && candidates.next())
            if (candidates.value(1).toString() == name && candidates.value(2).toString() == guige)
                id = candidates.value(0).toString();
    }
    // An empty id (no exact match) or a non-numeric one fails this parse and ends with nullopt, so
    // the line is left untouched.
    bool isNumber = false;
    const qint64 productId = id.toLongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;

    const std::optional<LineProduct> product = LineProduct::byId(m_db, productId);
    if (!product)
        return std::nullopt;

    QuickEntryRowFill fill;
    fill.productId = productId;
    fill.cells = product->cells(m_params);
    // These empty texts override whatever the product's cells held, so a product taken onto a used
    // line keeps no old quantity, amount or discount.
    for (const char *cleared : {"FAMOUNT", "FZHEKOU", "FZHEKOUAMOUNT", "FQTY", "FQTY2", "FPRICE2"})
        fill.cells.insert(QString::fromLatin1(cleared), QString());
    // Both conditions are needed. With the parameter at "1" but neither a name nor a guige on the
    // product, lookUpPrice is false.
    fill.lookUpPrice = m_params.value(QStringLiteral("自动填充单据单价")) == QLatin1String("1")
        && !(fill.cells.value(QStringLiteral("FXINGHAO")).trimmed().isEmpty() && fill.cells.value(QStringLiteral("FGUIGE")).trimmed().isEmpty());
    return fill;
}

std::optional<CellOutcome> QuickEntryFill::fillRow(BillDocument &bill, int row, const QuickEntryItem &item) const
{
    const std::optional<QuickEntryRowFill> fill = select(item);
    if (!fill)
        return std::nullopt;
    // The snapshot is taken before any write, by column position, so the catch below can restore
    // the whole row.
    const QStringList before = bill.rowCells(row);
    for (auto it = fill->cells.begin(); it != fill->cells.end(); ++it)
        bill.setCell(row, it.key(), it.value());
    CellOutcome outcome;
    outcome.value = bill.cell(row, QStringLiteral("FXINGHAOPYM"));
    outcome.totalsChanged = true;
    // With the parameter on but lookUpPrice false, prices keeps its empty defaults. FPRICE and
    // FPRICE2 are then written blank rather than left from the old line.
    if (m_params.value(QStringLiteral("自动填充单据单价")) == QLatin1String("1")) {
        PriceFill prices;
        if (fill->lookUpPrice) {
            try {
                prices = PriceLookup(m_db, m_params)
                             .fill(bill.cell(row, QStringLiteral("FXINGHAO")).trimmed(), bill.cell(row, QStringLiteral("FGUIGE")).trimmed(),
                                   bill.header(QStringLiteral("fcs")).trimmed(), false);
            } catch (const DatabaseError &) {
                // No half-filled line: it is as it was.
                for (int column = 0; column < bill.columnCount(); ++column)
                    bill.setCellAt(row, column, before.value(column));
                throw;
            }
            // The product cells stay written, but no price is set and nextField stays empty, so
            // the cursor does not move on.
            if (prices.ended)
                return outcome;
        }
        bill.setCell(row, QStringLiteral("FPRICE"), prices.price);
        bill.setCell(row, QStringLiteral("FPRICE2"), prices.secondPrice);
    }
    outcome.nextField = QStringLiteral("FQTY");
    return outcome;
}
