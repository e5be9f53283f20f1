/*
 * Supplies what the fuzz targets share: a Qt application object and a scratch folder, both created
 * once by the initializer. It also writes inputs to files in that folder, builds a SQLite shop
 * lazily, walks every sheet of a workbook, and converts between zip packages and a plain-text
 * parts form. Every file helper writes into the one scratch folder, so each call replaces the
 * previous file of the same name. When the harness itself fails or a reader breaks its contract,
 * the process ends in std::abort.
 */
#include "fuzzkit.h"

#include "spreadsheet/spreadsheetreader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace {

// The folder lives until the process exits. If it cannot be created the process aborts, since none
// of the file helpers could work without it.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir;
}

} // namespace

void FuzzInit(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    scratch();
}

// libFuzzer calls this once before any input, and defining it here gives every target that links
// this file the same setup.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzInit(argc, argv);
    return 0;
}

QByteArray FuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QString FuzzFile(const QByteArray &bytes, const QString &name)
{
    const QString path = scratch().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    return path;
}

// The static is initialised on the first call and later calls return the same shop, so parameters
// set by one input stay for the next.
FuzzShop &Shop()
{
    static FuzzShop shop = [] {
        FuzzShop s;
        s.folder = TestDataFolder::create(SqlDialect::SQLite);
        LoadSystemParameters(s.db(), s.folder->appFolder(), s.params);
        s.billColumns = GridColumns(s.db(), QStringLiteral("cqsalebill"));
        return s;
    }();
    return shop;
}

void ReadEverySheet(const QString &path)
{
    QString error;
    const std::unique_ptr<SpreadsheetReader> reader = SpreadsheetReader::open(path, &error);
    if (!reader) {
        if (error.isEmpty())
            std::abort();  // a refusal always says why
        return;
    }
    for (int i = 0; i < reader->sheetNames().size(); ++i) {
        const QList<QStringList> rows = reader->readSheet(i, &error);
        // A sheet with no rows and a message counts as a refusal. Any message left beside rows
        // aborts.
        if (rows.isEmpty() && !error.isEmpty())
            continue;
        if (!error.isEmpty())
            std::abort();  // cells and a refusal at once
    }
}

namespace {
const QByteArray kPartSeparator = QByteArrayLiteral("\n@@@\n");
}

QByteArray ZipOfParts(const QByteArray &parts)
{
    const QString path = scratch().filePath(QStringLiteral("parts.zip"));
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        std::abort();
    qsizetype from = 0;
    // Using <= means the text after the last separator, or an empty input, still forms a part. For
    // "a.xml\n<x/>\n@@@\nb" the parts are a.xml holding <x/> and b holding nothing; then from
    // passes the size and the loop ends.
    while (from <= parts.size()) {
        qsizetype end = parts.indexOf(kPartSeparator, from);
        if (end < 0)
            end = parts.size();
        const QByteArray part = parts.mid(from, end - from);
        const qsizetype newline = part.indexOf('\n');
        const QByteArray name = newline < 0 ? part : part.left(newline);
        const QByteArray content = newline < 0 ? QByteArray() : part.mid(newline + 1);
        // Empty names, and names with a NUL that a C string cannot carry, are skipped. Each kept
        // part is deflated at level 1.
        if (!name.isEmpty() && !name.contains('\0')
            && zipOpenNewFileInZip64(zip, name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 0) == ZIP_OK) {
            zipWriteInFileInZip(zip, content.constData(), unsigned(content.size()));
            zipCloseFileInZip(zip);
        }
        from = end + kPartSeparator.size();
    }
    zipClose(zip, nullptr);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

QByteArray PartsOfZip(const QString &path)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return {};
    QByteArrayList parts;
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        // The buffer is sized from the entry's uncompressed size. Each entry is rebuilt as name,
        // newline and content, the form ZipOfParts reads.
        QByteArray content(qsizetype(info.uncompressed_size), '\0');
        unzReadCurrentFile(zip, content.data(), unsigned(content.size()));
        unzCloseCurrentFile(zip);
        parts.append(QByteArray(name) + '\n' + content);
    }
    unzClose(zip);
    return parts.join(kPartSeparator);
}
