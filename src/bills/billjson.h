#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class BillDocument;
class Database;
class SystemParameters;

// A delivery note handed over by a script as JSON: {"interid": n, "header": {…}, "lines": [{…}]}.
// Read strictly — keys in any letter case, every value of its kind, nothing unknown, real dates —
// and entered as a clerk would: a stored bill only where the editor would open it for changes,
// the customer fill for the fields a named customer leaves out, each line's cells confirmed in
// the grid's column order. Fields the program keeps itself (number, status, creation and print
// marks) cannot be changed this way.
class BillJson
{
public:
    BillJson(Database &db, const SystemParameters &params);

    // Fills the document (a stored bill is loaded first); empty, or the refusal to report.
    QString read(const QByteArray &json, BillDocument &bill);

    // The longest bill text read, far above a bill of thousands of lines. A caller reads at
    // most one byte more, so a runaway input is refused without being held whole.
    static constexpr qsizetype MaxBytes = 8 * 1024 * 1024;

    // The header fields a bill in JSON carries, lower case.
    static QStringList headerKeys();

private:
    Database &m_db;
    const SystemParameters &m_params;
};
