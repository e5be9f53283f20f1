/*
 * Reads and edits the cqprintpara table. The columns offered to templates include hidden rows and
 * start with the built-in blank field, while list() leaves hidden rows out. save checks the name
 * and text, then inserts or updates inside one transaction. Duplicate names are judged on
 * upper-cased text, both in memory and in the query.
 */
#include "printparameterstore.h"

#include "core/database.h"
#include "core/queryhelpers.h"

#include <QSet>

namespace {

const QString kBlank = QStringLiteral("空白内容");
constexpr int kMaxNameLength = 50;

} // namespace

PrintParameterStore::PrintParameterStore(Database &db)
    : m_db(db)
{
}

QList<QPair<QString, QString>> PrintParameterStore::PrintParameterColumns()
{
    QList<QPair<QString, QString>> columns{{kBlank, QString()}};
    // Seeding the set with the built-in name drops any stored row of that name, so it cannot stand
    // in for the blank column.
    QSet<QString> seen{kBlank.toUpper()};
    QSqlQuery q = m_db.exec(QStringLiteral("select FName, FValue from cqprintpara order by FIndex, FItemID"));
    while (q.next()) {
        const QString name = q.value(0).toString().trimmed();
        // Rows arrive ordered by FIndex, then FItemID, so of two names that differ only in letter
        // case the earlier row is kept.
        if (name.isEmpty() || seen.contains(name.toUpper()))
            continue;
        seen.insert(name.toUpper());
        columns.append({name, q.value(1).toString()});
    }
    return columns;
}

QList<PrintParameter> PrintParameterStore::list()
{
    QSqlQuery q = m_db.exec(QStringLiteral("select FItemID, FName, FValue from cqprintpara where FHide=0 order by FIndex, FItemID"));
    QList<PrintParameter> out;
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    return out;
}

std::optional<PrintParameter> PrintParameterStore::find(qint64 id)
{
    QSqlQuery q = m_db.exec(QStringLiteral("select FItemID, FName, FValue from cqprintpara where FItemID=?"), {id});
    if (!q.next())
        return std::nullopt;
    return PrintParameter{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()};
}

std::optional<PrintParameterStore::Refusal> PrintParameterStore::save(qint64 id, const QString &name, const QString &value)
{
    const QString n = name.trimmed();
    const QString v = value.trimmed();
    if (n.isEmpty())
        return Refusal{QStringLiteral("必须输入参数名称！")};
    if (v.isEmpty())
        return Refusal{QStringLiteral("必须输入打印文本！"), true};
    if (n == kBlank)
        return Refusal{QStringLiteral("参数名称【空白内容】为系统内置参数，不能使用，请更改！")};
    if (n.size() > kMaxNameLength)
        return Refusal{QStringLiteral("参数名称不能超过%1个字符！").arg(kMaxNameLength)};
    // Names differing only in letter case would print the same field.
    const Where taken = id == 0 ? Where(QStringLiteral("upper(FName)=?"), {n.toUpper()})
                                : Where(QStringLiteral("upper(FName)=? and FItemID<>?"), {n.toUpper(), id});
    if (CountRows(m_db, QStringLiteral("cqprintpara"), QStringLiteral("FName"), taken) > 0)
        return Refusal{QStringLiteral("【参数名称】已经使用，请重新输入！")};
    // The new id and index are taken inside the same transaction as the insert that uses them.
    m_db.transaction([&] {
        if (id == 0) {
            const QString newId = NextNumber(m_db, QStringLiteral("cqprintpara"), QStringLiteral("FItemID"));
            const QString index = NextNumber(m_db, QStringLiteral("cqprintpara"), QStringLiteral("FIndex"));
            m_db.exec(QStringLiteral("insert into cqprintpara(FItemID, FName, FValue, FHide, FIndex) values(?,?,?,?,?)"),
                      {newId.toLongLong(), n, v, 0, index.toInt()});
        } else {
            m_db.exec(QStringLiteral("update cqprintpara set FName=?, FValue=? where FItemID=?"), {n, v, id});
        }
    });
    return std::nullopt;
}

void PrintParameterStore::remove(qint64 id)
{
    m_db.exec(QStringLiteral("delete from cqprintpara where FItemID=?"), {id});
}
