#pragma once

#include "core/gridtable.h"
#include "printing/reportdata.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class Database;
class SystemParameters;

struct StatementRequest
{
    QDate from;
    QDate to;
    QString words;  // blank-separated; every word must occur in some searched column
};

// What a statement line is: the row colour follows it, and a return counts against the sums.
enum class StatementKind { Delivery, Return, Other };

// The statement as the grid shows it: cells in the number patterns (zero cells empty), a
// return's quantities and amounts negative, the kind per row, and the footer summing the
// cells as shown.
struct StatementResult
{
    GridTable table;
    QList<StatementKind> kinds;  // per row
    QStringList footer;         // per column
    QSet<int> numericColumns;
    QString refusal;            // the search was not run (too many words); for the user
};

// The customer statement: every line of the period's delivery and return notes that are not
// void, by customer, deliveries before returns, then by date, bill number and line. Voided
// bills are left out (CountedLineCondition); every user's bills are in. Values are bound,
// search words match literally.
class CustomerStatement
{
public:
    CustomerStatement(Database &db, const SystemParameters &params);

    // The grid "销售对账单" filled. A failing statement throws DatabaseError.
    StatementResult search(const StatementRequest &request);
    // The same lines one by one as they are read, never held: each line's non-empty cells by
    // column of the grid's columns, and its kind. Returns the footer; numericColumns receives
    // the columns showing numbers. The words must have passed SearchWordsRefusal.
    QStringList eachLine(const StatementRequest &request, const QList<TCols> &columns, QSet<int> &numericColumns,
                         const std::function<void(const QList<QPair<int, QString>> &cells, StatementKind kind)> &line);
    // The same lines for a template (function 1001): FBegDate, FEndDate, FUserName, the line
    // columns with FXinghaoguige and fsalesyle, a return's quantities and amounts negative as
    // on screen, and FNetQty/FNetAmount (the same quantity and amount, for templates that bind
    // them). Each customer's lines print as a section of their own (ReportData::sectionColumn).
    // Print parameters and company fields are the printer's. The rows are read from the
    // database as they are printed (twice: laid out, then painted), so the database must stay
    // open while the data is used.
    ReportData printRows(const StatementRequest &request);

    // The fields of printRows(), for the designer's field list.
    static QStringList printColumns();
    // The words offered in the search box: the customers of the saved bills.
    QStringList customerNames();

private:
    QString statement(const StatementRequest &request, const QStringList &columns, QVariantList &values) const;

    Database &m_db;
    const SystemParameters &m_params;
};
