#include "sheetfixture.h"

#include "core/gbk.h"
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

// Our own .xls of two cells, 名称 and 规格 in A1 and B1.
QByteArray twoCellXls()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.xls"));
    SheetData sheet;
    sheet.rows = {{QStringLiteral("名称"), QStringLiteral("规格")}};
    WriteSheet(path, sheet);
    return FileBytes(path);
}

// Those two cells, the DIMENSIONS record claiming rows × columns.
QByteArray xlsClaiming(quint32 rows, quint16 columns)
{
    QByteArray bytes = twoCellXls();
    const qsizetype at = bytes.indexOf(QByteArray("\x00\x02\x0E\x00", 4));
    EXPECT_GT(at, 0);
    qToLittleEndian(rows, bytes.data() + at + 8);
    qToLittleEndian(columns, bytes.data() + at + 14);
    return bytes;
}

// Those two cells, the second moved to another column (from 0) as only a damaged file has it
// past column IV.
QByteArray xlsWithSecondCellInColumn(quint16 column)
{
    QByteArray bytes = twoCellXls();
    const QByteArray secondCell("\xFD\x00\x0A\x00\x00\x00\x01\x00", 8);  // LABELSST, row 1, column B
    const qsizetype at = bytes.indexOf(secondCell);
    EXPECT_GT(at, 0);
    qToLittleEndian(column, bytes.data() + at + 6);
    return bytes;
}

} // namespace

// A small file that holds a cell far out is refused with the cell and the limits named,
// before a grid that large is made; within the limits the cells read. What an .xls sheet
// claims in its DIMENSIONS record costs nothing: only the cells it holds are kept.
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
        {"claims-xfd.xls", xlsClaiming(1048576, 16384), "", 1, 2},
        {"claims-within.xls", xlsClaiming(20000, 256), "", 1, 2},
        {"far-column.xls", xlsWithSecondCellInColumn(300), "KO1", 0, 0},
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

// Inputs that once made a reader fail (kept from fuzzing) give a message or cells, and
// nothing they hold reaches past their end; the sanitized run of the suite proves the latter.
TEST(SpreadsheetReaderTest, KeptFuzzFindsAreRefusedWithAMessage)
{
    const QDir kept(QStringLiteral(VORDEX_TEST_FOLDER "/fuzzdata/xls"));
    const QStringList files = kept.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << kept.path().toStdString();
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QString error;
        const QList<QStringList> rows = firstSheetOrRefusal(kept.filePath(name), &error);
        EXPECT_TRUE(rows.isEmpty());
        EXPECT_TRUE(error.contains(QStringLiteral("文件已损坏"))) << error.toStdString();
    }
}

namespace {

// A workbook made record by record as Excel 97-2003 (BIFF8) or Excel 95 (BIFF5, texts in the
// code page, here GBK) writes one: one sheet, one row holding every kind of cell record.
QByteArray handMadeWorkbook(bool biff8, bool date1904)
{
    const auto u16 = [](quint16 v) -> QByteArray { return QByteArray(1, char(v & 0xFF)) + char(v >> 8); };
    const auto u32 = [&](quint32 v) -> QByteArray { return u16(quint16(v)) + u16(quint16(v >> 16)); };
    const auto f64 = [](double v) {
        QByteArray b(8, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const auto text = [&](const QString &t, bool byteLength) -> QByteArray {
        QByteArray chars;
        if (biff8) {
            for (QChar c : t)
                chars += u16(c.unicode());
        } else {
            chars = ToGbk(t);
        }
        const qsizetype count = biff8 ? t.size() : chars.size();
        const QByteArray length = byteLength ? QByteArray(1, char(count)) : u16(quint16(count));
        return biff8 ? QByteArray(length + '\x01' + chars) : QByteArray(length + chars);
    };
    const auto cell = [&](quint16 column, quint16 format) -> QByteArray { return u16(0) + u16(column) + u16(format); };
    const auto rk = [](qint32 hundredths) { return quint32(hundredths) << 2 | 0x03; };
    const QByteArray marker = QByteArray::fromHex("ffff");  // a formula result that is no number
    const QByteArray formulaTail = u16(0) + u32(0) + u16(0);  // options, cache, empty formula

    const QByteArray bof = u16(biff8 ? 0x0600 : 0x0500);
    QByteArray xfs;
    for (const quint16 format : {0, 14, 164, 20})  // General, a date, "yyyy/m/d h:mm", a time
        xfs += biffRecord(0x00E0, u16(0) + u16(format) + QByteArray(biff8 ? 16 : 12, '\0'));
    QByteArray sheet = biffRecord(0x0809, bof + u16(0x0010) + QByteArray(biff8 ? 12 : 4, '\0'));
    sheet += biff8 ? biffRecord(0x00FD, cell(0, 0) + u32(0)) : biffRecord(0x0204, cell(0, 0) + text("产品", false));
    sheet += biffRecord(0x0204, cell(1, 0) + text("螺丝 M6", false));
    sheet += biffRecord(0x027E, cell(2, 0) + u32(1234 << 2 | 0x02));
    sheet += biffRecord(0x027E, cell(3, 0) + u32(rk(1234)));
    sheet += biffRecord(0x00BD, u16(0) + u16(4) + u16(0) + u32(rk(500)) + u16(1) + u32(rk(4529600)) + u16(3)
                                    + u32(0x3FE00000) + u16(6));
    sheet += biffRecord(0x0203, cell(7, 2) + f64(45296.75));
    sheet += biffRecord(0x0006, cell(8, 0) + f64(4.5) + formulaTail);
    sheet += biffRecord(0x0006, cell(9, 0) + QByteArray(6, '\0') + marker + formulaTail);
    sheet += biffRecord(0x0207, text("合计", false));
    sheet += biffRecord(0x0006, cell(10, 0) + QByteArray::fromHex("010001000000") + marker + formulaTail);
    sheet += biffRecord(0x0006, cell(11, 0) + QByteArray::fromHex("020007000000") + marker + formulaTail);
    sheet += biffRecord(0x0006, cell(12, 0) + QByteArray::fromHex("030000000000") + marker + formulaTail);
    sheet += biffRecord(0x0205, cell(13, 0) + QByteArray::fromHex("0000"));
    sheet += biffRecord(0x0205, cell(14, 0) + QByteArray::fromHex("2a01"));
    sheet += biffRecord(0x000A, {});

    QByteArray globals = biffRecord(0x0809, bof + u16(0x0005) + QByteArray(biff8 ? 12 : 4, '\0'));
    globals += biffRecord(0x0042, u16(biff8 ? 1200 : 936));
    globals += biffRecord(0x0022, u16(date1904 ? 1 : 0));
    globals += biffRecord(0x041E, u16(164) + text("yyyy/m/d h:mm", !biff8));
    globals += xfs;
    const QByteArray sheetName = text("产品表", true);
    const QByteArray strings = biff8 ? biffRecord(0x00FC, u32(1) + u32(1) + text("产品", false)) : QByteArray();
    const quint32 sheetStart = quint32(globals.size() + 4 + 6 + sheetName.size() + strings.size() + 4);
    globals += biffRecord(0x0085, u32(sheetStart) + u16(0) + sheetName) + strings + biffRecord(0x000A, {});
    return CompoundFile(biff8 ? QStringLiteral("Workbook") : QStringLiteral("Book"), globals + sheet);
}

} // namespace

// Every kind of cell Excel writes reads as Excel shows it: shared and inline texts, numbers
// kept as RK, several RK numbers in one record, dates, times and date-times by their cell
// format (built-in or the workbook's own, in either date system), the results formulas had
// when the file was saved, TRUE/FALSE and errors. Excel 95 workbooks keep their texts in the
// code page.
TEST(SpreadsheetReaderTest, EveryKindOfExcel97CellReadsAsExcelShowsIt)
{
    const struct
    {
        const char *file;
        bool biff8;
        bool date1904;
        QStringList row;
    } cases[] = {
        {"excel97.xls", true, false,
         {"产品", "螺丝 M6", "1234", "12.34", "5", "2024-01-05", "12:00:00", "2024-01-05 18:00:00", "4.5", "合计",
          "TRUE", "#DIV/0!", "", "FALSE", "#N/A"}},
        {"excel97-1904.xls", true, true,
         {"产品", "螺丝 M6", "1234", "12.34", "5", "2028-01-06", "12:00:00", "2028-01-06 18:00:00", "4.5", "合计",
          "TRUE", "#DIV/0!", "", "FALSE", "#N/A"}},
        {"excel95.xls", false, false,
         {"产品", "螺丝 M6", "1234", "12.34", "5", "2024-01-05", "12:00:00", "2024-01-05 18:00:00", "4.5", "合计",
          "TRUE", "#DIV/0!", "", "FALSE", "#N/A"}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        WriteBytes(path, handMadeWorkbook(c.biff8, c.date1904));
        QStringList names;
        ExpectSameCells(ReadSheet(path, 0, &names), {c.row});
        EXPECT_EQ(names, QStringList{QStringLiteral("产品表")});
    }
}
