/*
 * Writes one text into a column of every product that belongs directly to a class, and builds a
 * product's display title. Each class change counts and writes inside one transaction.
 */
#include "masterdata/productcatalogue.h"

#include "core/database.h"
#include "core/queryhelpers.h"
#include "core/schema.h"

int ProductCatalogue::setColumnOfClass(const QString &column, qint64 classId, const QString &text) const
{
    int count = 0;
    m_db.transaction([&] {
        // The count uses the same FClassID condition as the update that follows, so it gives the
        // rows changed; a class with no direct products gives 0.
        count = int(CountRows(m_db, QStringLiteral("cqproduct"), QStringLiteral("FModelID"), Where(QStringLiteral("FClassID=?"), {classId})));
        // The column name passes through Schema::checkedColumn before it enters the SQL text; the
        // text and the class are bound.
        m_db.exec(QStringLiteral("update cqproduct set %1=? where FClassID=?").arg(Schema::checkedColumn(QStringLiteral("cqproduct"), column)),
                  {text, classId});
    });
    return count;
}

int ProductCatalogue::setUnitOfClass(qint64 classId, const QString &unit) const
{
    return setColumnOfClass(QStringLiteral("FUnit"), classId, unit);
}

int ProductCatalogue::setDescriptionOfClass(qint64 classId, const QString &description) const
{
    return setColumnOfClass(QStringLiteral("FName"), classId, description);
}

QString ProductCatalogue::productTitle(qint64 modelId) const
{
    QSqlQuery q = m_db.exec(QStringLiteral("select FName, FXinghao, FGuige from cqproduct where FModelID=?"), {modelId});
    if (!q.next())
        return {};
    // The three parts are joined by single spaces even when blank: FName "", FXinghao "Bolt" and
    // FGuige "M8" give " Bolt M8". An unknown id gives an empty string.
    return q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
}
