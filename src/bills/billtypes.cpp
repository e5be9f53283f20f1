/*
 * Reads and edits cqStockBillType rows. The readers share one column list, which typeFrom maps
 * onto BillType by position, so the select and the struct must keep the same order. save checks
 * the dialog texts and then updates the row's caption, prefix and description inside one
 * transaction.
 */
#include "billtypes.h"

#include "core/database.h"
#include "core/queryhelpers.h"

namespace {

const QString kColumns = QStringLiteral("select FTypeID, FName, FCaptionName, FPrefix, FDescription from cqStockBillType");

BillType typeFrom(const QSqlQuery &q)
{
    return {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()};
}

} // namespace

BillTypes::BillTypes(Database &db) : m_db(db) {}

QList<BillType> BillTypes::visibleTypes() const
{
    QSqlQuery q = m_db.exec(kColumns + QStringLiteral(" where FHide=0 order by FTypeID"));
    QList<BillType> types;
    while (q.next())
        types.append(typeFrom(q));
    return types;
}

std::optional<BillType> BillTypes::find(int typeId) const
{
    QSqlQuery q = m_db.exec(kColumns + QStringLiteral(" where FTypeID=?"), {typeId});
    // Only the first matching row is used; an id with no row gives nullopt.
    if (!q.next())
        return std::nullopt;
    return typeFrom(q);
}

QString BillTypes::captionFor(int typeId) const
{
    return SelectValue(m_db, QStringLiteral("cqStockBillType"), QStringLiteral("FCaptionName"), Where(QStringLiteral("FTypeID=?"), {typeId}));
}

std::optional<BillTypes::Refusal> BillTypes::save(int typeId, const QString &captionName, const QString &prefix, const QString &description)
{
    const QString caption = captionName.trimmed();
    const QString pre = prefix.trimmed();
    // The blank-text checks need no database, so they run before the transaction. The caption is
    // checked before the prefix, so a dialog with both blank is refused on the caption.
    if (caption.isEmpty())
        return Refusal{QStringLiteral("必须输入【显示名称】！"), Field::edcaptionname};
    if (pre.isEmpty())
        return Refusal{QStringLiteral("必须输入【编号前缀】！"), Field::edprefix};

    std::optional<Refusal> refusal;
    // The checks and the write under one lock: two PCs cannot both take the same name.
    m_db.transaction([&] {
        const QString table = QStringLiteral("cqStockBillType");
        // The type's own row is excluded, so saving a type with its unchanged caption or prefix is
        // not refused. The comparison uses the trimmed text.
        if (CountRows(m_db, table, QStringLiteral("FTypeID"), Where(QStringLiteral("FCaptionName=? and FTypeID<>?"), {caption, typeId})) > 0) {
            refusal = Refusal{QStringLiteral("【显示名称】已经使用，请重新输入！"), Field::edcaptionname};
            // Returning from the lambda with refusal set skips the update.
            return;
        }
        if (CountRows(m_db, table, QStringLiteral("FTypeID"), Where(QStringLiteral("FPrefix=? and FTypeID<>?"), {pre, typeId})) > 0) {
            refusal = Refusal{QStringLiteral("【编号前缀】已经使用，请重新输入！"), Field::edprefix};
            return;
        }
        m_db.exec(QStringLiteral("update cqStockBillType set FCaptionName=?, FPrefix=?, FDescription=? where FTypeID=?"),
                  {caption, pre, description.trimmed(), typeId});
    });
    return refusal;
}
