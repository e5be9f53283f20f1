#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

// The outcome of an editor's checks before saving: passed, refused with a message for a
// field, or a question the user answers (a repeated product name under duplicate rule "2").
struct SaveCheck
{
    enum Outcome { Passed, Refused, Ask };
    Outcome outcome = Passed;
    QString message;
    QString field;  // the column whose control gets the focus

    static SaveCheck refuse(const QString &field, const QString &message) { return {Refused, message, field}; }
};

// What a save that checks again inside its own transaction did: when the checks did not pass
// (another user stored a repeat meanwhile), nothing was written and id is 0.
struct SaveResult
{
    SaveCheck check;
    qint64 id = 0;

    bool saved() const { return check.outcome == SaveCheck::Passed; }
};

// A master-data record as its editor holds it: texts by column name (as the program writes
// the names; looked up without regard to case through recordText).
using MasterRecord = QHash<QString, QString>;

inline QString recordText(const MasterRecord &record, const QString &column)
{
    return record.value(column).trimmed();
}

// The texts of the given columns of one row (empty texts for a row that is not there).
MasterRecord LoadMasterRecord(Database &db, const QString &table, const QString &keyColumn, qint64 id, const QStringList &columns);

// The value a text goes into the database as: number columns take the number (empty: NULL),
// text columns the trimmed text.
QVariant MasterValue(const QString &table, const QString &column, const QString &text);

// Refuses the first text of the record that is longer than its column takes (TextLimits),
// naming the column by its caption in the table's grid settings.
SaveCheck CheckTextLengths(Database &db, const QString &table, const MasterRecord &record);

// Writes the given columns of an existing row; values bound.
void UpdateMasterRecord(Database &db, const QString &table, const QString &keyColumn, qint64 id, const QStringList &columns,
                        const MasterRecord &record);
