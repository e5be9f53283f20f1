/*
 * Reads stored number cells by one rule, and finds and rewrites those that hold text. read turns a
 * NULL, a number or a text into an optional double, and textCells scans every non-view table's
 * Number columns on SQLite for cells whose storage type is text, naming each row for a person.
 * normalise rewrites the readable ones inside a single transaction.
 */
#include "storednumbers.h"

#include "database.h"
#include "numberformat.h"
#include "schema.h"

#include <QSqlQuery>

namespace {

// The two columns that name a row to a person, and how they are put together.
struct RecordName
{
    const char *table;
    const char *first;
    const char *second;
    const char *pattern;
};

// Tables are matched ignoring case. Any other table falls back to rowid plus an empty text, so its
// record reads as the row number alone.
const RecordName &recordNaming(const QString &table)
{
    static const RecordName names[] = {
        {"cqsalebill", "fbillno", "FEntryID", "单号 %1 第%2行"},
        {"cqsalequote", "fbillno", "FEntryID", "报价单 %1 第%2行"},
        {"cqorderbill", "fbillno", "FEntryID", "订单 %1 第%2行"},
        {"cqproduct", "FXinghao", "FGuige", "产品 %1 %2"},
        {"picuslink", "FName", "FItemID", "客户 %1（ID %2）"},
    };
    static const RecordName other = {"", "rowid", "''", "第%1条记录%2"};
    for (const RecordName &n : names)
        if (table.compare(QLatin1String(n.table), Qt::CaseInsensitive) == 0)
            return n;
    return other;
}

} // namespace

std::optional<double> StoredNumbers::read(const QVariant &stored)
{
    // NULL counts as 0, as an empty cell would.
    if (stored.isNull())
        return 0.0;
    // Integers and reals convert directly; a byte array goes through the text path like a string.
    if (stored.typeId() != QMetaType::QString && stored.typeId() != QMetaType::QByteArray) {
        bool ok = false;
        const double v = stored.toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    }
    const QString text = stored.toString();
    // Blank text such as "  " reads as 0, not as unreadable.
    if (text.trimmed().isEmpty())
        return 0.0;
    bool ok = false;
    const double v = ReadNumber(text, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QList<TextNumberCell> StoredNumbers::textCells() const
{
    QList<TextNumberCell> cells;
    // PostgreSQL's DOUBLE PRECISION columns cannot hold text.
    if (m_db.dialect().isPostgres())
        return cells;
    for (const SchemaTable &table : Schema::tables()) {
        if (table.isView)
            continue;
        QStringList numbers;
        for (const SchemaColumn &c : table.columns)
            if (c.kind == ColumnKind::Number)
                numbers.append(c.name);
        if (numbers.isEmpty())
            continue;
        // rowid, the naming columns, then each number column with its storage type.
        const RecordName &naming = recordNaming(table.name);
        // Columns come back as 0 rowid, 1 and 2 the naming columns, then a value and its typeof
        // for each number column.
        QStringList select = {QStringLiteral("rowid"), QString::fromLatin1(naming.first), QString::fromLatin1(naming.second)};
        QStringList anyText;
        for (const QString &n : numbers) {
            select << n << QStringLiteral("typeof(%1)").arg(n);
            anyText << QStringLiteral("typeof(%1)='text'").arg(n);
        }
        // Only rows with at least one text cell are fetched. The other number cells of such a row
        // are skipped by the typeof check below.
        QSqlQuery q = m_db.exec(QStringLiteral("select %1 from %2 where %3 order by rowid")
                                    .arg(select.join(QLatin1Char(',')), table.name, anyText.join(QStringLiteral(" or "))));
        while (q.next()) {
            const qint64 rowId = q.value(0).toLongLong();
            for (int i = 0; i < numbers.size(); ++i) {
                // For the second number column (i = 1) the value is at 5 and its type at 6.
                const int at = 3 + 2 * i;
                if (q.value(at + 1).toString() != QLatin1String("text"))
                    continue;
                const QString text = q.value(at).toString();
                const QString record = QString::fromUtf8(naming.pattern).arg(q.value(1).toString(), q.value(2).toString()).trimmed();
                // value stays empty for a text that is no number, for the caller to report.
                cells.append({table.name, numbers[i], rowId, record, text, read(text)});
            }
        }
    }
    return cells;
}

int StoredNumbers::normalise()
{
    int written = 0;
    // The scan runs inside the transaction, so the updates apply to exactly the cells it found.
    m_db.transaction([&] {
        for (const TextNumberCell &cell : textCells()) {
            // Unreadable texts stay as they are, never replaced by 0.
            if (!cell.value)
                continue;
            // The cell is written as a double, so its typeof becomes real and a later scan no
            // longer lists it.
            m_db.exec(QStringLiteral("update %1 set %2=? where rowid=?").arg(cell.table, cell.column), {*cell.value, cell.rowId});
            ++written;
        }
    });
    return written;
}
