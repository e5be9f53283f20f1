#pragma once

#include <QString>

class Database;

// The bulk changes of the product catalogue's class menu. They touch only products whose own
// class is the given one: the products of a major class's sub-classes keep their values.
class ProductCatalogue
{
public:
    explicit ProductCatalogue(Database &db) : m_db(db) {}

    // Every product of the class gets the unit; returns the number changed.
    int setUnitOfClass(qint64 classId, const QString &unit) const;
    // Every product of the class gets the description (FName); an empty text empties it.
    int setDescriptionOfClass(qint64 classId, const QString &description) const;
    // "FName FXinghao FGuige" of a product, as the delete question and the log show it.
    QString productTitle(qint64 modelId) const;

private:
    int setColumnOfClass(const QString &column, qint64 classId, const QString &text) const;

    Database &m_db;
};
