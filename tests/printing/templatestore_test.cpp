/*
 * Exercises the store that keeps print templates as rows of cq_doc_template and writes copies as
 * .grf files into a template folder under the application folder. Each helper call builds a fresh
 * TemplateStore over the test database and folder, so a check rests only on the table row, read
 * straight through stored(), and on the files on disk. The tests cover the seeded templates,
 * case-blind look-up, refusal of names that would leave the folder, checked imports and exports,
 * picture handling, and the rules for saving, copying and deleting records, including what a
 * non-admin user may do. A second fixture starts from an unmigrated database to check that
 * migration seeds the templates without replacing one the user already has.
 */
#include "printingfixture.h"
#include "core/queryhelpers.h"
#include "core/schemamigrator.h"
#include "printing/templatestore.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>

class TemplateStoreTest : public BackendTest
{
protected:
    // A new store on every call, so nothing carries over between calls except the database and the
    // files.
    TemplateStore store() { return TemplateStore(db(), folder().appFolder()); }
    QString file(const QString &name) { return folder().appFolder() + name; }
    // Reads FContent straight from the table, bypassing the store; a name with no row gives an
    // empty array.
    QByteArray stored(const QString &name)
    {
        QSqlQuery q = db().exec("select FContent from cq_doc_template where FName=?", {name});
        return q.next() ? q.value(0).toByteArray() : QByteArray();
    }
    // ASSERT_TRUE in a void helper returns only from the helper, so a failed open marks the test
    // failed while the caller goes on.
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
VORDEX_INSTANTIATE_BACKENDS(TemplateStoreTest);

TEST_P(TemplateStoreTest, NewDatabasesHaveTheSeededTemplatesByFunction)
{
    QStringList delivery;
    // Function 103 lists only the five seeded delivery notes, in this order, and each must load;
    // on failure the load error is printed with the name.
    for (const TemplateRow &r : store().list(103)) {
        delivery.append(r.name);
        QString error;
        EXPECT_TRUE(store().load(r.name, &error)) << r.name.toStdString() << ": " << error.toStdString();
    }
    EXPECT_EQ(delivery, (QStringList{"送货单(A4)", "送货单(241×140二等分)", "送货单(241×93三等分)", "送货单(241×140二等分套打)",
                                     "送货单(241×93三等分套打)"}));
    QStringList all;
    // Function 0 lists every template: the statement template of function 1001 follows the
    // delivery notes.
    for (const TemplateRow &r : store().list(0))
        all.append(QString::number(r.function) + r.name);
    EXPECT_EQ(all, (QStringList{"103送货单(A4)", "103送货单(241×140二等分)", "103送货单(241×93三等分)", "103送货单(241×140二等分套打)",
                                "103送货单(241×93三等分套打)", "1001对账单(A4)"}));
}

TEST_P(TemplateStoreTest, FetchIgnoresLetterCaseAndWritesOnlyIntoTheTemplateFolder)
{
    InsertRow(db(), "cq_doc_template", {{"FName", "Mini"}, {"FGongneng", 103}, {"FDefault", 0}, {"FContent", QByteArray("mini bytes")}});
    // The row is named Mini but is asked for as MINI, so the look-up ignores case; the cache file
    // takes the name as asked and lands under template/.
    const QString path = store().refreshCache("MINI");
    EXPECT_EQ(path, folder().appFolder() + "template/MINI.grf");
    EXPECT_EQ(read(path), "mini bytes");

    // A parent reference, either kind of slash or a lone .. must give no path and write nothing;
    // the two existence checks below confirm that no file appeared beside the folder and no
    // subfolder was made.
    for (const char *name : {"../escape", "sub/escape", "..", "a\\b"}) {
        EXPECT_TRUE(store().cachePath(name).isEmpty()) << name;
        EXPECT_TRUE(store().refreshCache(name).isEmpty()) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(folder().appFolder() + "escape.grf"));
    EXPECT_FALSE(QFileInfo::exists(folder().appFolder() + "template/sub"));

    // No content: the file system stays as it was.
    InsertRow(db(), "cq_doc_template", {{"FName", "Empty"}, {"FGongneng", 103}, {"FDefault", 0}});
    write(file("keep.grf"), "old");
    // FetchTemplate returns false for a row without content and leaves an existing target file
    // untouched.
    EXPECT_FALSE(store().FetchTemplate("Empty", file("keep.grf")));
    EXPECT_EQ(read(file("keep.grf")), "old");
}

TEST_P(TemplateStoreTest, ImportRefusesFilesThatAreNotTemplates)
{
    const QByteArray before = stored("送货单(A4)");
    // Twelve bytes that are not a template: the import must return a refusal starting with the
    // fixed text and keep the stored content as it was.
    write(file("damaged.grf"), QByteArray("\x47\x52\x50\x00\x01 binary", 12));
    const QString refusal = store().importFile("送货单(A4)", file("damaged.grf"));
    EXPECT_TRUE(refusal.startsWith("不是有效的打印模板文件")) << refusal.toStdString();
    EXPECT_EQ(stored("送货单(A4)"), before);

    // An empty string means success. The export writes exactly the stored bytes, and importing
    // them under a lower-case spelling replaces the A4 template, because names match regardless of
    // case.
    EXPECT_EQ(store().exportFile("送货单(241×93三等分)", file("form.grf")), "");
    EXPECT_EQ(read(file("form.grf")), stored("送货单(241×93三等分)"));
    EXPECT_EQ(store().importFile("送货单(a4)", file("form.grf")), "");
    EXPECT_EQ(stored("送货单(A4)"), stored("送货单(241×93三等分)"));
    // Exporting a name with no row returns a message instead of an empty string.
    EXPECT_FALSE(store().exportFile("没有的模板", file("x.grf")).isEmpty());
}

TEST_P(TemplateStoreTest, PicturesAreCheckedOnImportAndKeptAtTheSizeTheyPrint)
{
    // Encodes a solid image of the given size as PNG bytes in memory.
    const auto png = [](const QSize &size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    // The A4 delivery note with a picture of its own in a 20 × 10 mm box and a background.
    const auto withPictures = [&](const QByteArray &picture, const QByteArray &background, double dpi) {
        // Starts from the seeded A4 JSON, appends an image control named STAMP to the page header,
        // and sets a background with its dpi. Each nested object is copied out, changed and
        // inserted back, because QJsonObject hands its values out by value.
        QJsonObject root = QJsonDocument::fromJson(SeededTemplate("delivery-a4.json")).object();
        QJsonObject sections = root.value("sections").toObject();
        QJsonObject header = sections.value("pageHeader").toObject();
        QJsonArray controls = header.value("controls").toArray();
        controls.append(QJsonObject{{"type", "image"}, {"name", "STAMP"}, {"x", 100}, {"y", 0}, {"width", 20}, {"height", 10},
                                    {"data", QString::fromLatin1(picture.toBase64())}});
        header.insert("controls", controls);
        sections.insert("pageHeader", header);
        root.insert("sections", sections);
        root.insert("background", QJsonObject{{"data", QString::fromLatin1(background.toBase64())}, {"dpi", dpi}});
        return QJsonDocument(root).toJson();
    };

    // Pictures that cannot be read are refused, naming them; nothing is stored.
    const QByteArray before = stored("送货单(A4)");
    // Each case breaks one picture. The refusal must start with that picture's name, either the
    // background or the control together with its section, followed by the fixed message.
    const struct
    {
        QByteArray picture;
        QByteArray background;
        const char *named;
    } refused[] = {
        {png({40, 20}), "plain text, not a scan", "背景图片"},
        {"GIF89a but nothing more", png({40, 20}), "pageHeader 中的图片“STAMP”"},
    };
    for (const auto &r : refused) {
        write(file("pictures.grf"), withPictures(r.picture, r.background, 0));
        const QString refusal = store().importFile("送货单(A4)", file("pictures.grf"));
        EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(r.named) + "不是可以使用的图片")) << refusal.toStdString();
        EXPECT_EQ(stored("送货单(A4)"), before);
        TemplateRecord record{0, "带图片的模板", 103, QString()};
        // Saving a new record from the same file must return the identical refusal text that the
        // import returned.
        EXPECT_EQ(store().saveRecord(record, file("pictures.grf")), refusal);
    }

    // Large ones are scaled down once, here: the stamp to its box at 300 dpi, the background
    // (6000 × 3000 pixels at 600 dpi) to 300 dpi, printing at the same size as before.
    write(file("pictures.grf"), withPictures(png({3000, 1500}), png({6000, 3000}), 600));
    // A 20 × 10 mm box at 300 dpi comes to about 236 × 118 pixels, and the test expects 237 × 118.
    // The 6000 × 3000 background taken from 600 to 300 dpi becomes 3000 × 1500, which still prints
    // at 10 × 5 inches.
    ASSERT_EQ(store().importFile("送货单(A4)", file("pictures.grf")), "");
    const std::optional<ReportTemplate> kept = ReportTemplate::fromJson(stored("送货单(A4)"));
    ASSERT_TRUE(kept);
    const ReportControl *stamp = nullptr;
    for (const ReportControl &c : kept->pageHeader.controls)
        if (c.name == "STAMP")
            stamp = &c;
    ASSERT_TRUE(stamp);
    EXPECT_EQ(QImage::fromData(stamp->imageData).size(), QSize(237, 118));
    EXPECT_EQ(QImage::fromData(kept->background.imageData).size(), QSize(3000, 1500));
    EXPECT_DOUBLE_EQ(kept->background.dpi, 300);
}

TEST_P(TemplateStoreTest, RecordsAreCheckedAddedRenamedCopiedAndDeleted)
{
    EXPECT_EQ(store().exportFile("送货单(A4)", file("a4.grf")), "");
    TemplateRecord record;
    record.function = 103;
    // The checks come in a fixed order and each call reports the first rule broken: empty name, a
    // name that leaves the folder, a name already taken, no function, a file that does not exist.
    // Only after all of them is the record saved.
    EXPECT_EQ(store().saveRecord(record), "必须输入【打印模板名称】！");
    record.name = "../外面";
    EXPECT_FALSE(store().saveRecord(record).isEmpty());
    record.name = "送货单(A4)";
    EXPECT_EQ(store().saveRecord(record, file("a4.grf")), "【打印模板名称】已经使用，请重新输入！");
    record.name = "新模板";
    record.function = 0;
    EXPECT_EQ(store().saveRecord(record), "必须选择【模板所属功能】！");
    record.function = 103;
    EXPECT_EQ(store().saveRecord(record, file("missing.grf")), "必须选择正确的【模板文件路径】！");
    // On success the record gets its new id, the row holds the file's bytes and a cache file is
    // written under the record's name.
    EXPECT_EQ(store().saveRecord(record, file("a4.grf")), "");
    EXPECT_GT(record.id, 0);
    EXPECT_EQ(stored("新模板"), read(file("a4.grf")));
    EXPECT_TRUE(QFileInfo::exists(folder().appFolder() + "template/新模板.grf"));

    // Renamed without a file: the content stays, a cache file appears under the new name and
    // the old one is left.
    record.name = "改名模板";
    EXPECT_EQ(store().saveRecord(record), "");
    EXPECT_EQ(stored("改名模板"), read(file("a4.grf")));
    EXPECT_TRUE(QFileInfo::exists(folder().appFolder() + "template/改名模板.grf"));
    EXPECT_TRUE(QFileInfo::exists(folder().appFolder() + "template/新模板.grf"));

    // Copying to a free name duplicates the content; copying again to the same name hits the
    // taken-name check.
    EXPECT_EQ(store().copyTemplate("改名模板", "副本"), "");
    EXPECT_EQ(stored("副本"), stored("改名模板"));
    EXPECT_EQ(store().copyTemplate("改名模板", "副本"), "【打印模板名称】已经使用，请重新输入！");

    // Deleting removes the row but leaves its cache file on disk.
    store().deleteTemplate(record.id);
    EXPECT_TRUE(SelectValue(db(), "cq_doc_template", "FItemID", Where("FName=?", {"改名模板"})).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder().appFolder() + "template/改名模板.grf"));

    // Clerks may not.
    InsertRow(db(), "cq_user", {{"FUserID", 7}, {"FUserName", "店员"}, {"FValid", 1}, {"FIfAdmin", 0}});
    // User 7 is valid but not an admin, so saving is refused with the permission message.
    folder().loginAs("7");
    record = TemplateRecord{0, "店员的模板", 103, {}};
    EXPECT_EQ(store().saveRecord(record), "您没有权限进行此操作！请咨询系统管理员。");
}

// Template names follow the rule of user names: no hidden characters, and a look-alike of
// another template's name is taken (the look-up by name ignores letter case too).
TEST_P(TemplateStoreTest, HiddenCharactersAndLookAlikeNamesAreRefused)
{
    const QString taken = "【打印模板名称】已经使用，请重新输入！";
    const struct
    {
        QString name, message;
    } cases[] = {
        {"送货单(a4)", taken},
        {"送货单（Ａ４）", taken},  // full-width brackets and letters
        {"送货单 (A4)", ""},
        {"送货\t单", "【打印模板名称】不能含有制表符、换行或看不见的字符（U+0009），请重新输入！"},
        {"送货单" + QString(QChar(0x200B)), "【打印模板名称】不能含有制表符、换行或看不见的字符（U+200B），请重新输入！"},
        {"送货\n单", "【打印模板名称】不能含有制表符、换行或看不见的字符（U+000A），请重新输入！"},
    };
    // An empty expected message means the name is accepted. A plain space inside the name passes,
    // letter-case and full-width variants of an existing name count as taken, and each hidden
    // character is reported by its code point.
    for (const auto &c : cases) {
        TemplateRecord record{0, c.name, 103, {}};
        EXPECT_EQ(store().saveRecord(record), c.message) << c.name.toStdString();
    }
    // Copying checks names the same way: a single full-width letter in the new name still matches
    // the A4 template.
    EXPECT_EQ(store().copyTemplate("送货单(A4)", "送货单(Ａ4)"), taken);
}

class TemplateMigrationTest : public BackendTest
{
protected:
    // Leaves the database unmigrated, so the test can stop migration part way and add its own row
    // first.
    bool migrateOnSetUp() const override { return false; }
};
VORDEX_INSTANTIATE_BACKENDS(TemplateMigrationTest);

TEST_P(TemplateMigrationTest, OlderDatabasesGetTheTemplatesAndKeepTheirOwn)
{
    // Migrates only up to 4, adds a template whose name differs from a seeded one only in letter
    // case, then runs the remaining migration.
    SchemaMigrator::migrate(db(), 4);
    InsertRow(db(), "cq_doc_template", {{"FName", "送货单(a4)"}, {"FGongneng", 103}, {"FDefault", 0}, {"FContent", QByteArray("own")}});
    SchemaMigrator::migrate(db());
    folder().loginAs("1");
    QStringList names;
    for (const TemplateRow &r : TemplateStore(db(), folder().appFolder()).list(0))
        names.append(r.name);
    // The user's row keeps its lower-case name and its own bytes, and no second A4 delivery note
    // is seeded beside it.
    EXPECT_EQ(names, (QStringList{"送货单(a4)", "送货单(241×140二等分)", "送货单(241×93三等分)", "送货单(241×140二等分套打)",
                                  "送货单(241×93三等分套打)", "对账单(A4)"}));
    QSqlQuery q = db().exec("select FContent from cq_doc_template where FName=?", {"送货单(a4)"});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toByteArray(), "own");
}
