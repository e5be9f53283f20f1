// Hostile text through every text input of vordex-cli: each value is stored exactly (trimmed
// where the window trims) or refused with a message, and nothing else in the data changes.
#include "clirun.h"

#include "core/schema.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

namespace {

// Where a value may go: storing text or searching with it.
enum class Expect { Stored, Refused };

struct Hostile
{
    const char *name;
    QByteArray bytes;  // UTF-8 or not, as it reaches the program
    Expect store;      // at a door that stores text
    Expect search;     // at a door that searches with it
    bool argvToo;      // an argument can carry it (a NUL cannot be one)
};

QList<Hostile> corpus()
{
    return {
        {"quotes", "O'Brien \"引号\" ‘单’“双”", Expect::Stored, Expect::Stored, true},
        {"backslashes", "C:\\temp\\n\\\\x\\", Expect::Stored, Expect::Stored, true},
        {"like marks", "100%_折扣 %_% [a-z]", Expect::Stored, Expect::Stored, true},
        {"sql", "x'; drop table cqsalebill; --", Expect::Stored, Expect::Stored, true},
        {"outside GBK", "𠮷野家 ह 한국", Expect::Stored, Expect::Stored, true},
        {"right to left", "\u202Eabc\u200F שלום", Expect::Stored, Expect::Stored, true},
        {"emoji", "😀👍🏽 🇨🇳", Expect::Stored, Expect::Stored, true},
        {"blanks around", "  两端空格  ", Expect::Stored, Expect::Stored, true},
        {"line breaks", "第一行\n第二行\t制表", Expect::Stored, Expect::Stored, true},
        {"control", "a\x01" "b", Expect::Refused, Expect::Stored, true},
        {"NUL", QByteArray("a\0b", 3), Expect::Refused, Expect::Stored, false},
        {"invalid UTF-8", "a\xff\xfe" "b\xc3", Expect::Refused, Expect::Refused, true},
        {"1 MB", QByteArray(1 << 20, 'x'), Expect::Refused, Expect::Refused, false},
        // An argument holds at most 128 KB on Linux.
        {"100 KB", QByteArray(100000, 'y'), Expect::Refused, Expect::Refused, true},
    };
}

QString trimmedText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).trimmed();
}

// Every row of every table but the log, as text, to see what a command changed.
QMap<QString, QStringList> snapshot(Database &db)
{
    QMap<QString, QStringList> tables;
    for (const SchemaTable &table : Schema::tables()) {
        if (table.isView || table.name.compare(QLatin1String("piOperation"), Qt::CaseInsensitive) == 0)
            continue;
        QStringList rows;
        QSqlQuery q = db.exec(QStringLiteral("select * from %1").arg(table.name));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells.append(q.value(i).toString());
            rows.append(cells.join(QChar(0x1F)));
        }
        rows.sort();
        tables.insert(table.name.toLower(), rows);
    }
    return tables;
}

// The tables whose rows differ, but for those a command may change.
QStringList changedTables(const QMap<QString, QStringList> &before, const QMap<QString, QStringList> &after, const QStringList &allowed)
{
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!allowed.contains(it.key()) && after.value(it.key()) != it.value())
            changed.append(it.key());
    return changed;
}

// A text input of vordex-cli.
struct Door
{
    const char *name;
    bool argv;           // the value goes in as an argument (else in a file)
    bool searches;       // nothing is stored: only the outcome counts
    bool trims;          // stored trimmed, as the window stores it
    QStringList tables;  // what a stored value may change
    // The arguments, with @V@ for the value when argv; file is the value's file otherwise.
    std::function<QStringList(const QString &home, const QByteArray &value)> args;
    // The stored values the command wrote, to compare with what went in.
    std::function<QStringList(Database &db)> readBack;
    QStringList refuses = {};  // values of the corpus this door refuses by a rule of its own
};

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// A JSON string holding the bytes as they are (invalid UTF-8 included).
QByteArray jsonString(const QByteArray &bytes)
{
    QByteArray out = "\"";
    for (const char c : bytes) {
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (uchar(c) < 0x20)
            out += QStringLiteral("\\u%1").arg(int(uchar(c)), 4, 16, QLatin1Char('0')).toLatin1();
        else
            out += c;
    }
    return out + '"';
}

// A CSV field holding the bytes as they are.
QByteArray csvField(const QByteArray &bytes)
{
    QByteArray quoted = bytes;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

QStringList column(Database &db, const QString &sql)
{
    QSqlQuery q = db.exec(sql);
    QStringList out;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            out.append(q.value(i).toString());
    return out;
}

const QString kDate = QStringLiteral("2026-12-01");

QList<Door> doors()
{
    const QString period[] = {QStringLiteral("--from"), QStringLiteral("2026-01-01"), QStringLiteral("--to"), QStringLiteral("2026-12-31")};
    const QStringList periodArgs(std::begin(period), std::end(period));
    return {
        {"product import", false, false, true, {"cqproduct"},
         [](const QString &home, const QByteArray &v) {
             const QByteArray csv = "产品编码,条形码,产品描述,产品名称,规格,单位\nP1,," + csvField(v) + "," + csvField(v) + ",G," + csvField(v) + "\n";
             return QStringList{"import", "products", writeFile(home + "/products.csv", csv), "--class", "默认分类"};
         },
         [](Database &db) { return column(db, "select FName, FXinghao, FUnit from cqproduct order by FModelID desc limit 1"); }},
        {"customer import", false, false, true, {"picuslink"},
         [](const QString &home, const QByteArray &v) {
             const QByteArray csv = "客户名称,客户地址\n" + csvField(v) + "," + csvField(v) + "\n";
             return QStringList{"import", "customers", writeFile(home + "/customers.csv", csv), "--class", "默认客户分类"};
         },
         [](Database &db) { return column(db, "select FName, FAddress from picuslink order by FItemID desc limit 1"); }},
        {"bill header", false, false, true, {"cqsalebill", "picuslink", "cqproduct"},
         [](const QString &home, const QByteArray &v) {
             const QByteArray json = "{\"header\": {\"fcs\": " + jsonString(v) + ", \"fmemo\": " + jsonString(v) + ", \"faddress\": " + jsonString(v)
                 + ", \"fdate\": \"2026-12-01\"}, \"lines\": [{\"fxinghao\": \"螺丝\", \"fqty\": \"1\"}]}";
             return QStringList{"bill", "save", writeFile(home + "/bill.json", json)};
         },
         [](Database &db) { return column(db, "select fcs, fmemo, faddress from cqsalebill order by FInterID desc limit 1"); }},
        {"bill line", false, false, false, {"cqsalebill", "picuslink", "cqproduct"},
         [](const QString &home, const QByteArray &v) {
             const QByteArray json = "{\"header\": {\"fcs\": \"客户\", \"fdate\": \"2026-12-01\"}, \"lines\": [{\"fxinghao\": " + jsonString(v)
                 + ", \"fguige\": " + jsonString(v) + ", \"funit\": " + jsonString(v) + ", \"fqty\": \"1\"}]}";
             return QStringList{"bill", "save", writeFile(home + "/bill.json", json)};
         },
         [](Database &db) { return column(db, "select fxinghao, fguige, funit from cqsalebill order by FInterID desc limit 1"); }},
        {"user add", true, false, true, {"cq_user"},
         [](const QString &, const QByteArray &) { return QStringList{"user", "add", "@V@", "--code", "@V@", "--description", "@V@"}; },
         [](Database &db) { return column(db, "select FUserName, FUsreCode, FDescription from cq_user order by FUserID desc limit 1"); },
         {"right to left", "line breaks"}},  // names hold no hidden characters
        {"template name", true, false, true, {"cq_doc_template"},
         [](const QString &home, const QByteArray &) { return QStringList{"template", "import", "@V@", home + "/a4.grf"}; },
         [](Database &db) { return column(db, "select FName from cq_doc_template order by FItemID desc limit 1"); },
         {"backslashes", "right to left", "line breaks"}},  // the name is a file's name too, and holds no hidden characters
        {"parameter value", true, false, true, {"pisysparameter"},
         [](const QString &, const QByteArray &) { return QStringList{"param", "set", "默认客户", "@V@"}; },
         [](Database &db) { return column(db, "select fparameter from pisysparameter where fname='默认客户'"); }},
        {"bill search", true, true, false, {},
         [periodArgs](const QString &, const QByteArray &) { return QStringList{"bills", "search"} + periodArgs + QStringList{"--words", "@V@"}; },
         {}},
        {"statement search", true, true, false, {},
         [periodArgs](const QString &, const QByteArray &) { return QStringList{"report", "statement"} + periodArgs + QStringList{"--words", "@V@"}; },
         {}},
        {"summary filter", true, true, false, {},
         [periodArgs](const QString &, const QByteArray &) {
             return QStringList{"report", "summary", "product"} + periodArgs + QStringList{"--filter", "@V@", "--spec", "@V@"};
         },
         {}},
        {"log search", true, true, false, {},
         [periodArgs](const QString &, const QByteArray &) { return QStringList{"log", "search"} + periodArgs + QStringList{"--words", "@V@", "--user", "@V@"}; },
         {}},
    };
}

// Puts the bytes of a file in place of every @V@ argument, so that an argument carries bytes
// that are not UTF-8 as they are.
const QString kArgvScript = QStringLiteral(R"(
f=$1; shift
v=$(cat "$f"; printf x); v=${v%x}
n=$#
for a; do
  if [ "$a" = @V@ ]; then set -- "$@" "$v"; else set -- "$@" "$a"; fi
done
shift $n
exec "$@"
)");

} // namespace

class HostileTextTest : public BackendTest
{
};

TEST_P(HostileTextTest, EveryDoorStoresExactlyOrRefuses)
{
    const DatabaseConfig &c = folder().config();
    const QString home = QDir(folder().appFolder()).absolutePath();
    if (c.backend == SqlDialect::PostgreSQL)
        writeFile(folder().settingsFile(), QStringLiteral("[DATABASE]\nDRIVER=postgresql\nHOST=%1\nPORT=%2\nUSER=%3\nNAME=%4\nSCHEMA=%5\n")
                                               .arg(c.host).arg(c.port).arg(c.user, c.name, c.schema).toUtf8());
    QSqlQuery a4 = db().exec("select FContent from cq_doc_template where FName='送货单(A4)'");
    ASSERT_TRUE(a4.next());
    writeFile(home + "/a4.grf", a4.value(0).toByteArray());
    a4.finish();  // an open statement would keep this connection on its old snapshot

    // The doors share one data folder, in an order where what one stored (a customer a bill
    // recorded) does not collide with the next.
    int runs = 0;
    qputenv("VORDEX_NEW_PASSWORD", "pw");  // user add takes the password from it
    QMap<QString, QStringList> before = snapshot(db());
    for (const Door &door : doors()) {
        for (const Hostile &h : corpus()) {
            if (door.argv && !h.argvToo)
                continue;
            SCOPED_TRACE(std::string(door.name) + " / " + h.name);
            const QStringList args = QStringList{"--home", home} + door.args(home, h.bytes);
            const CliRun run = door.argv ? cli(args, {}, {}, {"sh", "-c", kArgvScript, "sh", writeFile(home + "/value", h.bytes)}) : cli(args);
            ++runs;
            const Expect expect = door.refuses.contains(h.name) ? Expect::Refused : door.searches ? h.search : h.store;
            ASSERT_GE(run.code, 0) << "vordex-cli died of a signal: " << run.err.toStdString();
            const QMap<QString, QStringList> after = snapshot(db());
            if (expect == Expect::Refused) {
                EXPECT_EQ(run.code, 1) << run.out.toStdString();
                EXPECT_FALSE(run.err.trimmed().isEmpty()) << "a refusal says why";
                EXPECT_EQ(changedTables(before, after, {}), QStringList()) << run.err.toStdString();
            } else {
                EXPECT_EQ(run.code, 0) << run.err.toStdString();
                EXPECT_EQ(changedTables(before, after, door.tables), QStringList()) << "the command changed more than its own tables";
            }
            before = after;
            if (expect == Expect::Refused || door.searches)
                continue;
            const QString value = door.trims ? trimmedText(h.bytes) : QString::fromUtf8(h.bytes);
            const QStringList stored = door.readBack(db());
            EXPECT_EQ(stored, QStringList(stored.size(), value));
            EXPECT_FALSE(stored.isEmpty());
        }
    }
    qunsetenv("VORDEX_NEW_PASSWORD");
    EXPECT_EQ(runs, 140) << "every value through every door, but a NUL or 1 MB as an argument";
}

VORDEX_INSTANTIATE_BACKENDS(HostileTextTest);
