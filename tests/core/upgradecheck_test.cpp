/*
 * Tests the upgrade check. UpgradeInfo::parse reads a key=value info file into a date, address,
 * SHA-256 digest and note. isNewerThan compares that date with the installed version date text,
 * and fileName picks a local name for the download. UpgradeCheck fetches the info file and then
 * the download from a local test web server. fetchInfo ends with infoReady or failed and download
 * ends with downloaded or failed, so each test waits for one of the three signals before checking
 * the temporary folder.
 */
#include "core/upgradecheck.h"
#include "testkit/testwebserver.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QByteArray sha256Hex(const QByteArray &data)
{
    // Returns the digest as lower-case hex, the form the info file carries.
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

QByteArray infoFile(const QString &date, const QString &url, const QByteArray &hash)
{
    // Builds a well-formed info file with a comment line and a note; the cases below break one
    // field at a time.
    return QStringLiteral("# Vordex\nDATE=%1\nURL=%2\nSHA256=%3\nNOTE=修正打印问题\n").arg(date, url, QString::fromLatin1(hash)).toUtf8();
}

} // namespace

TEST(UpgradeInfoTest, ParsesOnlyCompleteSafeFiles)
{
    // 64 hex digits, the length of a SHA-256 digest written in hex.
    const QByteArray hash(64, 'a');
    struct Case
    {
        QByteArray text;
        bool valid;
    };
    // The second case shows that a byte order mark, CRLF line ends, plain http and a missing NOTE
    // are still accepted.
    const Case cases[] = {
        {infoFile("15/06/2024", "https://example.com/vordex-1.4.tar.gz", hash), true},
        {"\xEF\xBB\xBF" "DATE=15/06/2024\r\nURL=http://example.com/v.zip\r\nSHA256=" + hash + "\r\n", true},
        {infoFile("2024-06-15", "https://example.com/v.zip", hash), false},   // not dd/MM/yyyy
        {infoFile("31/02/2024", "https://example.com/v.zip", hash), false},   // no such day
        {infoFile("15/06/2024", "file:///etc/passwd", hash), false},
        {infoFile("15/06/2024", "ftp://example.com/v.zip", hash), false},
        {infoFile("15/06/2024", "https://example.com/v.zip", hash.left(63)), false},
        {infoFile("15/06/2024", "https://example.com/v.zip", QByteArray(64, 'g')), false},
        {"DATE=15/06/2024\nURL=https://example.com/v.zip\n", false},        // no hash
        {"<html>not found</html>", false},
    };
    for (const Case &c : cases) {
        QString error;
        const auto info = UpgradeInfo::parse(c.text, &error);
        EXPECT_EQ(bool(info), c.valid) << c.text.toStdString();
        // An error text is set exactly when parsing fails.
        EXPECT_EQ(error.isEmpty(), c.valid) << c.text.toStdString();
    }
    const auto info = UpgradeInfo::parse(infoFile("15/06/2024", "https://example.com/dl/vordex-1.4.tar.gz", hash), nullptr);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->date, QDate(2024, 6, 15));
    EXPECT_EQ(info->note, "修正打印问题");
    // The digest is kept as raw bytes, decoded from the hex text.
    EXPECT_EQ(info->sha256, QByteArray::fromHex(hash));
}

TEST(UpgradeInfoTest, ComparesWithTheInstalledVersionDate)
{
    UpgradeInfo info;
    info.date = QDate(2014, 3, 21);
    EXPECT_FALSE(info.isNewerThan("21/03/2014"));  // the shipped default
    EXPECT_FALSE(info.isNewerThan("22/03/2014"));
    EXPECT_TRUE(info.isNewerThan("20/03/2014"));
    EXPECT_TRUE(info.isNewerThan("03/21/2014"));   // unreadable: never hides an upgrade
    EXPECT_TRUE(info.isNewerThan(""));
    // versionDateText writes the dd/MM/yyyy form that isNewerThan reads.
    EXPECT_EQ(UpgradeInfo::versionDateText(QDate(2014, 3, 21)), "21/03/2014");
}

TEST(UpgradeInfoTest, DownloadNameIsAPlainFileName)
{
    const struct
    {
        const char *url;
        const char *name;
    } cases[] = {
        {"https://example.com/dl/vordex-1.4.tar.gz", "vordex-1.4.tar.gz"},
        {"https://example.com/dl/", "vordex-upgrade.bin"},
        {"https://example.com/dl/..%2F..%2Fsetting.ini", "setting.ini"},  // a name, in the download folder
        {"https://example.com/dl/..", "vordex-upgrade.bin"},
        {"https://example.com/.bashrc", "vordex-upgrade.bin"},
        {"https://example.com/升级.zip", "vordex-upgrade.bin"},
    };
    // Empty names, dot segments, hidden names and non-ASCII names fall back to the fixed name,
    // while an encoded path is cut to its last part.
    for (const auto &c : cases) {
        UpgradeInfo info;
        info.url = QUrl(QString::fromUtf8(c.url));
        EXPECT_EQ(info.fileName(), c.name) << c.url;
    }
}

class UpgradeCheckTest : public ::testing::Test
{
protected:
    TestWebServer web;
    QTemporaryDir folder;
    UpgradeCheck check;
    // The spies are built together with the check, so they record every signal from the start of
    // each test.
    QSignalSpy infoReady{&check, &UpgradeCheck::infoReady};
    QSignalSpy downloaded{&check, &UpgradeCheck::downloaded};
    QSignalSpy failed{&check, &UpgradeCheck::failed};

    // Waits until the check has ended one way or the other.
    void waitForEnd()
    {
        const qsizetype before = infoReady.size() + downloaded.size() + failed.size();
        // Polls for at most 200 × 50 ms = 10 s, until any of the three spies has grown past its
        // count at the start.
        for (int i = 0; i < 200 && infoReady.size() + downloaded.size() + failed.size() == before; ++i)
            QTest::qWait(50);
    }
    QStringList filesInFolder() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(UpgradeCheckTest, NewerVersionIsDownloadedAndVerified)
{
    const QByteArray program = QByteArray("new version ") + QByteArray(100000, 'x');
    web.serve("/dl/vordex-1.4.tar.gz", program);
    web.serve("/vordex.inf", infoFile("15/06/2024", web.url("/dl/vordex-1.4.tar.gz"), sha256Hex(program)));

    check.fetchInfo(QUrl(web.url("/vordex.inf")));
    waitForEnd();
    // On failure, prints the failed signal's message to show why.
    ASSERT_EQ(infoReady.size(), 1) << (failed.isEmpty() ? "" : failed.first().first().toString().toStdString());
    const UpgradeInfo info = infoReady.first().first().value<UpgradeInfo>();
    EXPECT_TRUE(info.isNewerThan("21/03/2014"));

    check.download(info, folder.path());
    waitForEnd();
    ASSERT_EQ(downloaded.size(), 1) << (failed.isEmpty() ? "" : failed.first().first().toString().toStdString());
    const QString path = downloaded.first().first().toString();
    EXPECT_EQ(path, folder.filePath("vordex-1.4.tar.gz"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), program);
    // Only the verified file is left in the folder.
    EXPECT_EQ(filesInFolder(), QStringList{"vordex-1.4.tar.gz"});
}

TEST_F(UpgradeCheckTest, ADownloadThatDoesNotMatchItsHashIsDeleted)
{
    web.serve("/dl/vordex-1.4.tar.gz", "tampered");
    web.serve("/vordex.inf", infoFile("15/06/2024", web.url("/dl/vordex-1.4.tar.gz"), sha256Hex("original")));
    check.fetchInfo(QUrl(web.url("/vordex.inf")));
    waitForEnd();
    ASSERT_EQ(infoReady.size(), 1);
    check.download(infoReady.first().first().value<UpgradeInfo>(), folder.path());
    waitForEnd();
    EXPECT_TRUE(downloaded.isEmpty());
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.first().first().toString().contains("SHA-256"));
    // A rejected download leaves nothing behind in the folder.
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(UpgradeCheckTest, MissingFilesAndBadAddressesFail)
{
    check.fetchInfo(QUrl(web.url("/no-such.inf")));
    waitForEnd();
    EXPECT_EQ(failed.size(), 1);

    web.serve("/vordex.inf", infoFile("15/06/2024", web.url("/dl/missing.zip"), sha256Hex("x")));
    check.fetchInfo(QUrl(web.url("/vordex.inf")));
    waitForEnd();
    ASSERT_EQ(infoReady.size(), 1);
    check.download(infoReady.first().first().value<UpgradeInfo>(), folder.path());
    waitForEnd();
    // A missing download fails too, adding to the one failure from the missing info file.
    EXPECT_EQ(failed.size(), 2);
    EXPECT_TRUE(downloaded.isEmpty());
    EXPECT_TRUE(filesInFolder().isEmpty());

    check.fetchInfo(QUrl("file:///etc/hostname"));
    // A file address fails synchronously, so the count is checked without waiting.
    EXPECT_EQ(failed.size(), 3);  // refused at once, nothing read
    EXPECT_EQ(infoReady.size(), 1);
}
