/*
 * Writes each case's bytes to one CSV file, reads it back through ReadSheet, and checks the cells
 * and that the single sheet takes the file's base name.
 */
#include "sheetfixture.h"

#include <QStringEncoder>

namespace {

QByteArray utf16le(const QString &text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    // Prefixes the UTF-16 little-endian byte order mark, which the encoder leaves out under its
    // default flags.
    return QByteArray("\xFF\xFE") + QByteArray(encoder(text));
}

} // namespace

TEST(CsvFileReaderTest, EncodingsSeparatorsAndQuotes)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        QList<QStringList> rows;
    } cases[] = {
        {"UTF-8 with a byte order mark, quotes doubled inside quotes",
         "\xEF\xBB\xBF名称,备注\r\n\"螺丝, M6\",\"他说\"\"好\"\"\"\r\n", {{"名称", "备注"}, {"螺丝, M6", "他说\"好\""}}},
        {"UTF-8 without the mark, a line break inside quotes, no break at the end",
         "a,\"第一行\n第二行\"\nb,c", {{"a", "第一行\n第二行"}, {"b", "c"}}},
        {"GBK from an old Excel", "\xB2\xFA\xC6\xB7,\xB9\xE6\xB8\xF1\r\n\xC2\xDD\xCB\xBF,M6\r\n",
         {{"产品", "规格"}, {"螺丝", "M6"}}},
        {"semicolons when the first line has no comma", "a;b;c\n1;2;3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"tabs when the first line has no comma", "a\tb\n\"x;y\"\tz\n", {{"a", "b"}, {"x;y", "z"}}},
        {"a comma in the first line wins", "a;b,c\n", {{"a;b", "c"}}},
        {"Excel's Unicode text: UTF-16 with tabs", utf16le("名称\t数量\r\n螺丝\t5\r\n"), {{"名称", "数量"}, {"螺丝", "5"}}},
        {"empty lines and empty fields keep their places", "a,b\n\n,c,\n", {{"a", "b"}, {"", ""}, {"", "c"}}},
        {"carriage returns alone end lines", "a,b\rc,d", {{"a", "b"}, {"c", "d"}}},
        {"a quote that is never closed runs to the end", "a,\"open\nstill", {{"a", "open\nstill"}}},
        {"a quote inside a field is kept", "5\" pipe,x\n", {{"5\" pipe", "x"}}},
    };
    QTemporaryDir dir;
    // A non-ASCII name checks that the sheet name comes from the file name without .csv.
    // WriteBytes truncates, so each case replaces the last one.
    const QString path = dir.filePath(QStringLiteral("客户.csv"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        QStringList names;
        // The empty-lines case expects the blank line as two empty cells, and ",c," as only two
        // cells.
        ExpectSameCells(ReadSheet(path, 0, &names), c.rows);
        EXPECT_EQ(names, QStringList{"客户"});
    }
}
