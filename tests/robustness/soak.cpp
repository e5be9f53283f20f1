// vordex_soak: proves that vordex-cli keeps the data whole when it is killed at any moment and
// when several processes write at once.
//   vordex_soak crash sqlite|postgresql [--kills N] [--seed S]
//   vordex_soak load sqlite|postgresql [--workers N] [--bills N]
// crash: bill save (1–100 lines), bill status, bill delete, import products and backup, one at a
//        time, each killed with SIGKILL at a random moment or let finish; after every kill the data
//        is checked (IntegrityCheck), and every backup that finished (or left a file under its
//        name) is restored into a second data folder and checked there.
// load:  N processes saving bills at once while another takes backups; every save must finish,
//        with a retry only after a "busy" refusal; every backup must restore whole.
// PostgreSQL is the server named by VORDEX_TEST_PG* (scripts/soak starts one). Exits 0 when no
// violation was found, 1 when one was, 77 when PostgreSQL is asked for and none is configured.
#include "integritycheck.h"
#include "soakhome.h"

#include "admin/databackup.h"
#include "core/databaseerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// All reports go through one stream, and callers flush after each line so output appears while a
// long run goes on.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QString amountText(qint64 cents)
{
    // Formats fen as yuan with two decimals: 1275 gives 12.75 and 5 gives 0.05.
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// A bill of the given lines tagged tag, with whole quantities and prices in fen so the harness
// knows its amount exactly.
QByteArray billJson(const QString &tag, int lines, qint64 interId, QRandomGenerator &rng, SoakLedger::Version *version)
{
    QJsonArray rows;
    version->lines = lines;
    version->cents = 0;
    for (int i = 0; i < lines; ++i) {
        // Quantities run 1–20 and prices 0.01–999.99 yuan. Because each price is whole fen, qty ×
        // fen is the line amount exactly, and their sum becomes the version's cents.
        const int qty = rng.bounded(1, 21);
        const int fen = rng.bounded(1, 100000);
        version->cents += qint64(qty) * fen;
        rows.append(QJsonObject{{QStringLiteral("fxinghao"), QStringLiteral("件%1").arg(i + 1)},
                                {QStringLiteral("fqty"), QString::number(qty)},
                                {QStringLiteral("fprice"), amountText(fen)}});
    }
    QJsonObject bill{{QStringLiteral("header"), QJsonObject{{QStringLiteral("fcs"), QStringLiteral("浸泡测试客户")},
                                                            {QStringLiteral("fdate"), QStringLiteral("2026-12-01")},
                                                            {QStringLiteral("fmemo"), tag}}},
                     {QStringLiteral("lines"), rows}};
    // The ID is written only when positive, which is how a Resave run names the bill it replaces;
    // new saves pass 0.
    if (interId > 0)
        bill.insert(QStringLiteral("interid"), interId);
    return QJsonDocument(bill).toJson(QJsonDocument::Compact);
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as failure, and the runtime_error ends the run through main's handler
    // with exit code 1.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

// A sheet of rows new products named prefix1, prefix2, …
QByteArray productSheet(const QString &prefix, int rows)
{
    // The header has six named columns followed by 31 filler columns headed x. Each row fills code
    // and name with the prefix plus its number: prefix soakP12- with 3 rows gives soakP12-1 to
    // soakP12-3.
    QString csv = QStringLiteral("产品编码,条形码,产品描述,产品名称,规格,单位") + QStringLiteral(",x").repeated(31) + QLatin1Char('\n');
    for (int i = 1; i <= rows; ++i)
        csv += QStringLiteral("%1%2,,,%1%2,G,个\n").arg(prefix).arg(i);
    return csv.toUtf8();
}

bool saysBusy(const QString &err)
{
    // Busy refusals are told apart from other failures only by this word in the error text.
    return err.contains(QStringLiteral("正忙"));
}

// Restores backups into a data folder of its own and checks what they hold.
class BackupCheck
{
public:
    // The scratch home is a second data folder, so restores never touch the data under test.
    BackupCheck(SqlDialect::Backend backend, const SoakLedger &ledger)
        : m_scratch(backend), m_ledger(ledger)
    {
    }

    QStringList violations(const QString &file)
    {
        // The count is raised before any check, so files that fail are counted too.
        ++checked;
        try {
            // The check a restore applies runs first, so a file it rejects is reported without
            // attempting the restore.
            DataBackup::checkBackupFile(file);
        } catch (const DatabaseError &e) {
            return {QStringLiteral("backup %1 fails the restore's check: %2 %3").arg(file, e.text(), e.detail())};
        }
        const CliOutcome restore = m_scratch.run({QStringLiteral("restore"), file});
        if (restore.code != 0)
            return {QStringLiteral("backup %1 does not restore: %2").arg(file, restore.err.trimmed())};
        // The copies of the data each restore replaces would only fill the disk here.
        QDir data(m_scratch.path() + QStringLiteral("data"));
        for (const QString &name : data.entryList({QStringLiteral("before-restore-*")}, QDir::Files))
            data.remove(name);
        Database db;
        db.open(m_scratch.config());
        // Non-durable, because a backup holds the data as of its moment: work finished later may
        // be missing, but what it holds must be whole.
        QStringList found = IntegrityCheck(db, m_ledger).violations(false);
        // Each line is prefixed with the file name, so the report says which backup it concerns.
        for (QString &v : found)
            v = QStringLiteral("backup %1: ").arg(QFileInfo(file).fileName()) + v;
        return found;
    }

    int checked = 0;

private:
    SoakHome m_scratch;
    const SoakLedger &m_ledger;
};

class Tally
{
public:
    void violation(const QString &text)
    {
        // Each violation is printed at once and counted; the count decides the exit code.
        ++count;
        out() << "VIOLATION: " << text << '\n' << Qt::flush;
    }
    void add(const QStringList &texts)
    {
        for (const QString &t : texts)
            violation(t);
    }
    int count = 0;
};

enum Op { SaveNew, Resave, Status, Delete, Import, Backup, OpCount };
const char *const kOpNames[] = {"save", "resave", "status", "delete", "import", "backup"};
// Weights are listed in Op order, as kOpNames and average are; each op's chance is its weight out
// of their sum, which is 100.
const int kOpWeights[] = {35, 10, 15, 10, 12, 18};

int crash(SqlDialect::Backend backend, int targetKills, quint32 seed)
{
    QRandomGenerator rng(seed);
    SoakHome home(backend);
    SoakLedger ledger;
    // BackupCheck holds the ledger by reference, so later ledger changes reach every backup it
    // checks.
    BackupCheck backups(backend, ledger);
    Tally tally;
    QDir().mkpath(home.path() + QStringLiteral("work"));
    const QString work = home.path() + QStringLiteral("work/");

    int kills = 0, runs = 0, savesDone = 0, backupsDone = 0, killedBackupFiles = 0, partFiles = 0;
    int killsBy[OpCount] = {}, runsBy[OpCount] = {};
    // These are starting guesses per op; only runs that exit with code 0 update them.
    double average[OpCount] = {300, 300, 200, 200, 300, 300};  // msecs, learnt as runs finish
    QMap<QString, int> refusals;
    int weightSum = 0;
    for (int w : kOpWeights)
        weightSum += w;

    // Picks a random bill by its first line. 0 means the data holds no bill yet, and the loop then
    // skips the run.
    auto randomBill = [&]() -> qint64 {
        Database db;
        db.open(home.config());
        QSqlQuery q = db.exec(QStringLiteral("select FInterID from cqsalebill where FEntryID=1 order by random() limit 1"));
        return q.next() ? q.value(0).toLongLong() : 0;
    };
    // What bill show makes of a bill: its lines and totals as the harness wrote them.
    auto showMatches = [&](qint64 id, const QString &tag) {
        // The CLI's JSON must list as many lines as the ledger version and report its amount in
        // the same two-decimal form amountText gives.
        const CliOutcome show = home.run({QStringLiteral("bill"), QStringLiteral("show"), QString::number(id)});
        const QJsonObject bill = QJsonDocument::fromJson(show.out.toUtf8()).object();
        const SoakLedger::Version v = ledger.versions.value(tag);
        const QString amount = bill.value(QStringLiteral("totals")).toObject().value(QStringLiteral("amount")).toString();
        if (show.code != 0 || bill.value(QStringLiteral("lines")).toArray().size() != v.lines || amount != amountText(v.cents))
            tally.violation(QStringLiteral("bill show %1 (%2): %3 lines, amount %4; written with %5 lines, %6 %7")
                                .arg(id).arg(tag).arg(bill.value(QStringLiteral("lines")).toArray().size()).arg(amount)
                                .arg(v.lines).arg(amountText(v.cents), show.err.trimmed()));
    };
    QElapsedTimer clock;
    clock.start();

    while (kills < targetKills) {
        // pick is drawn below the weight sum and walked through the weights: pick 40 passes
        // SaveNew's 35 and lands on Resave with 5 left.
        int pick = rng.bounded(weightSum);
        Op op = SaveNew;
        while (pick >= kOpWeights[op])
            pick -= kOpWeights[op], op = Op(op + 1);
        ++runs;
        ++runsBy[op];
        const QString n = QString::number(runs);
        QStringList args;
        QString tag, file;
        qint64 interId = 0;
        switch (op) {
        case SaveNew:
        case Resave: {
            // A Resave replaces a random existing bill. Every save gets a fresh tag from the run
            // number, so each version can be told apart.
            interId = op == Resave ? randomBill() : 0;
            tag = QStringLiteral("soak v") + n;
            SoakLedger::Version v;
            file = writeFile(work + QStringLiteral("bill.json"), billJson(tag, rng.bounded(1, 101), interId, rng, &v));
            // The version is recorded before the run, since a killed save may still leave this
            // bill in the data.
            ledger.versions.insert(tag, v);
            args = QStringList{QStringLiteral("bill"), QStringLiteral("save"), file};
            break;
        }
        case Status: {
            static const char *const words[] = {"signback", "reverse", "void"};
            interId = randomBill();
            args = QStringList{QStringLiteral("bill"), QStringLiteral("status"), QString::number(interId), QString::fromLatin1(words[rng.bounded(3)])};
            break;
        }
        case Delete:
            interId = randomBill();
            args = QStringList{QStringLiteral("bill"), QStringLiteral("delete"), QString::number(interId)};
            break;
        case Import: {
            // The run number makes each batch prefix unique, and its trailing hyphen lets
            // checkProducts cut names back to the prefix.
            tag = QStringLiteral("soakP%1-").arg(runs);
            const int rows = rng.bounded(1, 301);
            // Recorded before the run, because whatever a killed import leaves must be all or none
            // of these rows.
            ledger.importBatches.insert(tag, rows);
            file = writeFile(work + QStringLiteral("products.csv"), productSheet(tag, rows));
            args = QStringList{QStringLiteral("import"), QStringLiteral("products"), file, QStringLiteral("--class"), QStringLiteral("默认分类")};
            break;
        }
        case Backup:
            // Each backup gets its own file name from the run number.
            file = work + QStringLiteral("b%1.vordex").arg(runs);
            args = QStringList{QStringLiteral("backup"), file};
            break;
        case OpCount:
            break;
        }
        if ((op == Resave || op == Status || op == Delete) && interId == 0)
            continue;  // no bill yet

        // Mostly late in the run, where the writing happens; now and then anywhere; one run in
        // five may finish, so the durations are learnt and finished work piles up.
        const int dice = rng.bounded(10);
        // Dice 0–1 give a thousand times the average, capped at 300 s below, which lets the run
        // finish. Dice 2–7 kill at 60–105 % of the average, near the end; 8–9 kill anywhere from 0
        // to 130 %. With an average of 300 ms and a share of 0.8, the kill comes after 240 ms.
        const double share = dice < 2 ? 1000 : dice < 8 ? 0.6 + rng.generateDouble() * 0.45 : rng.generateDouble() * 1.3;
        const CliOutcome r = home.runKilledAfter(args, int(std::min(average[op] * share, 300000.0)));
        if (r.crashed)
            tally.violation(QStringLiteral("%1 crashed: %2").arg(args.join(QLatin1Char(' ')), r.err));
        if (r.killed) {
            // Only the durable expectations change here. A killed Resave widens the bill's allowed
            // tags without dropping the earlier ones, and a killed SaveNew adds nothing to
            // mustHave.
            ++kills;
            ++killsBy[op];
            // A killed save may or may not have written its bill; a killed delete may have taken it.
            if (op == Resave && ledger.mustHave.contains(interId))
                ledger.mustHave[interId].insert(tag);
            if (op == Delete)
                ledger.mustHave.remove(interId);
        } else if (r.code == 0) {
            // Exponential average with weight 0.2: 300 ms and a run of 500 ms give 340 ms.
            average[op] = average[op] * 0.8 + r.msecs * 0.2;
            if (op == SaveNew || op == Resave) {
                ++savesDone;
                const qint64 saved = QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("interid")).toInteger();
                // A finished save leaves exactly one allowed tag for its ID, replacing any set a
                // killed Resave had widened.
                ledger.mustHave[saved] = {tag};
            } else if (op == Delete) {
                ledger.mustHave.remove(interId);
            } else if (op == Import) {
                ledger.importsFinished.insert(tag);
            } else if (op == Backup) {
                ++backupsDone;
                tally.add(backups.violations(file));
                // A backup is removed once checked; nothing later reads it.
                QFile::remove(file);
            }
        } else if (op == Resave || op == Status || op == Delete) {
            // Resave, status and delete aim at a random bill and may be refused. Refusals are
            // counted by the first line of their message rather than treated as violations.
            refusals[kOpNames[op] + QStringLiteral(": ") + r.err.trimmed().section(QLatin1Char('\n'), 0, 0)] += 1;
        } else {
            // A new save, an import or a backup that fails outright is a violation.
            tally.violation(QStringLiteral("%1 failed: %2").arg(args.join(QLatin1Char(' ')), r.err.trimmed()));
        }
        // The checks below follow kills only; finished runs were judged above.
        if (!r.killed)
            continue;

        // After every kill: the data whole, and the bill a killed save was writing as bill show has it.
        Database db;
        db.open(home.config());
        IntegrityCheck check(db, ledger);
        // Durable: everything the ledger marks as finished must survive the kill.
        tally.add(check.violations(true));
        if (op == SaveNew || op == Resave) {
            const QHash<QString, qint64> tags = check.billsByTag();
            // Only if the killed save's bill landed, since its absence is allowed.
            if (tags.contains(tag))
                showMatches(tags.value(tag), tag);
        }
        if (op == Backup) {
            // A file under the backup's name says the backup is complete.
            if (QFileInfo::exists(file)) {
                ++killedBackupFiles;
                tally.add(backups.violations(file));
                QFile::remove(file);
            }
            // A killed backup leaves its temporary file behind; count, then clear them.
            const QDir dir(work);
            // The .part names start with a dot, so QDir::Hidden is needed to list them.
            for (const QString &name : dir.entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden)) {
                ++partFiles;
                QFile::remove(dir.filePath(name));
            }
        }
        // Progress line every 25 kills.
        if (kills % 25 == 0)
            out() << "… " << kills << " kills, " << runs << " runs, " << tally.count << " violations\n" << Qt::flush;
    }

    Database db;
    db.open(home.config());
    // Each bill holds one tag, so the number of distinct tags is the number of bills left.
    const QHash<QString, qint64> tags = IntegrityCheck(db, ledger).billsByTag();
    out() << "backend: " << (backend == SqlDialect::SQLite ? "sqlite" : "postgresql") << ", seed " << seed << '\n'
          << "runs: " << runs << " (";
    for (int op = 0; op < OpCount; ++op)
        out() << (op ? ", " : "") << kOpNames[op] << ' ' << runsBy[op];
    out() << ")\nkills: " << kills << " (";
    for (int op = 0; op < OpCount; ++op)
        out() << (op ? ", " : "") << kOpNames[op] << ' ' << killsBy[op];
    out() << ")\n"
          << "saves completed: " << savesDone << "; bills in the data: " << tags.size() << '\n'
          << "backups completed: " << backupsDone << "; killed backups that left a file under their name: " << killedBackupFiles
          << "; temporary files left by killed backups: " << partFiles << '\n'
          << "backups restored and checked: " << backups.checked << '\n';
    for (auto it = refusals.cbegin(); it != refusals.cend(); ++it)
        out() << "refused " << it.value() << "×: " << it.key() << '\n';
    out() << "seconds: " << clock.elapsed() / 1000 << '\n'
          << "violations: " << tally.count << '\n';
    // Exit 0 only when no violation was tallied.
    return tally.count == 0 ? 0 : 1;
}

// Several processes saving bills at once while another backs the data up.
int load(SqlDialect::Backend backend, int workers, int billsEach, quint32 seed)
{
    QRandomGenerator rng(seed);
    SoakHome home(backend);
    SoakLedger ledger;
    Tally tally;
    QDir().mkpath(home.path() + QStringLiteral("work"));
    const QString work = home.path() + QStringLiteral("work/");

    // One child process per worker, the index of the bill it is on, and the tag of the save in
    // flight.
    struct Worker
    {
        std::unique_ptr<QProcess> process;
        int next = 0;  // the bill being saved
        QString tag;
    };
    std::vector<Worker> pool(workers);
    // running counts workers with bills left to save; the event loop quits when it reaches zero.
    int busy = 0, saved = 0, running = workers, backupsTaken = 0, backupsBusy = 0;
    QStringList backupFiles;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();

    // The two variables are removed so the parent's values do not reach the child, and stdin is
    // the null device so no child can wait for typed input.
    auto startProcess = [&](QProcess &p, const QStringList &args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("VORDEX_HOME"));
        env.remove(QStringLiteral("VORDEX_PASSWORD"));
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(QStringLiteral(VORDEX_CLI_PATH), home.withHome(args));
    };
    // Writes this worker's own JSON file and starts its save. A retry builds new content under the
    // same tag, so the ledger version is overwritten to match.
    std::function<void(int)> saveNext = [&](int w) {
        Worker &worker = pool[w];
        worker.tag = QStringLiteral("load w%1 b%2").arg(w).arg(worker.next);
        SoakLedger::Version v;
        const QString file = writeFile(work + QStringLiteral("w%1.json").arg(w), billJson(worker.tag, rng.bounded(1, 21), 0, rng, &v));
        ledger.versions.insert(worker.tag, v);
        startProcess(*worker.process, {QStringLiteral("bill"), QStringLiteral("save"), file});
    };
    for (int w = 0; w < workers; ++w) {
        pool[w].process = std::make_unique<QProcess>();
        // Each handler captures its worker's index, so it finds its own process and tag.
        QObject::connect(pool[w].process.get(), &QProcess::finished, &loop, [&, w](int code, QProcess::ExitStatus status) {
            Worker &worker = pool[w];
            const QString err = QString::fromUtf8(worker.process->readAllStandardError()).trimmed();
            if (status == QProcess::CrashExit) {
                tally.violation(QStringLiteral("a save crashed: ") + err);
            } else if (code == 0) {
                ++saved;
                const QJsonObject done = QJsonDocument::fromJson(worker.process->readAllStandardOutput()).object();
                // The ID comes from the save's JSON output, and that bill must keep exactly this
                // tag.
                ledger.mustHave[done.value(QStringLiteral("interid")).toInteger()] = {worker.tag};
            } else if (saysBusy(err)) {
                ++busy;
                saveNext(w);  // the same bill again, as the clerk would press save again
                return;
            } else {
                tally.violation(QStringLiteral("a save failed: ") + err);
            }
            // A save that finished or failed moves the worker on; only a busy refusal repeats the
            // same bill.
            if (++worker.next < billsEach)
                saveNext(w);
            else if (--running == 0)
                loop.quit();
        });
    }
    QProcess backupProcess;
    QString backupFile;
    std::function<void()> backupNext = [&] {
        // File names are numbered by the backups taken and refused so far, so a busy attempt does
        // not take the next one's name.
        backupFile = work + QStringLiteral("b%1.vordex").arg(backupsTaken + backupsBusy + 1);
        startProcess(backupProcess, {QStringLiteral("backup"), backupFile});
    };
    QObject::connect(&backupProcess, &QProcess::finished, &loop, [&](int code, QProcess::ExitStatus status) {
        const QString err = QString::fromUtf8(backupProcess.readAllStandardError()).trimmed();
        if (status == QProcess::CrashExit)
            tally.violation(QStringLiteral("a backup crashed: ") + err);
        else if (code == 0)
            ++backupsTaken, backupFiles.append(backupFile);
        else if (saysBusy(err))
            ++backupsBusy;
        else
            tally.violation(QStringLiteral("a backup failed: ") + err);
        // Backups run back to back until the last worker ends; the one still in flight is awaited
        // after the loop.
        if (running > 0)
            backupNext();
    });
    for (int w = 0; w < workers; ++w)
        saveNext(w);
    backupNext();
    loop.exec();
    backupProcess.waitForFinished(-1);
    const qint64 savingMs = clock.elapsed();

    Database db;
    db.open(home.config());
    IntegrityCheck check(db, ledger);
    tally.add(check.violations(true));
    const qsizetype bills = check.billsByTag().size();
    // Every save of every worker must have landed as its own bill.
    if (bills != qsizetype(workers) * billsEach)
        tally.violation(QStringLiteral("%1 bills in the data, %2 saved").arg(bills).arg(workers * billsEach));
    BackupCheck backups(backend, ledger);
    QList<int> billsInBackups;
    for (const QString &file : backupFiles) {
        // Besides the restore check, the backup file is opened directly through sqlitePath to
        // count the bills it held at its moment.
        tally.add(backups.violations(file));
        Database copy;
        DatabaseConfig config;
        config.sqlitePath = file;
        copy.open(config);
        billsInBackups.append(int(IntegrityCheck(copy, ledger).billsByTag().size()));
    }
    QStringList counts;
    for (int c : billsInBackups)
        counts.append(QString::number(c));
    out() << "backend: " << (backend == SqlDialect::SQLite ? "sqlite" : "postgresql") << ", seed " << seed << '\n'
          << "saves: " << saved << " of " << workers * billsEach << " by " << workers << " processes; bills in the data: " << bills << '\n'
          << "saves refused as busy and retried: " << busy << '\n'
          << "backups taken meanwhile: " << backupsTaken << " (busy: " << backupsBusy << "), restored and checked: " << backups.checked
          << "; bills in them: " << counts.join(QLatin1Char(' ')) << '\n'
          << "seconds saving: " << savingMs / 1000 << '\n'
          << "violations: " << tally.count << '\n';
    return tally.count == 0 ? 0 : 1;
}

int usage()
{
    std::fputs("usage: vordex_soak crash sqlite|postgresql [--kills N] [--seed S]\n"
               "       vordex_soak load sqlite|postgresql [--workers N] [--bills N] [--seed S]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3 || (a[1] != QLatin1String("crash") && a[1] != QLatin1String("load")))
        return usage();
    if (a[2] != QLatin1String("sqlite") && a[2] != QLatin1String("postgresql"))
        return usage();
    const SqlDialect::Backend backend = a[2] == QLatin1String("sqlite") ? SqlDialect::SQLite : SqlDialect::PostgreSQL;
    int kills = 300, workers = 4, bills = 100;
    // The default seed stays below 100000 and is printed in the report, so a run can be repeated
    // with --seed.
    quint32 seed = QRandomGenerator::global()->generate() % 100000;
    for (int i = 3; i + 1 < a.size(); i += 2) {
        bool ok = false;
        const int value = a[i + 1].toInt(&ok);
        // Negative and non-numeric values are refused.
        if (!ok || value < 0)
            return usage();
        if (a[i] == QLatin1String("--kills"))
            kills = value;
        else if (a[i] == QLatin1String("--workers"))
            workers = value;
        else if (a[i] == QLatin1String("--bills"))
            bills = value;
        else if (a[i] == QLatin1String("--seed"))
            seed = quint32(value);
        else
            return usage();
    }
    // Options come in pairs from index 3. An even argument count leaves a trailing option without
    // its value, which the loop skipped and this rejects: vordex_soak crash sqlite --kills is
    // refused.
    if (a.size() % 2 == 0)
        return usage();
    if (backend == SqlDialect::PostgreSQL && !SoakHome::havePostgres()) {
        std::fputs("no PostgreSQL server configured (VORDEX_TEST_PGHOST; scripts/soak starts one)\n", stderr);
        return 77;
    }
    // DatabaseError and writeFile's runtime_error both end the run with exit code 1 after printing
    // their text.
    try {
        return a[1] == QLatin1String("crash") ? crash(backend, kills, seed) : load(backend, workers, bills, seed);
    } catch (const DatabaseError &e) {
        std::fprintf(stderr, "%s\n%s\n", e.text().toUtf8().constData(), e.detail().toUtf8().constData());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
