/*
 * Rewrites the stored pinyin search codes of customers and products in bulk. Each function first
 * reads every key and name into memory, then runs one prepared update per row inside a single
 * transaction. This way no update runs while the select is still being stepped through.
 */
#include "masterdata/pinyinrefresh.h"

#include "core/database.h"
#include "core/pinyin.h"
#include "masterdata/fullpinyin.h"

#include <utility>
#include <vector>

namespace {

// Key and name of every row the query returns, read before any row is updated.
std::vector<std::pair<qint64, QString>> keysAndNames(Database &db, const QString &sql)
{
    std::vector<std::pair<qint64, QString>> rows;
    QSqlQuery query = db.exec(sql);
    while (query.next())
        rows.emplace_back(query.value(0).toLongLong(), query.value(1).toString());
    return rows;
}

} // namespace

int RefreshCustomerPinyin(Database &db)
{
    int updated = 0;
    db.transaction([&] {
        // These are the rows with FParentID<>0, as in the customer list, but hidden customers are
        // included as well. The name is converted untrimmed.
        const auto customers = keysAndNames(db, QStringLiteral("select FItemID, FName from picuslink where FParentID<>0"));
        QSqlQuery update = db.prepare(QStringLiteral("update picuslink set FCSPYM=?, FQUANPIN=? where FItemID=?"));
        for (const auto &[id, name] : customers) {
            if (name.trimmed().isEmpty())
                continue;
            update.bindValue(0, PinyinInitials(name));
            update.bindValue(1, FullPinyin(name, PinyinWholeSyllables, 255));
            update.bindValue(2, id);
            db.execPrepared(update);
            // Only rows actually written are counted; skipped blank names are not.
            ++updated;
        }
    });
    return updated;
}

int RefreshProductPinyin(Database &db)
{
    int updated = 0;
    db.transaction([&] {
        // Every product is read, hidden ones included. A product whose name is blank keeps its old
        // FXINGHAOPYM.
        const auto products = keysAndNames(db, QStringLiteral("select FModelID, FXinghao from cqproduct"));
        QSqlQuery update = db.prepare(QStringLiteral("update cqproduct set FXINGHAOPYM=? where FModelID=?"));
        for (const auto &[id, name] : products) {
            const QString trimmed = name.trimmed();
            if (trimmed.isEmpty())
                continue;
            update.bindValue(0, PinyinInitials(trimmed));
            update.bindValue(1, id);
            db.execPrepared(update);
            ++updated;
        }
    });
    return updated;
}
