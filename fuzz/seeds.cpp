// Writes the starting corpus of every fuzz target into FOLDER/<target>/, made with the
// program's own writers and files: scripts/fuzz runs it before the first run of a target.
#include "fuzzkit.h"

#include "admin/databackup.h"
#include "spreadsheet/spreadsheetwriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace {

// The output root from the command line, set in main before any seed is written.
QString g_folder;

// Writes bytes to FOLDER/target/name and makes the folder if needed; target is the fuzz target's
// name. A failed write ends the program with status 1.
void seed(const char *target, const QString &name, const QByteArray &bytes)
{
    const QString folder = g_folder + QLatin1Char('/') + QLatin1String(target);
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A product list as a shop imports it: texts, Chinese, numbers, an empty cell, a long text.
SheetData productSheet()
{
    SheetData sheet;
    sheet.name = QStringLiteral("产品");
    // The cells test quoting and parsing: a quote, a comma inside a cell, text that looks like a
    // formula, a thousands separator, a negative number, an empty cell and 300 repeated
    // characters.
    sheet.rows = {{QStringLiteral("名称"), QStringLiteral("规格"), QStringLiteral("单价"), QStringLiteral("备注")},
                  {QStringLiteral("螺丝"), QStringLiteral("M6*20"), QStringLiteral("0.35"), QString()},
                  {QStringLiteral("角铁"), QStringLiteral("40x40x4"), QStringLiteral("1,234.5"), QStringLiteral("=1+1")},
                  {QStringLiteral("\"引号\""), QStringLiteral("a,b"), QStringLiteral("-7"), QString(300, QChar(u'长'))}};
    sheet.numericColumns = {false, false, true, false};
    return sheet;
}

void spreadsheetSeeds()
{
    QTemporaryDir dir;
    // Each suffix is both the file's extension, which picks the writer, and the folder of the
    // target that reads it.
    for (const char *suffix : {"xls", "xlsx", "csv"}) {
        const QString path = dir.filePath(QStringLiteral("products.") + QLatin1String(suffix));
        QString error;
        const auto writer = SpreadsheetWriter::create(path, &error);
        if (!writer || !writer->write(path, productSheet(), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            std::exit(1);
        }
        seed(suffix, QStringLiteral("products.") + QLatin1String(suffix), fileBytes(path));
        // The xlsx target also gets the parts form. Since that text does not start with PK,
        // fuzz_xlsx feeds it through ZipOfParts.
        if (QLatin1String(suffix) == QLatin1String("xlsx"))
            seed("xlsx", QStringLiteral("products-parts"), PartsOfZip(path));
    }
    // One text with quoted commas, doubled quotes, CRLF and LF line endings, a semicolon and a
    // tab, first saved as UTF-8 with its byte-order mark.
    const QString utf8 = QStringLiteral("名称,规格\n\"螺,丝\",\"M6 \"\"粗\"\"\"\r\n角铁;x\t1\n");
    seed("csv", QStringLiteral("bom.csv"), "\xEF\xBB\xBF" + utf8.toUtf8());
    QByteArray utf16("\xFF\xFE");
    // utf16() gives code units in host byte order, so after the FF FE mark this is little-endian
    // text on little-endian hosts. size() counts code units, so the byte length is twice that.
    utf16.append(reinterpret_cast<const char *>(utf8.utf16()), utf8.size() * 2);
    seed("csv", QStringLiteral("utf16.csv"), utf16);
    seed("csv", QStringLiteral("gbk.csv"), QByteArray("\xC3\xFB\xB3\xC6;\xB9\xE6\xB8\xF1\n\xC2\xDD\xCB\xBF;M6\n"));
    seed("csv", QStringLiteral("tabs.csv"), QByteArray("a\tb\tc\n1\t2\t3\n"));
}

void textSeeds()
{
    for (const QString &name : QDir(QStringLiteral(":/seed/templates")).entryList())
        seed("template", name, fileBytes(QStringLiteral(":/seed/templates/") + name));

    seed("ini", QStringLiteral("setting.ini"),
         QStringLiteral("[DATA]\nUSERNAME=系统管理员\n[SYSTEM]\nUSERLIST=系统管理员,张三\nUSEDCOUNT=3\n"
                        "[UPDATE]\nDATE=21/03/2014\n; comment\n[DATABASE]\nDRIVER=postgresql\nHOST=localhost\n"
                        "PORT=5432\nSCHEMA=shop1\n[PRINT]\nTEMPLATENAME=送货单\n")
             .toUtf8());
    // Has a byte-order mark, CRLF endings, a lower-case section and spaces around the equals sign.
    seed("ini", QStringLiteral("crlf.ini"), QByteArray("\xEF\xBB\xBF[formshow]\r\nshowstatusbar = 0\r\n"));

    seed("upgradeinfo", QStringLiteral("info"),
         QByteArray("# Vordex\nDATE=15/06/2024\nURL=https://example.com/dl/vordex-1.4.deb\n"
                    "SHA256=0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\nNOTE=修正打印\n"));

    // Each seed is the eight bytes of the double followed by the pattern, the layout
    // fuzz_numberformat splits. File names put h in place of #, so -2.5 with #0 is named h0-2.5.
    for (const auto &[value, pattern] : {std::pair{1234.5678, "#,##0.00"}, {-2.5, "#0"}, {1.005, "0.00"},
                                         {1e-5, "#0.######"}, {9.99999999999999e14, "0"}}) {
        QByteArray bytes(reinterpret_cast<const char *>(&value), sizeof value);
        seed("numberformat", QString::fromLatin1(pattern).replace(QLatin1Char('#'), QLatin1Char('h')) + QString::number(value),
             bytes + pattern);
    }
    // The eight leading bytes fill the value slot, so the rest is read as pattern and number text.
    seed("numberformat", QStringLiteral("text"), QByteArray(8, '\0') + "1,234.5e-3");

    // Lines follow the target's order: formula, divisor, separator, quantity pattern and amount
    // pattern, then FIELD=value cells. The target reads at most 15 cell lines.
    seed("linecalculator", QStringLiteral("guige"),
         QStringLiteral("0\n1000\n*\n#0.00\n#0.00\nFPRICE=2.5\nFGUIGE=40*40*4\nFQTY=3\nFZHEKOU=9\n").toUtf8());
    seed("linecalculator", QStringLiteral("factors"),
         QStringLiteral("4\n\nx\n#0.000\n#,##0.00\nFPRICE=10\nFTDQTY1=2\nFTDQTY2=3.5\nFTDQTY3=1\nFTDQTY4=4\n"
                        "FJIANQTY=2\nFQTY2=1\nFPRICE2=3\nFZHEKOUAMOUNT=1\n")
             .toUtf8());

    // Three shapes of bill JSON: a header with lines, one naming a stored InterID, and one with
    // wrong types (an array and a null in the header, and lines as an object).
    seed("billjson", QStringLiteral("bill"),
         QByteArray(R"({"header": {"fcs": "宏达五金", "fdate": "2026-12-12", "fcsphone": "0755-8888"},
"lines": [{"fxinghao": "螺丝", "fguige": "M6", "fqty": 4, "fprice": "1.5"}, {"fxinghao": "角铁", "fqty": 1e2}]})"));
    seed("billjson", QStringLiteral("stored"), QByteArray(R"({"InterID": 1, "lines": [{"fxinghao": "螺母", "fqty": 4}]})"));
    seed("billjson", QStringLiteral("wrong"), QByteArray(R"({"header": {"fcs": ["x"], "FCS": null}, "lines": {}})"));
}

void backupSeed()
{
    FuzzShop &shop = Shop();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shop.vordex"));
    // The backup is made by the program's own backup writer from the seeded shop.
    DataBackup(shop.db(), shop.params, shop.folder->appFolder()).backupToFile(path);
    seed("backup", QStringLiteral("shop.vordex"), fileBytes(path));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // The application object must exist before the writers and the shop database are used, so it
    // is created before any seed.
    FuzzInit(&argc, &argv);
    g_folder = QString::fromLocal8Bit(argv[1]);
    spreadsheetSeeds();
    textSeeds();
    backupSeed();
    return 0;
}
