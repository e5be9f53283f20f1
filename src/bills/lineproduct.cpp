#include "lineproduct.h"

#include "core/database.h"
#include "core/systemparameters.h"

#include <QSqlQuery>

namespace {

// The line field each product column fills, in the order they are read.
const char *const kColumns[][2] = {
    {"FBianma", "FBIANMA"},
    {"FName", "FNAME"},
    {"FXinghao", "FXINGHAO"},
    {"FGuige", "FGUIGE"},
    {"FUnit", "FUNIT"},
    {"FUnit2", "FUNIT2"},
    {"FLinkProperty1", "FLINKPROPERTY1"},
    {"FLinkProperty2", "FLINKPROPERTY2"},
    {"FLinkProperty3", "FLINKPROPERTY3"},
    {"FLinkProperty4", "FLINKPROPERTY4"},
    {"FLinkProperty5", "FLINKPROPERTY5"},
    {"FXINGHAOPYM", "FXINGHAOPYM"},
    {"FCBPrice", "FGRCB"},
};

} // namespace

std::optional<LineProduct> LineProduct::read(Database &db, const QString &condition, const QVariant &value)
{
    QString sql = QStringLiteral("select FModelID");
    for (const auto &c : kColumns)
        sql += QLatin1Char(',') + QString::fromLatin1(c[0]);
    // Two rows are enough to tell one product from several.
    QSqlQuery q = db.exec(sql + QStringLiteral(" from cqproduct where ") + condition + QStringLiteral(" order by FModelID limit 2"),
                          {value});
    if (!q.next())
        return std::nullopt;
    LineProduct product;
    product.m_id = q.value(0).toLongLong();
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        // A missing value is an empty cell; a stored number keeps its text (the cost as the
        // price look-up reads it).
        const QVariant v = q.value(i + 1);
        product.m_values.insert(QString::fromLatin1(kColumns[i][1]), v.isNull() ? QString() : v.toString());
    }
    if (q.next())
        return std::nullopt;
    return product;
}

std::optional<LineProduct> LineProduct::byId(Database &db, qint64 modelId)
{
    return read(db, QStringLiteral("FModelID=?"), modelId);
}

std::optional<LineProduct> LineProduct::byCode(Database &db, const QString &code)
{
    return read(db, QStringLiteral("FBianma=?"), code);
}

QMap<QString, QString> LineProduct::cells(const SystemParameters &params) const
{
    QMap<QString, QString> out;
    for (const auto &c : kColumns)
        out.insert(QString::fromLatin1(c[1]), m_values.value(QString::fromLatin1(c[1])));
    out.insert(QStringLiteral("FSHUILV"), params.value(QStringLiteral("默认税率")));
    if (params.value(QStringLiteral("自动填充单据单价")) != QLatin1String("1"))
        out.remove(QStringLiteral("FGRCB"));
    return out;
}
