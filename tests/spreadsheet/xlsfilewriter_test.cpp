#include "sheetfixture.h"

#include <random>

namespace {

QString repeated(const QString &piece, int length)
{
    QString text;
    while (text.size() < length)
        text += piece;
    return text.left(length);
}

// Texts of every length and mix, many thousand of them: the string table runs over many
// CONTINUE records and its breaks fall in every kind of place. The last row's texts are
// longer than one record (more than 8,223 bytes) and go on over several CONTINUE records.
SheetData manyStrings()
{
    const QStringList pieces{"送货单", "A4复印纸", "Müller ×2 ¥", "😀", "螺丝M6x20", "\"", ",", "\n", " "};
    std::mt19937 random(7);
    SheetData sheet;
    sheet.headerRows = 0;
    for (int r = 0; r < 1000; ++r) {
        QStringList row;
        for (int c = 0; c < 4; ++c) {
            QString text = QString::number(r * 4 + c);
            const int count = int(random() % 12);
            for (int i = 0; i < count; ++i)
                text += pieces.at(random() % pieces.size());
            row.append(text);
        }
        sheet.rows.append(row);
    }
    sheet.rows.append({repeated("长文本", 12000), repeated("long text ", 20000), repeated("Zürich ", 9000), "末"});
    return sheet;
}

} // namespace

// The shared string table starts with 8 bytes of counts; a text of n Latin-1 characters
// takes 3 + n bytes, so a first text of the given length puts the second one where a record
// of 8224 bytes ends.
TEST(XlsFileWriterTest, TextsAcrossTheEndOfARecordComeBackWhole)
{
    const QString chinese = repeated("货物名称规格", 3000);
    const struct
    {
        int filler;
        QString text;
        const char *where;
    } cases[] = {
        {8211, chinese, "the text's header does not fit"},
        {8209, chinese, "the header fits, no character does"},
        {8208, chinese, "the header and one character fit"},
        {8208, "😀" + chinese, "a surrogate pair where one character fits"},
        {8206, "😀😀" + chinese, "a surrogate pair fits exactly"},
        {8100, repeated("Müller ×2 ¥ ", 8000), "Latin-1 text, stored one byte a character"},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SheetData sheet;
        sheet.headerRows = 0;
        sheet.rows = {{QString(c.filler, QLatin1Char('x'))}, {c.text}, {"after"}};
        const QString path = dir.filePath(QStringLiteral("%1.xls").arg(c.filler));
        WriteSheet(path, sheet);
        SCOPED_TRACE(c.where);
        ExpectSameCells(ReadSheet(path), sheet.rows);
    }
}

TEST(XlsFileWriterTest, ALargeStringTableComesBackWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("strings.xls"));
    const SheetData sheet = manyStrings();
    WriteSheet(path, sheet);
    ExpectSameCells(ReadSheet(path), sheet.rows);
}

TEST(XlsFileWriterTest, LibreOfficeReadsALargeStringTable)
{
    SKIP_WITHOUT_LIBREOFFICE();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("strings.xls"));
    const SheetData sheet = manyStrings();
    WriteSheet(path, sheet);
    LibreOffice office;
    office.convert({path}, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), dir.path());
    ExpectSameCells(ReadSheet(dir.filePath(QStringLiteral("strings.csv"))), sheet.rows);
}

// 65,536 rows is all a BIFF8 sheet holds; with eight columns of numbers the file needs more
// FAT sectors than the compound file's header can list.
TEST(XlsFileWriterTest, TheLastRowABiff8SheetHoldsIsWritten)
{
    SheetData sheet;
    sheet.headerRows = 0;
    sheet.numericColumns = QList<bool>(8, true);
    for (int r = 0; r < 65536; ++r) {
        QStringList row;
        for (int c = 0; c < 8; ++c)
            row.append(QString::number(r * 8 + c));
        sheet.rows.append(row);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("max.xls"));
    WriteSheet(path, sheet);
    ASSERT_GT(FileBytes(path).size(), 109 * 128 * 512);
    ExpectSameCells(ReadSheet(path), sheet.rows);
}
