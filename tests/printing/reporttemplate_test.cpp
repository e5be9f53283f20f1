/*
 * Tests reading and writing of ReportTemplate as JSON. everyKind builds a template with one
 * control of each kind and a grid using the column options; writing it, reading it and writing
 * again must give identical bytes. The seeded files are compared with what is written back,
 * property by property, through compareJson, which accepts keys the writer leaves out as defaults
 * (isDefault), an omitted font and colours that differ only in letter case. Further tests cover
 * the overlay and background fields, older files without them, and refusal of damaged, foreign,
 * oversized or unreadable files with a message that starts with a fixed prefix and names the
 * reason.
 */
#include "printingfixture.h"
#include "printing/reporttemplate.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

// A template with one control of every kind and a grid using every column option.
ReportTemplate everyKind()
{
    ReportTemplate t;
    t.description = QStringLiteral("测试");
    // The round trip test checks width 241 and left margin 8 from this list.
    t.page = {241, 93, 8, 5, 7, 4};
    t.font.size = 9;
    t.parameters = {QStringLiteral("本单总金额"), QStringLiteral("上单总金额")};
    const ReportControl::Kind kinds[] = {ReportControl::Text, ReportControl::Field, ReportControl::Parameter,
                                         ReportControl::Image, ReportControl::Line, ReportControl::Box,
                                         ReportControl::PageNumber, ReportControl::Sum, ReportControl::Capitals,
                                         ReportControl::Barcode};
    // Controls are stacked 5 apart, so the control at index i sits at y = 5i; the Field control at
    // index 1 is checked at y 5.
    double y = 0;
    for (const ReportControl::Kind kind : kinds) {
        ReportControl c;
        c.kind = kind;
        // Only the image control gets the logo name, which isLogo must recognise after reading
        // back.
        c.name = kind == ReportControl::Image ? QStringLiteral("LogoImage") : QString();
        c.rect = QRectF(1.5, y, 40, 5);
        c.text = kind == ReportControl::Text ? QStringLiteral("客户：{客户名称}") : QString();
        c.field = kind == ReportControl::Field || kind == ReportControl::Sum || kind == ReportControl::Barcode ? QStringLiteral("单据编号") : QString();
        c.parameter = kind == ReportControl::Parameter || kind == ReportControl::Capitals ? QStringLiteral("本单总金额") : QString();
        c.format = QStringLiteral("#,##0.00");
        c.pageScope = kind == ReportControl::Sum;
        c.font.bold = kind == ReportControl::Field;
        c.align = HAlign::Right;
        c.valign = VAlign::Bottom;
        c.border = QStringLiteral("LB");
        c.color = QColor(QStringLiteral("#b00000"));
        // Only the Barcode kind gets QrCode and the rest keep Code128, so the test can tell a
        // stored symbology from the default.
        c.barcode = kind == ReportControl::Barcode ? BarcodeType::QrCode : BarcodeType::Code128;
        t.pageHeader.controls.append(c);
        y += 5;
    }
    // An EAN-13 barcode whose text is a placeholder, appended as the control at index 10.
    ReportControl ean;
    ean.kind = ReportControl::Barcode;
    ean.barcode = BarcodeType::Ean13;
    ean.text = QStringLiteral("{商品条码}");
    ean.rect = QRectF(50, 0, 40, 10);
    t.pageHeader.controls.append(ean);
    // Ten controls 5 high: a header 50 high.
    t.pageHeader.height = y;
    ReportGrid g;
    g.linesPerPage = 5;
    g.pageSubtotal = true;
    ReportColumn number;
    number.title = QStringLiteral("序号");
    number.text = QStringLiteral("{#row}");
    number.width = 9;
    number.align = HAlign::Center;
    g.columns.append(number);
    ReportColumn amount;
    amount.title = QStringLiteral("金额");
    amount.field = QStringLiteral("金额");
    amount.format = QStringLiteral("#0.00");
    amount.align = HAlign::Right;
    amount.sum = true;
    amount.blankZero = true;
    amount.wrap = false;
    g.columns.append(amount);
    t.grid = g;
    t.pageFooter.height = 4;
    return t;
}

// What the writer leaves out because the reader takes it as the default.
bool isDefault(const QString &key, const QJsonValue &v)
{
    // Defaults are looked up by key alone, whichever object holds the key.
    static const QHash<QString, QJsonValue> defaults = {
        {"align", "left"}, {"valign", "middle"}, {"wrap", false}, {"skipEmpty", false}, {"blankZero", false}, {"sum", false},
        {"designOnly", false}, {"lineWidth", 0.2}, {"color", "#000000"}, {"scope", "report"}, {"bold", false},
        {"italic", false}, {"underline", false}, {"symbology", "code128"}, {"x", 0}, {"linesPerPage", 0},
        {"pageSubtotal", false}, {"grandTotal", true}, {"autoHeight", true},
    };
    // A key counts as default only when it is listed and its value equals the listed one.
    return defaults.contains(key) && defaults.value(key) == v;
}

// Where a template written back differs from the file it was read from, property by property
// ("sections.detail.columns[3].width: 9 → 10").
void compareJson(const QString &path, const QJsonValue &file, const QJsonValue &written, QStringList &differences)
{
    if (file.isObject() && written.isObject()) {
        const QJsonObject a = file.toObject(), b = written.toObject();
        // The union of both key sets, so keys that are only in the file and keys that are only
        // written are both seen.
        QStringList keys = a.keys() + b.keys();
        keys.removeDuplicates();
        for (const QString &k : keys) {
            const QString at = path.isEmpty() ? k : path + '.' + k;
            if (!a.contains(k)) {
                // A key only in the written template is acceptable when it states a default.
                if (!isDefault(k, b.value(k)))
                    differences.append(at + ": added");
            } else if (k == "color" && a.value(k).isString()) {
                // Colours differ only if more than letter case differs, so "#B00000" and "#b00000"
                // are the same.
                if (a.value(k).toString().compare(b.value(k).toString(), Qt::CaseInsensitive) != 0)
                    differences.append(at + ": " + a.value(k).toString() + " → " + b.value(k).toString());
            } else if (!b.contains(k)) {
                // A font the same as the one around it is left out; so are the defaults.
                if (!isDefault(k, a.value(k)) && k != "font")
                    differences.append(at + ": lost");
            } else {
                compareJson(at, a.value(k), b.value(k), differences);
            }
        }
    } else if (file.isArray() && written.isArray()) {
        const QJsonArray a = file.toArray(), b = written.toArray();
        // A count difference is reported, and then the items both arrays have are still compared
        // one by one.
        if (a.size() != b.size())
            differences.append(path + QString(": %1 items → %2").arg(a.size()).arg(b.size()));
        for (int i = 0; i < std::min(a.size(), b.size()); ++i)
            compareJson(path + QString("[%1]").arg(i), a[i], b[i], differences);
    } else if (file.isDouble() && written.isDouble()) {
        // Numbers within 1e-9 are equal, so a width read as 9 and written as 9.0000000001 passes.
        if (std::abs(file.toDouble() - written.toDouble()) > 1e-9)
            differences.append(path + QString(": %1 → %2").arg(file.toDouble()).arg(written.toDouble()));
    } else if (file != written) {
        // Each value is wrapped in a one-element array so that a scalar can be printed as compact
        // JSON.
        differences.append(path + ": " + QJsonDocument(QJsonArray{file}).toJson(QJsonDocument::Compact) + " → "
                           + QJsonDocument(QJsonArray{written}).toJson(QJsonDocument::Compact));
    }
}

} // namespace

TEST(ReportTemplateTest, JsonRoundTripKeepsEveryProperty)
{
    const QByteArray json = everyKind().toJson();
    QString error;
    const auto back = ReportTemplate::fromJson(json, &error);
    ASSERT_TRUE(back) << error.toStdString();
    // Writing the read template gives back the very bytes that were read.
    EXPECT_EQ(back->toJson(), json);
    EXPECT_EQ(back->page.width, 241);
    EXPECT_EQ(back->page.left, 8);
    ASSERT_EQ(back->pageHeader.controls.size(), everyKind().pageHeader.controls.size());
    const ReportControl &field = back->pageHeader.controls[1];
    EXPECT_EQ(field.kind, ReportControl::Field);
    EXPECT_TRUE(field.font.bold);
    EXPECT_EQ(field.rect, QRectF(1.5, 5, 40, 5));
    EXPECT_TRUE(back->pageHeader.controls[3].isLogo());
    ASSERT_TRUE(back->grid);
    EXPECT_EQ(back->grid->linesPerPage, 5);
    EXPECT_TRUE(back->grid->columns[1].sum);
    EXPECT_FALSE(back->grid->columns[1].wrap);
    EXPECT_EQ(back->pageHeader.controls[9].barcode, BarcodeType::QrCode);
    EXPECT_EQ(back->pageHeader.controls[10].barcode, BarcodeType::Ean13);
    EXPECT_EQ(back->pageHeader.controls[1].barcode, BarcodeType::Code128);
}

TEST(ReportTemplateTest, SeededTemplatesParseAndRoundTrip)
{
    for (const char *file : {"delivery-a4.json", "delivery-241x140.json", "delivery-241x93.json", "statement-a4.json",
                             "delivery-241x140-overlay.json", "delivery-241x93-overlay.json"}) {
        QString error;
        const auto t = ReportTemplate::fromJson(SeededTemplate(file), &error);
        ASSERT_TRUE(t) << file << ": " << error.toStdString();
        EXPECT_TRUE(t->hasGrid()) << file;
        // Written back, every property of the file as it stood.
        QStringList differences;
        // Any property of the file that the written template drops, adds or changes is collected
        // with its path.
        compareJson({}, QJsonDocument::fromJson(SeededTemplate(file)).object(), QJsonDocument::fromJson(t->toJson()).object(), differences);
        EXPECT_TRUE(differences.isEmpty()) << file << ":\n" << differences.join('\n').toStdString();
        // A second round trip must be stable byte for byte.
        const auto again = ReportTemplate::fromJson(t->toJson());
        ASSERT_TRUE(again) << file;
        EXPECT_EQ(again->toJson(), t->toJson()) << file;
    }
}

TEST(ReportTemplateTest, OverlayFieldsRoundTripAndOlderFilesLoadWithoutThem)
{
    EnsureGuiApplication();
    ReportTemplate t = everyKind();
    QImage scan(40, 20, QImage::Format_RGB32);
    scan.fill(QColor(QStringLiteral("#f0e0d0")));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    scan.save(&buffer, "PNG");
    // The background image is stored in the template itself as PNG bytes.
    t.background.imageData = png;
    t.background.dpi = 200;
    t.background.brightness = 55;
    t.background.preview = true;
    t.dataOnly = true;
    t.pageHeader.controls[0].designOnly = true;

    const QByteArray json = t.toJson();
    QString error;
    const auto back = ReportTemplate::fromJson(json, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->toJson(), json);
    EXPECT_EQ(back->background.imageData, png);
    EXPECT_EQ(back->background.dpi, 200);
    EXPECT_EQ(back->background.brightness, 55);
    EXPECT_TRUE(back->background.preview);
    // drawn was not set, so it must come back false.
    EXPECT_FALSE(back->background.drawn);
    EXPECT_TRUE(back->dataOnly);
    EXPECT_TRUE(back->pageHeader.controls[0].designOnly);
    EXPECT_FALSE(back->pageHeader.controls[1].designOnly);

    // A file written before these fields: loads without them and is written again unchanged.
    const QByteArray older = SeededTemplate("delivery-241x140.json");
    const auto old = ReportTemplate::fromJson(older);
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->dataOnly);
    EXPECT_FALSE(old->background.isSet());
    for (const ReportControl &c : old->pageHeader.controls)
        EXPECT_FALSE(c.designOnly);
    // Absent fields are not written at all, so older files come back unchanged.
    EXPECT_FALSE(old->toJson().contains("background"));
    EXPECT_FALSE(old->toJson().contains("designOnly"));
    EXPECT_FALSE(old->toJson().contains("dataOnly"));

    // The seeded overlay variants: only the data, on a form the program draws.
    for (const char *file : {"delivery-241x140-overlay.json", "delivery-241x93-overlay.json"}) {
        const auto overlay = ReportTemplate::fromJson(SeededTemplate(file), &error);
        ASSERT_TRUE(overlay) << file << ": " << error.toStdString();
        EXPECT_TRUE(overlay->dataOnly) << file;
        EXPECT_TRUE(overlay->background.drawn) << file;
        EXPECT_TRUE(overlay->background.imageData.isEmpty()) << file;
        EXPECT_EQ(ReportTemplate::fromJson(overlay->toJson())->toJson(), overlay->toJson()) << file;
    }

    const struct
    {
        const char *background;
        const char *why;
    } refused[] = {
        {R"({"brightness": 150})", "background.brightness"},
        {R"({"dpi": "300"})", "background.dpi"},
        {R"({"data": "not base64 !"})", "background.data"},
        {R"("scan.png")", "background"},
    };
    for (const auto &r : refused) {
        QJsonObject root = QJsonDocument::fromJson(json).object();
        // Wrapping the replacement in {"v": …} lets a bare string such as "scan.png" be parsed as
        // the value.
        root.insert(QStringLiteral("background"), QJsonDocument::fromJson(QByteArray("{\"v\":") + r.background + "}").object().value("v"));
        EXPECT_FALSE(ReportTemplate::fromJson(QJsonDocument(root).toJson(), &error)) << r.background;
        // The error names the property at fault, down to the background key.
        EXPECT_TRUE(error.contains(QString::fromLatin1(r.why))) << error.toStdString();
    }
}

TEST(ReportTemplateTest, ForeignAndDamagedFilesAreRefusedWithAReason)
{
    QByteArray random(4096, '\0');
    // A fixed seed makes the random bytes the same on every run.
    QRandomGenerator generator(42);
    for (char &c : random)
        c = static_cast<char>(generator.bounded(256));
    // The head of a binary report file of another program.
    const QByteArray foreign = QByteArray::fromHex("475250000100000078da") + random.left(200);
    const QByteArray seeded = SeededTemplate("delivery-a4.json");
    QByteArray newer = seeded;
    // Each variant replaces exact text of the seeded file; the inequality checks at the end
    // confirm the text was found.
    newer.replace("\"version\": 1", "\"version\": 7");
    QByteArray unknownKind = seeded;
    unknownKind.replace("\"type\": \"line\"", "\"type\": \"hologram\"");
    QByteArray undeclared = seeded;
    // Removing the declared parameters while the template still uses 上单总金额 must be refused with
    // that name.
    undeclared.replace("\"parameters\": [\n  \"本单总金额\",\n  \"上单总金额\"\n ]", "\"parameters\": []");
    QByteArray unknownBarcode = seeded;
    unknownBarcode.replace("\"type\": \"barcode\"", "\"type\": \"barcode\", \"symbology\": \"pdf417\"");
    QByteArray notNumber = seeded;
    notNumber.replace("\"width\": 210", "\"width\": \"wide\"");

    const struct
    {
        const char *what;
        QByteArray bytes;
        const char *reason;  // part of the message
    } cases[] = {
        {"random bytes", random, "无法读取"},
        {"another program's file", foreign, "无法读取"},
        {"truncated", seeded.left(seeded.size() / 2), "无法读取"},
        {"JSON of something else", R"({"name": "x", "sections": {}})", "vordex-report"},
        {"newer version", newer, "7"},
        {"unknown control", unknownKind, "hologram"},
        {"unknown barcode", unknownBarcode, "symbology"},
        {"undeclared parameter", undeclared, "上单总金额"},
        {"text for a number", notNumber, "page.width"},
        {"empty", QByteArray(), "无法读取"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(ReportTemplate::fromJson(c.bytes, &error)) << c.what;
        // Every refusal starts with the same prefix, followed by its own reason.
        EXPECT_TRUE(error.startsWith(QStringLiteral("不是有效的打印模板文件"))) << c.what << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << c.what << ": " << error.toStdString();
    }
    // The cases change what they claim to change.
    EXPECT_TRUE(ReportTemplate::fromJson(seeded));
    EXPECT_NE(newer, seeded);
    EXPECT_NE(unknownKind, seeded);
    EXPECT_NE(undeclared, seeded);
    EXPECT_NE(notNumber, seeded);
}

// A template file is refused by its size before it is read: a file of gigabytes costs nothing.
TEST(ReportTemplateTest, AFileLargerThanAnyTemplateIsRefusedUnread)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.json"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SeededTemplate("delivery-a4.json"));
    file.close();
    EXPECT_TRUE(ReportTemplate::fromFile(good));

    const QString huge = dir.filePath(QStringLiteral("huge.json"));
    QFile hollow(huge);
    // 64 << 30 bytes is 64 GiB, set by resizing without writing, so the file takes almost no disk
    // space.
    if (!hollow.open(QIODevice::WriteOnly) || !hollow.resize(qint64(64) << 30))
        GTEST_SKIP() << "the file system holds no sparse files";
    hollow.close();
    // An oversized file is refused by size; a missing path and a directory both give the
    // cannot-read message naming the path.
    const struct
    {
        QString path;
        QString refusal;
    } cases[] = {
        {huge, QStringLiteral("不是有效的打印模板文件：文件过大")},
        {dir.filePath(QStringLiteral("missing.json")), QStringLiteral("无法读取模板文件：") + dir.filePath(QStringLiteral("missing.json"))},
        {dir.path(), QStringLiteral("无法读取模板文件：") + dir.path()},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(ReportTemplate::fromFile(c.path, &error)) << c.path.toStdString();
        // The whole message must match, not just its start.
        EXPECT_EQ(error, c.refusal);
    }
}
