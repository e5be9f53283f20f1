#include "commandline.h"

#include "admin/databackup.h"
#include "admin/dataclearing.h"
#include "admin/userlogin.h"
#include "core/appfolder.h"
#include "core/database.h"
#include "core/databaseerror.h"
#include "core/numberformat.h"
#include "core/permissions.h"
#include "core/pinyin.h"
#include "core/queryhelpers.h"
#include "core/schemamigrator.h"
#include "core/systemparameters.h"

#include <cstdio>

namespace {

// A refusal or failure: the message goes to stderr and the command exits non-zero.
struct Refusal
{
    QString message;
    int code = 1;
};

} // namespace

CommandLine::CommandLine()
    : m_out(stdout), m_err(stderr)
{
    m_out.setEncoding(QStringConverter::Utf8);
    m_err.setEncoding(QStringConverter::Utf8);
}

int CommandLine::usage(int code)
{
    QTextStream &s = code == 0 ? m_out : m_err;
    s << "usage: vordex-cli [--home DIR] [--user NAME] COMMAND [ARGS]\n"
         "\n"
         "The password of --user is read from VORDEX_PASSWORD (empty when unset).\n"
         "\n"
         "commands:\n"
         "  init                    create or migrate the data folder's database; prints its location\n"
         "  info                    backend, location, schema version and counts\n"
         "  backup FILE             back the data up into FILE (.vordex); an existing file is refused (administrators)\n"
         "  restore FILE            replace the data by a backup's, keeping the old data as data/vordex.db.before-restore\n"
         "                          (administrators)\n"
         "  clear GROUP             empty products, customers, employees, bills, templates or log (administrators)\n"
         "  pinyin TEXT             the pinyin initials of TEXT\n"
         "  format PATTERN NUMBER   NUMBER rendered with a number pattern such as #,##0.00\n"
         "  param get NAME          a system parameter's value\n"
         "  param set NAME VALUE    change a system parameter (administrators)\n"
         "  log tail [N]            the last N rows of the operation log (default 20; administrators)\n";
    return code;
}

int CommandLine::run(const QStringList &arguments)
{
    QStringList args;
    m_user = QStringLiteral("系统管理员");
    for (int i = 0; i < arguments.size(); ++i) {
        const QString a = arguments[i];
        if ((a == QLatin1String("--home") || a == QLatin1String("--user")) && i + 1 < arguments.size()) {
            (a == QLatin1String("--home") ? m_home : m_user) = arguments[++i];
        } else if (a.startsWith(QLatin1String("--home="))) {
            m_home = a.mid(7);
        } else if (a.startsWith(QLatin1String("--user="))) {
            m_user = a.mid(7);
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            return usage(0);
        } else {
            args.append(a);
        }
    }
    if (args.isEmpty())
        return usage(2);

    const QString command = args.takeFirst();
    try {
        if (command == QLatin1String("pinyin"))
            return pinyin(args);
        if (command == QLatin1String("format"))
            return format(args);
        m_appFolder = ResolveAppFolder(m_home);
        if (command == QLatin1String("init"))
            return init();
        if (command == QLatin1String("info"))
            return info();
        if (command == QLatin1String("backup"))
            return backup(args);
        if (command == QLatin1String("restore"))
            return restore(args);
        if (command == QLatin1String("clear"))
            return clear(args);
        if (command == QLatin1String("param"))
            return param(args);
        if (command == QLatin1String("log") && !args.isEmpty() && args.first() == QLatin1String("tail"))
            return logTail(args.mid(1));
    } catch (const Refusal &r) {
        m_err << r.message << '\n';
        return r.code;
    } catch (const DatabaseError &e) {
        m_err << e.text() << '\n';
        return 1;
    }
    m_err << "unknown command: " << command << '\n';
    return usage(2);
}

void CommandLine::openDatabase(Database &db, bool login)
{
    try {
        db.open(DatabaseConfig::fromSettings(m_appFolder));
    } catch (const DatabaseError &e) {
        throw Refusal{QStringLiteral("连接账套失败\n") + e.text()};
    }
    SchemaMigrator::migrate(db);
    if (!login)
        return;
    const auto user = CheckLogin(db, m_user, qEnvironmentVariable("VORDEX_PASSWORD"));
    if (!user)
        throw Refusal{LoginRefusal().trimmed(), 3};
    db.setCurrentUser(*user);
}

void CommandLine::requirePermission(Database &db, int number)
{
    if (!HasPermission(db, number))
        throw Refusal{PermissionRefusal(), 4};
}

int CommandLine::backup(const QStringList &args)
{
    if (args.size() != 1)
        return usage(2);
    Database db;
    openDatabase(db, true);
    requirePermission(db, 0);
    SystemParameters params;
    LoadSystemParameters(db, m_appFolder, params);
    const QString file = args[0];
    DataBackup(db, params, m_appFolder).backupToFile(file);
    LogOperation(db, QStringLiteral("数据备份"), QStringLiteral("进入功能"), QStringLiteral("vordex-cli ") + file);
    m_out << file << '\n';
    return 0;
}

int CommandLine::restore(const QStringList &args)
{
    if (args.size() != 1)
        return usage(2);
    Database db;
    openDatabase(db, true);
    requirePermission(db, 0);
    SystemParameters params;
    const QString file = args[0];
    DataBackup backup(db, params, m_appFolder);
    backup.restoreFromFile(file);
    LogOperation(db, QStringLiteral("数据恢复"), QStringLiteral("进入功能"), QStringLiteral("vordex-cli ") + file);
    m_out << "restored from " << file << "; the replaced data is kept in " << backup.beforeRestorePath() << '\n';
    return 0;
}

int CommandLine::clear(const QStringList &args)
{
    if (args.size() != 1)
        return usage(2);
    const DataClearing::GroupInfo *group = DataClearing::find(args[0]);
    if (!group)
        throw Refusal{QStringLiteral("unknown group: %1 (products, customers, employees, bills, templates, log)").arg(args[0]), 2};
    Database db;
    openDatabase(db, true);
    requirePermission(db, 0);
    DataClearing::clear(db, group->group);
    LogOperation(db, QStringLiteral("清空内置数据(初始化)"), group->caption, QStringLiteral("vordex-cli"));
    return 0;
}

int CommandLine::init()
{
    Database db;
    openDatabase(db, false);
    m_out << db.config().location() << '\n';
    return 0;
}

int CommandLine::info()
{
    Database db;
    openDatabase(db, true);
    const DatabaseConfig &c = db.config();
    m_out << "backend: " << (c.backend == SqlDialect::PostgreSQL ? "postgresql" : "sqlite") << '\n'
          << "location: " << c.location() << '\n'
          << "schema version: " << SchemaMigrator::currentVersion(db) << '\n'
          << "bills: " << CountRows(db, QStringLiteral("cqsalebill"), QStringLiteral("FInterID"), Where(QStringLiteral("FEntryID=?"), {1})) << '\n'
          << "lines: " << CountRows(db, QStringLiteral("cqsalebill"), QStringLiteral("FInterID")) << '\n'
          << "products: " << CountRows(db, QStringLiteral("cqproduct"), QStringLiteral("FModelID")) << '\n'
          << "customers: " << CountRows(db, QStringLiteral("picuslink"), QStringLiteral("FItemID"), Where(QStringLiteral("FParentID<>0"))) << '\n';
    return 0;
}

int CommandLine::pinyin(const QStringList &args)
{
    if (args.size() != 1)
        return usage(2);
    m_out << PinyinInitials(args.first()) << '\n';
    return 0;
}

int CommandLine::format(const QStringList &args)
{
    if (args.size() != 2)
        return usage(2);
    bool ok = false;
    const double value = ReadNumber(args[1], &ok);
    if (!ok)
        throw Refusal{QStringLiteral("'%1' is not a number").arg(args[1])};
    m_out << NumberFormat(args[0], value) << '\n';
    return 0;
}

int CommandLine::param(const QStringList &args)
{
    const bool get = args.size() == 2 && args[0] == QLatin1String("get");
    const bool set = args.size() == 3 && args[0] == QLatin1String("set");
    if (!get && !set)
        return usage(2);
    const QString name = args[1];
    if (!SystemParameters::isKnown(name))
        throw Refusal{QStringLiteral("unknown parameter: %1").arg(name)};

    Database db;
    openDatabase(db, true);
    SystemParameters params;
    LoadSystemParameters(db, m_appFolder, params);
    if (get) {
        m_out << params.value(name) << '\n';
        return 0;
    }
    requirePermission(db, 0);
    if (SelectValue(db, QStringLiteral("pisysparameter"), QStringLiteral("fname"), Where(QStringLiteral("fname=?"), {name})).isEmpty())
        throw Refusal{QStringLiteral("parameter %1 has no row in this database; nothing changed").arg(name)};
    const QString value = args[2].trimmed();
    db.transaction([&] {
        params.update(db, name, value);
        LogOperation(db, QStringLiteral("系统参数"), QStringLiteral("修改"), name + QLatin1Char('=') + value);
    });
    return 0;
}

int CommandLine::logTail(const QStringList &args)
{
    int count = 20;
    if (args.size() > 1)
        return usage(2);
    if (args.size() == 1) {
        bool ok = false;
        count = args[0].toInt(&ok);
        if (!ok || count < 1)
            throw Refusal{QStringLiteral("'%1' is not a positive whole number").arg(args[0])};
    }
    Database db;
    openDatabase(db, true);
    requirePermission(db, 0);
    QSqlQuery q = db.exec(QStringLiteral("select FTime, FUserName, FModule, FFunction, FMemo from piOperation "
                                         "order by FItemID desc limit ?"),
                          {count});
    QStringList lines;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 5; ++i)
            cells.append(q.value(i).toString());
        lines.prepend(cells.join(QLatin1Char('\t')));
    }
    for (const QString &line : lines)
        m_out << line << '\n';
    return 0;
}
