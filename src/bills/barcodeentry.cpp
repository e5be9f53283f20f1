/*
 * Decides when the text of the barcode field is looked up and which product it adds. The choice
 * depends on the barcode switch and a minimum length from the system parameters, and the lookup
 * searches `cqproduct` by the `ftiaoma` code.
 */
#include "barcodeentry.h"

#include "core/database.h"
#include "core/systemparameters.h"

BarcodeEntry::BarcodeEntry(Database &db, const SystemParameters &params) : m_db(db), m_params(params) {}

bool BarcodeEntry::enabled() const
{
    return m_params.value(QStringLiteral("启用条码功能")) == QLatin1String("1");
}

int BarcodeEntry::minimumLength() const
{
    // The settings dialog never stores less than 3 and puts 3 for an empty value.
    bool ok = false;
    const int length = m_params.value(QStringLiteral("条形码最短长度")).trimmed().toInt(&ok);
    // A value that is not a number falls back to 3 as well.
    return ok ? length : 3;
}

bool BarcodeEntry::looksUp(const QString &code, Moment moment) const
{
    const QString c = code.trimmed();
    if (!enabled() || c.isEmpty())
        return false;
    // With a minimum of 3, typing looks up "123" and "1234" but not "12", while leaving the field
    // looks up "12" and "123" but not "1234". A code exactly as long as the minimum is looked up
    // at both moments.
    return moment == Moment::Typing ? c.size() >= minimumLength() : c.size() <= minimumLength();
}

qint64 BarcodeEntry::product(const QString &code, Moment moment) const
{
    if (!looksUp(code, moment))
        return 0;
    // Two rows are enough to tell one product from several. The lowest `FModelID` comes first.
    QSqlQuery q = m_db.exec(QStringLiteral("select FModelID from cqproduct where ftiaoma=? order by FModelID limit 2"), {code.trimmed()});
    if (!q.next())
        return 0;
    const qint64 id = q.value(0).toLongLong();
    // On leaving, a code shared by a second product adds nothing. While typing, the first product
    // is taken.
    if (moment == Moment::Leaving && q.next())
        return 0;
    return id;
}
