#include "core/productidentity.h"

#include "core/database.h"

#include <QSqlQuery>

bool ProductExists(Database &db, const QString &name, const QString &guige, qint64 exceptModelId)
{
    // A given text goes through the index on upper(); an empty one also matches NULL.
    QVariantList values;
    const auto test = [&values](const QString &column, const QString &value) {
        values.append(value);
        return value.isEmpty() ? QStringLiteral("(%1 is null or %1=?)").arg(column) : QStringLiteral("upper(%1)=upper(?)").arg(column);
    };
    const QString nameTest = test(QStringLiteral("FXinghao"), name);  // values in the order of the marks
    const QString guigeTest = test(QStringLiteral("FGuige"), guige);
    const QString sql = QStringLiteral("select 1 from cqproduct where %1 and %2 and FModelID<>? limit 1").arg(nameTest, guigeTest);
    values.append(exceptModelId);
    return db.exec(sql, values).next();
}
