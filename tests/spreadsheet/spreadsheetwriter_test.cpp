/*
 * Writes sample grids to .xls, .xlsx and .csv and checks what comes back, first through the
 * project's own reader and then, where LibreOffice is installed, through LibreOffice. A
 * parameterized suite runs the same round trips for each extension. Separate tests cover CSV
 * formula escaping, sheet name cleanup, refused writes and their error texts, and the column
 * widths and bold header that LibreOffice renders. libreOfficeView converts a workbook to flat
 * OpenDocument and walks its XML to recover what LibreOffice shows. Tests that need LibreOffice
 * skip themselves when it is missing.
 */
#include "sheetfixture.h"

#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// The long name holds characters that sheet name cleanup replaces with "_" and is longer than a
// sheet name may be. CutSheetName is the result: "[", "]", ":" and "/" become "_", and the name is
// cut to 31 characters, the last of which is a space.
const QString LongSheetName = QStringLiteral("销售查单[全部]:2024/01/01至2024/01/31 共*?条记录的明细表");
const QString CutSheetName = QStringLiteral("销售查单_全部__2024_01_01至2024_01_31 ");

// A grid as the bill list hands it over: a header, awkward texts, numeric columns with
// typed numbers, empty cells in the middle, a short row, then 1,200 ordinary lines.
SheetData sampleSheet()
{
    SheetData sheet;
    sheet.name = LongSheetName;
    // Only the third and fourth columns are numeric, so only their texts are turned into numbers.
    // "abc" stays text, and the header's "1,000" comes back as typed.
    sheet.numericColumns = {false, false, true, true, false};
    sheet.columnWidths = {120, 80, 60, 60, 200};
    sheet.rows = {
        {"产品名称", "规格", "1,000", "单价", "备注"},
        {"螺丝 M6", "Φ6×20", "1,234.50", "0.1", "他说\"好\""},
        {"纸箱, 五层", "", "-3", " 12 ", "第一行\n第二行"},
        {"", "  两头有空格  ", "", "abc", "=1+1"},
        {"𠀀生僻字😀", "a;b\tc", "0", "1e3", ""},
        {"只有两列", "x"},
    };
    // Column two cycles through 37 values, and every seventh row leaves its last cell as a null
    // QString. The numeric columns get i and i.25.
    for (int i = 1; i <= 1200; ++i)
        sheet.rows.append({QStringLiteral("产品%1").arg(i), QStringLiteral("规格-%1").arg(i % 37), QString::number(i),
                           QString::number(i) + QStringLiteral(".25"), i % 7 == 0 ? QString() : QStringLiteral("备注%1").arg(i)});
    return sheet;
}

// What every reader gives back: numbers as "General" shows them, the header as typed,
// short rows filled up.
QList<QStringList> sampleCells()
{
    QList<QStringList> cells = sampleSheet().rows;
    // A numeric text is shown the way the "General" format shows it: the thousands separator and
    // the trailing zero are dropped.
    cells[1][2] = "1234.5";
    // Spaces around a number in a numeric column do not survive.
    cells[2][3] = "12";
    // Exponent notation comes back written out in full.
    cells[4][3] = "1000";
    // The short row is padded to the five columns of the widest row.
    cells[5] = QStringList{"只有两列", "x", "", "", ""};
    return cells;
}

QStringList filesIn(const QString &dir)
{
    // Hidden and system entries are listed too, so a leftover temporary file with a dot name would
    // still fail the comparison.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// What LibreOffice shows of a workbook, from the flat OpenDocument file it converts it to:
// the width of each column in pixels and whether the first cell of each row is bold.
struct CalcView
{
    QList<double> columnPixels;
    QList<bool> boldRows;
};

CalcView libreOfficeView(const QString &path)
{
    // The .fods file is written to a temporary directory and is named after the workbook's
    // complete base name.
    LibreOffice office;
    QTemporaryDir out;
    office.convert({path}, QStringLiteral("fods"), out.path());
    QXmlStreamReader xml(FileBytes(out.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".fods"))));
    // Turns a length with a two-letter unit into pixels at 96 per inch. For example, "1.25in"
    // gives 120 and "2.54cm" gives 96, while any other unit gives 0.
    const auto pixels = [](QString width) {
        const double perUnit = width.endsWith("in") ? 96 : width.endsWith("cm") ? 96 / 2.54 : width.endsWith("mm") ? 96 / 25.4 : 0;
        width.chop(2);
        return width.toDouble() * perUnit;
    };
    QHash<QString, double> stylePixels;
    QSet<QString> boldStyles;
    QStringList columnCellStyles;
    CalcView view;
    // Holds the name of the last style element seen, because the property elements that follow it
    // belong to that style.
    QString style;
    // Set by each table-row and cleared by its first cell, so exactly one entry per row reaches
    // boldRows.
    bool rowStarted = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"style") {
            style = a.value(QLatin1String("style:name")).toString();
        } else if (xml.name() == u"table-column-properties") {
            stylePixels[style] = pixels(a.value(QLatin1String("style:column-width")).toString());
        } else if (xml.name() == u"text-properties" && a.value(QLatin1String("fo:font-weight")) == u"bold") {
            boldStyles.insert(style);
        } else if (xml.name() == u"table-column") {
            // An absent repeat count reads as 0, and qMax makes it count once.
            for (int i = 0; i < qMax(1, a.value(QLatin1String("table:number-columns-repeated")).toInt()); ++i) {
                view.columnPixels.append(stylePixels.value(a.value(QLatin1String("table:style-name")).toString()));
                columnCellStyles.append(a.value(QLatin1String("table:default-cell-style-name")).toString());
            }
        } else if (xml.name() == u"table-row") {
            rowStarted = true;
        } else if (xml.name() == u"table-cell" && rowStarted) {
            // A cell without a style of its own has its column's.
            const QString cellStyle = a.value(QLatin1String("table:style-name")).toString();
            // Only a row's first cell is looked at, so the fallback is the first column's default
            // style. value(0) gives an empty name when no column was seen.
            view.boldRows.append(boldStyles.contains(cellStyle.isEmpty() ? columnCellStyles.value(0) : cellStyle));
            rowStarted = false;
        }
    }
    return view;
}

} // namespace

// The parameter is the file extension, without a dot.
class SpreadsheetRoundTrip : public ::testing::TestWithParam<const char *>
{
protected:
    QString extension() const { return QString::fromLatin1(GetParam()); }
    // A workbook keeps a formula-like text as a text cell; a CSV file marks it with "'".
    QList<QStringList> expectedCells() const
    {
        QList<QStringList> cells = sampleCells();
        // Row 3, column 4 holds "=1+1".
        if (extension() == "csv")
            cells[3][4] = "'=1+1";
        return cells;
    }
    QTemporaryDir dir;
};

TEST_P(SpreadsheetRoundTrip, OurReaderGivesBackEveryCell)
{
    // A non-ASCII file name also checks that paths and the CSV sheet name survive.
    const QString path = dir.filePath(QStringLiteral("送货单.") + extension());
    WriteSheet(path, sampleSheet());
    QStringList names;
    ExpectSameCells(ReadSheet(path, 0, &names), expectedCells());
    // A text file has no sheet names; the reader names its one sheet after the file.
    EXPECT_EQ(names, QStringList{extension() == "csv" ? QStringLiteral("送货单") : CutSheetName});
}

TEST_P(SpreadsheetRoundTrip, AnEmptySheetWritesAFileWithNoCells)
{
    const QString path = dir.filePath(QStringLiteral("空.") + extension());
    SheetData sheet;
    sheet.name = QStringLiteral("空表");
    WriteSheet(path, sheet);
    // A sheet with no rows reads back as an empty list, for every format.
    ExpectSameCells(ReadSheet(path), {});
}

TEST_P(SpreadsheetRoundTrip, OverwritingReplacesTheFileAndLeavesNoTemporaryFile)
{
    const QString path = dir.filePath(QStringLiteral("导出.") + extension());
    // The old contents are not a valid file in any format, so reading the result proves it was
    // replaced.
    WriteBytes(path, "old");
    SheetData sheet;
    sheet.rows = {{"新内容", "2"}};
    // With no header rows, "2" is the only cell and is compared as written.
    sheet.headerRows = 0;
    WriteSheet(path, sheet);
    ExpectSameCells(ReadSheet(path), sheet.rows);
    // Only the target is left, so any temporary file used during the write must be gone.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("导出.") + extension()});
}

TEST_P(SpreadsheetRoundTrip, LibreOfficeShowsTheSameCells)
{
    SKIP_WITHOUT_LIBREOFFICE();
    const QString path = dir.filePath(QStringLiteral("送货单.") + extension());
    WriteSheet(path, sampleSheet());
    LibreOffice office;
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    // Each format is converted into the other by LibreOffice, and the output is then read with our
    // reader. Both must match the same expected cells.
    if (extension() == "csv") {
        // Our quoting against LibreOffice's: UTF-8, every column read as text.
        office.convert({path}, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), out,
                       QStringLiteral("CSV:44,34,76,1,1/2/2/2/3/2/4/2/5/2"));
        ExpectSameCells(ReadSheet(out + QStringLiteral("/送货单.xlsx")), expectedCells());
    } else {
        office.convert({path}, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), out);
        ExpectSameCells(ReadSheet(out + QStringLiteral("/送货单.csv")), expectedCells());
    }
}

// The extension becomes the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Formats, SpreadsheetRoundTrip, ::testing::Values("xls", "xlsx", "csv"),
                         [](const auto &info) { return std::string(info.param); });

// A customer named "=HYPERLINK(…)" must not become a live formula in a spreadsheet that
// opens the exported CSV file with formulas evaluated (as Excel does).
TEST(SpreadsheetWriterTest, CsvWritesFormulaLikeTextsSoSpreadsheetsShowThemAsText)
{
    // Text starting with "=", "+", "-" or "@" gets a leading apostrophe unless it is a plain
    // number, so "-3" and "+4.5" stay as written. A field holding a quote or a comma is wrapped in
    // quotes, with inner quotes doubled. An "=" that is not the first character is left alone.
    const struct
    {
        QString cell;
        QString written;  // the field in the file
        QString shown;    // what LibreOffice shows
    } cases[] = {
        {"=HYPERLINK(\"http://example.com\",\"点我\")", "\"'=HYPERLINK(\"\"http://example.com\"\",\"\"点我\"\")\"",
         "'=HYPERLINK(\"http://example.com\",\"点我\")"},
        {"=1+1", "'=1+1", "'=1+1"},
        {"+1+1", "'+1+1", "'+1+1"},
        {"-2+3", "'-2+3", "'-2+3"},
        {"@SUM(1,2)", "\"'@SUM(1,2)\"", "'@SUM(1,2)"},
        {"=", "'=", "'="},
        {"-3", "-3", "-3"},
        {"+4.5", "+4.5", "4.5"},
        {"-1,234.50", "\"-1,234.50\"", "-1234.5"},
        {"五金=好", "五金=好", "五金=好"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("客户.csv");
    SheetData sheet;
    // With no header rows, every case is treated the same way.
    sheet.headerRows = 0;
    for (const auto &c : cases)
        sheet.rows.append({c.cell});
    WriteSheet(path, sheet);
    // The first three bytes, which come before the rows, are skipped, and lines are split on "\n".
    // The comparison below also drops the one character each line carries before its newline.
    const QList<QByteArray> lines = FileBytes(path).mid(3).split('\n');
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(QString::fromUtf8(lines.value(i)).chopped(1), cases[i].written) << cases[i].cell.toStdString();

    // The file contents are checked before this point, so they are tested even without
    // LibreOffice.
    if (LibreOffice::program().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    // Read with formulas evaluated, written back as the cells show: a formula would show its
    // result ("2", the link's text) instead of the text.
    LibreOffice office;
    const QString out = dir.filePath("out");
    QDir().mkpath(out);
    office.convert({path}, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), out,
                   QStringLiteral("CSV:44,34,76,1,,0,false,false,false,false,false,-1,true"));
    QList<QStringList> shown;
    for (const auto &c : cases)
        shown.append({c.shown});
    ExpectSameCells(ReadSheet(out + "/客户.csv"), shown);
}

TEST(SpreadsheetWriterTest, SheetNamesAreMadeAcceptableToExcel)
{
    const struct
    {
        QString given;
        QString written;
    } cases[] = {
        {"产品列表", "产品列表"},
        {"a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h"},
        {"'引号'", "引号"},
        {"", "Sheet1"},
        {"'''", "Sheet1"},
        {"history", "history_"},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"},
        {"123456789012345678901234567890😀x", "123456789012345678901234567890"},  // a pair is not cut in half
        {"123456789012345678901234567890'x", "123456789012345678901234567890"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SpreadsheetWriter::sheetName(c.given), c.written) << c.given.toStdString();
}

TEST(SpreadsheetWriterTest, AnUnknownExtensionIsRefused)
{
    QString error;
    // create refuses an .ods path, and its error names a supported extension.
    EXPECT_FALSE(SpreadsheetWriter::create(QStringLiteral("/tmp/导出.ods"), &error));
    EXPECT_TRUE(error.contains(".xlsx")) << error.toStdString();
}

TEST(SpreadsheetWriterTest, ARefusedWriteKeepsTheOldFileAndLeavesNothingElse)
{
    QTemporaryDir dir;
    SheetData tooLong;
    // One character more than the 32767 that the error text names.
    tooLong.rows = {{QString(32768, QLatin1Char('x'))}};
    SheetData tooManyRows;
    // 65537 rows. The .xls writer refuses this and points to .xlsx, while 65536 rows is written in
    // the .xls tests.
    tooManyRows.rows.resize(65537, QStringList{"1"});
    SheetData tooManyColumns;
    // 257 columns, which .xls refuses with the same .xlsx hint.
    tooManyColumns.rows = {QStringList(257, QStringLiteral("c"))};
    const struct
    {
        const char *file;
        const SheetData &sheet;
        QString reason;
    } cases[] = {
        {"long.xlsx", tooLong, "32767"},
        {"long.xls", tooLong, "32767"},
        {"rows.xls", tooManyRows, ".xlsx"},
        {"columns.xls", tooManyColumns, ".xlsx"},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        WriteBytes(path, "old");
        QString error;
        // create accepts these extensions, so only write fails here.
        EXPECT_FALSE(SpreadsheetWriter::create(path, &error)->write(path, c.sheet, &error)) << c.file;
        // Each error starts with a fixed prefix followed by the target path.
        EXPECT_TRUE(error.startsWith(QStringLiteral("无法保存文件：") + path)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
        // The old bytes are untouched, so a refused write never reaches the target.
        EXPECT_EQ(FileBytes(path), "old") << c.file;
    }
    QStringList expected{"columns.xls", "long.xls", "long.xlsx", "rows.xls"};
    // The directory holds exactly the four old files. QDir sorts by name by default, which gives
    // the expected order.
    EXPECT_EQ(filesIn(dir.path()), expected);
}

TEST(SpreadsheetWriterTest, AMissingFolderOrAFolderAsTargetIsReported)
{
    QTemporaryDir dir;
    SheetData sheet;
    sheet.rows = {{"a"}};
    const struct
    {
        QString path;
        QString reason;
    } cases[] = {
        {dir.filePath("没有这个文件夹/导出.xls"), "文件夹不存在"},
        {dir.filePath("是文件夹.xlsx"), "文件夹"},
    };
    // Creates a directory under the target's name. filesIn lists files only, so this directory
    // does not appear in the final check.
    QDir().mkpath(dir.filePath("是文件夹.xlsx"));
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(SpreadsheetWriter::create(c.path, &error)->write(c.path, sheet, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("无法保存文件：") + c.path)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
    // Neither a missing folder nor a folder as target may leave any file behind.
    EXPECT_EQ(filesIn(dir.path()), QStringList());
}

TEST(SpreadsheetWriterTest, LibreOfficeShowsTheColumnWidthsAndTheHeaderInBold)
{
    SKIP_WITHOUT_LIBREOFFICE();
    QTemporaryDir dir;
    SheetData sheet;
    sheet.rows = {{"名称", "规格", "数量"}, {"a", "b", "1"}, {"c", "d", "2"}};
    sheet.numericColumns = {false, false, true};
    sheet.columnWidths = {64, 160, 320};
    // Both workbook formats are checked; CSV has no widths or fonts.
    for (const QString file : {"宽度.xls", "宽度.xlsx"}) {
        SCOPED_TRACE(file.toStdString());
        const QString path = dir.filePath(file);
        WriteSheet(path, sheet);
        const CalcView view = libreOfficeView(path);
        // LibreOffice measures a character of the file's default font its own way, so only the
        // proportions are exact; the unit must still be about right.
        ASSERT_GE(view.columnPixels.size(), 3);
        // The first column may differ by up to 40% of its width in pixels, so the unit must be
        // roughly pixels.
        EXPECT_NEAR(view.columnPixels.at(0), sheet.columnWidths.at(0), sheet.columnWidths.at(0) * 0.4);
        // The other columns are compared by their ratio to the first: 160/64 = 2.5 and 320/64 = 5,
        // each within 0.1.
        for (int c = 1; c < 3; ++c)
            EXPECT_NEAR(view.columnPixels.at(c) / view.columnPixels.at(0),
                        double(sheet.columnWidths.at(c)) / sheet.columnWidths.at(0), 0.1)
                << "column " << c + 1;
        // Only the first three rows are checked: the header row is bold and the two data rows are
        // not.
        EXPECT_EQ(view.boldRows.mid(0, 3), (QList<bool>{true, false, false}));
    }
}
