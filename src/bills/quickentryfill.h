#pragma once

#include "billvaluelists.h"
#include "linecalculator.h"

#include <QMap>
#include <QString>
#include <optional>

class BillDocument;
class Database;
class SystemParameters;

// What taking a quick-entry item writes into the current line (SELECTDROPDOWN), short of the
// price: cells by field name in upper case, a cleared cell mapping to an empty text.
struct QuickEntryRowFill
{
    qint64 productId = 0;  // FModelID of the product taken
    QMap<QString, QString> cells;
    // "自动填充单据单价" is "1" and the product has a name or a guige: the price
    // look-up runs next for this line. After it (or without it) the cursor goes to FQTY.
    bool lookUpPrice = false;
};

// Takes a chosen quick-entry item into a bill line.
class QuickEntryFill
{
public:
    QuickEntryFill(Database &db, const SystemParameters &params);

    // nullopt: nothing changes (an item from earlier bills whose product is not on record,
    // or a product deleted since the list was read).
    std::optional<QuickEntryRowFill> select(const QuickEntryItem &item) const;

    // SELECTDROPDOWN on a line of the bill: the row fill, then (when "自动填充单据单价" is "1")
    // the prices looked up for the header customer. nextField is FQTY unless the look-up
    // ended the operation (customer discount without a customer). nullopt: nothing changed.
    // A failed read throws DatabaseError and leaves the line as it was.
    std::optional<CellOutcome> fillRow(BillDocument &bill, int row, const QuickEntryItem &item) const;

private:
    Database &m_db;
    const SystemParameters &m_params;
};
