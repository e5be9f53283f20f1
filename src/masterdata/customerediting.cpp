/*
 * Backs the customer editor over picuslink: the column list, the price styles, the visible groups,
 * loading a record, checking it and saving it. check refuses an empty name, texts too long for
 * their columns, a name or code another customer already uses (ignoring case), and a discount that
 * does not read as a number. save fills defaults and computed columns into a copy, then runs check
 * again on the caller's input inside the transaction. After that it inserts a bare row for a new
 * customer and writes every column through UpdateMasterRecord.
 */
#include "masterdata/customerediting.h"

#include "core/database.h"
#include "core/datetext.h"
#include "core/numberformat.h"
#include "core/pinyin.h"
#include "core/queryhelpers.h"
#include "masterdata/fullpinyin.h"

const QStringList &CustomerEditing::columns()
{
    // Built once on the first call and returned by reference. load reads these keys and save
    // writes them, so the editor's fields must use the same spelling, including the upper-case
    // FZHEKOU and FPRICESTYLE that check and save look up.
    static const QStringList all = {
        QStringLiteral("fgroup"), QStringLiteral("fbianma"), QStringLiteral("fname"), QStringLiteral("faddress"),
        QStringLiteral("fpostcode"), QStringLiteral("fphone"), QStringLiteral("ffax"), QStringLiteral("fcity"),
        QStringLiteral("fprovince"), QStringLiteral("fcountry"), QStringLiteral("flinker"), QStringLiteral("flinkerphone"),
        QStringLiteral("ffaren"), QStringLiteral("fyingyezhizhao"), QStringLiteral("fkaihuhang"), QStringLiteral("fzhanghao"),
        QStringLiteral("fshuihao"), QStringLiteral("femail"), QStringLiteral("femployees"), QStringLiteral("fregamount"),
        QStringLiteral("fannualsale"), QStringLiteral("fhangye"), QStringLiteral("ffirstdate"), QStringLiteral("fiso"),
        QStringLiteral("fhttp"), QStringLiteral("fmemo"), QStringLiteral("FZHEKOU"), QStringLiteral("FPRICESTYLE")};
    return all;
}

QStringList CustomerEditing::priceStyles()
{
    return {QStringLiteral("出厂价"), QStringLiteral("销售价1"), QStringLiteral("销售价2"), QStringLiteral("销售价3"),
            QStringLiteral("销售价4"), QStringLiteral("销售价5"), QStringLiteral("成本价")};
}

QStringList CustomerEditing::groups() const
{
    // The query does not filter on FParentID, so it is not limited to customer rows.
    QSqlQuery q = m_db.exec(QStringLiteral("select distinct fgroup from picuslink where fhide=0 order by fgroup"));
    QStringList out;
    // A group that is blank after trimming is dropped. Others are listed untrimmed, as stored, so
    // " A" and "A" both appear.
    while (q.next())
        if (!q.value(0).toString().trimmed().isEmpty())
            out.append(q.value(0).toString());
    return out;
}

MasterRecord CustomerEditing::load(qint64 id) const
{
    return LoadMasterRecord(m_db, QStringLiteral("picuslink"), QStringLiteral("FItemID"), id, columns());
}

SaveCheck CustomerEditing::check(const MasterRecord &record, qint64 id) const
{
    const QString name = recordText(record, QStringLiteral("fname"));
    if (name.isEmpty())
        return SaveCheck::refuse(QStringLiteral("fname"), QStringLiteral("请输入【客户名称】。"));
    // A length problem is passed back unchanged, with its own field and message.
    if (const SaveCheck length = CheckTextLengths(m_db, QStringLiteral("picuslink"), record); length.outcome != SaveCheck::Passed)
        return length;
    // Counts only customer rows (FParentID<>0), compares in upper case and skips the row being
    // edited. For example, a stored "abc" makes a typed "ABC" taken, but not when id is that row's
    // own key.
    auto taken = [&](const QString &column, const QString &value) {
        return CountRows(m_db, QStringLiteral("picuslink"), QStringLiteral("FItemID"),
                         Where(QStringLiteral("FParentID<>0 and upper(%1)=upper(?) and FItemID<>?").arg(column), {value, id}))
               > 0;
    };
    // The name is tested before the code, so a clash on both reports the name.
    if (taken(QStringLiteral("FName"), name))
        return SaveCheck::refuse(QStringLiteral("fname"),
                                 QStringLiteral("客户名称【%1】已经使用，系统不允许有重复的客户名称存在，请重新输入！").arg(name));
    const QString code = recordText(record, QStringLiteral("fbianma"));
    // An empty code is never tested, so any number of customers may leave it blank.
    if (!code.isEmpty() && taken(QStringLiteral("fbianma"), code))
        return SaveCheck::refuse(QStringLiteral("fbianma"),
                                 QStringLiteral("客户编号【%1】已经使用，系统不允许有重复的客户编号存在，请重新输入！").arg(code));
    // The discount is a number column: a typed letter would otherwise be stored as 0.
    const QString discount = recordText(record, QStringLiteral("FZHEKOU"));
    // ok starts true, so an empty discount passes. ReadNumber only runs on text, and "8a" would
    // set ok false.
    bool ok = true;
    if (!discount.isEmpty())
        ReadNumber(discount, &ok);
    if (!ok)
        return SaveCheck::refuse(QStringLiteral("FZHEKOU"), QStringLiteral("【客户折扣率】输入错误！"));
    return {};
}

SaveResult CustomerEditing::save(const MasterRecord &input, qint64 id, qint64 classId) const
{
    // A copy, because input is const and check must see exactly what the user typed.
    MasterRecord record = input;
    const QString name = recordText(record, QStringLiteral("fname"));
    // An empty discount is stored as 0.
    if (recordText(record, QStringLiteral("FZHEKOU")).isEmpty())
        record.insert(QStringLiteral("FZHEKOU"), QStringLiteral("0"));
    // Both pinyin columns are recomputed from the name on every save, so a rename updates them.
    record.insert(QStringLiteral("FCSPYM"), PinyinInitials(name));
    record.insert(QStringLiteral("FQUANPIN"), FullPinyin(name, PinyinWholeSyllables, 255));
    record.insert(QStringLiteral("FParentID"), QString::number(classId));
    QStringList written = columns();
    written += {QStringLiteral("FCSPYM"), QStringLiteral("FQUANPIN"), QStringLiteral("FParentID")};

    SaveResult result;
    m_db.transaction([&] {
        // The writers' lock is held from here: no repeat can slip in before the write.
        result.check = check(input, id);
        if (!result.saved())
            return;
        result.id = id;
        if (id == 0) {
            // The new customer takes the next FIndex within its class, so it sorts last there.
            const qint64 index = NextNumber(m_db, QStringLiteral("picuslink"), QStringLiteral("FIndex"), Where(QStringLiteral("FParentID=?"), {classId})).toLongLong();
            // The key comes from the database's own numbering.
            QSqlQuery q = m_db.exec(QStringLiteral("insert into picuslink(FParentID, FName, fadddate, FHide, FIndex) values(?,?,?,0,?)"),
                                    {classId, name, DateText(QDate::currentDate()), index});
            result.id = q.lastInsertId().toLongLong();
            // If the driver gives no insert id, the largest FItemID is read inside the same
            // transaction.
            if (result.id == 0)
                result.id = SelectValue(m_db, QStringLiteral("picuslink"), QStringLiteral("max(FItemID)")).toLongLong();
        }
        // New and existing customers alike get every column of written from record, which
        // overwrites the name and parent inserted just above.
        UpdateMasterRecord(m_db, QStringLiteral("picuslink"), QStringLiteral("FItemID"), result.id, written, record);
    });
    return result;
}
