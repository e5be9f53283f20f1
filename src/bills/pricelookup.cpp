/*
 * Finds the prices a bill line is filled with. priceSubquery turns the source parameter into one
 * scalar SQL subquery and appends its bound values in placeholder order. PriceForLine runs that
 * subquery alone. fill selects it together with the last second price, the customer's discount
 * factor and the product's cost, and reads the columns back in the same order.
 */
#include "pricelookup.h"

#include "core/database.h"
#include "core/numberformat.h"
#include "core/systemparameters.h"

namespace {

// Maps a price style to its cqproduct column; any other text gives empty, which priceSubquery
// takes as no product column.
QString priceColumn(const QString &source)
{
    if (source == QStringLiteral("出厂价"))
        return QStringLiteral("FFactoryPrice");
    if (source == QStringLiteral("成本价"))
        return QStringLiteral("FCBPrice");
    for (int i = 1; i <= 5; ++i)
        if (source == QStringLiteral("销售价%1").arg(i))
            return QStringLiteral("FSalePrice%1").arg(i);
    return {};
}

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// %1 is the price column and %2 an optional extra condition; only sale lines with a positive price
// count, the newest by finterid then fentryid.
const char *const kLastLinePrice =
    "(select %1 from cqsalebill where %1>0 and upper(fxinghao)=? and upper(fguige)=?%2 "
    "order by finterid desc, fentryid desc limit 1)";

} // namespace

PriceLookup::PriceLookup(Database &db, const SystemParameters &params)
    : m_db(db), m_params(params)
{
}

// Each branch appends values in the order its placeholders appear, because the caller binds all
// values positionally. The cost column is excluded from the product-column branch, so 成本价 as the
// source selects NULL.
QString PriceLookup::priceSubquery(QVariantList &values, const QString &name, const QString &guige, const QString &customer) const
{
    const QString source = m_params[QStringLiteral("填充单据单价来源于")];
    const QString NAME = name.toUpper();
    const QString SPEC = guige.toUpper();
    const QString column = priceColumn(source);
    if (!column.isEmpty() && source != QStringLiteral("成本价")) {
        values << NAME << SPEC;
        return QStringLiteral("(select %1 from cqproduct where upper(FXinghao)=? and upper(FGuige)=? order by FModelID limit 1)").arg(column);
    }
    if (source == QStringLiteral("最近该产品售价")) {
        values << NAME << SPEC;
        return QString::fromLatin1(kLastLinePrice).arg(QStringLiteral("fprice"), QString());
    }
    if (source == QStringLiteral("最近该客户售价")) {
        values << NAME << SPEC << customer.toUpper();
        return QString::fromLatin1(kLastLinePrice).arg(QStringLiteral("fprice"), QStringLiteral(" and upper(fcs)=?"));
    }
    if (source == QStringLiteral("客户关联产品价格")) {
        // The customer's own price list picks the product column.
        values << customer.toUpper() << NAME << SPEC;
        // One WHEN per style; a customer style matching none gives NULL, as an SQL CASE without
        // ELSE does.
        QString cases;
        for (const char *style : {"出厂价", "成本价", "销售价1", "销售价2", "销售价3", "销售价4", "销售价5"}) {
            const QString s = QString::fromUtf8(style);
            cases += QStringLiteral(" when '%1' then p.%2").arg(s, priceColumn(s));
        }
        return QStringLiteral("(select case (select FPRICESTYLE from picuslink where fparentid<>0 and upper(fname)=? "
                              "order by FItemID limit 1)%1 end from cqproduct p where upper(p.FXinghao)=? and upper(p.FGuige)=? "
                              "order by p.FModelID limit 1)").arg(cases);
    }
    // An unknown source selects NULL, which text() turns into an empty price.
    return QStringLiteral("NULL");
}

QString PriceLookup::PriceForLine(const QString &name, const QString &guige, const QString &customer)
{
    QVariantList values;
    const QString sub = priceSubquery(values, name, guige, customer);
    QSqlQuery q = m_db.exec(QStringLiteral("select ") + sub, values);
    return q.next() ? text(q.value(0)) : QString();
}

QString PriceLookup::LastSecondPrice(const QString &name, const QString &guige)
{
    QSqlQuery q = m_db.exec(QStringLiteral("select ") + QString::fromLatin1(kLastLinePrice).arg(QStringLiteral("fprice2"), QString()),
                            {name.toUpper(), guige.toUpper()});
    return q.next() ? text(q.value(0)) : QString();
}

PriceFill PriceLookup::fill(const QString &name, const QString &guige, const QString &customer, bool withCost)
{
    PriceFill result;
    // A mode other than 0 or 1 fills nothing; mode 1 scales the price by the customer's FZHEKOU
    // and needs a customer, otherwise ended is set.
    const QString mode = m_params[QStringLiteral("销售送货单价使用客户折扣率")];
    if (mode != QLatin1String("0") && mode != QLatin1String("1"))
        return result;
    const bool discount = mode == QLatin1String("1");
    if (discount && customer.isEmpty()) {
        result.ended = true;
        return result;
    }

    QVariantList values;
    QString sql = QStringLiteral("select ") + priceSubquery(values, name, guige, customer);
    sql += QStringLiteral(", ") + QString::fromLatin1(kLastLinePrice).arg(QStringLiteral("fprice2"), QString());
    // These bind the fprice2 subquery appended just above, after the price subquery's own values.
    values << name.toUpper() << guige.toUpper();
    if (discount) {
        sql += QStringLiteral(", (select FZHEKOU from picuslink where fname=? order by FItemID limit 1)");
        values << customer;
    }
    if (withCost) {
        sql += QStringLiteral(", (select FCBPrice from cqproduct where fxinghao=? and fguige=? order by FModelID limit 1)");
        values << name << guige;
    }
    QSqlQuery q = m_db.exec(sql, values);
    if (!q.next())
        return result;
    result.price = text(q.value(0));
    result.secondPrice = text(q.value(1));
    int next = 2;
    if (discount) {
        QString factor = text(q.value(next++)).trimmed();
        // An empty or zero factor counts as 1, so a customer without a rate gets the plain price;
        // a price of 50 and a factor of 0.9 give 45.
        if (factor.isEmpty() || ReadNumber(factor) == 0)
            factor = QStringLiteral("1");
        if (!result.price.isEmpty())
            result.price = QString::number(ReadNumber(factor) * ReadNumber(result.price), 'g', 15);
    }
    if (withCost) {
        result.cost = text(q.value(next));
        // Tells the caller to write the cost even when it is empty.
        result.costFilled = true;
    }
    return result;
}
