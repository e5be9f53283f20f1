#pragma once

#include "core/gridtable.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QList>
#include <QStringList>
#include <functional>

struct BillListPart;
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
    QSet<int> numericColumns;  // columns showing formatted numbers
    QString refusal;           // the search was not run (too many words); for the user
};

// The row colours of the bill lists by status ("未打印的颜色" …); a status without a usable
// colour is absent.
QHash<QString, QColor> BillStatusColours(const SystemParameters &params);
// Subtotal rows of the line view.
inline QColor BillSubtotalColour() { return QColor(0xFF, 0x80, 0xFF); }

struct SheetData;

// " and (c1 like ? … or cn like ?)" per word of a blank-separated text (runs of blanks count as
// one), with the patterns appended to values: every word must occur in some column. Quotes,
// "%" and "_" in a word match literally.
QString BillKeywordCondition(const Database &db, const QString &words, const QStringList &columns, QVariantList &values);

// The most words a search takes: each word tests every searched column, and a thousand words
// make a statement no database evaluates.
constexpr int kMaxSearchWords = 20;
// Empty when the words can be searched; otherwise the message for the user.
QString SearchWordsRefusal(const QString &words);
// A text to search for that is longer than the longest text a field holds (TextLimits::kNote)
// finds nothing and makes a pattern the database refuses: the message for it, else empty.
QString SearchTextRefusal(const QString &text);

// A footer sum of the bill lists: decimals from the longer of the quantity and price patterns,
// less two, at least two.
QString BillFooterSum(const SystemParameters &params, double value);

// The rows as a worksheet: captions, the rows, the footer; columns of width 0 left out and the
// number columns marked, as the grid's export writes them.
SheetData BillListSheet(const BillListResult &result, const QString &sheetName);
// The same for any list of grid rows with its footer and number columns.
SheetData GridSheet(const GridTable &table, const QStringList &footer, const QSet<int> &numericColumns, const QString &sheetName);

// The searches of the bill list: the period, the user restriction (bills of all users need
// 110218), and the keyword condition over the view's columns, every value bound.
class BillSearch
{
public:
    BillSearch(Database &db, const SystemParameters &params);

    BillListView view() const;  // from "查单界面数据展示方式"
    // Too many words give a result with only its refusal set. A failing statement throws
    // DatabaseError with the database's reason but never the statement itself.
    BillListResult search(const BillSearchRequest &request);
    // Called every few thousand rows read, on the caller's thread, so that a window can show
    // how far a long search has come and keep painting.
    void setProgress(std::function<void(qint64 rowsRead)> progress) { m_progress = std::move(progress); }
    // The words offered in the search box: the customers' names (not their classes), hidden
    // ones left out.
    QStringList customerNames();

    // The columns a word is searched in, per view.
    static QStringList keywordColumns(BillListView view);

private:
    // The search's statement, run and read into result.
    void read(const BillSearchRequest &request, BillListResult &result);
    // The two halves of a period as one list, newest bill first, numbered, with the footer.
    void mergeParts(BillListResult &result, const BillListPart &newer, const BillListPart &older, int idColumn, bool subtotals) const;

    Database &m_db;
    const SystemParameters &m_params;
    std::function<void(qint64)> m_progress;
};
