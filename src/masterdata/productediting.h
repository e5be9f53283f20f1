#pragma once

#include "masterdata/masterrecord.h"

class Database;

// The rules of the product editor: which columns it holds, the checks in their order, and
// saving a new or changed product. Texts are trimmed before use; values are bound.
class ProductEditing
{
public:
    explicit ProductEditing(Database &db) : m_db(db) {}

    // The columns the editor holds, in the order it saves them.
    static const QStringList &columns();
    // The link property and memo columns whose labels the grid settings rename: column → label.
    QHash<QString, QString> configuredLabels() const;

    MasterRecord load(qint64 modelId) const;

    // The checks in order: name or guige, unit, numbers, name+guige by the rule of
    // "产品重复处理方式" ("1" refuse, "2" ask unless repeatAccepted, else allow), barcode and
    // code unique among other products. An empty package quantity becomes "0" in the record.
    SaveCheck check(MasterRecord &record, qint64 modelId, const QString &duplicateRule, bool repeatAccepted) const;

    // Adds the product to the class (modelId 0) or changes it, and gives its FModelID. The
    // checks run again inside the writing transaction, so a repeat another user stored since
    // they were last run refuses (or asks) as check would, and nothing is written. Stock
    // limits that are empty or 0 are stored as -1 ("no limit"); the pinyin initials of the
    // name are computed. A change keeps class, order, visibility and picture.
    SaveResult save(const MasterRecord &record, qint64 modelId, qint64 classId, const QString &duplicateRule, bool repeatAccepted) const;

private:
    bool taken(const QString &column, const QString &value, qint64 modelId, bool ignoreCase) const;

    Database &m_db;
};
