/*
 * Checks PictureStore. It keeps picture bytes in cq_doc_photo and mirrors each one as a file under
 * the gif folder of the application folder. store() writes both the row and the file. load()
 * rebuilds a missing file from the row and returns its path. Both refuse names that would reach
 * outside that folder.
 */
#include "core/picturestore.h"
#include "core/queryhelpers.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>

class PictureStoreTest : public BackendTest
{
protected:
    // Returns an empty array when the cache file is missing, so tests can compare content
    // directly.
    QByteArray cached(const QString &name)
    {
        QFile f(folder().appFolder() + "gif/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
VORDEX_INSTANTIATE_BACKENDS(PictureStoreTest);

// The second store, under a differently cased name, replaces the content but keeps the first
// spelling of FName. The first content holds a NUL byte, so its length is given as 11. Deleting
// the file shows that load() writes it again from the row.
TEST_P(PictureStoreTest, StoreTwiceKeepsOneRowWithTheNewContent)
{
    PictureStore store(db(), folder().appFolder());
    EXPECT_TRUE(store.load("mainlogo.PNG").isEmpty());  // never stored: the control is cleared
    ASSERT_TRUE(store.store("mainlogo.PNG", QByteArray("first\0bytes", 11)));
    ASSERT_TRUE(store.store("MAINLOGO.png", "second"));
    EXPECT_EQ(CountRows(db(), "cq_doc_photo", "FName"), 1);
    EXPECT_EQ(SelectValue(db(), "cq_doc_photo", "FName"), "mainlogo.PNG");

    QFile::remove(folder().appFolder() + "gif/mainlogo.PNG");
    const QString path = store.load("mainlogo.PNG");
    EXPECT_EQ(path, folder().appFolder() + "gif/mainlogo.PNG");
    EXPECT_EQ(cached("mainlogo.PNG"), QByteArray("second"));
}

// refreshCacheFile finds the row despite the case difference and writes the file under the name it
// was asked for. A row with no FContent counts as no picture, and no file is created for it.
TEST_P(PictureStoreTest, NameMatchIgnoresCaseAndNullContentIsNoPicture)
{
    InsertRow(db(), "cq_doc_photo", {{"FName", "COMLOGO.GIF"}, {"FContent", QByteArray("logo")}});
    PictureStore store(db(), folder().appFolder());
    EXPECT_TRUE(store.refreshCacheFile("COMLOGO.gif"));
    EXPECT_EQ(cached("COMLOGO.gif"), QByteArray("logo"));

    InsertRow(db(), "cq_doc_photo", {{"FName", "empty.png"}});
    EXPECT_TRUE(store.load("empty.png").isEmpty());
    EXPECT_FALSE(QFile::exists(folder().appFolder() + "gif/empty.png"));
}

// Parent references, either kind of slash, empty or blank names and absolute paths are all
// refused, leaving the table empty and the folder untouched.
TEST_P(PictureStoreTest, NamesThatLeaveTheCacheFolderAreRefused)
{
    PictureStore store(db(), folder().appFolder());
    for (const char *name : {"../setting.ini", "..", "a/b.png", "a\\b.png", "", " ", "/tmp/x.png"}) {
        EXPECT_FALSE(store.store(name, "x")) << name;
        EXPECT_TRUE(store.load(name).isEmpty()) << name;
    }
    EXPECT_EQ(CountRows(db(), "cq_doc_photo", "FName"), 0);
    EXPECT_FALSE(QFile::exists(folder().appFolder() + "setting.ini"));
}

// A link placed where the cache file goes is replaced by a plain file, so storing leaves the file
// the link pointed to unchanged.
TEST_P(PictureStoreTest, ALinkInPlaceOfTheCacheFileIsReplacedNotFollowed)
{
    const QString outside = folder().appFolder() + "outside.txt";
    QFile o(outside);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write("keep");
    o.close();
    QDir().mkpath(folder().appFolder() + "gif");
    ASSERT_TRUE(QFile::link(outside, folder().appFolder() + "gif/COMLOGO.gif"));

    PictureStore store(db(), folder().appFolder());
    ASSERT_TRUE(store.store("COMLOGO.gif", "new"));
    EXPECT_EQ(cached("COMLOGO.gif"), QByteArray("new"));
    QFile check(outside);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("keep"));
}
