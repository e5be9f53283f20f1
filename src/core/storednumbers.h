#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Database;

// A cell of a number column that holds text instead of a number. SQLite keeps whatever text
// an older program or a hand edit put there ("1,000.50", "abc"); PostgreSQL's number columns
// take numbers only.
struct TextNumberCell
{
    QString table;
    QString column;
    qint64 rowId = 0;
    QString record;  // how a person finds the row: "单号 XS001 第2行", "产品 螺丝 M6", "客户 甲公司"
    QString text;
    std::optional<double> value;  // its reading by the typed-number rule; none when unreadable
};

// Numbers as the database stores them, read by one rule wherever they are read: a number as
// it is, a text by the rule of a typed number (trimmed, "," only between groups of three, "."
// before the decimals; blank is 0). The upgrade turns every readable text into its number
// once, so the database's own sums agree with what a note shows; the texts that cannot be
// read stay as they are for `vordex-cli check` to report, never taken as 0.
class StoredNumbers
{
public:
    explicit StoredNumbers(Database &db) : m_db(db) {}

    // The reading of a stored value: numbers as they are, NULL as 0, text by the typed-number
    // rule; none for a text that is no number.
    static std::optional<double> read(const QVariant &stored);
    // The same for totals and lists: a text that is no number counts 0, as the database's own
    // sums count it.
    static double value(const QVariant &stored) { return read(stored).value_or(0.0); }

    // Every number cell of every table that holds text, table by table in row order.
    QList<TextNumberCell> textCells() const;
    // Writes each readable text cell as its number, in one transaction; returns how many.
    int normalise();

private:
    Database &m_db;
};
