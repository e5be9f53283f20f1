/*
 * Records a bill's customer in picuslink, where rows with a zero FParentID are classes and the
 * other rows are customers. A name not found among the customers is inserted under the class with
 * the lowest FItemID, with the next FIndex inside that class. A known name gets only those contact
 * fields that the bill fills. RecordNewCustomer runs this inside db.tryWork and answers true only
 * when the work succeeded and record returned true.
 */
#include "recordnewcustomer.h"

#include "core/database.h"
#include "core/pinyin.h"
#include "core/queryhelpers.h"

namespace {

bool record(Database &db, const QString &name, const QString &code, const QString &address, const QString &phone, const QString &fax,
            const QString &contact, const QString &contactPhone)
{
    // The name matches exactly, case included, and only among customer rows, so a class with the
    // same name does not count.
    const Where customer(QStringLiteral("FParentID<>0 and FName=?"), {name});
    if (CountRows(db, QStringLiteral("picuslink"), QStringLiteral("FName"), customer) <= 0) {
        const qint64 firstClass = SelectValue(db, QStringLiteral("picuslink"), QStringLiteral("min(FItemID)"), Where(QStringLiteral("FParentID=0"))).toLongLong();
        // Without any class nothing is written and the result is false.
        if (firstClass <= 0)
            return false;
        // FIndex is numbered within the chosen class only, not across all customers.
        const QString index = NextNumber(db, QStringLiteral("picuslink"), QStringLiteral("FIndex"), Where(QStringLiteral("FParentID=?"), {firstClass}));
        InsertRow(db, QStringLiteral("picuslink"),
                  {{QStringLiteral("FParentID"), firstClass},
                   {QStringLiteral("FName"), name},
                   {QStringLiteral("FCSPYM"), PinyinInitials(name)},
                   {QStringLiteral("fbianma"), code},
                   {QStringLiteral("faddress"), address},
                   {QStringLiteral("fphone"), phone},
                   {QStringLiteral("ffax"), fax},
                   {QStringLiteral("flinker"), contact},
                   {QStringLiteral("FHide"), 0},
                   {QStringLiteral("FIndex"), index.toLongLong()}});
        return true;
    }
    // A bill that leaves a contact field empty never blanks what the customer's record holds.
    const QString id = SelectValue(db, QStringLiteral("picuslink"), QStringLiteral("min(FItemID)"), customer);
    const std::pair<const char *, const QString *> fields[] = {
        {"faddress", &address}, {"fphone", &phone}, {"ffax", &fax}, {"flinker", &contact}, {"flinkerphone", &contactPhone}};
    QStringList sets;
    QVariantList values;
    for (const auto &[column, value] : fields) {
        // Example: only a phone given builds "update picuslink set fphone=? where FItemID=?" with
        // the values [phone, id].
        if (value->isEmpty())
            continue;
        sets.append(QString::fromLatin1(column) + QStringLiteral("=?"));
        values.append(*value);
    }
    // With all five fields empty no statement runs, and the known customer still counts as
    // recorded.
    if (sets.isEmpty())
        return true;
    // The id goes last to match the trailing placeholder after the SET list.
    values.append(id.toLongLong());
    db.exec(QStringLiteral("update picuslink set %1 where FItemID=?").arg(sets.join(QLatin1Char(','))), values);
    return true;
}

} // namespace

bool RecordNewCustomer(Database &db, const QString &name, const QString &code, const QString &address, const QString &phone,
                       const QString &fax, const QString &contact, const QString &contactPhone)
{
    bool recorded = false;
    // If the work throws before record returns, recorded stays false. The && also makes a
    // rolled-back step report false even if record had set true.
    return db.tryWork([&] { recorded = record(db, name, code, address, phone, fax, contact, contactPhone); }) && recorded;
}
