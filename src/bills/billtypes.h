#pragma once

#include <QList>
#include <QString>
#include <optional>

class Database;

// One row of cqStockBillType; 103 is the delivery note.
struct BillType
{
    int FTypeID = 0;
    QString FName;
    QString FCaptionName;  // display name in titles, log rows and messages
    QString FPrefix;       // bill number prefix
    QString FDescription;
};

// The bill types, and the rules of the bill type dialog TfrmBillInfoEdit.
class BillTypes
{
public:
    explicit BillTypes(Database &db);

    // The types the settings dialog lists (not hidden, by id).
    QList<BillType> visibleTypes() const;
    std::optional<BillType> find(int typeId) const;
    // FCaptionName of the type; empty when there is no such type.
    QString captionFor(int typeId) const;

    // The dialog field a refusal puts the focus on.
    enum class Field { edcaptionname, edprefix };
    struct Refusal
    {
        QString message;
        Field focus;
    };

    // "确定": checks the trimmed texts in the dialog's order and, when they pass, stores
    // them. Returns the first refusal, or nullopt when the type was saved.
    std::optional<Refusal> save(int typeId, const QString &captionName, const QString &prefix, const QString &description);

private:
    Database &m_db;
};
