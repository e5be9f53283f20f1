#include "sheetfixture.h"

#include "spreadsheet/compoundfile.h"

#include <QtEndian>

namespace {

QByteArray ourWorkbook(const QString &extension)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ours.") + extension);
    SheetData sheet;
    sheet.name = QStringLiteral("产品");
    for (int i = 0; i < 300; ++i)
        sheet.rows.append({QStringLiteral("产品%1").arg(i), QString::number(i)});
    WriteSheet(path, sheet);
    return FileBytes(path);
}

QByteArray biffRecord(quint16 type, const QByteArray &data)
{
    QByteArray out(4, '\0');
    qToLittleEndian(type, out.data());
    qToLittleEndian(quint16(data.size()), out.data() + 2);
    return out + data;
}

// A workbook stream that starts with FILEPASS, as Excel writes a file with an open password.
QByteArray passwordWorkbook()
{
    QByteArray bof(16, '\0');
    qToLittleEndian(quint16(0x0600), bof.data());
    qToLittleEndian(quint16(0x0005), bof.data() + 2);
    QByteArray filePass(54, '\0');
    filePass[0] = 1;  // RC4
    return CompoundFile(QStringLiteral("Workbook"),
                        biffRecord(0x0809, bof) + biffRecord(0x002F, filePass) + biffRecord(0x000A, {}));
}

// The cells of the first sheet, or none and the refusal in *error, as the import reads a file.
QList<QStringList> firstSheetOrRefusal(const QString &path, QString *error)
{
    const auto reader = SpreadsheetReader::open(path, error);
    return reader ? reader->readSheet(0, error) : QList<QStringList>();
}

QByteArray zipOf(const QList<std::pair<QString, QByteArray>> &parts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parts.zip"));
    WriteZip(path, parts);
    return FileBytes(path);
}

} // namespace

TEST(SpreadsheetReaderTest, AFileThatCannotBeReadIsExplained)
{
    const QByteArray xls = ourWorkbook("xls");
    const QByteArray xlsx = ourWorkbook("xlsx");
    const struct
    {
        const char *file;
        QByteArray bytes;  // null: no file at all
        QString reason;
    } cases[] = {
        {"missing.xls", QByteArray(), "文件不存在"},
        {"empty.xls", "", "文件是空的"},
        {"empty.xlsx", "", "文件是空的"},
        {"empty.csv", "", "文件是空的"},
        {"text.xls", "产品,规格\r\n", "不是 Excel 工作簿"},
        {"text.xlsx", "产品,规格\r\n", "不是 Excel 工作簿"},
        {"sheet.ods", "a,b", "不支持"},
        {"sheet.ods.zip", zipOf({{"content.xml", "<office:document-content/>"}}), "不是 Excel 工作簿"},
        {"header-only.xls", xls.left(512), "文件已损坏"},
        {"cut.xls", xls.left(xls.size() / 2), "文件已损坏"},
        {"no-directory.xls", xls.left(xls.size() - 512), "文件已损坏"},
        {"cut.xlsx", xlsx.left(xlsx.size() / 2), "文件已损坏"},
        {"signature-only.xlsx", xlsx.left(4), "文件已损坏"},
        {"other.xlsx", zipOf({{"readme.txt", "not a workbook"}}), "不是 Excel 工作簿"},
        {"password.xls", passwordWorkbook(), "密码"},
        {"password.xlsx", CompoundFile(QStringLiteral("EncryptedPackage"), QByteArray(5000, 'x')), "密码"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        if (!c.bytes.isNull())
            WriteBytes(path, c.bytes);
        QString error;
        EXPECT_FALSE(SpreadsheetReader::open(path, &error)) << c.file;
        EXPECT_TRUE(error.startsWith(QStringLiteral("无法读取文件：") + path)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << c.file << ": " << error.toStdString();
    }
}

TEST(SpreadsheetReaderTest, ABrokenSheetIsReportedWhenItIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.xlsx"));
    WriteZip(path, {
        {"xl/workbook.xml", R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="好" r:id="rId1"/><sheet name="坏" r:id="rId2"/><sheet name="缺" r:id="rId3"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships>
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet3.xml"/>
</Relationships>)"},
        {"xl/worksheets/sheet1.xml", R"(<worksheet><sheetData><row r="1"><c r="B1" t="inlineStr"><is><t>好</t></is></c></row></sheetData></worksheet>)"},
        {"xl/worksheets/sheet2.xml", R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>5</v></c></row>)"},
    });
    QString error;
    const auto reader = SpreadsheetReader::open(path, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    EXPECT_EQ(reader->sheetNames(), (QStringList{"好", "坏", "缺"}));
    ExpectSameCells(reader->readSheet(0, &error), {{"", "好"}});
    EXPECT_TRUE(error.isEmpty());
    for (int index : {1, 2, 3, -1}) {
        EXPECT_TRUE(reader->readSheet(index, &error).isEmpty());
        EXPECT_TRUE(error.startsWith(QStringLiteral("无法读取文件：") + path)) << error.toStdString();
    }
}

// What LibreOffice makes of a CSV file, as .xls and as .xlsx, reads like the CSV itself,
// dates and times included.
TEST(SpreadsheetReaderTest, WorkbooksMadeByLibreOfficeReadLikeTheirCsv)
{
    SKIP_WITHOUT_LIBREOFFICE();
    QList<QStringList> rows{
        {"产品名称", "规格", "数量", "单价", "日期", "时间", "备注"},
        {"螺丝, M6", "Φ6×20", "1234.5", "-3", "2024-01-05", "2024-01-05 13:45:00", "他说\"好\""},
        {"纸箱", "", "0.1", "12", "2023-12-31", "2023-12-31 00:00:01", "第一行\n第二行"},
    };
    for (int i = 1; i <= 1000; ++i)
        rows.append({QStringLiteral("产品%1").arg(i), QStringLiteral("规格%1").arg(i % 13), QString::number(i),
                     QString::number(i) + QStringLiteral(".5"), "", "", i % 3 ? QStringLiteral("备注%1").arg(i) : QString()});
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("导入.csv"));
    SheetData sheet;
    sheet.rows = rows;
    WriteSheet(csv, sheet);

    LibreOffice office;
    const QString inFilter = QStringLiteral("CSV:44,34,76,1,,1033,false,true");  // UTF-8, English dates, find dates
    office.convert({csv}, QStringLiteral("xls:MS Excel 97"), dir.path(), inFilter);
    office.convert({csv}, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), dir.path(), inFilter);
    for (const QString extension : {"xls", "xlsx"}) {
        SCOPED_TRACE(extension.toStdString());
        ExpectSameCells(ReadSheet(dir.filePath(QStringLiteral("导入.") + extension)), rows);
    }
}

// Damage anywhere in a workbook gives a message or, where the damage missed the cells, the
// cells as they were; an .xlsx checks every part it reads, so it never gives other cells.
TEST(SpreadsheetReaderTest, DamagedWorkbooksGiveAMessageNeverACrash)
{
    QTemporaryDir dir;
    for (const QString extension : {"xls", "xlsx"}) {
        const QString original = dir.filePath(QStringLiteral("good.") + extension);
        QByteArray bytes = ourWorkbook(extension);
        WriteBytes(original, bytes);
        const QList<QStringList> cells = ReadSheet(original);
        for (int step = 0; step < 100; ++step) {
            QByteArray damaged = bytes;
            const qsizetype at = damaged.size() * step / 100;
            for (qsizetype i = at; i < std::min(at + 16, damaged.size()); ++i)
                damaged[i] = char(damaged[i] ^ 0x5A);
            const QString path = dir.filePath(QStringLiteral("damaged.") + extension);
            WriteBytes(path, damaged);
            SCOPED_TRACE(QStringLiteral("%1 damaged at byte %2").arg(extension).arg(at).toStdString());
            QString error;
            const QList<QStringList> rows = firstSheetOrRefusal(path, &error);
            if (!error.isEmpty())
                EXPECT_TRUE(error.startsWith(QStringLiteral("无法读取文件：") + path)) << error.toStdString();
            else if (extension == "xlsx")
                ExpectSameCells(rows, cells);
        }
    }
}

namespace {

// An .xlsx of one sheet with these cells ("XFD1048576" → "x").
QByteArray workbookWithCells(const QList<std::pair<QString, QString>> &cells)
{
    QByteArray data;
    for (const auto &[ref, text] : cells)
        data += QStringLiteral(R"(<row><c r="%1" t="inlineStr"><is><t>%2</t></is></c></row>)").arg(ref, text).toUtf8();
    return zipOf({
        {"xl/workbook.xml", R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="表" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships>
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
</Relationships>)"},
        {"xl/worksheets/sheet1.xml", "<worksheet><dimension ref=\"A1:XFD1048576\"/><sheetData>" + data + "</sheetData></worksheet>"},
    });
}

// Our own .xls of two cells whose DIMENSIONS record claims rows × columns.
QByteArray xlsClaiming(quint32 rows, quint16 columns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("claim.xls"));
    SheetData sheet;
    sheet.rows = {{QStringLiteral("名称"), QStringLiteral("规格")}};
    WriteSheet(path, sheet);
    QByteArray bytes = FileBytes(path);
    const qsizetype at = bytes.indexOf(QByteArray("\x00\x02\x0E\x00", 4));
    EXPECT_GT(at, 0);
    qToLittleEndian(rows, bytes.data() + at + 8);
    qToLittleEndian(columns, bytes.data() + at + 14);
    return bytes;
}

} // namespace

// A small file that claims or holds a cell far out is refused with the cell and the limits
// named, before a grid that large is made; within the limits the cells read.
TEST(SpreadsheetReaderTest, ASheetPastTheLimitsIsRefusedNotGrown)
{
    const QByteArray longRow = QByteArray(300000, '\n') + QByteArray("x,").repeated(1000) + "x\n";
    const QByteArray wideRow = QByteArray("x,").repeated(1000) + "x\n";
    const struct
    {
        const char *file;
        QByteArray bytes;
        const char *refusal;  // empty: the file reads
        qsizetype rows;
        qsizetype columns;
    } cases[] = {
        {"far.xlsx", workbookWithCells({{"A1", "名称"}, {"XFD1048576", "x"}}), "XFD1048576", 0, 0},
        {"last-row.xlsx", workbookWithCells({{"A1", "名称"}, {"IV1048576", "x"}}), "IV1048576", 0, 0},
        {"within.xlsx", workbookWithCells({{"A1", "名称"}, {"C200000", "x"}}), "", 200000, 3},
        {"long-row.csv", longRow, "Q300001", 0, 0},
        {"wide-row.csv", wideRow, "IW1", 0, 0},
        {"claims-xfd.xls", xlsClaiming(1048576, 16384), "Excel 97-2003", 0, 0},
        {"claims-rows.xls", xlsClaiming(1048576, 256), "Excel 97-2003", 0, 0},
        {"claims-within.xls", xlsClaiming(20000, 256), "", 1, 2},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        WriteBytes(path, c.bytes);
        QString error;
        const QList<QStringList> rows = firstSheetOrRefusal(path, &error);
        if (QByteArray(c.refusal).isEmpty()) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(rows.size(), c.rows);
            EXPECT_EQ(rows.value(0).size(), c.columns);
            continue;
        }
        EXPECT_TRUE(rows.isEmpty());
        EXPECT_TRUE(error.startsWith(QStringLiteral("无法读取文件：") + path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.refusal))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("256 列"))) << error.toStdString();
    }
}

namespace {

// A file of that size that takes no room on disk (a hole); false where the file system has none.
bool WriteHollowFile(const QString &path, const QByteArray &head, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(head) == head.size() && file.resize(size);
}

// The package with the uncompressed size its directory gives the part changed to size.
QByteArray withDeclaredSize(QByteArray zip, const QByteArray &part, quint32 size)
{
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0; at = zip.indexOf("PK\x01\x02", at + 4)) {
        const quint16 nameLength = qFromLittleEndian<quint16>(zip.constData() + at + 28);
        if (zip.mid(at + 46, nameLength) == part)
            qToLittleEndian(size, zip.data() + at + 24);
    }
    return zip;
}

} // namespace

// A file past the size limit, or a workbook part that would unpack past it, is refused with
// its size and the limit named before anything of it is read; so is a cell longer than Excel
// allows.
TEST(SpreadsheetReaderTest, AFileThatWouldTakeTooMuchMemoryIsRefusedUnread)
{
    QTemporaryDir dir;
    const qint64 huge = qint64(64) << 30;
    for (const char *name : {"huge.csv", "huge.xls"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        if (!WriteHollowFile(path, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", huge))
            GTEST_SKIP() << "the file system holds no sparse files";
        QString error;
        EXPECT_FALSE(SpreadsheetReader::open(path, &error));
        EXPECT_EQ(error, QStringLiteral("无法读取文件：%1\n文件太大（65536 MB），可以导入的文件最多 256 MB。请只保留要导入的数据后再导入。").arg(path));
    }

    const struct
    {
        const char *file;
        QByteArray bytes;
        const char *refusal;
    } cases[] = {
        {"bomb.xlsx", withDeclaredSize(workbookWithCells({{"A1", "名称"}}), "xl/worksheets/sheet1.xml", 0x20000000),
         "工作簿中的 xl/worksheets/sheet1.xml 解压后太大（512 MB），可以导入的文件最多 256 MB。请只保留要导入的数据后再导入。"},
        {"long-cell.csv", "名称,规格\n螺丝," + QByteArray(40000, 'x') + "\n",
         "单元格 B2 的文字太长（40000 个字符），一个单元格最多 32767 个字符。"},
        {"long-cell.xlsx", workbookWithCells({{"A1", "名称"}, {"C3", QString(32768, QChar(u'长'))}}),
         "单元格 C3 的文字太长（32768 个字符），一个单元格最多 32767 个字符。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        WriteBytes(path, c.bytes);
        QString error;
        const QList<QStringList> rows = firstSheetOrRefusal(path, &error);
        EXPECT_TRUE(rows.isEmpty());
        EXPECT_EQ(error, QStringLiteral("无法读取文件：%1\n%2").arg(path, QString::fromUtf8(c.refusal)));
    }
    // The longest text a cell may hold reads whole.
    const QString path = dir.filePath(QStringLiteral("longest.csv"));
    WriteBytes(path, "a," + QByteArray(32767, 'y'));
    const QList<QStringList> rows = ReadSheet(path);
    EXPECT_EQ(rows.value(0).value(1).size(), 32767);
}
