#pragma once

#include <QString>

class BillDocument;
class Database;
class SystemParameters;

// What confirming a cell did besides rewriting the line's cells.
struct CellOutcome
{
    QString value;               // the confirmed text, possibly rewritten in its number format
    bool totalsChanged = false;  // the calculation ran to its end: refresh the totals strip
    QString warning;             // a message to show with the warning icon
    QString error;               // the database failed: the line is as it was, this says why
    QString nextField;           // the column the cursor moves to, when the fill asks for one
    bool refused = false;        // the value or its results lay beyond NumberLimits: the line is as before
};

// The line calculation of the bill editor: what a confirmed cell does to its line (amounts with
// discount, second quantity and price, package count, weight, product and price fill from a
// product name, guige or code, quantities derived from a guige or from factor
// columns), and the line a picked or scanned product adds. Cells are text; numbers are read as
// ReadNumber does and written back in the precision patterns of the parameters.
class LineCalculator
{
public:
    LineCalculator(Database &db, const SystemParameters &params);

    // A cell of row (from 0) in the column of field was confirmed with value.
    CellOutcome advgridCellValidate(BillDocument &bill, int row, const QString &field, const QString &value);

    // Adds the product modelId on the row after the last line that names a product (appending a
    // row when that is the last one) and returns that row; -1 when the note holds the most
    // lines it may. A failed read throws DatabaseError and leaves the bill as it was.
    int AddProductLine(BillDocument &bill, qint64 modelId);

private:
    struct Context;
    void lineAmountRule(Context &c);
    void weightRule(Context &c);
    void fillByNameAndSpec(Context &c);
    void fillByCode(Context &c);
    void packageCount(Context &c);
    void factorQuantity(Context &c);
    void specQuantity(Context &c);

    Database &m_db;
    const SystemParameters &m_params;
};
