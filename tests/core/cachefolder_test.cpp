/*
 * Checks that ClearCacheFolder deletes the files and symbolic links lying directly in a folder,
 * hidden ones included. It must leave alone the subfolders and what they hold, whatever a link
 * points to, a folder that is itself a link, and a folder that does not exist.
 */
#include "core/cachefolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE inside a void helper returns only from the helper, so a failed open lets the test go
// on and fail later on the missing file.
void writeFile(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

TEST(CacheFolderTest, RemovesFilesAndLinksButNeverFollowsThem)
{
    QTemporaryDir root;
    const QString cache = root.filePath("tmp");
    const QString outside = root.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(cache + "/sub"));
    ASSERT_TRUE(QDir().mkpath(outside));
    writeFile(cache + "/a.gif");
    writeFile(cache + "/.hidden");
    writeFile(cache + "/sub/kept.txt");
    writeFile(outside + "/precious.txt");
    // If ClearCacheFolder followed this link into the outside folder, precious.txt would be
    // deleted and the last check would fail.
    ASSERT_TRUE(QFile::link(outside, cache + "/dirlink"));
    ASSERT_TRUE(QFile::link(outside + "/precious.txt", cache + "/filelink"));

    ClearCacheFolder(cache);

    // Hidden and System widen the listing to dot files and links, so "sub" being the only entry
    // shows every file and both links were removed.
    EXPECT_EQ(QDir(cache).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList{"sub"});
    EXPECT_TRUE(QFile::exists(cache + "/sub/kept.txt"));  // nothing below the folder is visited
    EXPECT_TRUE(QFile::exists(outside + "/precious.txt"));
}

TEST(CacheFolderTest, AFolderThatIsALinkIsLeftAlone)
{
    QTemporaryDir root;
    const QString outside = root.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    writeFile(outside + "/precious.txt");
    // The cache path is itself a link to the outside folder, and neither it nor the missing path
    // may cause anything to be deleted.
    ASSERT_TRUE(QFile::link(outside, root.filePath("gif")));
    ClearCacheFolder(root.filePath("gif"));
    ClearCacheFolder(root.filePath("missing"));
    EXPECT_TRUE(QFile::exists(outside + "/precious.txt"));
}
