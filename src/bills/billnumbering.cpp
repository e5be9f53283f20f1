/*
 * Builds bill numbers from a stem chosen by the 单据编号方式 parameter and a zero-padded serial that
 * continues the newest bill whose number has that stem. stem() only formats. NextBillNumber reads
 * the mode, the type's prefix from cqStockBillType and the latest matching bill from cqsalebill.
 * BillStore calls it inside its saving transaction, together with the duplicate test.
 */
#include "billnumbering.h"

#include "core/database.h"
#include "core/databaseerror.h"
#include "core/queryhelpers.h"
#include "core/systemparameters.h"

BillNumbering::BillNumbering(Database &db, const SystemParameters &params)
    : m_db(db), m_params(params)
{
}

QString BillNumbering::stem(int mode, const QString &prefix, const QString &customerCode, const QDateTime &now) const
{
    const QString ym = now.toString(QStringLiteral("yyyyMM"));
    const QString ymd = now.toString(QStringLiteral("yyyyMMdd"));
    const QString full = now.toString(QStringLiteral("yyyyMMddHHmmss"));
    // Without a customer code, modes 9 and 10 fall back to "!!" followed by the prefix, e.g.
    // "!!SH".
    const QString code = customerCode.trimmed().isEmpty() ? QStringLiteral("!!") + prefix : customerCode.trimmed();
    switch (mode) {
    case 2: return ym;
    case 3: return ymd;
    case 4: return prefix;
    case 5: return prefix + ym;
    case 6: return prefix + ymd;
    case 7: return full;
    case 8: return prefix + full;
    case 9: return code + QLatin1Char('-') + now.toString(QStringLiteral("yyyy"));
    case 10: return code + QLatin1Char('-') + ym;
    // Mode 1 and any other value give an empty stem, so the number is the serial alone.
    default: return QString();
    }
}

QString BillNumbering::NextBillNumber(int billType, const QString &customerCode, const QDateTime &now)
{
    bool modeOk = false;
    int mode = m_params[QStringLiteral("单据编号方式")].trimmed().toInt(&modeOk);
    if (!modeOk || mode < 1 || mode > 10)
        mode = 1;
    const QString prefix = SelectValue(m_db, QStringLiteral("cqStockBillType"), QStringLiteral("FPrefix"),
                                       Where(QStringLiteral("FTypeID=?"), {billType})).trimmed();
    const QString s = stem(mode, prefix, customerCode, now);
    // Modes 7 and 8 carry the time to the second and take no serial.
    if (mode == 7 || mode == 8)
        return s;

    // A missing or unreadable width reads as 0, and rightJustified then pads nothing.
    const int width = m_params[QStringLiteral("单据编号流水号位数")].trimmed().toInt();
    auto padded = [width](qint64 serial) { return QString::number(serial).rightJustified(width, QLatin1Char('0')); };

    // The latest bill of the stem, by its internal ID. With a stem the bill heads are searched by
    // number range, which an index answers without reading the lines.
    QSqlQuery latest = (mode == 1 || mode == 4)
        ? m_db.exec(QStringLiteral("select fbillno from cqsalebill where ftype=1 order by FInterID desc limit 1"))
        : m_db.exec(QStringLiteral("select fbillno from cqsalebill where FEntryID=1 and ftype=1 and fbillno%1 >= ? "
                                   "and fbillno%1 < ? order by FInterID desc limit 1")
                        .arg(m_db.dialect().binaryCollation()),
                    {s, QString(s + QChar(0xFFFF))});
    if (latest.next()) {
        // With stem "SH" and width 4, a latest "SH0041" gives tail "0041", serial 41 and "SH0042".
        // A latest "SH12-A7" keeps only the trailing "7" and gives "SH0008".
        const QString tail = latest.value(0).toString().trimmed().mid(s.size());
        // Only the serial's digits count; a number typed in another form must not stop numbering.
        qsizetype digitsFrom = tail.size();
        while (digitsFrom > 0 && tail[digitsFrom - 1].isDigit())
            --digitsFrom;
        const qint64 serial = tail.mid(digitsFrom).toLongLong();
        return s + padded(serial + 1);
    }
    qint64 serial = 1;
    bool ok = false;
    const qint64 start = m_params[QStringLiteral("起始单号")].trimmed().toLongLong(&ok);
    // With no earlier bill, a readable 起始单号 above 1 sets the first serial. Otherwise numbering
    // starts at 1.
    if (ok && start != 0 && start > serial)
        serial = start;
    return s + padded(serial);
}
