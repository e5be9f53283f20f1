#pragma once

#include "core/gridtable.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class Database;
class SystemParameters;

// The six sales summaries; all but the profit table drill down into a detail of their own.
enum class SalesReport { Customer, Product, Salesman, Driver, Vehicle, Profit };

// What a report is called and who may use it.
struct SalesReportInfo
{
    SalesReport report;
    const char *cliName;     // "customer", "product" …
    QString title;           // the summary window's caption
    QString detailCaption;   // empty for the profit table
    int openPermission;
    int exportPermission;
    QString keyField;        // the summary's key (the product's is the name and guige)
    QString filterLabel;     // the label of the first filter box
    QString emptyKeyMessage; // the detail's refusal of an empty filter

    bool hasDetail() const { return !detailCaption.isEmpty(); }
};

const SalesReportInfo &SalesReportOf(SalesReport report);
// By its command-line name; nullptr for an unknown one.
const SalesReportInfo *SalesReportNamed(const QString &cliName);
QList<SalesReport> AllSalesReports();

// A summary or detail as the grid shows it: the cells formatted in the number patterns, the
// footer with its sums and "合计", the columns holding numbers.
struct SalesReportTable
{
    GridTable table;
    QStringList footer;
    QSet<int> numericColumns;
    int buttonColumn = -1;  // "明细报表" ("点击查看" in every row); -1 for none
    // Per row, the amount and profit as numbers (for the chart).
    QList<double> amounts;
    QList<double> profits;
};

struct SalesSummaryRequest
{
    QDate from;
    QDate to;
    QString filter;  // the key's filter; for products the product name
    QString guige;    // products only: the guige's filter
};

struct SalesDetailRequest
{
    QDate from;
    QDate to;
    QString key;   // the exact key; for products the product name
    QString guige;  // products only: the exact guige
};

// The lines every report counts (the summaries, their details and the statement): those not
// voided, a line without a status included.
QString CountedLineCondition();

// The sales summaries and their details over cqsalebill. Voided bills are left out; a return
// note (ftype 2) counts with the opposite sign in every quantity, amount and profit. A key is
// compared trimmed, a missing one as empty text; a filter matches its text literally anywhere in the key, and
// an empty filter applies no condition. Profit is LineProfit's: a line without a cost price adds
// nothing to it.
class SalesSummary
{
public:
    SalesSummary(Database &db, const SystemParameters &params);

    SalesReportTable summary(SalesReport report, const SalesSummaryRequest &request);
    // Empty key (for products: empty name and guige): the refusal's text in *refusal
    // and an empty table with its footer.
    SalesReportTable detail(SalesReport report, const SalesDetailRequest &request, QString *refusal = nullptr);

    // The values offered in a filter box: the distinct non-empty values of the field, sorted.
    QStringList filterValues(const QString &field);
    // The guiges offered for a product name typed in the name box.
    QStringList guigesOf(const QString &name);

    // The summary's key of a row: one value, or the product's name and guige.
    static QStringList rowKey(SalesReport report, const SalesReportTable &table, int row);

private:
    QString periodCondition() const;

    Database &m_db;
    const SystemParameters &m_params;
};
