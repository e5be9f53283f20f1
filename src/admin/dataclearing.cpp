/*
 * Keeps the table of record groups a user may clear, each with its name, a short key, a caption
 * and the confirmation question to show, and deletes a group's rows. A caller looks a group up by
 * name with find and passes its value to clear, which runs every delete of that group inside one
 * db.transaction call.
 */
#include "dataclearing.h"

#include "core/database.h"

namespace {

// The confirmation for an ordinary group: what fills the question, records names what will be
// lost.
QString question(const QString &what, const QString &records)
{
    return QStringLiteral("确实要清空%1吗？\n注意：所有%2被删除后将不可恢复，谨慎操作，建议先备份！").arg(what, records);
}

} // namespace

const QList<DataClearing::GroupInfo> &DataClearing::groups()
{
    // Built once, on the first call; the reference returned and the pointers find hands out stay
    // valid for the rest of the program. Templates and Log use their own wording instead of
    // question().
    static const QList<GroupInfo> all = {
        {Products, QStringLiteral("products"), QStringLiteral("b1"), QStringLiteral("清空 : 产品列表"), question(QStringLiteral("产品列表"), QStringLiteral("产品资料"))},
        {Customers, QStringLiteral("customers"), QStringLiteral("b2"), QStringLiteral("清空 : 客户列表"), question(QStringLiteral("客户列表"), QStringLiteral("客户资料"))},
        {Employees, QStringLiteral("employees"), QStringLiteral("b3"), QStringLiteral("清空 : 职员资料"), question(QStringLiteral("职员资料"), QStringLiteral("职员资料"))},
        {Bills, QStringLiteral("bills"), QStringLiteral("b7"), QStringLiteral("清空 : 送货单据"), question(QStringLiteral("送货单据"), QStringLiteral("送货单据"))},
        {Templates, QStringLiteral("templates"), QStringLiteral("b4"), QStringLiteral("清空 : 打印模板（请谨慎）"),
         QStringLiteral("确实要清空送货单打印模板吗？\n注意：所有送货单打印模板被删除后将不可恢复，谨慎操作，建议先备份！\n\n"
                        "警告：清空打印模板后，您将不能使用打印功能！")},
        {Log, QStringLiteral("log"), QStringLiteral("bclearlog"), QStringLiteral("清空操作日志"),
         QStringLiteral("确实要清空操作日志吗？\n注意：清空操作日志后将不能查询到以前的操作记录！")},
    };
    return all;
}

// A linear, case-sensitive match on the name; nullptr when no group has it, so callers must check
// before using the result.
const DataClearing::GroupInfo *DataClearing::find(const QString &name)
{
    for (const GroupInfo &g : groups())
        if (g.name == name)
            return &g;
    return nullptr;
}

void DataClearing::clear(Database &db, Group group)
{
    db.transaction([&] {
        switch (group) {
        case Products:
            db.exec(QStringLiteral("delete from cqproduct")).finish();
            db.exec(QStringLiteral("delete from cqproductclass")).finish();
            break;
        case Customers:
            // Customers and their classes share the table.
            db.exec(QStringLiteral("delete from picuslink")).finish();
            break;
        case Employees:
            db.exec(QStringLiteral("delete from piperlink")).finish();
            break;
        case Bills:
            db.exec(QStringLiteral("delete from cqsalequote")).finish();
            db.exec(QStringLiteral("delete from cqorderbill")).finish();
            db.exec(QStringLiteral("delete from cqsalebill")).finish();
            break;
        case Templates:
            // Only the delivery notes' templates (bill type 103).
            db.exec(QStringLiteral("delete from cq_doc_template where FGongneng=?"), {103}).finish();
            break;
        case Log:
            db.exec(QStringLiteral("delete from piOperation")).finish();
            break;
        }
    });
}
