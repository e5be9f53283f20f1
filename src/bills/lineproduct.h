#pragma once

#include <QMap>
#include <QString>
#include <optional>

class Database;
class SystemParameters;

// A catalogue product as a bill line takes it: the one read of cqproduct behind a product
// code typed into a line, a scanned or picked product and a quick-entry item, so that each
// fills the same cells with the same values. A failed read throws DatabaseError.
class LineProduct
{
public:
    // nullopt: no product has this id.
    static std::optional<LineProduct> byId(Database &db, qint64 modelId);
    // The product that alone has this code; nullopt when none or several have it.
    static std::optional<LineProduct> byCode(Database &db, const QString &code);

    // No product: every cell it fills empty.
    LineProduct() = default;

    // The cells the product gives a line, by field in upper case: code, description, name,
    // guige, units, the five link properties, the initials and "默认税率" as the tax rate;
    // with "自动填充单据单价" on also the cost price (FGRCB, empty when the product has none).
    QMap<QString, QString> cells(const SystemParameters &params) const;

    qint64 id() const { return m_id; }

private:
    static std::optional<LineProduct> read(Database &db, const QString &condition, const QVariant &value);

    qint64 m_id = 0;
    QMap<QString, QString> m_values;  // line field → the product's value as stored
};
