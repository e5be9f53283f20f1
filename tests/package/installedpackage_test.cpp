// The Debian package as a shop's IT helper installs it: built by CPack from this build folder,
// unpacked into a temporary root, and started from there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Result of one started program; code stays -1 whenever the process did not exit normally, for
// example when it crashed or was killed after the time limit in run().
struct ToolRun
{
    int code = -1;
    QString out;
    QString err;
};

// Starts program with args, optionally in folder, and blocks until it ends. VORDEX_HOME and
// VORDEX_PASSWORD are removed from the inherited environment, so values set in the shell that runs
// the tests never reach the started tool; the tests pass --home themselves instead.
ToolRun run(const QString &program, const QStringList &args, const QString &folder = QString())
{
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("VORDEX_HOME"));
    env.remove(QStringLiteral("VORDEX_PASSWORD"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    // The wait is 300000 ms, five minutes; a run that outlasts it is killed rather than left
    // hanging the suite.
    if (!p.waitForFinished(300000))
        p.kill();
    // Both streams are read only after the process has finished and are decoded as UTF-8, so
    // Chinese messages survive into failure output.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class InstalledPackageTest : public ::testing::Test
{
protected:
    // Runs once for all tests of the suite: it checks the two tools, builds the package with cpack
    // into <tmp>/out, then unpacks it into <tmp>/root. Problems are stored in missing or failure
    // instead of asserting here; SetUp turns them into a skip or a failure for every test. Only
    // the first missing tool is reported.
    static void SetUpTestSuite()
    {
        for (const char *tool : {"dpkg-deb", "desktop-file-validate"})
            if (missing.isEmpty() && QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                missing = QString::fromLatin1(tool) + QStringLiteral(" is missing: the Debian package is not tested here");
        if (!missing.isEmpty())
            return;
        // Allocated on the heap and kept until TearDownTestSuite, so the built package and its
        // unpacked tree outlive each single test; the tests share one build.
        dir = new QTemporaryDir;
        const ToolRun cpack = run(QStringLiteral(VORDEX_CPACK),
                              {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                               QStringLiteral(VORDEX_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), dir->filePath(QStringLiteral("out"))},
                              dir->path());
        const QStringList debs = QDir(dir->filePath(QStringLiteral("out"))).entryList({QStringLiteral("vordex_*.deb")});
        // Exactly one vordex_*.deb must appear; none or several both count as a failed build, with
        // cpack's output as the message.
        if (cpack.code != 0 || debs.size() != 1) {
            failure = QStringLiteral("cpack: ") + cpack.out + cpack.err;
            return;
        }
        deb = dir->filePath(QStringLiteral("out/") + debs[0]);
        // dpkg-deb -x only extracts the file tree, so the package is examined without installing
        // it system-wide or running its maintainer scripts.
        const ToolRun unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, dir->filePath(QStringLiteral("root"))});
        if (unpack.code != 0)
            failure = QStringLiteral("dpkg-deb -x: ") + unpack.err;
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the whole temporary folder, package and unpacked root
        // included.
        delete dir;
        dir = nullptr;
    }
    // A missing tool skips each test; a failed build or unpack fails each test with the stored
    // message.
    void SetUp() override
    {
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    // Maps a path below usr of the unpacked root, e.g. "bin/vordex" becomes
    // <tmp>/root/usr/bin/vordex.
    static QString installed(const QString &path) { return dir->filePath(QStringLiteral("root/usr/") + path); }
    // Reads one control field of the built package through dpkg-deb -f, with the trailing newline
    // trimmed.
    static QString field(const char *name)
    {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QString::fromLatin1(name)}).out.trimmed();
    }

    static inline QString missing;
    static inline QString failure;
    static inline QString deb;
    static inline QTemporaryDir *dir = nullptr;
};

// Each test builds the package once (cpack takes several seconds), so the checks are few tests.
TEST_F(InstalledPackageTest, NamesItselfWhatItNeedsAndWhatItHolds)
{
    // With an Architecture field of amd64 the expected name is vordex_1.3.0_amd64.deb.
    EXPECT_EQ(QFileInfo(deb).fileName(), "vordex_1.3.0_" + field("Architecture") + ".deb");
    EXPECT_EQ(field("Package"), "vordex");
    // Checked by contains(), so version constraints and the order of the entries do not matter.
    const QString depends = field("Depends");
    // From the binaries (shlibdeps), and the SQLite driver they load as a plugin.
    for (const char *package : {"libqt6widgets6", "libqt6sql6", "libqt6printsupport6", "libsodium23", "libsqlite3-0", "libqt6sql6-sqlite"})
        EXPECT_TRUE(depends.contains(QString::fromLatin1(package))) << package << " missing in " << depends.toStdString();
    // Compared whole, so the order of the entries and the fcitx5/ibus alternative must match
    // exactly.
    EXPECT_EQ(field("Recommends"), "fonts-wqy-microhei, libqt6sql6-psql, fcitx5-frontend-qt6 | ibus");

    // The programs, the menu entry, the icons and the documents.
    for (const char *path : {"bin/vordex", "bin/vordex-cli", "share/applications/vordex.desktop", "share/man/man1/vordex-cli.1.gz",
                             "share/man/man1/vordex.1.gz", "share/doc/vordex/copyright", "share/doc/vordex/changelog.gz"})
        EXPECT_TRUE(QFileInfo(installed(QString::fromLatin1(path))).isFile()) << path;
    for (int size : {48, 128, 256}) {
        const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/vordex.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
    }
    QFile svg(installed(QStringLiteral("share/icons/hicolor/scalable/apps/vordex.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    QFile guide(installed(QStringLiteral("share/doc/vordex/guide-zh_CN.html")));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(guide.readAll()).contains(QStringLiteral("使用指南")));
}

TEST_F(InstalledPackageTest, TheInstalledCliStartsAndTheDesktopEntryIsValid)
{
    // The data folder lives inside the temporary folder and is passed with --home, since run()
    // removes VORDEX_HOME.
    const QString home = dir->filePath(QStringLiteral("home"));
    const ToolRun init = run(installed(QStringLiteral("bin/vordex-cli")), {QStringLiteral("--home"), home, QStringLiteral("init")});
    ASSERT_EQ(init.code, 0) << init.err.toStdString();
    EXPECT_TRUE(init.out.contains(home + QStringLiteral("/data/vordex.db"))) << init.out.toStdString();
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/data/vordex.db")).isFile());
    const ToolRun info = run(installed(QStringLiteral("bin/vordex-cli")), {QStringLiteral("--home"), home, QStringLiteral("info")});
    ASSERT_EQ(info.code, 0) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("sqlite"))) << info.out.toStdString();

    const QString entry = installed(QStringLiteral("share/applications/vordex.desktop"));
    const ToolRun validate = run(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(validate.code, 0);
    // Warnings count as failure too: desktop-file-validate must print nothing at all.
    EXPECT_EQ(validate.out + validate.err, "");
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is split into whole lines, so each expected entry must be a complete line, not a
    // prefix of a longer one.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const char *line : {"Name=Vordex 送货单", "Name[zh_CN]=送货单管理", "Exec=vordex", "Icon=vordex", "Categories=Office;Finance;"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
}
