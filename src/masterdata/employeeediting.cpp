/*
 * Backs the employee editor over piperlink: its column list, loading, the check and saving. The
 * check asks only for a name and for texts that fit their columns, so names may repeat. save
 * points FParentID at the caller's class and, inside one transaction, inserts a bare row for a new
 * employee (id 0). It then writes every column to that row's key.
 */
#include "masterdata/employeeediting.h"

#include "core/database.h"
#include "core/datetext.h"
#include "core/queryhelpers.h"

const QStringList &EmployeeEditing::columns()
{
    // Built once and returned by reference; load reads and save writes exactly these keys.
    static const QStringList all = {
        QStringLiteral("fgroup"), QStringLiteral("fname"), QStringLiteral("fchenghu"), QStringLiteral("fsex"),
        QStringLiteral("fnickname"), QStringLiteral("fprovince"), QStringLiteral("fcity"), QStringLiteral("faddress"),
        QStringLiteral("fpostcode"), QStringLiteral("ffamilyphone"), QStringLiteral("fxiaolingtong"), QStringLiteral("fmobile"),
        QStringLiteral("fblog"), QStringLiteral("fperhttp"), QStringLiteral("fcompany"), QStringLiteral("fdepartment"),
        QStringLiteral("fduty"), QStringLiteral("fofficephone"), QStringLiteral("fofficefax"), QStringLiteral("fhttp"),
        QStringLiteral("fcompanyaddress"), QStringLiteral("fpeiou"), QStringLiteral("fbirthday"), QStringLiteral("fchengyuan"),
        QStringLiteral("fmemory"), QStringLiteral("ffirstdate"), QStringLiteral("faihao"), QStringLiteral("ftechang"),
        QStringLiteral("femail"), QStringLiteral("fqq"), QStringLiteral("fmsn"), QStringLiteral("fmemo")};
    return all;
}

MasterRecord EmployeeEditing::load(qint64 id) const
{
    return LoadMasterRecord(m_db, QStringLiteral("piperlink"), QStringLiteral("FItemID"), id, columns());
}

SaveCheck EmployeeEditing::check(const MasterRecord &record) const
{
    if (recordText(record, QStringLiteral("fname")).isEmpty())
        return SaveCheck::refuse(QStringLiteral("fname"), QStringLiteral("请输入【姓名】。"));
    // A length problem is returned unchanged, with its own field and message.
    if (const SaveCheck length = CheckTextLengths(m_db, QStringLiteral("piperlink"), record); length.outcome != SaveCheck::Passed)
        return length;
    return {};
}

// Unlike the customer save, this does not run check, so the caller must check first.
qint64 EmployeeEditing::save(const MasterRecord &input, qint64 id, qint64 classId) const
{
    MasterRecord record = input;
    record.insert(QStringLiteral("FParentID"), QString::number(classId));
    QStringList written = columns();
    written.append(QStringLiteral("FParentID"));
    qint64 key = id;
    m_db.transaction([&] {
        if (id == 0) {
            // The next FIndex within the class places the new employee last there.
            const qint64 index = NextNumber(m_db, QStringLiteral("piperlink"), QStringLiteral("FIndex"), Where(QStringLiteral("FParentID=?"), {classId})).toLongLong();
            QSqlQuery q = m_db.exec(QStringLiteral("insert into piperlink(FParentID, FName, fadddate, FHide, FIndex) values(?,?,?,0,?)"),
                                    {classId, recordText(record, QStringLiteral("fname")), DateText(QDate::currentDate()), index});
            key = q.lastInsertId().toLongLong();
            // If the driver gives no insert id, the largest FItemID is read inside the same
            // transaction.
            if (key == 0)
                key = SelectValue(m_db, QStringLiteral("piperlink"), QStringLiteral("max(FItemID)")).toLongLong();
        }
        // Runs for new and existing employees alike, overwriting the name and parent inserted
        // above.
        UpdateMasterRecord(m_db, QStringLiteral("piperlink"), QStringLiteral("FItemID"), key, written, record);
    });
    // For an existing employee this is id unchanged.
    return key;
}
