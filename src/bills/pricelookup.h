#pragma once

#include <QString>

class Database;
class SystemParameters;

// What the price fill proposes for a line.
struct PriceFill
{
    QString price;        // for FPRICE
    QString secondPrice;  // for FPRICE2
    QString cost;         // FCBPrice of the product, when asked for and the mode fills it
    bool costFilled = false;
    bool ended = false;   // customer discount on but no customer: the caller's calculation ends
};

// Unit prices for bill lines from the source the parameters name: a price list of the product,
// the last price of the product (to this customer), or the customer's own price list; scaled
// by the customer's discount factor when that is switched on. Product name, guige and
// customer match without regard to letter case.
class PriceLookup
{
public:
    PriceLookup(Database &db, const SystemParameters &params);

    QString PriceForLine(const QString &name, const QString &guige, const QString &customer);
    QString LastSecondPrice(const QString &name, const QString &guige);

    // The price fill of one line in one database round trip: price, second price and, with
    // withCost, the product's cost price (matched exactly by name and guige).
    PriceFill fill(const QString &name, const QString &guige, const QString &customer, bool withCost);

private:
    // The scalar subquery of PriceForLine for the configured source; appends its values.
    QString priceSubquery(QVariantList &values, const QString &name, const QString &guige, const QString &customer) const;

    Database &m_db;
    const SystemParameters &m_params;
};
