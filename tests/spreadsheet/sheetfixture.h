/*
 * Helpers shared by the spreadsheet tests. They write and read sheets through SpreadsheetWriter
 * and SpreadsheetReader, compare tables down to the first cell that differs, and read and write
 * raw file bytes. They also build zip packages part by part with minizip and run LibreOffice
 * conversions in a private profile, with a macro that skips a test when LibreOffice is absent.
 */
#pragma once

#include "spreadsheet/spreadsheetreader.h"
#include "spreadsheet/spreadsheetwriter.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <minizip/zip.h>
#include <utility>

// The ASSERT macros here return only from this helper, so the caller keeps running after a failed
// write.
inline void WriteSheet(const QString &path, const SheetData &sheet)
{
    QString error;
    const auto writer = SpreadsheetWriter::create(path, &error);
    ASSERT_TRUE(writer) << error.toStdString();
    ASSERT_TRUE(writer->write(path, sheet, &error)) << error.toStdString();
}

// The cells of one sheet; names, when asked for, gets the sheet list.
inline QList<QStringList> ReadSheet(const QString &path, int index = 0, QStringList *names = nullptr)
{
    QString error;
    const auto reader = SpreadsheetReader::open(path, &error);
    EXPECT_TRUE(reader) << error.toStdString();
    // Failures use EXPECT and return an empty table, so the calling test goes on and its cell
    // comparison reports the gap.
    if (!reader)
        return {};
    if (names)
        *names = reader->sheetNames();
    const QList<QStringList> rows = reader->readSheet(index, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return rows;
}

inline std::string Shortened(const QString &text)
{
    // For example, 40000 characters print as the first 80 followed by "…(40000 characters)".
    return text.size() <= 80 ? text.toStdString()
                             : QStringLiteral("%1…(%2 characters)").arg(text.left(80)).arg(text.size()).toStdString();
}

// Compares two tables and names the first cell that differs, not the whole table.
inline void ExpectSameCells(const QList<QStringList> &actual, const QList<QStringList> &expected)
{
    const qsizetype rows = std::max(actual.size(), expected.size());
    for (qsizetype r = 0; r < rows; ++r) {
        // A row one side lacks compares as an empty row, and a cell one side lacks shows as
        // "<missing>", so a missing cell never equals an empty one. Positions in the message count
        // from 1.
        const QStringList a = r < actual.size() ? actual.at(r) : QStringList();
        const QStringList e = r < expected.size() ? expected.at(r) : QStringList();
        const qsizetype columns = std::max(a.size(), e.size());
        for (qsizetype c = 0; c < columns; ++c) {
            const QString av = c < a.size() ? a.at(c) : QStringLiteral("<missing>");
            const QString ev = c < e.size() ? e.at(c) : QStringLiteral("<missing>");
            if (av != ev) {
                ADD_FAILURE() << "cell row " << r + 1 << " column " << c + 1 << ": got \"" << Shortened(av)
                              << "\", expected \"" << Shortened(ev) << "\"";
                return;
            }
        }
    }
}

inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    // An unreadable file gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate leaves no bytes behind from a longer earlier file at the same path.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A zip package of the given parts, for workbooks made by hand.
inline void WriteZip(const QString &path, const QList<std::pair<QString, QByteArray>> &parts)
{
    // APPEND_STATUS_CREATE starts a new archive, and each part is deflated at the default level
    // under its UTF-8 name.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_TRUE(zip);
    for (const auto &[name, data] : parts) {
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, data.constData(), unsigned(data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// LibreOffice in headless mode with a profile of its own, so tests may run side by side.
class LibreOffice
{
public:
    // Empty when LibreOffice is not installed.
    static QString program()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
        // Falls back to soffice, and returns empty when neither is found on PATH.
        return program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("soffice")) : program;
    }

    // Converts the files into outDir ("csv:…", "xls:…"); inFilter reads the input.
    void convert(const QStringList &files, const QString &filter, const QString &outDir, const QString &inFilter = QString())
    {
        // A profile in this object's own temporary folder, passed as a file URL, keeps concurrent
        // instances apart; --norestore skips restoring earlier sessions.
        QStringList arguments{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_profile.path()).toString(),
                              QStringLiteral("--headless"), QStringLiteral("--norestore"),
                              QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), outDir};
        if (!inFilter.isEmpty())
            arguments << QStringLiteral("--infilter=") + inFilter;
        QProcess process;
        // Merged channels let the failure message show both output streams.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program(), arguments + files);
        // Waits up to 300000 ms, that is, five minutes.
        ASSERT_TRUE(process.waitForFinished(300000)) << "LibreOffice did not finish";
        ASSERT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
    }

private:
    QTemporaryDir m_profile;
};

// The do/while (false) makes the macro a single statement. GTEST_SKIP returns from the enclosing
// function, so the macro belongs in the test body itself.
#define SKIP_WITHOUT_LIBREOFFICE()                                  \
    do {                                                            \
        if (LibreOffice::program().isEmpty())                       \
            GTEST_SKIP() << "LibreOffice is not installed";         \
    } while (false)
