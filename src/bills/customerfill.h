#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class Database;
class SystemParameters;

// What leaving the customer field writes into the bill header. A field without a value is
// left as the user has it; a field with a value (possibly empty) is set to it.
struct CustomerFillResult
{
    QString edcsbianma;  // always written: cleared first, then the code found, if any
    std::optional<QString> edcsaddress;
    std::optional<QString> edcsphone;
    std::optional<QString> edcsfax;
    std::optional<QString> edcslinker;
    std::optional<QString> edcslinkerphone;
    std::optional<QString> edpaystyle;
    std::optional<QString> edyewuyuan;
    // edaddress items: the delivery addresses of the customer's earlier bills.
    std::optional<QStringList> edaddressItems;
    // The customer's code for NextBillNumber(103, code) of a bill not yet saved; empty for
    // an unknown customer, nullopt when the customer field is empty.
    std::optional<QString> customerCode;
    // Under "销售单列取数来自" = "3" the quick-entry list depends on the customer.
    bool reloadQuickEntryList = false;

    // The header values the fill writes, by cqsalebill column ("fcsbianma", "fcsaddress" …):
    // the code always, the other fields where the fill has a value.
    QList<std::pair<QString, QString>> headerValues() const;
};

// The customer fill of the bill editor (edcsExit, edit mode only). Contact data comes from
// the customer record or the customer's latest bill, by "自动填充的客户资料来源".
class CustomerFill
{
public:
    CustomerFill(Database &db, const SystemParameters &params);

    CustomerFillResult fill(const QString &customerText) const;

private:
    Database &m_db;
    const SystemParameters &m_params;
};
