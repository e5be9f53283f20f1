#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class Database;

struct PrintParameter
{
    qint64 id = 0;
    QString name;
    QString value;
};

// The user's print parameters (cqprintpara): name/text pairs every template can print. They
// reach a report as extra fields of every detail row, added by code, so any name or text
// prints as it is and never becomes part of a query.
class PrintParameterStore
{
public:
    explicit PrintParameterStore(Database &db);

    // The extra fields: "空白内容" (empty) first, then every parameter, hidden ones included.
    // Names are trimmed; empty names and repeats of a name (letter case ignored) are left out.
    QList<QPair<QString, QString>> PrintParameterColumns();

    // The parameters the settings dialog lists (not hidden), in list order.
    QList<PrintParameter> list();
    std::optional<PrintParameter> find(qint64 id);

    struct Refusal
    {
        QString message;
        bool focusValue = false;  // the text field, not the name field
    };
    // "确定" of the parameter dialog: checks and saves a new (id 0) or edited parameter.
    std::optional<Refusal> save(qint64 id, const QString &name, const QString &value);
    void remove(qint64 id);

private:
    Database &m_db;
};
