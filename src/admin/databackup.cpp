#include "databackup.h"

#include "core/database.h"
#include "core/databaseerror.h"
#include "core/datetext.h"
#include "core/filesave.h"
#include "core/schema.h"
#include "core/storednumbers.h"
#include "core/schemamigrator.h"
#include "core/systemparameters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QUuid>
#include <filesystem>
#include <system_error>

namespace {

const QString kBackupDateParameter = QStringLiteral("上次保存数据库的日期");
// Beside the live database during a restore: the chosen file's copy, and the data rebuilt from
// it that replaces the database.
const QString kSourceSuffix = QStringLiteral(".restoring-source");
const QString kStagingSuffix = QStringLiteral(".restoring");

std::filesystem::path nativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Moves from over to, replacing to in one step (rename(2), MoveFileEx on Windows).
void replaceFile(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(nativePath(from), nativePath(to), error);
    if (error)
        throw DatabaseError(QStringLiteral("无法替换文件 %1：%2").arg(QDir::toNativeSeparators(to), QString::fromLocal8Bit(error.message().c_str())));
}

// A database file with the files SQLite may keep beside it.
void removeDatabaseFiles(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// A byte copy of from as to (replaced); the failure says which side failed and why.
void copyFile(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("无法读取文件：%1\n%2").arg(QDir::toNativeSeparators(from), in.errorString()));
    QFile out(to);
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    while (written && !in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty() && in.error() != QFileDevice::NoError)
            throw DatabaseError(QStringLiteral("无法读取文件：%1\n%2").arg(QDir::toNativeSeparators(from), in.errorString()));
        written = WriteAll(out, block);
    }
    if (!written) {
        const QString reason = out.errorString();
        out.close();
        removeDatabaseFiles(to);
        throw DatabaseError(QStringLiteral("无法写入文件：%1\n%2").arg(QDir::toNativeSeparators(to), reason));
    }
}

QString partFileFor(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".part");
}

// What a backup killed on its way (power lost, program ended) left in the folder: its hidden
// part files, each the size of a whole database. Those older than a day are removed; a younger
// one may be another PC's backup still being written.
void removeAbandonedPartFiles(const QString &folder)
{
    static const QRegularExpression ours(QStringLiteral("^\\..+\\.[0-9a-f]{12}\\.part(-journal|-wal|-shm)?$"));
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral(".*.part*")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files)
        if (ours.match(file.fileName()).hasMatch() && file.lastModified() < dayAgo)
            QFile::remove(file.absoluteFilePath());
}

// A value read from one backend, in the form the other stores for the column.
QVariant normalised(const QVariant &value, ColumnKind kind, const SqlDialect &target)
{
    if (value.isNull())
        return {};
    bool ok = true;
    switch (kind) {
    case ColumnKind::Date: {
        const QDate date = DateFromValue(value);
        if (!date.isValid())
            return {};
        return target.isPostgres() ? QVariant(date) : QVariant(DateText(date));
    }
    case ColumnKind::Key:
    case ColumnKind::WholeNumber: {
        const qlonglong whole = value.toLongLong(&ok);
        if (ok)
            return whole;
        const double number = value.toDouble(&ok);
        return ok ? QVariant(qlonglong(number)) : QVariant();
    }
    case ColumnKind::Number: {
        // Text an older program left ("1,000.50") reads as everywhere; copyTables refuses the rest.
        const std::optional<double> number = StoredNumbers::read(value);
        return number ? QVariant(*number) : QVariant();
    }
    case ColumnKind::Bytes:
        return value.toByteArray();
    case ColumnKind::Text:
    case ColumnKind::NowText:
        break;
    }
    return value.toString();
}

// The table's columns as a list for SQL text.
QString columnList(const SchemaTable &table)
{
    QStringList names;
    for (const SchemaColumn &c : table.columns)
        names.append(c.name);
    return names.join(QLatin1Char(','));
}

// Replaces every table's rows in to by those of from; the caller holds the transactions.
void copyTables(Database &from, Database &to)
{
    for (const SchemaTable &table : Schema::tables()) {
        if (table.isView)
            continue;
        const QString names = columnList(table);
        QStringList marks;
        for (int i = 0; i < table.columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        to.exec(QStringLiteral("delete from %1").arg(table.name)).finish();
        QSqlQuery rows = from.exec(QStringLiteral("select %1 from %2").arg(names, table.name));
        QSqlQuery insert = to.query();
        const QString sql = QStringLiteral("insert into %1(%2) values(%3)").arg(table.name, names, marks.join(QLatin1Char(',')));
        if (!insert.prepare(sql))
            throw DatabaseError::fromDriver(insert.lastError(), sql);
        while (rows.next()) {
            for (int i = 0; i < table.columns.size(); ++i) {
                // A number column holding text that is no number would be lost: refuse it by name.
                if (table.columns[i].kind == ColumnKind::Number && !StoredNumbers::read(rows.value(i)))
                    throw DatabaseError(QStringLiteral("备份中 %1 表 %2 列的“%3”不是数字，恢复会丢失它，没有恢复。请在备份所在的账套中更正（vordex-cli check 列出这样的单元格）。")
                                            .arg(table.name, table.columns[i].name, rows.value(i).toString()));
                insert.bindValue(i, normalised(rows.value(i), table.columns[i].kind, to.dialect()));
            }
            if (!insert.exec())
                throw DatabaseError::fromDriver(insert.lastError(), sql);
        }
    }
}

// The rows of a checked backup in a new file made by this program's schema, so that nothing
// the backup's maker defined (triggers, views, indexes, tables of its own) comes along.
void rebuildInto(const QString &source, const QString &target)
{
    removeDatabaseFiles(target);
    DatabaseConfig config;
    config.sqlitePath = target;
    Database fresh;
    fresh.open(config);
    SchemaMigrator::migrate(fresh);
    fresh.exec(QStringLiteral("ATTACH DATABASE ? AS backup"), {source}).finish();
    fresh.transaction([&] {
        for (const SchemaTable &table : Schema::tables()) {
            if (table.isView)
                continue;
            const QString list = columnList(table);
            fresh.exec(QStringLiteral("delete from main.%1").arg(table.name)).finish();
            fresh.exec(QStringLiteral("insert into main.%1(%2) select %2 from backup.%1").arg(table.name, list)).finish();
        }
    });
    fresh.exec(QStringLiteral("DETACH DATABASE backup")).finish();
    SchemaMigrator::requireOwnObjects(fresh);
    fresh.exec(QStringLiteral("PRAGMA journal_mode=DELETE")).finish();
    fresh.close();
}

// A connection of its own to a file that is not (yet) the program's database.
class FileConnection
{
public:
    explicit FileConnection(const QString &path)
        : m_name(QStringLiteral("vordex-check-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            m_failure = db.lastError();
        else
            value(QStringLiteral("PRAGMA trusted_schema=OFF"));  // the file's own schema calls nothing
    }
    ~FileConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool failed() const { return m_failure.isValid(); }
    // Why the file cannot be read, for the user; the driver's words go to the log.
    QString reason() const
    {
        DatabaseError::fromDriver(m_failure);
        return QStringLiteral("无法作为数据库读取。");
    }
    // The first value of a statement; records the failure when it fails.
    QVariant value(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.exec(sql)) {
            m_failure = q.lastError();
            return {};
        }
        return q.next() ? q.value(0) : QVariant();
    }
    // The first column of every row of a statement with one bound value.
    QStringList list(const QString &sql, const QString &value)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        QStringList out;
        if (!q.prepare(sql)) {
            m_failure = q.lastError();
            return out;
        }
        q.addBindValue(value);
        if (!q.exec())
            m_failure = q.lastError();
        while (q.next())
            out.append(q.value(0).toString().toLower());
        return out;
    }

private:
    QString m_name;
    QSqlError m_failure;
};

QString notVordex(const QString &file, const QString &reason)
{
    return QStringLiteral("所选文件不是岚舟送货单的备份数据库，不能恢复：\n%1\n%2").arg(QDir::toNativeSeparators(file), reason);
}

} // namespace

DataBackup::DataBackup(Database &db, SystemParameters &params, const QString &appFolder)
    : m_db(db), m_params(params), m_appFolder(appFolder)
{
}

QString DataBackup::proposedFileName(const QDate &today)
{
    return QStringLiteral("岚舟送货单管理软件-启程版") + DateText(today);
}

QString DataBackup::automaticFileName(const QDateTime &now)
{
    return now.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".vordex");
}

QString DataBackup::safetyCopyFolder() const
{
    if (m_db.config().backend == SqlDialect::SQLite)
        return QFileInfo(m_db.config().sqlitePath).absolutePath();
    return m_appFolder + QStringLiteral("data");
}

QStringList DataBackup::safetyCopies() const
{
    QStringList out;
    const QDir folder(safetyCopyFolder());
    for (const QString &name : folder.entryList({QStringLiteral("before-restore-*.vordex")}, QDir::Files, QDir::Name))
        out.append(folder.absoluteFilePath(name));
    return out;
}

QString DataBackup::writeSafetyCopy(const QDateTime &now)
{
    QDir().mkpath(safetyCopyFolder());
    const QString stem = safetyCopyFolder() + QStringLiteral("/before-restore-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Never over an earlier copy: a second restore within the second gets a number.
    QString path = stem + QStringLiteral(".vordex");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("-%1.vordex").arg(n);
    writeCopy(path, false);
    return path;
}

int DataBackup::checkBackupFile(const QString &file)
{
    if (!QFileInfo(file).isFile())
        throw DatabaseError(QStringLiteral("文件不存在：%1").arg(QDir::toNativeSeparators(file)));
    FileConnection c(file);
    if (c.failed())
        throw DatabaseError(notVordex(file, c.reason()));
    const QVariant integrity = c.value(QStringLiteral("PRAGMA integrity_check"));
    if (c.failed())
        throw DatabaseError(notVordex(file, c.reason()));
    if (integrity.toString() != QLatin1String("ok"))
        throw DatabaseError(QStringLiteral("所选备份文件已损坏（完整性检查未通过），不能恢复：\n%1").arg(QDir::toNativeSeparators(file)));
    if (c.list(QStringLiteral("select name from sqlite_master where type='table' and lower(name)=?"), QStringLiteral("schema_version")).isEmpty())
        throw DatabaseError(notVordex(file, QStringLiteral("其中没有岚舟送货单的数据表。")));
    const int version = c.value(QStringLiteral("select max(version) from schema_version")).toInt();
    if (version < 1)
        throw DatabaseError(notVordex(file, QStringLiteral("其中没有数据结构版本。")));
    if (version > SchemaMigrator::latestVersion())
        throw DatabaseError(QStringLiteral("所选备份文件由更新版本的程序写入（数据结构版本 %1，本程序为 %2），不能恢复。请先升级本软件。")
                                .arg(version).arg(SchemaMigrator::latestVersion()));
    // Every table with every column: no step of the schema adds a column to a table. The print
    // views come with a later step, so an older file gets them when it is brought up to date
    // and only a file at the latest version must already hold them.
    for (const SchemaTable &table : Schema::tables()) {
        if (table.isView && version < SchemaMigrator::latestVersion())
            continue;
        const QStringList present = c.list(QStringLiteral("select name from pragma_table_info(?)"), table.name);
        if (c.failed())
            throw DatabaseError(notVordex(file, c.reason()));
        if (present.isEmpty())
            throw DatabaseError(notVordex(file, QStringLiteral("其中缺少数据表 %1。").arg(table.name)));
        for (const SchemaColumn &column : table.columns)
            if (!present.contains(column.name.toLower()))
                throw DatabaseError(notVordex(file, QStringLiteral("数据表 %1 缺少列 %2。").arg(table.name, column.name)));
    }
    return version;
}

void DataBackup::snapshotInto(const QString &file)
{
    if (m_db.config().backend == SqlDialect::SQLite) {
        m_db.exec(QStringLiteral("VACUUM INTO ?"), {file}).finish();
        return;
    }
    DatabaseConfig config;
    config.sqlitePath = file;
    Database copy;
    copy.open(config);
    SchemaMigrator::migrate(copy);
    // Every table from one snapshot of the server, so the copy is consistent.
    m_db.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")).finish();
    try {
        copy.transaction([&] { copyTables(m_db, copy); });
        m_db.exec(QStringLiteral("COMMIT")).finish();
    } catch (...) {
        try {
            m_db.exec(QStringLiteral("ROLLBACK")).finish();
        } catch (const DatabaseError &) {
        }
        throw;
    }
    // One self-contained file, like the SQLite backups.
    copy.exec(QStringLiteral("PRAGMA journal_mode=DELETE")).finish();
    copy.close();
}

void DataBackup::writeCopy(const QString &target, bool replace)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw DatabaseError(QStringLiteral("备份失败：文件夹不存在 ") + QDir::toNativeSeparators(folder));
    removeAbandonedPartFiles(folder);
    const QString part = partFileFor(target);
    try {
        snapshotInto(part);
    } catch (const DatabaseError &e) {
        removeDatabaseFiles(part);
        const QString problem = FolderWriteProblem(folder);
        if (!problem.isEmpty())
            throw DatabaseError(QStringLiteral("备份失败：不能在文件夹 %1 中写入文件（%2）。").arg(QDir::toNativeSeparators(folder), problem));
        throw DatabaseError(QStringLiteral("备份失败：") + e.text());
    }
    if (replace) {
        try {
            replaceFile(part, target);
        } catch (...) {
            removeDatabaseFiles(part);
            throw;
        }
    } else if (!QFile::rename(part, target)) {
        // rename never replaces: the target appeared while the copy was made.
        removeDatabaseFiles(part);
        throw DatabaseError(QFileInfo::exists(target) ? QStringLiteral("文件已存在，备份失败。")
                                                      : QStringLiteral("备份失败：无法写入 ") + QDir::toNativeSeparators(target));
    }
}

void DataBackup::recordBackupDate()
{
    m_params.update(m_db, kBackupDateParameter, DateText(QDate::currentDate()));
}

bool DataBackup::ownsFile(const QString &path) const
{
    const QFileInfo target(path);
    const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
    const QString dataFolder = QFileInfo(safetyCopyFolder()).canonicalFilePath();
    if (folder.isEmpty() || dataFolder.isEmpty())
        return false;
    // The same folder by another way (a link, a second mount) is the same device and node;
    // names are compared without regard to case, as Windows and many mounted disks do.
    std::error_code error;
    const bool sameFolder = std::filesystem::equivalent(nativePath(folder), nativePath(dataFolder), error);
    if (!sameFolder && folder.compare(dataFolder, Qt::CaseInsensitive) != 0)
        return false;
    const QString name = target.fileName();
    static const QRegularExpression safetyCopy(QStringLiteral("^before-restore-.*\\.vordex$"), QRegularExpression::CaseInsensitiveOption);
    if (safetyCopy.match(name).hasMatch())
        return true;
    if (m_db.config().backend != SqlDialect::SQLite)
        return false;
    const QString live = QFileInfo(m_db.config().sqlitePath).fileName();
    for (const QString &stem : QStringList{live, live + kSourceSuffix, live + kStagingSuffix})
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            if (name.compare(QString(stem + QLatin1String(suffix)), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

void DataBackup::refuseOwnedTarget(const QString &path) const
{
    if (ownsFile(path))
        throw DatabaseError(QStringLiteral("不能把备份写成数据库或数据恢复自己使用的文件：%1\n请另选文件名，最好放在数据文件夹以外。")
                                .arg(QDir::toNativeSeparators(path)));
}

void DataBackup::backupToFile(const QString &file)
{
    refuseOwnedTarget(file);
    if (QFileInfo::exists(file))
        throw DatabaseError(QStringLiteral("文件已存在，备份失败。"));
    writeCopy(file, false);
    recordBackupDate();
}

QString DataBackup::backupToFolder(const QString &folder, const QDateTime &now)
{
    if (!QFileInfo(folder).isDir())
        throw DatabaseError(QStringLiteral("备份文件夹不存在：") + QDir::toNativeSeparators(folder));
    const QString target = QDir(folder).absoluteFilePath(automaticFileName(now));
    refuseOwnedTarget(target);
    writeCopy(target, true);
    recordBackupDate();
    return target;
}

void DataBackup::stageBackup(const QString &file, const QString &staging)
{
    copyFile(file, staging);
    // The messages name the file the user chose, not its copy.
    const auto checked = [&] {
        try {
            return checkBackupFile(staging);
        } catch (const DatabaseError &e) {
            throw DatabaseError(QString(e.text()).replace(QDir::toNativeSeparators(staging), QDir::toNativeSeparators(file)));
        }
    };
    const int version = checked();
    DatabaseConfig config;
    config.sqlitePath = staging;
    {
        // Only the file's rows are taken; its triggers must not act on them meanwhile.
        Database staged;
        staged.open(config);
        QStringList triggers;
        QSqlQuery q = staged.exec(QStringLiteral("select name from sqlite_master where type = 'trigger'"));
        while (q.next())
            triggers.append(q.value(0).toString());
        q.finish();
        for (const QString &name : std::as_const(triggers))
            staged.exec(QStringLiteral("drop trigger \"%1\"").arg(QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")))).finish();
    }
    if (version < SchemaMigrator::latestVersion()) {
        // Brought up to date here, before anything of the live data changes: a file whose
        // tables do not match its recorded version fails now and is refused.
        try {
            Database staged;
            staged.open(config);
            SchemaMigrator::migrate(staged);
        } catch (const DatabaseError &e) {
            throw DatabaseError(QStringLiteral("所选备份文件的数据结构与它记录的版本（%1）不符，不能恢复：\n%2\n%3")
                                    .arg(version).arg(QDir::toNativeSeparators(file), e.text()));
        }
        checked();
    }
    // Reading a file kept in write-ahead-log mode leaves empty log files behind.
    QFile::remove(staging + QStringLiteral("-wal"));
    QFile::remove(staging + QStringLiteral("-shm"));
}

QString DataBackup::restoreFromFile(const QString &file, const QDateTime &now)
{
    if (m_db.config().backend == SqlDialect::PostgreSQL) {
        QTemporaryDir work;
        const QString staging = work.filePath(QStringLiteral("restore.vordex"));
        stageBackup(file, staging);
        DatabaseConfig config;
        config.sqlitePath = staging;
        Database backup;
        backup.open(config);
        const QString safety = writeSafetyCopy(now);
        try {
            m_db.transaction([&] { copyTables(backup, m_db); });
        } catch (...) {
            QFile::remove(safety);  // nothing was replaced
            throw;
        }
        return safety;
    }

    const QString live = m_db.config().sqlitePath;
    // The live file alone is not the data: part of it may still sit in its write-ahead log.
    if (QFileInfo(file).canonicalFilePath() == QFileInfo(live).canonicalFilePath())
        throw DatabaseError(QStringLiteral("所选文件就是正在使用的数据库，不能用它恢复。请选择备份文件。"));
    // The file is checked as copied next to the database, so what is checked is what goes in;
    // its rows go into a new file of our own making, which then replaces the database.
    const QString source = live + kSourceSuffix;
    const QString staging = live + kStagingSuffix;
    removeDatabaseFiles(source);
    removeDatabaseFiles(staging);
    const QString inUse = QStringLiteral("数据库正被其他程序使用（另一个岚舟送货单或 vordex-cli），不能恢复。请先关闭它们。");
    // The last connection to close removes the write-ahead log; a log left behind means
    // another program still has the database open, and replacing the file under it would mix
    // its log into the restored data.
    const auto othersHaveItOpen = [&] {
        m_db.close();
        return QFileInfo::exists(live + QStringLiteral("-wal"));
    };
    QString safety;
    try {
        stageBackup(file, source);
        try {
            rebuildInto(source, staging);
        } catch (const DatabaseError &e) {
            throw DatabaseError(QStringLiteral("所选备份文件中的数据不能装入本程序的数据表，不能恢复：\n%1\n%2")
                                    .arg(QDir::toNativeSeparators(file), e.text()), e.detail());
        }
        removeDatabaseFiles(source);
        if (othersHaveItOpen())
            throw DatabaseError(inUse);
        m_db.reopen();
        // Only now that the restore goes ahead; each restore keeps a copy of its own.
        safety = writeSafetyCopy(now);
        if (othersHaveItOpen()) {
            removeDatabaseFiles(safety);
            throw DatabaseError(inUse);
        }
        replaceFile(staging, live);
    } catch (...) {
        removeDatabaseFiles(source);
        removeDatabaseFiles(staging);
        if (!m_db.isOpen())
            m_db.reopen();
        throw;
    }
    m_db.reopen();
    SchemaMigrator::migrate(m_db);
    return safety;
}
