/*
 * Runs one vordex-cli invocation. run parses the words and dispatches to one handler per command.
 * A Refusal or DatabaseError becomes a message on stderr and an exit code, and run then checks
 * that stdout was written in full. Handlers usually validate their arguments first. openDatabase
 * then connects, migrates the schema and logs in, requirePermission checks a permission number,
 * and the work goes to the bill, report, template and admin classes. Results go out as text, JSON
 * or CSV. Most commands that change data write an operation-log entry afterwards.
 */
#include "commandline.h"
#include "clirefusal.h"
#include "rowoutput.h"

#include "admin/databackup.h"
#include "admin/dataclearing.h"
#include "admin/operationlogsearch.h"
#include "admin/userlogin.h"
#include "bills/billdocument.h"
#include "reports/salessummary.h"
#include "bills/billjson.h"
#include "reports/customerstatement.h"
#include "bills/billnumbering.h"
#include "bills/billstore.h"
#include "bills/billtotals.h"
#include "bills/linecalculator.h"
#include "billmgmt/billsearch.h"
#include "spreadsheet/sheetdata.h"
#include "spreadsheet/spreadsheetwriter.h"
#include "core/boundedread.h"
#include "core/datetext.h"
#include "core/gridsettings.h"
#include "core/appfolder.h"
#include "core/filesave.h"
#include "devtools/benchdatagenerator.h"
#include "core/database.h"
#include "core/databaseerror.h"
#include "core/numberformat.h"
#include "core/parameterrules.h"
#include "core/permissions.h"
#include "core/pinyin.h"
#include "masterdata/classstore.h"
#include "masterdata/customerimport.h"
#include "masterdata/fullpinyin.h"
#include "masterdata/productimport.h"
#include "core/classtree.h"
#include "core/queryhelpers.h"
#include "core/schemamigrator.h"
#include "core/systemparameters.h"
#include "printing/billprinter.h"
#include "printing/pdfprinttarget.h"
#include "printing/printselection.h"
#include "printing/templatestore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

CommandLine::CommandLine()
    : m_out(stdout), m_err(stderr)
{
    // Both streams write UTF-8, so the Chinese messages come out as UTF-8 on stdout and stderr
    // alike.
    m_out.setEncoding(QStringConverter::Utf8);
    m_err.setEncoding(QStringConverter::Utf8);
}

namespace {

// The period of the list and report commands: both ends real dates.
void requirePeriod(const QDate &from, const QDate &to)
{
    // A missing option or text in another layout, such as a slash-separated date, reaches this
    // check as an invalid QDate.
    if (!from.isValid() || !to.isValid())
        throw Refusal{QStringLiteral("--from and --to take dates as yyyy-MM-dd")};
}

QDate dateOption(const CliArguments &args, const QString &name)
{
    // An absent option reads as the empty text, which parses to an invalid date.
    return QDate::fromString(args.value(name), QStringLiteral("yyyy-MM-dd"));
}

// A list whose rows did not all reach standard output.
Refusal outputCutShort()
{
    // Raised when RowOutput::finish reports that not every row could be written.
    return Refusal{QStringLiteral("无法写入标准输出（磁盘已满或管道已关闭），输出不完整。")};
}

// The output format of the list and report commands (json by default).
QString formatOption(const CliArguments &args)
{
    // An absent --format means json. Any other value returns 2, like a usage error, before the
    // database is opened.
    const QString format = args.value(QStringLiteral("--format"), QStringLiteral("json"));
    if (format != QLatin1String("json") && format != QLatin1String("csv"))
        throw Refusal{QStringLiteral("--format takes json or csv, not '%1'").arg(format), 2};
    return format;
}

// A file the command writes: a blank name (an unset variable in a script) is refused before
// anything is done.
QString outputFile(const QString &name, const QString &what)
{
    // A name of spaces only is refused too. The name itself is returned untrimmed.
    if (name.trimmed().isEmpty())
        throw Refusal{QStringLiteral("%1 needs a file name; an empty one is refused").arg(what)};
    return name;
}

} // namespace

int CommandLine::usage(int code)
{
    // The help asked for goes to stdout with 0. Help after a bad line goes to stderr with the
    // given code.
    QTextStream &s = code == 0 ? m_out : m_err;
    s << "usage: vordex-cli [--home DIR] [--user NAME] COMMAND [ARGS]\n"
         "\n"
         "The password of --user is read from VORDEX_PASSWORD (empty when unset). Options take their value\n"
         "as --name VALUE or --name=VALUE; -- ends the options.\n"
         "A database failure is reported in Chinese; with VORDEX_DEBUG=1 the driver's text and statement follow.\n"
         "\n"
         "commands:\n"
         "  init                    create or migrate the data folder's database; prints its location\n"
         "  info                    backend, location, schema version and counts\n"
         "  backup FILE             back the data up into FILE (.vordex); an existing file is refused (administrators)\n"
         "  restore FILE            replace the data by a backup's, keeping the old data as\n"
         "                          data/before-restore-yyyyMMdd-HHmmss.vordex (administrators)\n"
         "  clear GROUP             empty products, customers, employees, bills, templates or log (administrators)\n"
         "  check [--fix]           number cells holding text, by note and line; --fix turns those that read\n"
         "                          as numbers (\"1,000.50\") into numbers (administrators)\n"
         "  pinyin TEXT             the pinyin initials of TEXT\n"
         "  pinyin --full TEXT      the full pinyin of TEXT, as customers' FQUANPIN\n"
         "  format PATTERN NUMBER   NUMBER rendered with a number pattern such as #,##0.00\n"
         "  param get NAME          a system parameter's value\n"
         "  param set NAME VALUE    change a system parameter (administrators)\n"
         "  log tail [N]            the last N rows of the operation log (default 20; administrators)\n"
         "  log search --from DATE --to DATE [--user NAME] [--words \"…\"] [--format json|csv]\n"
         "                          the operation log of a period, newest first (administrators)\n"
         "  user list               the users: ID, code, name, valid, type, description\n"
         "  user add NAME [--code C] [--type admin|clerk] [--disabled] [--description D]\n"
         "                          a new user (administrator by default) with the password in VORDEX_NEW_PASSWORD\n"
         "  user edit NAME [--new-name N] [--code C] [--type admin|clerk] [--description D]\n"
         "  user enable|disable|clear-password|delete NAME\n"
         "  user passwd             the own password: old in VORDEX_PASSWORD, new in VORDEX_NEW_PASSWORD\n"
         "  perm list NAME          the permission numbers a user holds, with their names\n"
         "  perm grant NAME NUMBER…  /  perm revoke NAME NUMBER…\n"
         "  perm copy FROM TO       the grants of TO become those of FROM\n"
         "                          (user and perm commands: administrators, but for user passwd)\n"
         "  bill save FILE|-        save a bill from JSON: {\"header\": {…}, \"lines\": [{…}], \"interid\": …, \"version\": …};\n"
         "                          with the version bill show gave, a bill saved since is refused\n"
         "  bill show ID            a stored bill as JSON, with its version\n"
         "  bill status ID signback|reverse|void\n"
         "  bill delete ID\n"
         "  bill next-number [CUSTOMER_CODE]\n"
         "  bill pdf ID OUT.pdf [--template NAME] [--option 0|1|2|3] [--background]\n"
         "                          the bill as printing would put it on paper; it stays unprinted\n"
         "  template list           the print templates: ID, function, name, description\n"
         "  template export NAME FILE\n"
         "  template import NAME FILE [--function 103|1001]\n"
         "                          load a template file (administrators); a new name adds a template\n"
         "  capitals NUMBER         an amount in Chinese capital numerals\n"
         "  bills search --from DATE --to DATE [--words \"…\"] [--view line|bill] [--subtotals]\n"
         "               [--format json|csv]   the bill list's rows, footer included\n"
         "  export bills --from DATE --to DATE [--words \"…\"] [--view line|bill] --out FILE.xls|.xlsx|.csv\n"
         "  report statement --from DATE --to DATE [--words \"…\"] [--format json|csv]\n"
         "                          the customer statement's rows, footer included\n"
         "  report statement-pdf OUT.pdf --from DATE --to DATE [--words \"…\"] [--template NAME]\n"
         "                          the statement printed on a statement template (default: the first)\n"

         "  report summary customer|product|salesman|driver|vehicle|profit --from DATE --to DATE\n"
         "               [--filter TEXT] [--spec TEXT] [--format json|csv]   a sales summary, footer included\n"
         "  report detail customer|product|salesman|driver|vehicle --from DATE --to DATE --key VALUE\n"
         "               [--spec TEXT] [--format json|csv]   the lines behind one summary row\n"
         "  import products FILE --class NAME [--sheet N]\n"
         "  import customers FILE --class NAME [--sheet N]\n"
         "                          import a sheet (.xls, .xlsx, .csv; the first by default) into a class with the\n"
         "                          window's checks: all rows or, when a check fails, none\n"
         "  dev generate [--products N] [--customers N] [--bills N]\n"
         "                          fill a database without bills with made-up data for benchmarks\n"
         "                          (default 20000, 2000, 200000; administrators)\n";
    // The code is returned so that handlers can end with "return usage(2)".
    return code;
}

int CommandLine::run(const QStringList &arguments)
{
    // All handlers run before any flush, so a handler's own code is decided first and only then
    // checked against the output.
    const int code = runCommand(arguments);
    // Everything printed goes through stdout's buffer: a full disk or a closed file shows at the
    // latest in the final flush, and a cut output must not pass for a whole one.
    m_out.flush();
    // Both layers must succeed: the QTextStream buffer and C's stdout. ferror also catches an
    // earlier raw fwrite to stdout that failed.
    const bool written = m_out.status() == QTextStream::Ok && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (written)
        return code;
    m_err << QStringLiteral("输出没有写完（磁盘已满，或输出的文件不能写入），结果不完整。") << '\n';
    // A command that succeeded but lost output returns 1. A failing code is kept as it is.
    return code == 0 ? 1 : code;
}

int CommandLine::runCommand(const QStringList &arguments)
{
    m_args = CliArguments(arguments);
    // Help is checked before the parse error, so "--help --bogus" still prints the usage and
    // returns 0.
    if (m_args.hasGlobal(QStringLiteral("--help")) || m_args.hasGlobal(QStringLiteral("-h")))
        return usage(0);
    if (!m_args.error().isEmpty()) {
        m_err << m_args.error() << '\n';
        return usage(2);
    }
    // Without --user the fixed administrator name is used. "--user" with an empty value logs in
    // with an empty name.
    m_user = m_args.hasGlobal(QStringLiteral("--user")) ? m_args.globalValue(QStringLiteral("--user")) : QStringLiteral("系统管理员");
    m_home = m_args.globalValue(QStringLiteral("--home"));
    // HomeArgumentRefusal is consulted only when --home was given. An empty --home otherwise
    // resolves like no --home at all.
    if (m_args.hasGlobal(QStringLiteral("--home")) && !HomeArgumentRefusal(m_home).isEmpty()) {
        m_err << HomeArgumentRefusal(m_home) << '\n';
        return 1;
    }
    QStringList args = m_args.positional();
    if (args.isEmpty())
        return usage(2);

    const QString command = args.takeFirst();
    try {
        // pinyin, format and capitals need no data folder, so they are handled before
        // ResolveAppFolder.
        if (command == QLatin1String("pinyin"))
            return pinyin(args);
        if (command == QLatin1String("format"))
            return format(args);
        if (command == QLatin1String("capitals"))
            return capitals(args);
        // Every command below needs m_appFolder, which openDatabase and the parameter loading
        // read.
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
        // "log" with any other sub-word falls through to the unknown-command message.
        if (command == QLatin1String("log") && !args.isEmpty() && args.first() == QLatin1String("tail"))
            return logTail(args.mid(1));
        if (command == QLatin1String("log") && !args.isEmpty() && args.first() == QLatin1String("search"))
            return logSearch(args.mid(1));
        if (command == QLatin1String("bill"))
            return bill(args);
        if (command == QLatin1String("user"))
            return user(args);
        if (command == QLatin1String("perm"))
            return perm(args);
        if (command == QLatin1String("check"))
            return check(args);
        if (command == QLatin1String("bills") && !args.isEmpty() && args.first() == QLatin1String("search"))
            return billsSearch(args.mid(1));
        // export bills shares billsSearch. The --out check here returns 2 before any work is done;
        // billsSearch then writes the file.
        if (command == QLatin1String("export") && !args.isEmpty() && args.first() == QLatin1String("bills")) {
            if (!m_args.has(QStringLiteral("--out")))
                return usage(2);
            return billsSearch(args.mid(1));
        }
        if (command == QLatin1String("report") && !args.isEmpty() && args.first() == QLatin1String("statement"))
            return reportStatement(args.mid(1), false);
        if (command == QLatin1String("report") && !args.isEmpty() && args.first() == QLatin1String("statement-pdf"))
            return reportStatement(args.mid(1), true);
        if (command == QLatin1String("report") && !args.isEmpty()
            && (args.first() == QLatin1String("summary") || args.first() == QLatin1String("detail")))
            return salesReport(args);
        if (command == QLatin1String("template"))
            return templates(args);
        if (command == QLatin1String("import"))
            return import(args);
        if (command == QLatin1String("dev") && !args.isEmpty() && args.first() == QLatin1String("generate"))
            return devGenerate(args.mid(1));
    } catch (const Refusal &r) {
        m_err << r.message << '\n';
        return r.code;
    } catch (const DatabaseError &e) {
        m_err << e.text() << '\n';
        return 1;
    }
    // Also reached for a known first word with a sub-word that no branch takes, such as "report
    // other".
    m_err << "unknown command: " << command << '\n';
    return usage(2);
}

void CommandLine::openDatabase(Database &db, bool login, bool forRestore)
{
    // The backend and its location come from the data folder's settings.
    const DatabaseConfig config = DatabaseConfig::fromSettings(m_appFolder);
    // SQLite needs to write beside its file even to read; say so plainly rather than "unable
    // to open database file".
    const auto readOnlyNote = [&]() -> QString {
        // Only SQLite gets the note. It is appended to both the open failure and the migration
        // failure.
        if (config.backend != SqlDialect::SQLite)
            return {};
        const QString folder = QFileInfo(config.sqlitePath).absolutePath();
        const QString problem = FolderWriteProblem(folder);
        return problem.isEmpty() ? QString()
                                 : QStringLiteral("\n数据文件夹是只读的，或不能在其中写入：%1（%2）").arg(QDir::toNativeSeparators(folder), problem);
    };
    try {
        db.open(config);
    } catch (const DatabaseError &e) {
        // The connection failure is turned into a Refusal, so it returns 1 with the database text.
        throw Refusal{QStringLiteral("连接账套失败\n") + e.text() + readOnlyNote()};
    }
    try {
        // Migration comes first, so requireOwnObjects checks the structure as it is after an
        // upgrade.
        SchemaMigrator::migrate(db);
        SchemaMigrator::requireOwnObjects(db);
    } catch (const DatabaseError &e) {
        // Restoring a good backup is the way out of data that cannot be brought up to date
        // (SQLite: the file is replaced whole, structure included).
        if (!forRestore || config.backend != SqlDialect::SQLite)
            throw Refusal{e.text() + readOnlyNote()};
        // Only a restore on SQLite goes on with a database it cannot migrate, since the file is
        // replaced whole. The login below is still required.
        m_err << QStringLiteral("当前数据库不能使用，将由备份替换：") << e.text() << '\n';
    }
    // init uses this path to create or migrate the database without any user check.
    if (!login)
        return;
    std::optional<CurrentUser> user;
    // The wait is rounded up to whole seconds, so 1500 ms prints 2. Qt::endl flushes stderr so the
    // message shows before the sleep. then() continues the login check.
    const LoginWait sleep = [this](std::chrono::milliseconds wait, const std::function<void()> &then) {
        if (wait.count() > 0) {
            m_err << QStringLiteral("该用户名最近多次登录失败，%1 秒后再核对。").arg((wait.count() + 999) / 1000) << Qt::endl;
            QThread::msleep(static_cast<unsigned long>(wait.count()));
        }
        then();
    };
    // AttemptLogin reports through the callback. user stays nullopt when the check fails or the
    // callback is never called.
    AttemptLogin(db, m_user, qEnvironmentVariable("VORDEX_PASSWORD"), sleep, [&user](const std::optional<CurrentUser> &checked) { user = checked; });
    if (!user)
        throw Refusal{LoginRefusal().trimmed(), 3};
    // Later permission checks and log entries work with this user.
    db.setCurrentUser(*user);
}

SystemParameters CommandLine::parameters(Database &db) const
{
    SystemParameters params;
    // The parameters are read from this database and data folder, so each call returns a fresh
    // copy.
    LoadSystemParameters(db, m_appFolder, params);
    return params;
}

void CommandLine::requirePermission(Database &db, int number)
{
    // The commands the usage marks for administrators ask for number 0. Refusal would map
    // PermissionRefusal() to 4 even without the explicit code.
    if (!HasPermission(db, number))
        throw Refusal{PermissionRefusal(), 4};
}

void CommandLine::logDone(Database &db, const QString &done, const QString &module, const QString &function, const QString &memo)
{
    // The work is already done here. If the log entry fails, the refusal message says what was
    // done and still returns 1.
    try {
        LogOperation(db, module, function, memo);
    } catch (const DatabaseError &e) {
        throw Refusal{done + QStringLiteral("\n但操作日志未能写入：") + e.text()};
    }
}

int CommandLine::backup(const QStringList &args)
{
    if (args.size() != 1)
        return usage(2);
    // A blank name is refused before the database is opened and any login is tried. The second
    // call below yields the same text.
    outputFile(args[0], QStringLiteral("backup"));
    Database db;
    openDatabase(db, true);
    requirePermission(db, 0);
    SystemParameters params = parameters(db);
    const QString file = outputFile(args[0], QStringLiteral("backup"));
    DataBackup(db, params, m_appFolder).backupToFile(file);
    logDone(db, QStringLiteral("备份已写入：") + file, QStringLiteral("数据备份"), QStringLiteral("进入功能"), QStringLiteral("vordex-cli ") + file);
    m_out << file << '\n';
    return 0;
}

int CommandLine::restore(const QStringList &args)
{
    if (args.size() != 1)
        return usage(2);
    Database db;
    // forRestore lets a database that cannot be migrated still be replaced.
    openDatabase(db, true, true);
    requirePermission(db, 0);
    // The parameters are left unloaded, and the default SystemParameters is what DataBackup gets
    // for the restore.
    SystemParameters params;
    const QString file = args[0];
    // The returned path is where the replaced data was kept; it is printed and logged.
    const QString kept = DataBackup(db, params, m_appFolder).restoreFromFile(file);
    logDone(db, QStringLiteral("数据已由备份恢复：%1（原数据保存在 %2）").arg(file, QDir::toNativeSeparators(kept)),
            QStringLiteral("数据恢复"), QStringLiteral("进入功能"), QStringLiteral("vordex-cli ") + file);
    m_out << "restored from " << file << "; the replaced data is kept in " << QDir::toNativeSeparators(kept) << '\n';
    return 0;
}

int CommandLine::clear(const QStringList &args)
{
    if (args.size() != 1)
        return usage(2);
    // The group name is checked before any database work, and an unknown one returns 2.
    const DataClearing::GroupInfo *group = DataClearing::find(args[0]);
    if (!group)
        throw Refusal{QStringLiteral("unknown group: %1 (products, customers, employees, bills, templates, log)").arg(args[0]), 2};
    Database db;
    openDatabase(db, true);
    requirePermission(db, 0);
    DataClearing::clear(db, group->group);
    logDone(db, QStringLiteral("已清空：") + group->caption, QStringLiteral("清空内置数据(初始化)"), group->caption, QStringLiteral("vordex-cli"));
    return 0;
}

int CommandLine::init()
{
    Database db;
    openDatabase(db, false);
    // init prints only the location, so a script can capture it.
    m_out << db.config().location() << '\n';
    return 0;
}

int CommandLine::info()
{
    Database db;
    openDatabase(db, true);
    const DatabaseConfig &c = db.config();
    // A bill counts once, through its row with FEntryID 1, while lines counts every row. Customers
    // are the picuslink rows with a non-zero FParentID.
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
    // --full is a switch of pinyin's own, so it is only seen after the pinyin word.
    if (m_args.has(QStringLiteral("--full"))) {
        m_out << FullPinyin(args[0], PinyinWholeSyllables, 255) << '\n';
        return 0;
    }
    m_out << PinyinInitials(args.first()) << '\n';
    return 0;
}

int CommandLine::import(const QStringList &args)
{
    if (args.size() < 2)
        return usage(2);
    const bool products = args[0] == QLatin1String("products");
    if (!products && args[0] != QLatin1String("customers"))
        return usage(2);
    const QString file = args[1];
    const QString className = m_args.value(QStringLiteral("--class"));
    // --sheet is 1-based: "--sheet 2" becomes index 1. A non-number reads as 0 and becomes -1,
    // which returns usage below.
    const int sheet = m_args.has(QStringLiteral("--sheet")) ? m_args.value(QStringLiteral("--sheet")).toInt() - 1 : 0;
    // The words must be exactly the kind and the file, and the class name must not be blank.
    if (args.size() != 2 || className.trimmed().isEmpty() || sheet < 0)
        return usage(2);

    Database db;
    openDatabase(db, true);
    requirePermission(db, products ? 100011 : 100311);
    const QList<TBases> classes = (products ? ClassStore::products(db) : ClassStore::customers(db)).classesNamed(className);
    // The class is found by name, and a name shared by several classes is refused rather than
    // guessed.
    if (classes.isEmpty())
        throw Refusal{QStringLiteral("分类【%1】不存在。").arg(className)};
    if (classes.size() > 1)
        throw Refusal{QStringLiteral("有多个分类叫【%1】，请先改名。").arg(className)};

    std::unique_ptr<SheetImport> importer;
    if (products)
        importer = std::make_unique<ProductImport>();
    else
        importer = std::make_unique<CustomerImport>();
    QList<QStringList> rows;
    QList<int> rowNumbers;  // messages name the rows as the sheet numbers them
    QString error;
    // rowNumbers is filled alongside rows, so the import's messages can point at the sheet's own
    // row numbers.
    if (!importer->readFile(file, sheet, &rows, &error, &rowNumbers))
        throw Refusal{error};
    const SheetImport::Result result = importer->import(db, classes.first().FClassID, className, rows, {}, rowNumbers);
    // A failed check refuses with the import's message. The log entry below is then never written.
    if (!result.check.passed())
        throw Refusal{result.message};
    LogOperation(db, products ? QStringLiteral("产品资料") : QStringLiteral("客户资料"),
                 products ? QStringLiteral("批量导入产品资料") : QStringLiteral("批量导入客户资料"));
    m_out << result.message << '\n';
    return 0;
}

int CommandLine::format(const QStringList &args)
{
    if (args.size() != 2)
        return usage(2);
    bool ok = false;
    // ReadNumber decides what counts as a number. Anything it rejects is refused rather than
    // formatted.
    const double value = ReadNumber(args[1], &ok);
    if (!ok)
        throw Refusal{QStringLiteral("'%1' is not a number").arg(args[1])};
    m_out << NumberFormat(args[0], value) << '\n';
    return 0;
}

int CommandLine::param(const QStringList &args)
{
    // get takes exactly the name and set exactly the name and value; any other count returns 2.
    const bool get = args.size() == 2 && args[0] == QLatin1String("get");
    const bool set = args.size() == 3 && args[0] == QLatin1String("set");
    if (!get && !set)
        return usage(2);
    const QString name = args[1];
    // Unknown names are refused before the database is opened.
    if (!SystemParameters::isKnown(name))
        throw Refusal{QStringLiteral("unknown parameter: %1").arg(name)};

    Database db;
    openDatabase(db, true);
    SystemParameters params = parameters(db);
    if (get) {
        // Reading a parameter needs a login but no permission.
        m_out << params.value(name) << '\n';
        return 0;
    }
    requirePermission(db, 0);
    // A parameter that is known but has no row in pisysparameter is refused. An empty select
    // result means the row is absent.
    if (SelectValue(db, QStringLiteral("pisysparameter"), QStringLiteral("fname"), Where(QStringLiteral("fname=?"), {name})).isEmpty())
        throw Refusal{QStringLiteral("parameter %1 has no row in this database; nothing changed").arg(name)};
    // The value is trimmed before the checks, so "  1 " is stored as "1".
    const QString value = args[2].trimmed();
    // ParameterRules may refuse a value on the grounds of the other current parameters in params.
    const QString refusal = ParameterRules::refusal(name, value, params);
    if (!refusal.isEmpty())
        throw Refusal{refusal};
    // The settings window offers the delivery-note templates only; a name of none would leave
    // every print without a template.
    if (name == QStringLiteral("使用指定打印模板打印送货单") && !value.isEmpty()) {
        const QList<TemplateRow> templates = TemplateStore(db, m_appFolder).list(PrintSelection::kDeliveryNotes);
        if (std::none_of(templates.cbegin(), templates.cend(), [&](const TemplateRow &t) { return t.name == value; }))
            throw Refusal{QStringLiteral("送货单打印模板【%1】不存在，请先加载或改用已有的模板。").arg(value)};
    }
    // The update and its log entry share one transaction, so either both are kept or neither is.
    db.transaction([&] {
        params.update(db, name, value);
        LogOperation(db, QStringLiteral("系统参数"), QStringLiteral("修改"), name + QLatin1Char('=') + value);
    });
    return 0;
}

void CommandLine::writeCsv(const SheetData &sheet)
{
    // The temporary folder and its CSV are removed when dir leaves scope, which is after the copy
    // to stdout.
    const QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/out.csv");
    QString error;
    // The CSV is written by the spreadsheet writer into a file and then copied, so the CSV output
    // is the same as in export files.
    if (!SpreadsheetWriter::create(path, &error)->write(path, sheet, &error))
        throw Refusal{error};
    QFile csv(path);
    csv.open(QIODevice::ReadOnly);
    // The flush puts anything already queued in m_out ahead of the raw bytes that fwrite sends
    // past the stream.
    m_out.flush();
    std::fwrite(csv.readAll().constData(), 1, csv.size(), stdout);
}

int CommandLine::logSearch(const QStringList &args)
{
    // Both --from and --to must be given and no extra words are allowed, otherwise 2 is returned.
    if (!args.isEmpty() || !m_args.has(QStringLiteral("--from")) || !m_args.has(QStringLiteral("--to")))
        return usage(2);
    OperationLogQuery query;
    query.from = dateOption(m_args, QStringLiteral("--from"));
    query.to = dateOption(m_args, QStringLiteral("--to"));
    query.user = m_args.value(QStringLiteral("--user"));
    query.words = m_args.value(QStringLiteral("--words"));
    const QString format = formatOption(m_args);
    // The query is refused before the database is opened, for example over bad dates or words.
    const QString refusal = OperationLogSearch::refusal(query);
    if (!refusal.isEmpty())
        throw Refusal{refusal};

    Database db;
    openDatabase(db, true);
    requirePermission(db, 0);
    const QList<OperationLogRow> rows = OperationLogSearch(db).search(query);
    if (format == QLatin1String("csv")) {
        SheetData sheet;
        sheet.name = QStringLiteral("操作日志");
        // In CSV the first row holds the column titles, followed by one row per log entry.
        sheet.rows = {{QStringLiteral("时间"), QStringLiteral("用户"), QStringLiteral("模块"), QStringLiteral("功能"), QStringLiteral("备注")}};
        for (const OperationLogRow &r : rows)
            sheet.rows.append({r.time, r.user, r.module, r.function, r.memo});
        writeCsv(sheet);
        return 0;
    }
    QJsonArray out;
    for (const OperationLogRow &r : rows)
        out.append(QJsonObject{{QStringLiteral("time"), r.time},
                               {QStringLiteral("user"), r.user},
                               {QStringLiteral("module"), r.module},
                               {QStringLiteral("function"), r.function},
                               {QStringLiteral("memo"), r.memo}});
    // JSON output is one indented array of objects, in the order search returned them.
    m_out << QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Indented));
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
        // "0", "-3" and "abc" are all refused. Without an argument count stays at 20.
        if (!ok || count < 1)
            throw Refusal{QStringLiteral("'%1' is not a positive whole number").arg(args[0])};
    }
    Database db;
    openDatabase(db, true);
    requirePermission(db, 0);
    // FItemID descending with a limit returns the newest count rows.
    QSqlQuery q = db.exec(QStringLiteral("select FTime, FUserName, FModule, FFunction, FMemo from piOperation "
                                         "order by FItemID desc limit ?"),
                          {count});
    QStringList lines;
    while (q.next()) {
        QStringList cells;
        // The five values in select order are joined with tabs.
        for (int i = 0; i < 5; ++i)
            cells.append(q.value(i).toString());
        // Prepending reverses the newest-first order, so the N rows print oldest first.
        lines.prepend(cells.join(QLatin1Char('\t')));
    }
    for (const QString &line : lines)
        m_out << line << '\n';
    return 0;
}

int CommandLine::capitals(const QStringList &args)
{
    if (args.size() != 1)
        return usage(2);
    bool ok = false;
    const double value = ReadNumber(args[0], &ok);
    if (!ok)
        throw Refusal{QStringLiteral("'%1' is not a number").arg(args[0])};
    m_out << AmountInCapitals(value) << '\n';
    return 0;
}

int CommandLine::bill(const QStringList &args)
{
    if (args.isEmpty())
        return usage(2);
    const QString sub = args[0];
    Database db;
    // Every bill sub-command logs in first. A sub-word or argument count that matches nothing
    // still returns usage after that.
    openDatabase(db, true);
    if (sub == QLatin1String("save") && args.size() == 2)
        return billSave(db, args[1]);
    if (sub == QLatin1String("show") && args.size() == 2)
        return billShow(db, args[1]);
    if (sub == QLatin1String("status") && args.size() == 3)
        return billCommand(db, args[1], args[2]);
    if (sub == QLatin1String("delete") && args.size() == 2)
        return billCommand(db, args[1], QStringLiteral("delete"));
    // Extra words pass this test but reach billPdf, which insists on exactly two and returns 2.
    if (sub == QLatin1String("pdf") && args.size() >= 3)
        return billPdf(db, args.mid(1));
    if (sub == QLatin1String("next-number") && args.size() <= 2) {
        SystemParameters params;
        LoadSystemParameters(db, m_appFolder, params);
        // A missing customer code becomes the empty text through args.value(1).
        m_out << BillNumbering(db, params).NextBillNumber(103, args.value(1)) << '\n';
        return 0;
    }
    return usage(2);
}

int CommandLine::billSave(Database &db, const QString &file)
{
    QFile in;
    // "-" reads the JSON from stdin. Otherwise the comma expression sets the name and then opens
    // the file.
    const bool opened = file == QLatin1String("-") ? in.open(stdin, QIODevice::ReadOnly) : (in.setFileName(file), in.open(QIODevice::ReadOnly));
    if (!opened)
        throw Refusal{QStringLiteral("cannot read %1").arg(file)};
    SystemParameters params = parameters(db);
    requirePermission(db, 110211);
    BillDocument bill(GridColumns(db, QStringLiteral("cqsalebill")));
    // ReadAtMost caps the read at BillJson::MaxBytes. read returns refusal text, and an empty
    // refusal means the bill was filled.
    const QString refusal = BillJson(db, params).read(ReadAtMost(in, BillJson::MaxBytes), bill);
    if (!refusal.isEmpty())
        throw Refusal{refusal};
    const SaveResult result = BillStore(db, params).SaveBill(bill);
    // A save refusal, such as a bill changed since the version given, is reported with exit code
    // 1.
    if (!result.saved)
        throw Refusal{result.message};
    // interid and billno are read back from the bill after SaveBill, so a new bill reports the
    // values the save gave it.
    QJsonObject out{{QStringLiteral("interid"), bill.interId().toLongLong()}, {QStringLiteral("billno"), bill.header(QStringLiteral("fbillno"))}};
    m_out << QJsonDocument(out).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}

int CommandLine::billShow(Database &db, const QString &interId)
{
    requirePermission(db, 110210);
    SystemParameters params = parameters(db);
    BillDocument bill(GridColumns(db, QStringLiteral("cqsalebill")));
    BillStore store(db, params);
    QStringList unreadable;
    // The cells that cannot be read as numbers are listed on stderr, but the bill is still shown.
    if (!store.LoadBill(bill, interId, &unreadable))
        throw Refusal{QStringLiteral("no bill with the internal ID %1").arg(interId)};
    // The bill exists, but this user may not see it. The refusal then returns 4, like a missing
    // permission.
    if (const QString refusal = store.viewRefusal(interId); !refusal.isEmpty())
        throw Refusal{refusal, 4};
    for (const QString &cell : unreadable)
        m_err << QStringLiteral("不能读作数字：") << cell << '\n';
    QJsonObject header;
    // Every header key is written, empty values included, so the object always has the same keys.
    for (const QString &k : BillJson::headerKeys())
        header.insert(k, bill.header(k));
    QJsonArray lines;
    for (int r = 0; r < bill.rowCount(); ++r) {
        QJsonObject line;
        // Empty cells are left out of a line object, and the keys are the field names in lower
        // case.
        for (const TCols &c : bill.columns())
            if (!bill.cell(r, c.ffieldname).isEmpty())
                line.insert(c.ffieldname.toLower(), bill.cell(r, c.ffieldname));
        lines.append(line);
    }
    // The totals are recomputed from the loaded lines with the current parameters.
    const BillTotals totals = UpdateTotals(bill, params);
    QJsonObject out{{QStringLiteral("interid"), interId.toLongLong()},
                    {QStringLiteral("billno"), bill.header(QStringLiteral("fbillno"))},
                    {QStringLiteral("status"), bill.header(QStringLiteral("fbillstatus"))},
                    {QStringLiteral("version"), bill.version()},
                    {QStringLiteral("header"), header},
                    {QStringLiteral("lines"), lines},
                    {QStringLiteral("totals"), QJsonObject{{QStringLiteral("qty"), totals.qty},
                                                           {QStringLiteral("amount"), totals.amount},
                                                           {QStringLiteral("weight"), totals.weight},
                                                           {QStringLiteral("capitals"), totals.capitals}}}};
    m_out << QJsonDocument(out).toJson(QJsonDocument::Indented);
    return 0;
}

int CommandLine::billCommand(Database &db, const QString &interId, const QString &word)
{
    // delete goes through the same checks as the status commands, as BillCommand::Delete.
    static const QHash<QString, BillCommand> commands = {{QStringLiteral("signback"), BillCommand::SignBack},
                                                         {QStringLiteral("reverse"), BillCommand::Reverse},
                                                         {QStringLiteral("void"), BillCommand::Void},
                                                         {QStringLiteral("delete"), BillCommand::Delete}};
    if (!commands.contains(word))
        return usage(2);
    SystemParameters params = parameters(db);
    BillStore store(db, params);
    const BillCommand command = commands.value(word);
    // An empty status means there is no bill with that internal id.
    if (store.status(interId).isEmpty())
        throw Refusal{QStringLiteral("no bill with the internal ID %1").arg(interId)};
    if (const QString refusal = store.viewRefusal(interId); !refusal.isEmpty())
        throw Refusal{refusal, 4};
    // checkCommand refuses commands that the bill's state does not allow, with exit code 1.
    const StatusCheck check = store.checkCommand(command, interId);
    if (!check.refusal.isEmpty())
        throw Refusal{check.refusal};
    // A question of the window counts as answered yes here.
    const QString status = store.applyCommand(command, interId);
    // Only a non-empty new status is printed. A command that reports no status prints nothing.
    if (!status.isEmpty())
        m_out << status << '\n';
    return 0;
}

int CommandLine::billPdf(Database &db, const QStringList &args)
{
    if (args.size() != 2)
        return usage(2);
    const QString interId = args[0];
    // A blank output name is refused before the options are read and before any permission check.
    const QString file = outputFile(args[1], QStringLiteral("bill pdf"));
    const QString templateName = m_args.value(QStringLiteral("--template"));
    int option = -1;
    if (m_args.has(QStringLiteral("--option"))) {
        bool ok = false;
        option = m_args.value(QStringLiteral("--option")).toInt(&ok);
        // The check runs only when --option is given. "4" and "x" are refused, while an absent
        // option keeps -1.
        if (!ok || option < 0 || option > 3)
            throw Refusal{QStringLiteral("--option takes 0, 1, 2 or 3")};
    }
    const bool withBackground = m_args.has(QStringLiteral("--background"));
    requirePermission(db, 110213);
    SystemParameters params = parameters(db);
    BillPrinter printer(db, params, m_appFolder);
    BillStore store(db, params);
    if (store.status(interId).isEmpty())
        throw Refusal{QStringLiteral("no bill with the internal ID %1").arg(interId)};
    if (const QString refusal = store.viewRefusal(interId); !refusal.isEmpty())
        throw Refusal{refusal, 4};
    PrintJob job;
    job.interIds = {interId};
    // Without --template the printer's default template name is used.
    job.templateName = templateName.isEmpty() ? printer.defaultTemplate() : templateName;
    // Without a choice the fixed template prints as the bill editor prints it.
    const bool fixed = templateName.isEmpty() && option < 0 && !printer.fixedTemplate().isEmpty();
    job.caller = fixed ? PrintCaller::Editor : PrintCaller::Dialog;
    // An absent option of -1 prints with price option 0.
    job.priceOption = std::max(option, 0);
    // Neither the name given nor a default template exists, so there is nothing to print with.
    if (job.templateName.isEmpty())
        throw Refusal{QStringLiteral("打印模板不存在，请检查！")};
    // The PDF target is given the bill's number, read by its internal id.
    PdfPrintTarget target(file, SelectValue(db, QStringLiteral("cqsalebill"), QStringLiteral("fbillno"), Where(QStringLiteral("FInterID=?"), {interId.toLongLong()})));
    target.setWithBackground(withBackground);
    const PrintOutcome outcome = printer.PrintBill(job, target);
    if (!outcome.done)
        throw Refusal{outcome.message};
    // The log entry names the bill by its number, under the delivery note caption.
    logDone(db, QStringLiteral("PDF 已写入：") + file, params.deliveryNoteCaption(), QStringLiteral("导出PDF"),
            SelectValue(db, QStringLiteral("cqsalebill"), QStringLiteral("fbillno"), Where(QStringLiteral("FInterID=?"), {interId.toLongLong()})));
    QJsonObject out{{QStringLiteral("file"), file}, {QStringLiteral("template"), job.templateName}, {QStringLiteral("pages"), outcome.pages}};
    m_out << QJsonDocument(out).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}

int CommandLine::templates(const QStringList &args)
{
    // args.value(0) is empty when no sub-word is given, and that falls to usage below.
    const QString sub = args.value(0);
    const bool list = sub == QLatin1String("list") && args.size() == 1;
    const bool exporting = sub == QLatin1String("export") && args.size() == 3;
    const bool importing = sub == QLatin1String("import") && args.size() == 3;
    const bool functionGiven = m_args.has(QStringLiteral("--function"));
    if (!list && !exporting && !importing)
        return usage(2);
    Database db;
    openDatabase(db, true);
    TemplateStore store(db, m_appFolder);
    if (list) {
        for (const TemplateRow &r : store.list(0))
            m_out << r.id << '\t' << r.function << '\t' << r.name << '\t' << r.description << '\n';
        return 0;
    }
    const QString name = args[1].trimmed();
    // Only the export target must be a non-blank name. The import file is passed on as given.
    const QString file = exporting ? outputFile(args[2], QStringLiteral("template export")) : args[2];
    if (exporting) {
        const QString refusal = store.exportFile(name, file);
        if (!refusal.isEmpty())
            throw Refusal{refusal};
        // Exporting needs only a login. Importing below needs permission 0.
        logDone(db, QStringLiteral("模板已写入：") + file, QStringLiteral("提取打印模板"), QStringLiteral("模板相关"));
        return 0;
    }
    requirePermission(db, 0);
    QString refusal;
    // Names compare in upper case, so importing "note" replaces an existing "NOTE".
    const bool exists = !SelectValue(db, QStringLiteral("cq_doc_template"), QStringLiteral("FItemID"),
                                     Where(QStringLiteral("upper(FName)=?"), {name.toUpper()})).isEmpty();
    if (exists) {
        // --function is refused for an existing template instead of changing its function.
        if (functionGiven)
            throw Refusal{QStringLiteral("--function is for a new template; 【%1】 already exists").arg(name)};
        refusal = store.importFile(name, file);
    } else {
        TemplateRecord record;
        record.name = name;
        bool ok = true;
        // A new template without --function gets 103. A non-number clears ok and is refused below.
        record.function = functionGiven ? m_args.value(QStringLiteral("--function")).toInt(&ok) : 103;
        if (!ok || (record.function != 103 && record.function != 1001))
            throw Refusal{QStringLiteral("--function takes 103 or 1001")};
        refusal = store.saveRecord(record, file);
    }
    if (!refusal.isEmpty())
        throw Refusal{refusal};
    LogOperation(db, QStringLiteral("加载模板"), QStringLiteral("模板相关"));
    return 0;
}

int CommandLine::devGenerate(const QStringList &args)
{
    if (!args.isEmpty())
        return usage(2);
    BenchDataSize size;
    // Each option points at its field in size. An omitted option keeps BenchDataSize's own value.
    const std::pair<const char *, int *> counts[] = {{"--products", &size.products}, {"--customers", &size.customers}, {"--bills", &size.bills}};
    for (const auto &[name, target] : counts) {
        if (!m_args.has(QLatin1String(name)))
            continue;
        const QString given = m_args.value(QLatin1String(name));
        bool ok = false;
        *target = given.toInt(&ok);
        // "0", "-1" and "x" are all refused before the database is opened.
        if (!ok || *target < 1)
            throw Refusal{QStringLiteral("'%1' is not a positive whole number").arg(given)};
    }
    Database db;
    openDatabase(db, true);
    requirePermission(db, 0);
    QElapsedTimer timer;
    timer.start();
    // Progress is reported only at multiples of ten and flushed at once, so it shows while the
    // generation runs.
    const qint64 lines = BenchDataGenerator(db).generate(size, [this](int percent) {
        if (percent % 10 == 0)
            m_err << percent << "%\n" << Qt::flush;
    });
    m_out << "location: " << db.config().location() << '\n'
          << "products: " << size.products << '\n'
          << "customers: " << size.customers << '\n'
          << "bills: " << size.bills << '\n'
          << "lines: " << lines << '\n'
          << "seconds: " << QString::number(timer.elapsed() / 1000.0, 'f', 1) << '\n';
    return 0;
}

int CommandLine::billsSearch(const QStringList &args)
{
    if (!args.isEmpty())
        return usage(2);
    // The dates, view and format are all checked before the database is opened. A failure there
    // costs no login.
    const QDate from = dateOption(m_args, QStringLiteral("--from")), to = dateOption(m_args, QStringLiteral("--to"));
    const QString words = m_args.value(QStringLiteral("--words"));
    const QString view = m_args.value(QStringLiteral("--view"), QStringLiteral("line"));
    const QString format = formatOption(m_args);
    const bool subtotals = m_args.has(QStringLiteral("--subtotals"));
    // --out is an option of export bills only; in bills search it is already an unknown option.
    const QString out = m_args.has(QStringLiteral("--out")) ? outputFile(m_args.value(QStringLiteral("--out")), QStringLiteral("--out")) : QString();
    requirePeriod(from, to);
    if (view != QLatin1String("line") && view != QLatin1String("bill"))
        throw Refusal{QStringLiteral("--view takes line or bill, not '%1'").arg(view), 2};

    Database db;
    openDatabase(db, true);
    requirePermission(db, 110210);
    // Writing a file also needs the list window's export permission on top of viewing.
    if (!out.isEmpty())
        requirePermission(db, 110213);  // the list window's 导出
    SystemParameters params = parameters(db);
    // The view is set on this in-memory copy only: line becomes "0" and bill becomes "1". The
    // stored parameter is untouched.
    params.setValue(QStringLiteral("查单界面数据展示方式"), view == QLatin1String("line") ? QStringLiteral("0") : QStringLiteral("1"));
    const BillListResult r = BillSearch(db, params).search({from, to, words, subtotals});
    if (!r.refusal.isEmpty())
        throw Refusal{r.refusal};
    // The query is logged before the output, so a failed write still leaves the log entry.
    LogOperation(db, params.deliveryNoteCaption(), QStringLiteral("查询"));

    if (!out.isEmpty()) {
        QString error;
        const auto writer = SpreadsheetWriter::create(out, &error);
        if (!writer || !writer->write(out, BillListSheet(r, QStringLiteral("单据列表")), &error))
            throw Refusal{error};
        logDone(db, QStringLiteral("文件已写入：") + out, params.deliveryNoteCaption(), QStringLiteral("导出"), QStringLiteral("报表数据导出"));
        m_out << out << '\n';
        return 0;
    }

    m_out.flush();
    RowOutput output(r.table.columns(), format == QLatin1String("csv"));
    for (int row = 0; row < r.table.rowCount(); ++row) {
        QJsonObject more;
        // Subtotal rows are flagged as such. Only other rows carry their bill status, and only
        // when it is non-empty.
        if (r.subtotal.value(row))
            more.insert(QStringLiteral("subtotal"), true);
        else if (!r.statuses.value(row).isEmpty())
            more.insert(QStringLiteral("status"), r.statuses.value(row));
        output.row(r.table.rowCells(row), more);
    }
    // The footer goes last. A failed write returns the cut-short refusal rather than 0.
    if (!output.finish(r.footer))
        throw outputCutShort();
    return 0;
}

int CommandLine::reportStatement(const QStringList &args, bool printing)
{
    // statement-pdf takes exactly the PDF name as a word, and statement takes none.
    if (args.size() != (printing ? 1 : 0))
        return usage(2);
    const QString pdf = printing ? outputFile(args[0], QStringLiteral("report statement-pdf")) : QString();
    const QDate from = dateOption(m_args, QStringLiteral("--from")), to = dateOption(m_args, QStringLiteral("--to"));
    const QString words = m_args.value(QStringLiteral("--words"));
    const QString format = formatOption(m_args);
    QString templateName = m_args.value(QStringLiteral("--template"));
    requirePeriod(from, to);
    // The search words are checked before the database is opened.
    if (const QString refusal = SearchWordsRefusal(words); !refusal.isEmpty())
        throw Refusal{refusal};

    Database db;
    openDatabase(db, true);
    requirePermission(db, 110510);
    const QString module = QStringLiteral("对账单");
    SystemParameters params = parameters(db);
    CustomerStatement statement(db, params);
    if (!printing) {
        // The lines go out as they are read: a year's statement is never held whole.
        const QList<TCols> columns = GridColumns(db, QStringLiteral("销售对账单"));
        m_out.flush();
        RowOutput output(columns, format == QLatin1String("csv"));
        QSet<int> numeric;
        const QStringList footer = statement.eachLine({from, to, words}, columns, numeric,
                                                      [&](const QList<QPair<int, QString>> &cells, StatementKind kind) {
                                                          QJsonObject more;
                                                          // Return lines are flagged in the extra fields.
                                                          // Other lines carry no flag.
                                                          if (kind == StatementKind::Return)
                                                              more.insert(QStringLiteral("return"), true);
                                                          output.sparseRow(cells, more);
                                                      });
        // The log entry is written after the lines have streamed but before the footer, so a cut
        // output still leaves it.
        LogOperation(db, module, QStringLiteral("查询"), QStringLiteral("生成对账单"));
        if (!output.finish(footer))
            throw outputCutShort();
        return 0;
    }

    // Printing needs this permission on top of opening the statement.
    requirePermission(db, 110513);
    if (templateName.isEmpty()) {
        const QList<TemplateRow> templates = TemplateStore(db, m_appFolder).list(PrintSelection::kReport);
        if (templates.isEmpty())
            throw Refusal{QStringLiteral("打印模板不存在，请检查！")};
        // Without --template the first statement template listed is used.
        templateName = templates.first().name;
    }
    // The PDF path reads all rows through printRows, unlike the streamed list above.
    const ReportData rows = statement.printRows({from, to, words});
    PdfPrintTarget target(pdf, module);
    const PrintOutcome outcome = BillPrinter(db, params, m_appFolder).PrintReport(templateName, rows, target);
    if (!outcome.done)
        throw Refusal{outcome.message};
    logDone(db, QStringLiteral("PDF 已写入：") + pdf, module, QStringLiteral("打印"), QStringLiteral("报表打印"));
    QJsonObject out{{QStringLiteral("file"), pdf}, {QStringLiteral("template"), templateName},
                    {QStringLiteral("lines"), rows.rowCount()}, {QStringLiteral("pages"), outcome.pages}};
    m_out << QJsonDocument(out).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}

int CommandLine::salesReport(const QStringList &args)
{
    const bool summary = args.value(0) == QLatin1String("summary");
    // An unknown report name gives a null info and returns 2.
    const SalesReportInfo *info = SalesReportNamed(args.value(1));
    // detail is offered only for the reports that have a detail view.
    if (!info || (!summary && !info->hasDetail()))
        return usage(2);
    const QString keyOption = summary ? QStringLiteral("--filter") : QStringLiteral("--key");
    // --spec belongs to the product report alone; given to any other report, it returns 2.
    if (args.size() != 2 || (m_args.has(QStringLiteral("--spec")) && info->report != SalesReport::Product))
        return usage(2);
    const QDate from = dateOption(m_args, QStringLiteral("--from")), to = dateOption(m_args, QStringLiteral("--to"));
    const QString filter = m_args.value(keyOption), guige = m_args.value(QStringLiteral("--spec"));
    const bool keyGiven = m_args.has(keyOption);
    const QString format = formatOption(m_args);
    requirePeriod(from, to);
    // A detail needs --key, or at least a non-empty --spec, to know which row's lines to show.
    if (!summary && !keyGiven && guige.isEmpty())
        return usage(2);
    for (const QString &text : {filter, guige})
        if (const QString refusal = SearchTextRefusal(text); !refusal.isEmpty())
            throw Refusal{refusal};

    Database db;
    openDatabase(db, true);
    requirePermission(db, info->openPermission);
    SystemParameters params = parameters(db);
    SalesSummary reports(db, params);
    QString refusal;
    // detail may fill refusal instead of throwing. That is checked only after the log entry.
    const SalesReportTable r = summary ? reports.summary(info->report, {from, to, filter, guige})
                                       : reports.detail(info->report, {from, to, filter, guige}, &refusal);
    // The query is logged even when the detail is then refused.
    LogOperation(db, summary ? info->title : info->detailCaption, QStringLiteral("查询"), QStringLiteral("报表查询"));
    if (!refusal.isEmpty())
        throw Refusal{refusal};

    // What the grid shows: hidden columns and the drill-down buttons left out.
    const QList<TCols> &columns = r.table.columns();
    QList<int> shown;
    // A column shows when its width is positive and it is not the drill-down button column. pick
    // and object both use only these columns.
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].fwidth > 0 && c != r.buttonColumn)
            shown.append(c);
    auto pick = [&](const QStringList &cells) {
        QStringList out;
        for (int c : shown)
            out.append(cells.value(c));
        return out;
    };
    if (format == QLatin1String("csv")) {
        SheetData sheet;
        sheet.name = summary ? info->title : info->detailCaption;
        QStringList header;
        for (int c : shown)
            header.append(columns[c].fshowname);
        sheet.rows.append(header);
        for (int row = 0; row < r.table.rowCount(); ++row)
            sheet.rows.append(pick(r.table.rowCells(row)));
        // The footer becomes the last CSV row after the data rows.
        sheet.rows.append(pick(r.footer));
        writeCsv(sheet);
        return 0;
    }
    auto object = [&](const QStringList &cells) {
        QJsonObject o;
        // The JSON keys are the shown columns' field names in lower case, as bill show uses.
        for (int c : shown)
            o.insert(columns[c].ffieldname.toLower(), cells.value(c));
        return o;
    };
    QJsonArray rows;
    for (int row = 0; row < r.table.rowCount(); ++row)
        rows.append(object(r.table.rowCells(row)));
    m_out << QJsonDocument(QJsonObject{{QStringLiteral("rows"), rows}, {QStringLiteral("footer"), object(r.footer)}}).toJson(QJsonDocument::Indented);
    return 0;
}
