#pragma once

#include "core/gridtable.h"

#include <QDate>
#include <QList>
#include <QStringList>

class BillRowFeed;
class Database;
class SystemParameters;

// The two views of the bill list: one row per bill line, or one row per bill.
enum class BillListView { Lines, Bills, None };

struct BillSearchRequest
{
    QDate from;
    QDate to;
    QString words;           // blank-separated; every word must occur in some searched column
    bool subtotals = false;  // line view: a "本单小计" row after each bill
};

// The rows of a search as the grid shows them: cells formatted in the number patterns (zero
// cells empty), the bill's status per row for its colour, subtotal rows, and the footer sums.
struct BillListResult
{
    BillListView view = BillListView::None;
    GridTable table;
    QList<bool> subtotal;   // per row
    QStringList statuses;   // per row; empty for subtotal rows
    QList<int> rowNumbers;  // per row as numbered in the grid; 0 for subtotal rows
    QStringList footer;     // per column; empty when the view loads nothing
};

struct SheetData;

// The rows as a worksheet: captions, the rows, the footer; columns of width 0 left out and the
// number columns marked, as the grid's export writes them.
SheetData BillListSheet(const BillListResult &result, const QString &sheetName);

// The searches of the bill list: the period, the user restriction (bills of all users need
// 110218), and the keyword condition over the view's columns, every value bound.
class BillSearch
{
public:
    BillSearch(Database &db, const SystemParameters &params);

    BillListView view() const;  // from "查单界面数据展示方式"
    BillListResult search(const BillSearchRequest &request);

    // The columns a word is searched in, per view.
    static QStringList keywordColumns(BillListView view);
    // " and (c1 like ? … or cn like ?)" per word, with the patterns appended to values.
    QString keywordCondition(const QString &words, BillListView view, QVariantList &values) const;

private:
    void fillLines(BillListResult &result, BillRowFeed &q, bool subtotals);
    void fillBills(BillListResult &result, BillRowFeed &q);
    QString footerFormat(double value) const;

    Database &m_db;
    const SystemParameters &m_params;
};
