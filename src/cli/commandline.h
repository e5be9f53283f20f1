#pragma once

#include "cliarguments.h"
#include "core/systemparameters.h"

#include <QStringList>
#include <QTextStream>

#include <QJsonObject>
#include <functional>

class Database;
class GridTable;
struct SheetData;

// vordex-cli: the core's rules for scripts and administrators. Prints plain UTF-8 text; exits 0
// on success, and with the system's message on stderr and a non-zero code otherwise.
class CommandLine
{
public:
    CommandLine();
    int run(const QStringList &arguments);

private:
    int runCommand(const QStringList &arguments);
    int usage(int code);
    int init();
    int info();
    int backup(const QStringList &args);
    int restore(const QStringList &args);
    int clear(const QStringList &args);
    int pinyin(const QStringList &args);
    int format(const QStringList &args);
    int param(const QStringList &args);
    int logTail(const QStringList &args);
    int logSearch(const QStringList &args);
    // Writes the sheet to stdout as CSV.
    void writeCsv(const SheetData &sheet);
    int bill(const QStringList &args);
    int billSave(Database &db, const QString &file);
    int billShow(Database &db, const QString &interId);
    int billCommand(Database &db, const QString &interId, const QString &word);
    int billPdf(Database &db, const QStringList &args);
    int templates(const QStringList &args);
    int capitals(const QStringList &args);
    int billsSearch(const QStringList &args);
    // report statement and report statement-pdf OUT.pdf.
    int reportStatement(const QStringList &args, bool printing);
    int salesReport(const QStringList &args);
    int devGenerate(const QStringList &args);
    int import(const QStringList &args);
    int user(const QStringList &args);
    int perm(const QStringList &args);
    int check(const QStringList &args);

    // Opens the data folder's database (creating or migrating it) and logs the user in. For a
    // restore a database that cannot be migrated is still opened.
    void openDatabase(Database &db, bool login, bool forRestore = false);
    void requirePermission(Database &db, int number);
    // The log row of a command whose work is done (done says what stands): when it cannot be
    // written the command fails saying both.
    void logDone(Database &db, const QString &done, const QString &module, const QString &function, const QString &memo = {});
    SystemParameters parameters(Database &db) const;

    CliArguments m_args;
    QTextStream m_out;
    QTextStream m_err;
    QString m_home;
    QString m_user;
    QString m_appFolder;
};
