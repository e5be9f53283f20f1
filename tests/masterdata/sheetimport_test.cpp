/*
 * Exercises the product and customer sheet imports against a database: each test builds grid rows,
 * passes them to import or check, and compares the returned problems, the message and what the
 * tables then hold. Import checks the rows first and writes nothing when any check fails;
 * otherwise it writes the rows one by one, calling the progress callback after each, and leaves
 * nothing behind when a write throws. The fixture's SetUp adds one product, 螺丝 M6 with id 7 and
 * FIndex 3, and the duplicate, id and index expectations below depend on it. The file tests write
 * workbooks through the writer, through LibreOffice or as a hand-built zip, then read them back
 * with readFile.
 */
#include "masterdata/customerimport.h"
#include "masterdata/productimport.h"
#include "core/databaseerror.h"
#include "core/queryhelpers.h"
#include "spreadsheet/spreadsheetreader.h"
#include "spreadsheet/spreadsheetwriter.h"
#include "spreadsheet/sheetfixture.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A product row of the 37-column layout with name and guige in columns 4 and 5.
QStringList productRow(const QString &name, const QString &guige, const QList<std::pair<int, QString>> &more = {})
{
    // Thirty-seven empty cells. Indexes are zero-based, so the layout's columns 4 and 5 are
    // indexes 3 and 4. Each pair in more overwrites the cell at its index, and a later pair wins
    // over an earlier one.
    QStringList row(37);
    row[3] = name;
    row[4] = guige;
    for (const auto &[column, text] : more)
        row[column] = text;
    return row;
}

// Six cells in the customer template's caption order, as TheTemplateHoldsCaptionsAndRequiredMarks
// reads it; the sixth, 139, is what CustomersAreImportedWithTheirPinyin finds in flinkerphone.
QStringList customerRow(const QString &name, const QString &address = {})
{
    return {name, address, "0755-1", "0755-2", "王五", "139"};
}

} // namespace

class SheetImportTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The base SetUp can end in a fatal failure or a skip, and then there is no usable
        // database to insert into. This row, with id 7 and FIndex 3, is why new products below
        // start at id 8 and FIndex 4, and why 螺丝 M6 counts as existing.
        if (!HasFatalFailure() && !IsSkipped())
            InsertRow(db(), "cqproduct", {{"FModelID", 7}, {"FClassID", 1}, {"FXinghao", "螺丝"}, {"FGuige", "M6"}, {"FIndex", 3}});
    }

    QString product(const QString &name, const QString &guige, const QString &column)
    {
        // Returns one column of the product with this name and guige as text; a missing row and a
        // NULL value both come back as an empty string, which is how the NULL FSalePrice1 is
        // checked below.
        return SelectValue(db(), "cqproduct", column, Where("FXinghao=? and FGuige=?", {name, guige}));
    }
    QStringList productIds(const QString &name)
    {
        QStringList ids;
        // Ordered by FModelID so the lists compare in id order whatever order the backend returns
        // rows in.
        QSqlQuery query = db().exec("select FModelID from cqproduct where FXinghao=? order by FModelID", {name});
        while (query.next())
            ids.append(query.value(0).toString());
        return ids;
    }

    ProductImport products;
    CustomerImport customers;
};
VORDEX_INSTANTIATE_BACKENDS(SheetImportTest);

TEST_P(SheetImportTest, ProductDuplicatesAreLookedUpInTheDatabaseOnly)
{
    // Two equal new rows pass; "AB"+"C" is not the product "A"+"BC".
    InsertRow(db(), "cqproduct", {{"FModelID", 8}, {"FClassID", 1}, {"FXinghao", "A"}, {"FGuige", "BC"}});
    // Existing ids are 7 and 8, so the three new rows take 9, 10 and 11. FIndex continues from the
    // highest existing value, 3, giving 4, 5 and 6, which is why the last row's index is 6.
    const QList<QStringList> rows = {productRow("垫片", "10mm"), productRow("垫片", "10mm"), productRow("AB", "C")};
    const SheetImport::Result result = products.import(db(), 1, "五金", rows);

    EXPECT_TRUE(result.check.problems.isEmpty());
    EXPECT_EQ(result.message, "在产品分类【五金】下成功导入了【3】个规格。");
    // Both identical 垫片 10mm rows go in: the product check looks for duplicates in the table, not
    // among the sheet's own rows.
    EXPECT_EQ(productIds("垫片"), QStringList({"9", "10"}));
    EXPECT_EQ(product("AB", "C", "FModelID"), "11");
    EXPECT_EQ(product("AB", "C", "FIndex"), "6");
    EXPECT_EQ(product("AB", "C", "FHide"), "0");
}

TEST_P(SheetImportTest, ProductChecksMarkRowsAndWriteNothing)
{
    // In each problem the first value is the row index from zero, the second the column index or
    // -1 for the whole row, and the third the kind; detail is the message line after the heading.
    struct Case {
        QList<QStringList> rows;
        QList<ImportProblem> problems;
        const char *detail;
        const char *what;
    };
    // The first case matches the fixture's 螺丝 M6 despite the lower-case m6. The third shows that
    // an empty QStringList is read as a row with neither field. Each refused row is named by its
    // index plus one.
    const QList<Case> cases = {
        {{productRow("垫片", "10mm"), productRow("螺丝", "m6")}, {{1, -1, ImportProblem::Duplicate}}, "第2行【螺丝 m6】已经存在。",
         "existing product, other case"},
        {{productRow("", ""), productRow("垫片", "10mm")}, {{0, -1, ImportProblem::Incomplete}}, "第1行：产品名称和规格都没有填写。",
         "neither name nor guige"},
        {{productRow("垫片", "10mm"), QStringList()}, {{1, -1, ImportProblem::Incomplete}}, "第2行：产品名称和规格都没有填写。",
         "an empty row left in the grid"},
    };
    for (const Case &c : cases) {
        const SheetImport::Result result = products.import(db(), 1, "五金", c.rows);
        EXPECT_EQ(result.check.problems, c.problems) << c.what;
        EXPECT_EQ(result.message, QStringLiteral("产品名称+规格有重复，请检查！\n") + QString::fromUtf8(c.detail)) << c.what;
        // Even the valid 垫片 row is not written when another row is refused.
        EXPECT_EQ(productIds("垫片"), QStringList()) << c.what;
    }
}

// Messages name rows by the numbers the caller gives (the sheet's own), one line each, and
// stop listing after ten.
TEST_P(SheetImportTest, RefusalsNameTheirRowsLineByLine)
{
    const QList<QStringList> rows = {productRow("垫片", "10mm"), productRow("螺丝", "M6", {{9, "两元"}})};
    // With row numbers {4, 7}, both problems of the second row are named 第7行. When a duplicate and
    // a bad number occur together, the duplicate heading comes first, then the general two-line
    // heading, then the details in row order.
    EXPECT_EQ(products.check(db(), rows, {4, 7}).message,
              "产品名称+规格有重复，请检查！\n"
              "导入过程中处理表格时出现问题，请检查表格是否按要求进行了调整。\n注意：红字颜色标示的行和列可能存在问题。\n"
              "第7行【螺丝 M6】已经存在。\n第7行【出厂价】不是数字：两元");

    // Twelve rows with neither name nor guige give twelve problems. The message keeps its heading,
    // the first ten details and one summary counting the remaining two: 1 + 10 + 1 = 12 lines.
    // Without row numbers, rows are named by index plus one.
    QList<QStringList> many(12, QStringList(37));
    const QStringList lines = products.check(db(), many).message.split('\n');
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.at(10), "第10行：产品名称和规格都没有填写。");
    EXPECT_EQ(lines.at(11), "……另有2处问题。");
}

TEST_P(SheetImportTest, ProductWithOnlyAGuigeImports)
{
    // A guige alone is enough; only a row missing both name and guige is incomplete.
    const SheetImport::Result result = products.import(db(), 1, "五金", {productRow("", "M6")});
    ASSERT_TRUE(result.check.passed()) << result.message.toStdString();
    EXPECT_EQ(product("", "M6", "FClassID"), "1");
}

TEST_P(SheetImportTest, ProductColumnsAndNumbers)
{
    // The padded name checks trimming, and 1,234.50 checks that grouped thousands parse. Columns
    // left empty here show the defaults: column 7 gives FMaxStock -1, column 36 gives FJIANQTY 0,
    // and an empty first sale price stays NULL.
    QStringList row = productRow(" 不锈钢垫片 ", "10mm", {{0, "P001"}, {1, "690123"}, {2, "描述"}, {5, "个"}, {6, "0.5"},
                                                          {8, "12"}, {9, "1,234.50"}, {10, "2"}, {15, "7"}, {16, "备注一"},
                                                          {35, "备注二十"}});
    // dataRows takes the caption row off, so import receives just this one row, as it would from a
    // read sheet.
    const QList<QStringList> rows = products.dataRows({products.captions(), row});
    ASSERT_TRUE(products.import(db(), 1, "五金", rows).check.passed());

    const QString name = "不锈钢垫片";
    // FXINGHAOPYM holds the capital pinyin initials of the trimmed name.
    const QList<std::pair<const char *, const char *>> texts = {
        {"FBianma", "P001"}, {"ftiaoma", "690123"}, {"FName", "描述"}, {"FXINGHAOPYM", "BXGDP"}, {"FUnit", "个"},
        {"FMemo1", "备注一"}, {"FMemo20", "备注二十"}, {"FMemo2", ""},
    };
    for (const auto &[column, value] : texts)
        EXPECT_EQ(product(name, "10mm", column), QString(value)) << column;
    // FIndex 4 follows the fixture product's 3.
    const QList<std::pair<const char *, double>> numbers = {
        {"FWeight", 0.5}, {"FMaxStock", -1}, {"FMinStock", 12}, {"FFactoryPrice", 1234.5}, {"FCBPrice", 2},
        {"FSalePrice5", 7}, {"FJIANQTY", 0}, {"FIndex", 4}, {"FClassID", 1},
    };
    for (const auto &[column, value] : numbers)
        EXPECT_EQ(product(name, "10mm", column).toDouble(), value) << column;
    EXPECT_EQ(product(name, "10mm", "FSalePrice1"), "") << "an empty price is NULL";
}

TEST_P(SheetImportTest, TextInAStockOrPackageCountCellTakesItsDefault)
{
    struct Case {
        int column;
        const char *text;
        const char *field;
        const char *stored;
    };
    // Stock limits in columns 7 and 8 and the package count in column 36 take their default, -1 or
    // 0, for text they cannot read as a number instead of refusing the row, yet grouped thousands
    // such as 1,200 still read as 1200.
    const Case cases[] = {
        {8, "—", "FMinStock", "-1"}, {7, "abc", "FMaxStock", "-1"}, {36, "—", "FJIANQTY", "0"},
        {36, "50箱", "FJIANQTY", "0"}, {8, "1,200", "FMinStock", "1200"}, {36, "12", "FJIANQTY", "12"},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each case gets its own guige, since rows from earlier cases stay in the table and the
        // same name and guige would be refused as existing.
        const QString guige = QStringLiteral("%1mm").arg(++n);
        const SheetImport::Result result = products.import(db(), 1, "五金", {productRow("垫片", guige, {{c.column, c.text}})});
        EXPECT_TRUE(result.check.passed()) << c.text << ": " << result.message.toStdString();
        EXPECT_EQ(product("垫片", guige, c.field).toDouble(), QString(c.stored).toDouble()) << c.field << " " << c.text;
    }
}

TEST_P(SheetImportTest, TextInAPriceOrWeightIsRefusedWithTheCell)
{
    struct Case {
        int column;
        const char *caption;
    };
    // Unlike the stock columns, price and weight columns refuse unreadable text. The problem
    // carries the row and column indexes, and the message names the column by its caption.
    const Case cases[] = {{9, "出厂价"}, {6, "单重"}, {15, "销售价5"}};
    for (const Case &c : cases) {
        const QList<QStringList> rows = {productRow("垫片", "10mm"), productRow("垫片", "12mm", {{c.column, "50箱"}})};
        const SheetImport::Result result = products.import(db(), 1, "五金", rows);
        EXPECT_EQ(result.check.problems, QList<ImportProblem>({{1, c.column, ImportProblem::NotANumber}})) << c.caption;
        // Only the general heading appears, because there is no duplicate.
        EXPECT_EQ(result.message, QStringLiteral("导入过程中处理表格时出现问题，请检查表格是否按要求进行了调整。\n注意：红字颜色标示的行和列可能存在问题。"
                                                 "\n第2行【%1】不是数字：50箱").arg(c.caption)) << c.caption;
        EXPECT_EQ(productIds("垫片"), QStringList()) << c.caption;
    }
}

TEST_P(SheetImportTest, NumbersAreReadAsTheEditorsReadThemAndLongTextsAreRefused)
{
    struct Case {
        QStringList row;
        QList<ImportProblem> problems;
        QString detail;  // the message's last line
    };
    // 1,5 is refused although 1,234.5 imports below. Infinity, NaN and 1e999, which no double can
    // hold, are refused too, and names are limited to 255 characters. Each case follows a valid
    // row, so its problem sits at index 1.
    const Case cases[] = {
        {productRow("垫片", "1", {{9, "1,5"}}), {{1, 9, ImportProblem::NotANumber}}, "第2行【出厂价】不是数字：1,5"},
        {productRow("垫片", "2", {{9, "inf"}}), {{1, 9, ImportProblem::NotANumber}}, "第2行【出厂价】不是数字：inf"},
        {productRow("垫片", "3", {{6, "NaN"}}), {{1, 6, ImportProblem::NotANumber}}, "第2行【单重】不是数字：NaN"},
        {productRow("垫片", "4", {{10, "1e999"}}), {{1, 10, ImportProblem::NotANumber}}, "第2行【成本价】不是数字：1e999"},
        {productRow(QString(256, QLatin1Char('W')), "5"), {{1, 3, ImportProblem::TooLong}},
         "第2行【产品名称】最多只能输入 255 个字符，现在有 256 个，请缩短！"},
    };
    for (const Case &c : cases) {
        const SheetImport::Result result = products.import(db(), 1, "五金", {productRow("垫片", "10mm"), c.row});
        EXPECT_EQ(result.check.problems, c.problems) << c.detail.toStdString();
        // Only the ending is compared, because the heading lines are not part of the case.
        EXPECT_TRUE(result.message.endsWith(c.detail)) << result.message.toStdString();
        EXPECT_EQ(productIds("垫片"), QStringList()) << c.detail.toStdString();
    }
    // Grouped thousands and a name of 255 characters import.
    const QString longest(255, QLatin1Char('W'));
    ASSERT_TRUE(products.import(db(), 1, "五金", {productRow(longest, "6", {{9, "1,234.5"}})}).check.passed());
    EXPECT_EQ(product(longest, "6", "FFactoryPrice").toDouble(), 1234.5);
}

TEST_P(SheetImportTest, CustomerNamedLikeAClassOrACustomerIsRefused)
{
    // Class 华东 (id 20, parent 0) with one customer under it; a new customer's name is compared
    // with both class and customer names.
    InsertRow(db(), "picuslink", {{"FItemID", 20}, {"FParentID", 0}, {"FName", "华东"}});
    InsertRow(db(), "picuslink", {{"FParentID", 20}, {"FName", "ABC Trading"}});
    struct Case {
        QList<QStringList> rows;
        QList<ImportProblem> problems;
        const char *what;
    };
    // A row without a name is blue too: the window's legend has no other colour.
    const QList<Case> cases = {
        {{customerRow("新客户"), customerRow("华东")}, {{1, -1, ImportProblem::Duplicate}}, "第2行【华东】已经存在。"},
        {{customerRow("abc trading"), customerRow("新客户")}, {{0, -1, ImportProblem::Duplicate}}, "第1行【abc trading】已经存在。"},
        {{customerRow("新客户"), customerRow("新客户")}, {{1, -1, ImportProblem::Duplicate}}, "第2行【新客户】与第1行重复。"},
        {{customerRow("新客户"), customerRow("")}, {{1, -1, ImportProblem::Duplicate}}, "第2行：没有填写客户名称。"},
    };
    // Unlike products, customers refuse a name repeated within the sheet, naming the later row and
    // the earlier one. The second case matches ABC Trading despite the case difference, and a
    // missing name is reported with the Duplicate kind.
    for (const Case &c : cases) {
        const SheetImport::Result result = customers.import(db(), 20, "华东", c.rows);
        EXPECT_EQ(result.check.problems, c.problems) << c.what;
        EXPECT_EQ(result.message, QStringLiteral("客户名称有重复，请检查！\n") + QString::fromUtf8(c.what)) << c.what;
        // 新客户 is valid in every case, yet it is never written.
        EXPECT_EQ(SelectValue(db(), "picuslink", "FItemID", Where("FName=?", {"新客户"})), "") << c.what;
    }
}

TEST_P(SheetImportTest, CustomersAreImportedWithTheirPinyin)
{
    // An existing customer with FIndex 4 makes the new customer's index 5.
    InsertRow(db(), "picuslink", {{"FParentID", 1}, {"FName", "老客户"}, {"FIndex", 4}});
    const SheetImport::Result result = customers.import(db(), 1, "默认", {customerRow("华联超市-2店", "一号路")});
    EXPECT_EQ(result.message, "在客户分类【默认】下成功导入了【1】个客户。");
    const Where imported("FName=?", {"华联超市-2店"});
    EXPECT_EQ(SelectValue(db(), "picuslink", "FParentID", imported), "1");
    EXPECT_EQ(SelectValue(db(), "picuslink", "faddress", imported), "一号路");
    EXPECT_EQ(SelectValue(db(), "picuslink", "flinkerphone", imported), "139");
    // FCSPYM keeps the -2 among the initials, while FQUANPIN holds the full pinyin in capitals
    // without the hyphen.
    EXPECT_EQ(SelectValue(db(), "picuslink", "FCSPYM", imported), "HLCS-2D");
    EXPECT_EQ(SelectValue(db(), "picuslink", "FQUANPIN", imported), "HUALIANCHAOSHI2DIAN");
    EXPECT_EQ(SelectValue(db(), "picuslink", "FIndex", imported), "5");
    EXPECT_EQ(SelectValue(db(), "picuslink", "FHide", imported), "0");
}

TEST_P(SheetImportTest, ProgressCountsTheRowsWrittenUpToTheTotal)
{
    struct Case {
        const SheetImport *import;
        qint64 classId;
        QList<QStringList> rows;
        const char *table;
        const char *key;
        const char *what;
    };
    const QList<Case> cases = {
        {&products, 1, {productRow("垫片", "8mm"), productRow("垫片", "10mm"), productRow("垫片", "12mm"), productRow("垫片", "16mm")},
         "cqproduct", "FModelID", "products"},
        {&customers, 1, {customerRow("新客户一"), customerRow("新客户二"), customerRow("新客户三")}, "picuslink", "FItemID", "customers"},
    };
    for (const Case &c : cases) {
        const qint64 before = CountRows(db(), c.table, c.key);
        QList<std::pair<int, int>> steps;
        QList<qint64> written;
        // Each call records done and total, and how many rows the table has gained by then. The
        // count is taken over the same connection, so a step's row is already visible while the
        // import is still running.
        const SheetImport::Result result = c.import->import(db(), c.classId, "五金", c.rows, [&](int done, int total) {
            steps.append({done, total});
            written.append(CountRows(db(), c.table, c.key) - before);
        });
        ASSERT_TRUE(result.check.passed()) << c.what << result.message.toStdString();
        const int total = int(c.rows.size());
        QList<std::pair<int, int>> expected;
        QList<qint64> rowsIn;
        // The expected steps are 1/total, 2/total and so on up to total/total, with the table
        // having gained exactly done rows at each step.
        for (int done = 1; done <= total; ++done) {
            expected.append({done, total});
            rowsIn.append(done);
        }
        EXPECT_EQ(steps, expected) << c.what;
        EXPECT_EQ(written, rowsIn) << c.what << ": each step follows its row into the table";
    }

    // Rows that fail the check write nothing and step nothing.
    int calls = 0;
    // 角钢 1 is new, but 螺丝 M6 exists, so the whole import is refused before any write or step.
    const SheetImport::Result refused = products.import(db(), 1, "五金", {productRow("角钢", "1"), productRow("螺丝", "M6")},
                                                        [&](int, int) { ++calls; });
    EXPECT_FALSE(refused.check.passed());
    EXPECT_EQ(calls, 0);
}

namespace {

// Fails on its third row, as a database error half way would, after two rows went in.
class FailingProductImport : public ProductImport
{
protected:
    // Wraps the real extras' per-row values function. The lambda owns a copy of it and a counter,
    // hence mutable, and throws on the third row it is asked for, after two rows have gone in and
    // stepped.
    RowExtras rowExtras(Database &db, qint64 classId) const override
    {
        RowExtras extras = ProductImport::rowExtras(db, classId);
        extras.values = [values = extras.values, seen = 0](const QStringList &row) mutable {
            if (++seen == 3)
                throw DatabaseError("disk full");
            return values(row);
        };
        return extras;
    }
};

} // namespace

TEST_P(SheetImportTest, AFailingImportLeavesNothing)
{
    const FailingProductImport failing;
    QList<int> steps;
    const QList<QStringList> rows = {productRow("垫片", "10mm"), productRow("垫片", "12mm"), productRow("垫片", "16mm"), productRow("垫片", "20mm")};
    // Only done is kept; total is ignored here.
    EXPECT_THROW(failing.import(db(), 1, "五金", rows, [&](int done, int) { steps.append(done); }), DatabaseError);
    EXPECT_EQ(steps, QList<int>({1, 2})) << "two rows were written before the third failed";
    // Neither of the two written rows remains, and the fixture's product is untouched.
    EXPECT_EQ(productIds("垫片"), QStringList());
    EXPECT_EQ(productIds("螺丝"), QStringList({"7"}));
    // The connection is usable again and the same rows import whole.
    EXPECT_EQ(products.import(db(), 1, "五金", rows).imported, 4);
    EXPECT_EQ(productIds("垫片"), QStringList({"8", "9", "10", "11"}));
}

TEST_P(SheetImportTest, AClassThatIsGoneGetsNothing)
{
    // A product class id, or a customer id instead of a customer class.
    InsertRow(db(), "picuslink", {{"FItemID", 30}, {"FParentID", 1}, {"FName", "老客户"}});
    // No product class 2 exists; the message names the class by the caption passed in, not by
    // anything read from the table.
    const SheetImport::Result product = products.import(db(), 2, "已删除", {productRow("垫片", "10mm")});
    EXPECT_EQ(product.message, "分类【已删除】已不存在，请重新选择分类。");
    EXPECT_EQ(productIds("垫片"), QStringList());
    // Id 30 has parent 1, like an ordinary customer, and it is refused just as a missing class is.
    const SheetImport::Result customer = customers.import(db(), 30, "老客户", {customerRow("新客户")});
    EXPECT_EQ(customer.message, "分类【老客户】已不存在，请重新选择分类。");
    EXPECT_EQ(SelectValue(db(), "picuslink", "FItemID", Where("FName=?", {"新客户"})), "");
}

TEST_P(SheetImportTest, AnEmptySheetIsRefused)
{
    // dataRows drops the caption and required-mark rows, leaving no data, and import reports that
    // instead of a success with zero rows.
    const SheetImport::Result result = customers.import(db(), 1, "默认", customers.dataRows({customers.captions(), customers.requiredRow()}));
    EXPECT_EQ(result.message, "表格中没有可导入的数据。");
}

TEST_P(SheetImportTest, WorkbooksWrittenByOurWriterImport)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *extension : {"xlsx", "xls", "csv"}) {
        // Clears the rows of the previous format; the pattern 垫片% matches both 垫片A and 垫片B.
        db().exec("delete from cqproduct where FXinghao like ?", {"垫片%"});
        const QString path = dir.filePath(QStringLiteral("products.%1").arg(extension));
        QString error;
        // Exporting the template must succeed for each format; the filled sheet is then written
        // over it at the same path.
        ASSERT_TRUE(products.exportTemplate(path, &error)) << error.toStdString();

        // The user fills in the template and saves it again.
        SheetData sheet;
        sheet.name = products.templateSheetName();
        // The caption row and the required-mark row.
        sheet.headerRows = 2;
        // As users keep them: a blank row between, rows of spaces and empty rows after the data.
        sheet.rows = {products.captions(), products.requiredRow(), productRow("垫片A", " 10mm ", {{8, "5"}, {9, "2.50"}}),
                      productRow(" ", ""), productRow("垫片B", "12mm", {{7, "—"}}), productRow("  ", " ", {{0, " "}}),
                      QStringList(37), productRow("", "", {{36, " "}})};
        // Columns 8 and 9 are flagged numeric for the writer; every other column is written as
        // text.
        sheet.numericColumns = QList<bool>(37, false);
        sheet.numericColumns[8] = sheet.numericColumns[9] = true;
        const auto writer = SpreadsheetWriter::create(path, &error);
        ASSERT_TRUE(writer && writer->write(path, sheet, &error)) << error.toStdString();

        QList<QStringList> rows;
        QList<int> numbers;
        // numbers receives the 1-based sheet row of each data row. The data sit on rows 3 and 5,
        // and the blank row between them and the rows of spaces or empty cells after them are
        // dropped.
        ASSERT_TRUE(products.readFile(path, 0, &rows, &error, &numbers)) << extension << error.toStdString();
        ASSERT_EQ(rows.size(), 2) << extension;
        EXPECT_EQ(numbers, QList<int>({3, 5})) << extension;
        // The padded guige comes back trimmed.
        EXPECT_EQ(rows.at(0).value(4), "10mm") << extension;
        const SheetImport::Result result = products.import(db(), 1, "五金", rows);
        EXPECT_EQ(result.message, "在产品分类【五金】下成功导入了【2】个规格。") << extension;
        EXPECT_EQ(product("垫片A", "10mm", "FMinStock"), "5") << extension;
        // The price 2.50 is stored as 2.5.
        EXPECT_EQ(product("垫片A", "10mm", "FFactoryPrice"), "2.5") << extension;
        EXPECT_EQ(product("垫片B", "12mm", "FMaxStock"), "-1") << extension;
        // The two new rows plus the fixture's product.
        EXPECT_EQ(CountRows(db(), "cqproduct", "FModelID"), 3) << extension << ": the two rows and the one before";
    }
}

// A customer list saved as CSV and turned into workbooks by LibreOffice reads as our own .xlsx,
// rows of spaces and empty rows after the data included.
TEST(SheetImportFiles, WorkbooksMadeByLibreOfficeReadLikeOurs)
{
    // Needs LibreOffice for the conversions; this test uses no database.
    SKIP_WITHOUT_LIBREOFFICE();
    const CustomerImport customers;
    SheetData sheet;
    sheet.headerRows = 2;
    // The comma and quotes must survive CSV quoting, and 007 and the padded address must come
    // through both conversions exactly as ours reads them.
    sheet.rows = {customers.captions(), customers.requiredRow(), customerRow("华联超市-2店", " 一号路 "),
                  customerRow("O'Neil, 五金", "他说\"好\""), customerRow("007", ""),
                  {" ", "", " "}, QStringList(6), {"", "", "", "", "", "  "}};
    QTemporaryDir dir;
    WriteSheet(dir.filePath("customers.csv"), sheet);
    WriteSheet(dir.filePath("ours.xlsx"), sheet);
    LibreOffice office;
    const QString inFilter = QStringLiteral("CSV:44,34,76,1,1/2/2/2/3/2/4/2/5/2/6/2,1033");  // UTF-8, every column text
    office.convert({dir.filePath("customers.csv")}, QStringLiteral("xls:MS Excel 97"), dir.path(), inFilter);
    office.convert({dir.filePath("customers.csv")}, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), dir.path(), inFilter);

    QList<QStringList> ours;
    QString error;
    ASSERT_TRUE(customers.readFile(dir.filePath("ours.xlsx"), 0, &ours, &error)) << error.toStdString();
    // Three customers remain; the row of spaces and the empty rows after the data yield nothing.
    ASSERT_EQ(ours.size(), 3);
    ASSERT_EQ(ours.value(1).value(0), "O'Neil, 五金");
    for (const char *extension : {"xls", "xlsx"}) {
        QList<QStringList> rows;
        ASSERT_TRUE(customers.readFile(dir.filePath(QStringLiteral("customers.%1").arg(extension)), 0, &rows, &error)) << error.toStdString();
        // Each converted workbook must read cell for cell like ours.
        EXPECT_EQ(rows, ours) << extension;
    }
}

namespace {

// A customer sheet as Excel leaves it after some formatting: cells with a style and no value
// (borders drawn below the data, a coloured cell far down) and a cell of spaces.
void WriteStyledCustomerSheet(const QString &path)
{
    // Builds the sheet XML. Row 1 holds the six captions as inline strings, rows 2 and 3 hold the
    // two customers, row 4 holds a cell of two spaces, and rows 5 to 9 and row 40 hold only styled
    // empty cells.
    QByteArray cells = R"(<row r="1">)";
    const char *captions[] = {"客户名称", "客户地址", "客户电话", "客户传真", "联系人", "联系人电话"};
    for (int c = 0; c < 6; ++c)
        cells += QStringLiteral(R"(<c r="%1" t="inlineStr"><is><t>%2</t></is></c>)")
                     .arg(QChar(char16_t(u'A' + c)) + QStringLiteral("1"), QString::fromUtf8(captions[c]))
                     .toUtf8();
    // B2 has a style and no value. xml:space="preserve" keeps A4's two spaces as written.
    cells += R"(</row><row r="2"><c r="A2" t="inlineStr"><is><t>宏达五金</t></is></c><c r="B2" s="1"/></row>)"
             R"(<row r="3"><c r="A3" t="inlineStr"><is><t>华联超市</t></is></c><c r="B3" t="inlineStr"><is><t>深圳</t></is></c></row>)"
             R"(<row r="4"><c r="A4" s="1" t="inlineStr"><is><t xml:space="preserve">  </t></is></c><c r="B4" s="1"/></row>)";
    for (int r = 5; r <= 9; ++r) {
        cells += QStringLiteral(R"(<row r="%1">)").arg(r).toUtf8();
        for (int c = 0; c < 6; ++c)
            cells += QStringLiteral(R"(<c r="%1%2" s="1"/>)").arg(QChar(char16_t(u'A' + c))).arg(r).toUtf8();
        cells += "</row>";
    }
    // Together with the dimension A1:F40, this stretches the used range far below the data.
    cells += R"(<row r="40"><c r="C40" s="1"/></row>)";
    // Writes a minimal package: content types, relationships, a workbook with the single sheet 客户,
    // a stylesheet whose second cell format (s="1") has a solid fill and thin borders, and the
    // sheet itself.
    WriteZip(path, {
        {"[Content_Types].xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
</Types>)"},
        {"_rels/.rels", R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)"},
        {"xl/workbook.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="客户" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)"},
        {"xl/styles.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<fonts count="1"><font><sz val="11"/><name val="宋体"/></font></fonts>
<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>
<fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/></patternFill></fill></fills>
<borders count="2"><border/><border><left style="thin"/><right style="thin"/><top style="thin"/><bottom style="thin"/></border></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="0" fontId="0" fillId="2" borderId="1" xfId="0" applyFill="1" applyBorder="1"/></cellXfs>
</styleSheet>)"},
        {"xl/worksheets/sheet1.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:F40"/><sheetData>)" + cells
                                         + "</sheetData></worksheet>"},
    });
}

} // namespace

// The styled sheet itself and what LibreOffice saves of it import their two customers only.
TEST_P(SheetImportTest, StyledEmptyCellsAndRowsOfSpacesImportNothing)
{
    QTemporaryDir dir;
    const QString styled = dir.filePath("styled.xlsx");
    WriteStyledCustomerSheet(styled);
    QStringList files = {styled};
    // LibreOffice is optional here: without it, only the hand-written file is tested.
    if (!LibreOffice::program().isEmpty()) {
        LibreOffice office;
        // Converted files go to a subfolder because they keep the base name styled, and the xlsx
        // would otherwise overwrite the source.
        QDir(dir.path()).mkdir("office");
        office.convert({styled}, QStringLiteral("xls:MS Excel 97"), dir.filePath("office"));
        office.convert({styled}, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), dir.filePath("office"));
        files << dir.filePath("office/styled.xls") << dir.filePath("office/styled.xlsx");
    }
    for (const QString &file : files) {
        // Removes the customers imported from the previous file but keeps the classes (parent 0),
        // so the same names are not refused as existing.
        db().exec("delete from picuslink where FParentID<>0");
        QList<QStringList> rows;
        QList<int> numbers;
        QString error;
        ASSERT_TRUE(customers.readFile(file, 0, &rows, &error, &numbers)) << file.toStdString() << error.toStdString();
        // Only rows 2 and 3 carry data; the styled empty cells and the row of spaces yield no
        // rows.
        EXPECT_EQ(numbers, QList<int>({2, 3})) << file.toStdString();
        // No progress callback is given; the sheet row numbers go in so that any message would
        // name rows as the sheet numbers them.
        const SheetImport::Result result = customers.import(db(), 1, "默认", rows, {}, numbers);
        EXPECT_EQ(result.message, "在客户分类【默认】下成功导入了【2】个客户。") << file.toStdString();
        EXPECT_EQ(CountRows(db(), "picuslink", "FItemID", Where("FParentID<>0")), 2) << file.toStdString();
        // B2's styled empty cell causes no problem, and B3's address arrives.
        EXPECT_EQ(SelectValue(db(), "picuslink", "faddress", Where("FName=?", {"华联超市"})), "深圳") << file.toStdString();
    }
}

TEST_P(SheetImportTest, TheTemplateHoldsCaptionsAndRequiredMarks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("customers.xlsx");
    QString error;
    ASSERT_TRUE(customers.exportTemplate(path, &error)) << error.toStdString();
    const auto reader = SpreadsheetReader::open(path, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    EXPECT_EQ(reader->sheetNames(), QStringList({"客户导入的EXCEL格式"}));
    // The template has one sheet holding only the caption row and a required mark under the name
    // column.
    EXPECT_EQ(reader->readSheet(0, &error),
              QList<QStringList>({{"客户名称", "客户地址", "客户电话", "客户传真", "联系人", "联系人电话"},
                                  {"必录项", "", "", "", "", ""}}));
}

TEST_P(SheetImportTest, ABrokenFileGivesAMessage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.xlsx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A zip signature followed by text that is not an archive.
    file.write("PK\x03\x04 not really a workbook");
    file.close();
    QList<QStringList> rows = {{"kept"}};
    QString error;
    EXPECT_FALSE(products.readFile(path, 0, &rows, &error));
    EXPECT_TRUE(error.startsWith("无法读取文件")) << error.toStdString();
    // On failure, readFile leaves the output rows as they were.
    EXPECT_EQ(rows, QList<QStringList>({{"kept"}}));
}
