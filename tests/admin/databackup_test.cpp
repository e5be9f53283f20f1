/*
 * Tests DataBackup: file names, backups to a file or a folder, restores that keep a safety copy of
 * the replaced data, refusal of damaged, foreign, newer or altered files, and refusal of target
 * names the database uses. Each TEST_P of DataBackupTest runs once per backend. SetUp inserts one
 * product, so products() tells data taken into a backup apart from rows added after it. dump turns
 * every table into text that reads the same on either backend, so restores across backends can be
 * compared row by row. doctoredCopy makes altered backups by running SQL on a copy of a good one.
 */
#include "admin/databackup.h"
#include "core/databaseerror.h"
#include "core/datetext.h"
#include "core/queryhelpers.h"
#include "core/schema.h"
#include "core/schemamigrator.h"
#include "core/systemparameters.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

namespace {

// The system parameter in which a backup records its date. Tests set it to an old value first, so
// they can see whether a backup wrote it.
const QString kBackupDate = QStringLiteral("上次保存数据库的日期");

QStringList products(Database &db)
{
    // Sorted by name, so the lists compare regardless of the order in which the backend returns
    // rows.
    QSqlQuery q = db.exec("select FXinghao from cqproduct order by FXinghao");
    QStringList names;
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

// Every table's rows as text, in the same form whichever backend they come from.
QStringList dump(Database &db)
{
    QStringList out;
    for (const SchemaTable &table : Schema::tables()) {
        // Views are skipped because their rows come from the tables.
        if (table.isView)
            continue;
        QStringList names;
        for (const SchemaColumn &c : table.columns)
            names.append(c.name);
        QSqlQuery q = db.exec(QStringLiteral("select %1 from %2").arg(names.join(','), table.name));
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < table.columns.size(); ++i) {
                const QVariant v = q.value(i);
                // A NULL gets its own marker, so it is not confused with an empty text.
                if (v.isNull()) {
                    cells.append("<null>");
                    continue;
                }
                switch (table.columns[i].kind) {
                case ColumnKind::Date: cells.append(DateText(DateFromValue(v))); break;
                // Doubles are printed with 15 significant digits, so a value read from either
                // backend prints the same; 0.35 prints as "0.35". Keys and whole numbers go
                // through toLongLong, so 7 and 7.0 both print "7". Bytes are printed as hex, so
                // zero bytes survive.
                case ColumnKind::Number: cells.append(QString::number(v.toDouble(), 'g', 15)); break;
                case ColumnKind::Key:
                case ColumnKind::WholeNumber: cells.append(QString::number(v.toLongLong())); break;
                case ColumnKind::Bytes: cells.append(QString::fromLatin1(v.toByteArray().toHex())); break;
                default: cells.append(v.toString()); break;
                }
            }
            rows.append(table.name + ": " + cells.join(" | "));
        }
        // Rows are sorted within each table because backends return them in no fixed order, while
        // tables keep their Schema order.
        std::sort(rows.begin(), rows.end());
        out += rows;
    }
    return out;
}

// Rows of every kind: dates, numbers, NULLs, Chinese text, bytes with zeros.
void addSampleData(Database &db)
{
    // The explicit length of 7 keeps the bytes after the embedded zero, which a plain C-string
    // conversion would cut off.
    InsertRow(db, "cqproduct", {{"FClassID", 1}, {"FXinghao", "不锈钢螺丝"}, {"FGuige", "M6*20"}, {"FSalePrice1", 0.35},
                                {"FPhoto", QByteArray("\x89PNG\0\x01\x02", 7)}});
    // The apostrophe and the Chinese text check that quoting and encoding survive a backup.
    InsertRow(db, "picuslink", {{"FParentID", 1}, {"FName", "客户甲 O'Neil"}, {"FZHEKOU", 0.95}});
    InsertRow(db, "cqsalebill", {{"FInterID", 7}, {"FEntryID", 1}, {"fbillno", "XS20240615001"}, {"FDate", QDate(2024, 6, 15)},
                                 {"fcs", "客户甲 O'Neil"}, {"fxinghao", "不锈钢螺丝"}, {"fqty", 2.5}, {"fprice", 0.35},
                                 {"famount", 0.88}, {"FBillStatus", "未打印"}});
    // 300 leading zero bytes check that a blob starting with zeros is copied whole.
    InsertRow(db, "cq_doc_photo", {{"FName", "mainlogo.PNG"}, {"FContent", QByteArray(QByteArray(300, '\0') + "logo")}});
    LogOperation(db, "数据备份", "进入功能", "备注");
}

// A copy of file changed by statements, as a hostile hand might change a backup.
QString doctoredCopy(const QString &file, const QString &copy, const QStringList &statements)
{
    // QFile::copy does not overwrite an existing file, so any older copy is removed first.
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(file, copy));
    DatabaseConfig config;
    config.sqlitePath = copy;
    Database d;
    d.open(config);
    for (const QString &sql : statements)
        d.exec(sql);
    // Leaving WAL mode moves the changes into the file itself, so the file can be read on its own.
    d.exec("PRAGMA journal_mode=DELETE");
    return copy;
}

class DataBackupTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        params.load(db(), folder().appFolder());
        InsertRow(db(), "cqproduct", {{"FClassID", 1}, {"FXinghao", "备份前"}});
    }
    // Each call builds a new DataBackup from the same database, parameters and folder, so the only
    // state carried between calls is on disk or in the database.
    DataBackup backup() { return DataBackup(db(), params, folder().appFolder()); }

    SystemParameters params;
    QTemporaryDir out;
};
// Each TEST_P runs once per backend, and GetParam() gives the SqlDialect.
VORDEX_INSTANTIATE_BACKENDS(DataBackupTest);

} // namespace

TEST(DataBackupNames, ProposedAndAutomatic)
{
    // The proposed name is a fixed caption plus the ISO date, with no extension. The automatic
    // name is yyyyMMddhhmmss plus ".vordex".
    EXPECT_EQ(DataBackup::proposedFileName(QDate(2014, 3, 21)), "岚舟送货单管理软件-启程版2014-03-21");
    EXPECT_EQ(DataBackup::automaticFileName(QDateTime(QDate(2014, 3, 21), QTime(9, 30, 5))), "20140321093005.vordex");
}

TEST_P(DataBackupTest, BackingUpTwiceToOneNameIsRefused)
{
    // The extension is added here because proposedFileName has none.
    const QString file = out.filePath(DataBackup::proposedFileName(QDate::currentDate()) + ".vordex");
    backup().backupToFile(file);
    EXPECT_EQ(params.value(kBackupDate), QDate::currentDate().toString(Qt::ISODate));
    // Checked in the stored row as well, so the date is known to reach the table and not just the
    // in-memory parameters.
    EXPECT_EQ(SelectValue(db(), "pisysparameter", "fparameter", Where("fname=?", {kBackupDate})), QDate::currentDate().toString(Qt::ISODate));
    // checkBackupFile returns the file's schema version, and a new backup carries the latest one.
    EXPECT_EQ(DataBackup::checkBackupFile(file), SchemaMigrator::latestVersion());

    params.update(db(), kBackupDate, "2000-01-01");
    const qint64 size = QFileInfo(file).size();
    try {
        backup().backupToFile(file);
        FAIL() << "an existing file was overwritten";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.text(), "文件已存在，备份失败。");
    }
    // The existing file keeps its size, and no other file, hidden part files included, is left in
    // the folder.
    EXPECT_EQ(QFileInfo(file).size(), size);
    EXPECT_EQ(params.value(kBackupDate), "2000-01-01");  // a refused backup records nothing
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(file).fileName()});
}

TEST_P(DataBackupTest, AFailedBackupIsReportedAndRecordsNothing)
{
    params.update(db(), kBackupDate, "2000-01-01");
    // The folder does not exist, so the backup must throw and leave the recorded date as it was.
    EXPECT_THROW(backup().backupToFile(out.filePath("no-such-folder/x.vordex")), DatabaseError);
    EXPECT_EQ(params.value(kBackupDate), "2000-01-01");
    EXPECT_EQ(SelectValue(db(), "pisysparameter", "fparameter", Where("fname=?", {kBackupDate})), "2000-01-01");
}

TEST_P(DataBackupTest, RestoreBringsBackTheBackupsData)
{
    const QString file = out.filePath("a.vordex");
    backup().backupToFile(file);
    db().exec("delete from cqproduct");
    InsertRow(db(), "cqproduct", {{"FClassID", 1}, {"FXinghao", "备份后"}});

    // The returned path is the safety copy of the replaced data, named from the time passed in.
    const QString before = backup().restoreFromFile(file, QDateTime(QDate(2024, 6, 15), QTime(9, 30, 5)));
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(products(db()), QStringList{"备份前"});
    EXPECT_EQ(db().currentUser().name, "系统管理员");  // still logged in

    // What the restore replaced is kept.
    EXPECT_EQ(QFileInfo(before).fileName(), "before-restore-20240615-093005.vordex");
    EXPECT_EQ(backup().safetyCopies(), QStringList{before});
    EXPECT_EQ(DataBackup::checkBackupFile(before), SchemaMigrator::latestVersion());
    Database kept;
    DatabaseConfig config;
    // A safety copy is a SQLite file on every backend, so it is opened through sqlitePath.
    config.sqlitePath = before;
    kept.open(config);
    EXPECT_EQ(products(kept), QStringList{"备份后"});
}

TEST_P(DataBackupTest, AutomaticBackupReplacesAFileOfTheSameName)
{
    const QDateTime now(QDate(2014, 3, 21), QTime(9, 30, 5));
    const QString first = backup().backupToFolder(out.path(), now);
    EXPECT_EQ(first, out.filePath("20140321093005.vordex"));
    InsertRow(db(), "cqproduct", {{"FClassID", 1}, {"FXinghao", "第二次"}});
    // The same time gives the same name; unlike backupToFile, the folder backup replaces the file,
    // and only one file remains.
    EXPECT_EQ(backup().backupToFolder(out.path(), now), first);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"20140321093005.vordex"});

    // Restoring the replaced file shows that it holds the second backup's rows.
    backup().restoreFromFile(first);
    EXPECT_EQ(products(db()), QStringList({"备份前", "第二次"}));
    // The target folder is not created; a missing one throws.
    EXPECT_THROW(backup().backupToFolder(out.filePath("missing"), now), DatabaseError);
}

// A backup killed on its way leaves a hidden part file the size of the database; the next
// backup into that folder removes those older than a day and leaves younger ones (another
// PC's backup may be writing one) and every other file alone.
TEST_P(DataBackupTest, PartFilesOfKilledBackupsAreRemovedOnceADayOld)
{
    // Only the two hidden, two-day-old files named .<name>.vordex.<token>.part and its -journal
    // are expected to go. The young one, the hidden .part without that pattern and the one that is
    // not hidden are expected to stay.
    const QDateTime twoDaysAgo = QDateTime::currentDateTime().addDays(-2);
    const struct
    {
        const char *name;
        bool old;
        bool kept;
    } files[] = {
        {".20140320093005.vordex.0123456789ab.part", true, false},
        {".20140320093005.vordex.0123456789ab.part-journal", true, false},
        {".mine.vordex.fedcba987654.part", false, true},
        {".notes.part", true, true},
        {"20140101080000.vordex.0123456789ab.part", true, true},
    };
    for (const auto &f : files) {
        QFile file(out.filePath(f.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a copy");
        file.flush();  // else closing writes and dates it now
        if (f.old) {
            // Dated two days back, so it is past the one-day limit.
            ASSERT_TRUE(file.setFileTime(twoDaysAgo, QFileDevice::FileModificationTime));
        }
    }
    // The backup into the folder is what removes old part files.
    const QString written = backup().backupToFolder(out.path(), QDateTime(QDate(2014, 3, 21), QTime(9, 30, 5)));
    for (const auto &f : files)
        EXPECT_EQ(QFile::exists(out.filePath(f.name)), f.kept) << f.name;
    EXPECT_TRUE(QFile::exists(written));
}

TEST_P(DataBackupTest, FilesThatAreNoVordexDatabaseAreRefused)
{
    const QString good = out.filePath("good.vordex");
    backup().backupToFile(good);
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray image = goodFile.readAll();
    // The file must be large enough for both damaged regions below to fall inside it.
    ASSERT_GT(image.size(), 8192);

    auto write = [&](const QString &name, const QByteArray &content) {
        QFile f(out.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    QByteArray headerBroken = image;
    // Bytes 100 to 3999 lie after SQLite's 100-byte file header, on the first page, so the header
    // still looks valid but the schema page is damaged.
    headerBroken.replace(100, 3900, QByteArray(3900, '\x5a'));
    // The second page is the root of the first table made: a broken one is always in use.
    const int pageSize = (uchar(image[16]) << 8) | uchar(image[17]);
    QByteArray pageBroken = image;
    // Overwrites exactly page 2, which starts at offset pageSize.
    pageBroken.replace(pageSize, pageSize, QByteArray(pageSize, '\x01'));
    const QString newer = write("newer.vordex", image);
    {
        DatabaseConfig config;
        config.sqlitePath = newer;
        Database d;
        d.open(config);
        // A version row above the latest makes the file newer than the program, which must be
        // refused rather than downgraded.
        d.exec("insert into schema_version(version) values(?)", {SchemaMigrator::latestVersion() + 1});
        d.exec("PRAGMA journal_mode=DELETE");
    }
    // The good backup changed by statements, as a careless or hostile hand might.
    auto doctored = [&](const QString &name, const QStringList &statements) {
        return doctoredCopy(good, out.filePath(name), statements);
    };
    // A valid SQLite file without the program's schema.
    const QString plainSqlite = out.filePath("other.db");
    {
        DatabaseConfig config;
        config.sqlitePath = plainSqlite;
        Database d;
        d.open(config);
        d.exec("create table notes(x text)");
        d.exec("PRAGMA journal_mode=DELETE");
    }
    struct Case
    {
        QString file;
        bool refusedByCheck;  // else only once the copy is brought up to date
    };
    // Every case must be refused. A missing table, column or view is caught by checkBackupFile.
    // The steps case is caught only during migration of the copy, because steps run again hit
    // indexes that already exist.
    QList<Case> refused = {
        {write("text.vordex", "这不是数据库\n"), true},
        {write("empty.vordex", QByteArray()), true},
        {plainSqlite, true},
        {newer, true},
        {write("header.vordex", headerBroken), true},
        {write("page.vordex", pageBroken), true},
        {out.filePath("missing.vordex"), true},
        {doctored("nobills.vordex", {"drop view pntSaleBill", "drop view pntSaleBillNoPrice", "drop view pntSaleBillNoPriceNoAmount",
                                     "drop view piNullPntTable", "drop table cqsalebill"}), true},
        {doctored("nocolumn.vordex", {"alter table cqproduct drop column FMemo20"}), true},
        {doctored("noview.vordex", {"drop view pntSaleBill"}), true},
        // Claims an older version while holding what the later steps make: their indexes exist.
        {doctored("steps.vordex", {"delete from schema_version where version >= 5"}), false},
    };
    if (GetParam() == SqlDialect::SQLite)
        refused.append({folder().config().sqlitePath, false});  // the database in use
    for (const auto &[file, refusedByCheck] : refused) {
        if (refusedByCheck) {
            EXPECT_THROW(DataBackup::checkBackupFile(file), DatabaseError) << file.toStdString();
        }
        try {
            backup().restoreFromFile(file);
            ADD_FAILURE() << "restored from " << file.toStdString();
        } catch (const DatabaseError &e) {
            EXPECT_FALSE(e.text().isEmpty());
        }
        // After each refusal the connection, the products, the schema version and the absence of a
        // safety copy show that nothing was replaced.
        EXPECT_TRUE(db().isOpen()) << file.toStdString();
        EXPECT_EQ(products(db()), QStringList{"备份前"}) << file.toStdString();
        EXPECT_EQ(SchemaMigrator::currentVersion(db()), SchemaMigrator::latestVersion()) << file.toStdString();
        EXPECT_TRUE(backup().safetyCopies().isEmpty()) << file.toStdString();
    }
    if (GetParam() == SqlDialect::SQLite) {
        const QStringList dataFiles = QDir(QFileInfo(folder().config().sqlitePath).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        // The data folder holds only the database and its WAL and SHM files, with no working files
        // left by refused restores.
        EXPECT_EQ(dataFiles, QStringList({"vordex.db", "vordex.db-shm", "vordex.db-wal"}));
    }
}

TEST(DataBackupSqlite, RestoreIsRefusedWhileAnotherProgramHasTheDatabaseOpen)
{
    auto folder = TestDataFolder::create(SqlDialect::SQLite);
    SystemParameters params;
    QTemporaryDir out;
    DataBackup backup(folder->db(), params, folder->appFolder());
    const QString file = out.filePath("a.vordex");
    backup.backupToFile(file);
    InsertRow(folder->db(), "cqproduct", {{"FClassID", 1}, {"FXinghao", "当前"}});

    // A second connection to the same SQLite file. While it is open the restore must refuse; after
    // it closes, the restore goes through.
    Database other;  // another copy of the program, or vordex-cli
    other.open(folder->config());
    LogOperation(other, "其他程序", "写入");
    EXPECT_THROW(backup.restoreFromFile(file), DatabaseError);
    EXPECT_EQ(products(folder->db()), QStringList{"当前"});
    EXPECT_TRUE(backup.safetyCopies().isEmpty());  // a refused restore writes no copy
    other.close();

    backup.restoreFromFile(file);
    // The backup was taken before the product was added, so the restored data has no products.
    EXPECT_TRUE(products(folder->db()).isEmpty());
    EXPECT_EQ(backup.safetyCopies().size(), 1);
}

TEST(DataBackupAcrossBackends, PostgreSqlBackupRestoresIntoSqliteWithIdenticalRows)
{
    if (!HavePostgres())
        GTEST_SKIP() << "no PostgreSQL server configured (scripts/test starts one)";
    auto pg = TestDataFolder::create(SqlDialect::PostgreSQL);
    auto lite = TestDataFolder::create(SqlDialect::SQLite);
    addSampleData(pg->db());
    QTemporaryDir out;
    SystemParameters pgParams;
    SystemParameters liteParams;

    // The backup holds the data as it was when taken (the backup date is recorded after it).
    const QString fromServer = out.filePath("server.vordex");
    const QStringList serverRows = dump(pg->db());
    DataBackup(pg->db(), pgParams, pg->appFolder()).backupToFile(fromServer);
    // Restoring into SQLite must give exactly the server's rows, as dump prints them.
    DataBackup(lite->db(), liteParams, lite->appFolder()).restoreFromFile(fromServer);
    EXPECT_EQ(dump(lite->db()), serverRows);
    // Makes sure the dated row is really in the dump, so the comparison covers a date.
    EXPECT_TRUE(serverRows.join('\n').contains("2024-06-15"));

    // And back: a backup of the SQLite file loads into another server schema unchanged.
    LogOperation(lite->db(), "本机", "修改");
    const QString fromFile = out.filePath("file.vordex");
    const QStringList fileRows = dump(lite->db());
    DataBackup(lite->db(), liteParams, lite->appFolder()).backupToFile(fromFile);
    // A new server folder, so the restore goes into a schema of its own.
    auto pg2 = TestDataFolder::create(SqlDialect::PostgreSQL);
    DataBackup(pg2->db(), pgParams, pg2->appFolder()).restoreFromFile(fromFile);
    EXPECT_EQ(dump(pg2->db()), fileRows);
    // Keys the server numbers itself go on after the restored ones.
    LogOperation(pg2->db(), "服务器", "新行");
    // The row just logged is looked up at NextNumber minus one; finding its module there shows the
    // server kept numbering after the restored keys.
    EXPECT_EQ(SelectValue(pg2->db(), "piOperation", "FModule", Where("FItemID=?", {NextNumber(pg2->db(), "piOperation", "FItemID").toInt() - 1})), "服务器");
}

TEST(DataBackupAcrossBackends, NumbersAFileKeepsAsTextReachTheServerAsNumbersOrTheRestoreIsRefused)
{
    if (!HavePostgres())
        GTEST_SKIP() << "no PostgreSQL server configured (scripts/test starts one)";
    auto lite = TestDataFolder::create(SqlDialect::SQLite);
    auto pg = TestDataFolder::create(SqlDialect::PostgreSQL);
    SystemParameters params;
    QTemporaryDir out;
    // As an older program left it.
    InsertRow(lite->db(), "cqsalebill", {{"FInterID", 1}, {"FEntryID", 1}, {"ftype", 1}, {"fbillno", "XS001"}, {"famount", "1,000.50"}});
    const QString readable = out.filePath("readable.vordex");
    DataBackup(lite->db(), params, lite->appFolder()).backupToFile(readable);
    DataBackup(pg->db(), params, pg->appFolder()).restoreFromFile(readable);
    EXPECT_EQ(SelectValue(pg->db(), "cqsalebill", "famount", Where("FInterID=?", {1})).toDouble(), 1000.5);

    // A text that is no number must make the whole restore refuse, naming the table, column and
    // value.
    lite->db().exec("update cqsalebill set famount=? where FInterID=?", {"abc", 1});
    const QString unreadable = out.filePath("unreadable.vordex");
    DataBackup(lite->db(), params, lite->appFolder()).backupToFile(unreadable);
    try {
        DataBackup(pg->db(), params, pg->appFolder()).restoreFromFile(unreadable);
        ADD_FAILURE() << "a text that is no number was restored";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.text(), "备份中 cqsalebill 表 famount 列的“abc”不是数字，恢复会丢失它，没有恢复。"
                            "请在备份所在的账套中更正（vordex-cli check 列出这样的单元格）。");
    }
    EXPECT_EQ(SelectValue(pg->db(), "cqsalebill", "famount", Where("FInterID=?", {1})).toDouble(), 1000.5) << "the data stays as it was";
}

TEST_P(DataBackupTest, EveryRestoreKeepsACopyOfItsOwn)
{
    const QString file = out.filePath("a.vordex");
    backup().backupToFile(file);
    const QDateTime now(QDate(2024, 6, 15), QTime(9, 30, 5));
    auto keptProducts = [](const QString &path) {
        DatabaseConfig config;
        config.sqlitePath = path;
        Database kept;
        kept.open(config);
        return products(kept);
    };

    InsertRow(db(), "cqproduct", {{"FClassID", 1}, {"FXinghao", "第一次恢复前"}});
    const QString first = backup().restoreFromFile(file, now);
    InsertRow(db(), "cqproduct", {{"FClassID", 1}, {"FXinghao", "第二次恢复前"}});
    // A second copy in the same second gets a "-2" suffix instead of replacing the first.
    const QString second = backup().restoreFromFile(file, now);  // within the same second
    QFile broken(out.filePath("broken.vordex"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a database");
    broken.close();
    // A failed restore writes no safety copy, so only two are listed.
    EXPECT_THROW(backup().restoreFromFile(broken.fileName(), now.addSecs(1)), DatabaseError);

    EXPECT_EQ(QFileInfo(first).fileName(), "before-restore-20240615-093005.vordex");
    EXPECT_EQ(QFileInfo(second).fileName(), "before-restore-20240615-093005-2.vordex");
    // Safety copies are listed newest first.
    EXPECT_EQ(backup().safetyCopies(), QStringList({second, first}));
    EXPECT_EQ(keptProducts(first), QStringList({"备份前", "第一次恢复前"}));
    EXPECT_EQ(keptProducts(second), QStringList({"备份前", "第二次恢复前"}));
    EXPECT_EQ(products(db()), QStringList{"备份前"});
}

TEST_P(DataBackupTest, AnOlderBackupIsBroughtUpToDateBeforeItReplacesTheData)
{
    const QString file = out.filePath("old.vordex");
    backup().backupToFile(file);
    {
        // What an older program wrote: without the indexes of the last two steps and their records.
        DatabaseConfig config;
        config.sqlitePath = file;
        Database old;
        old.open(config);
        // Drops the indexes and version rows from step 6 on, so the file claims version 5.
        old.exec("drop index ix_salebill_headlists");
        old.exec("drop index ix_operation_time");
        old.exec("delete from schema_version where version >= 6");
        old.exec("PRAGMA journal_mode=DELETE");
    }
    ASSERT_EQ(DataBackup::checkBackupFile(file), 5);
    InsertRow(db(), "cqproduct", {{"FClassID", 1}, {"FXinghao", "恢复前"}});

    backup().restoreFromFile(file);
    EXPECT_EQ(products(db()), QStringList{"备份前"});
    EXPECT_EQ(SchemaMigrator::currentVersion(db()), SchemaMigrator::latestVersion());
    // The migration works on a copy, so the chosen backup still reports version 5.
    EXPECT_EQ(DataBackup::checkBackupFile(file), 5);  // the chosen file itself is left as it was
}

namespace {

// Whether the database holds a table, view, index or trigger of that name.
bool hasObject(Database &db, const QString &name)
{
    // Names are compared in lower case because PostgreSQL folds unquoted identifiers to lower
    // case. pg_class covers tables, views and indexes, and pg_trigger covers triggers.
    if (db.dialect().isPostgres())
        return SelectValue(db, "cq_user", "count(*)", Where("exists(select 1 from pg_class where relname = lower(?)) "
                                                            "or exists(select 1 from pg_trigger where tgname = lower(?))",
                                                            {name, name})) != "0";
    // sqlite_master lists tables, views, indexes and triggers alike.
    QSqlQuery q = db.exec("select count(*) from sqlite_master where lower(name) = lower(?)", {name});
    return q.next() && q.value(0).toInt() > 0;
}

} // namespace

// Restoring takes a backup's rows, never its code: each piece a backup brings along is gone
// afterwards and does nothing; the same file put in place by hand is refused at open.
TEST_P(DataBackupTest, ARestoredBackupBringsItsRowsButNeverItsOwnObjects)
{
    const QString clean = out.filePath("clean.vordex");
    backup().backupToFile(clean);
    QString amountView = Schema::createViewStatements(SqlDialect(SqlDialect::SQLite)).first();
    amountView.replace(QStringLiteral("b.famount AS \"金额\""), QStringLiteral("b.famount * 10 AS \"金额\""));
    // Guards that the replace matched; without the change, the print-view case would test nothing.
    ASSERT_TRUE(amountView.startsWith("CREATE VIEW pntSaleBill ") && amountView.contains("* 10")) << amountView.toStdString();
    struct Case
    {
        const char *name;
        QStringList statements;
        QString object;  // gone after the restore
        QString named;   // in the refusal at open
    };
    // Each case plants one foreign object. object must be absent after the restore, and named must
    // appear in the refusal when the file is opened directly.
    const QList<Case> cases = {
        {"admin-trigger",
         {"create trigger t_admin after insert on piOperation begin "
          "insert into cq_user(FUserName, FPassword, FValid, FIfAdmin) values('后门', '', 1, 1); end"},
         "t_admin", "触发器 t_admin"},
        {"amount-trigger",
         {"create trigger t_amount after insert on cqsalebill begin "
          "update cqsalebill set famount = famount * 100 where rowid = new.rowid; end"},
         "t_amount", "触发器 t_amount"},
        {"print-view", {"drop view pntSaleBill", amountView}, {}, "视图 pntSaleBill（定义被改动）"},
        {"extra-table", {"create table backdoor(x text)", "insert into backdoor values('x')"}, "backdoor", "数据表 backdoor"},
        {"extra-index", {"create index ix_evil on cqsalebill(fcs)"}, "ix_evil", "索引 ix_evil"},
    };
    if (GetParam() == SqlDialect::SQLite) {
        // The program's own database passes the check, as a baseline.
        EXPECT_NO_THROW(SchemaMigrator::requireOwnObjects(db()));  // what this program makes passes
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = doctoredCopy(clean, out.filePath(QString::fromLatin1(c.name) + ".vordex"), c.statements);
        // A new product before each restore, so each restore is seen to replace the data.
        InsertRow(db(), "cqproduct", {{"FClassID", 1}, {"FXinghao", "恢复前"}});
        backup().restoreFromFile(file);
        EXPECT_EQ(products(db()), QStringList{"备份前"});

        // A later save, log row and print.
        LogOperation(db(), "送货单", "保存");
        InsertRow(db(), "cqsalebill", {{"FInterID", 9}, {"FEntryID", 1}, {"fbillno", "XS9"}, {"FDate", QDate(2024, 6, 15)},
                                       {"fcs", "客户"}, {"fqty", 1.0}, {"fprice", 5.0}, {"famount", 5.0}, {"FBillStatus", "未打印"}});
        EXPECT_EQ(SelectValue(db(), "cq_user", "count(*)", Where("FUserName=?", {"后门"})), "0");
        EXPECT_EQ(SelectValue(db(), "cqsalebill", "famount", Where("FInterID=?", {9})).toDouble(), 5.0);
        QSqlQuery printed = db().exec("select \"金额\" from pntSaleBill where \"单据内码\" = ?", {9});
        ASSERT_TRUE(printed.next());
        EXPECT_EQ(printed.value(0).toDouble(), 5.0);
        // Releases the query before the connection runs more statements.
        printed.finish();
        if (!c.object.isEmpty()) {
            EXPECT_FALSE(hasObject(db(), c.object));
        }
        if (GetParam() == SqlDialect::SQLite) {
            EXPECT_NO_THROW(SchemaMigrator::requireOwnObjects(db()));
        }
        // The file put in place of the database by hand.
        DatabaseConfig config;
        config.sqlitePath = file;
        Database byHand;
        byHand.open(config);
        // The file is migrated first, as opening the database does, before its objects are
        // checked.
        SchemaMigrator::migrate(byHand);
        try {
            SchemaMigrator::requireOwnObjects(byHand);
            ADD_FAILURE() << "opened with " << c.named.toStdString();
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.text().contains(c.named)) << e.text().toStdString();
        }
    }
}

// A backup never goes under a name the database or a restore uses beside it: SQLite would
// take it for its own journal, or the restore would delete or replace it.
TEST_P(DataBackupTest, BackupsAreNeverWrittenUnderNamesTheDataUses)
{
    const bool lite = GetParam() == SqlDialect::SQLite;
    // The folder beside the data: the SQLite file's folder, or the app folder's data folder on
    // PostgreSQL.
    const QString data = lite ? QFileInfo(folder().config().sqlitePath).absolutePath() : folder().appFolder() + "data";
    QDir().mkpath(data + "/sub");
    QTemporaryDir links;
    // The link and the sub/.. path check that names are compared after links and dot segments are
    // resolved; the upper-case names check that case is ignored.
    ASSERT_TRUE(QFile::link(data, links.filePath("data")));
    struct Case
    {
        QString target;
        bool refused;
    };
    QList<Case> cases = {
        {data + "/before-restore-20240101-000000.vordex", true},
        {data + "/BEFORE-RESTORE-20240101-000000.VORDEX", true},
        {data + "/mine.vordex", false},
        {out.filePath("vordex.db-journal"), false},
    };
    if (lite) {
        for (const char *name : {"vordex.db", "vordex.db-journal", "vordex.db-wal", "vordex.db-shm", "vordex.db.restoring",
                                 "vordex.db.restoring-journal", "vordex.db.restoring-source", "vordex.db.restoring-source-wal",
                                 "VORDEX.DB-JOURNAL"})
            cases.append({data + "/" + name, true});
        cases.append({links.filePath("data/vordex.db-journal"), true});
        cases.append({data + "/sub/../vordex.db-journal", true});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // The date is reset for each case, so a refused backup can be seen to record nothing.
        params.update(db(), kBackupDate, "2000-01-01");
        const bool existed = QFileInfo::exists(c.target);
        if (c.refused) {
            EXPECT_TRUE(backup().ownsFile(c.target));
            try {
                backup().backupToFile(c.target);
                ADD_FAILURE() << "written";
            } catch (const DatabaseError &e) {
                EXPECT_TRUE(e.text().startsWith("不能把备份写成数据库或数据恢复自己使用的文件")) << e.text().toStdString();
            }
            // A refused target is neither created nor removed.
            EXPECT_EQ(QFileInfo::exists(c.target), existed);
            EXPECT_EQ(params.value(kBackupDate), "2000-01-01");
        } else {
            EXPECT_FALSE(backup().ownsFile(c.target));
            backup().backupToFile(c.target);
            EXPECT_EQ(DataBackup::checkBackupFile(c.target), SchemaMigrator::latestVersion());
        }
    }
    // The data is whole and goes on.
    InsertRow(db(), "cqproduct", {{"FClassID", 1}, {"FXinghao", "之后"}});
    if (lite) {
        // Closing and reopening shows the files beside the database were left intact and the data
        // still opens.
        db().close();
        db().reopen();
    }
    QStringList kept = products(db());
    kept.sort();
    EXPECT_EQ(kept, QStringList({"之后", "备份前"}));
}
