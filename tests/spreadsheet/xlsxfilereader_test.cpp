/*
 * Tests the xlsx reader on a workbook built by hand as a zip of XML parts, laid out differently
 * from what the project's writer produces. handMadeWorkbook splices the date1904 value into
 * workbookPr, so one workbook serves both date systems. The first test reads both sheets and the
 * sheet names. The second checks that the date cells move to the 1904 system.
 */
#include "sheetfixture.h"

namespace {

// A workbook as other programs write it: the workbook part under another name, sheets listed
// out of file order, shared strings with rich text and phonetic guides, cells with and
// without references, gaps, every cell type, and dates in built-in and own formats.
QList<std::pair<QString, QByteArray>> handMadeWorkbook(const QByteArray &date1904)
{
    // The package relationship points to xl/wb.xml rather than a fixed name. Sheet targets are
    // given both relative (worksheets/b.xml) and absolute (/xl/worksheets/a.xml). The workbook
    // lists "产品" (rId2, a.xml) first, so it becomes sheet 0 whatever its sheetId.
    return {
        {"[Content_Types].xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels", R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/wb.xml"/>
</Relationships>)"},
        {"xl/wb.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<x:workbookPr date1904=")" + date1904 + R"("/>
<x:sheets><x:sheet name="产品" sheetId="2" r:id="rId2"/><x:sheet name="客户" sheetId="1" r:id="rId1"/></x:sheets>
</x:workbook>)"},
        {"xl/_rels/wb.xml.rels", R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/b.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/a.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)"},
        {"xl/strings.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="4">
<si><t>普通</t></si>
<si><r><rPr><b/></rPr><t>红</t></r><r><t>字</t></r><rPh sb="0" eb="1"><t>ホン</t></rPh><phoneticPr fontId="1"/></si>
<si><t>a_x0009_b</t></si>
<si><t xml:space="preserve">  留空  </t></si>
</sst>)"},
        {"xl/styles.xml", R"x(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="3"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd hh:mm"/><numFmt numFmtId="165" formatCode="0.00_);[Red]\(0.00\)"/><numFmt numFmtId="166" formatCode="&quot;第&quot;0&quot;周 day&quot;"/></numFmts>
<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>
<cellXfs count="7"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="20"/><xf numFmtId="165"/><xf numFmtId="31"/><xf numFmtId="166"/></cellXfs>
</styleSheet>)x"},
        {"xl/worksheets/a.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="C1" t="s"><v>1</v></c><c r="E1" t="inlineStr"><is><r><t>内联</t></r><r><t>文字</t></r></is></c></row>
<row r="3"><c><v>42</v></c><c s="4"><v>3.14159265358979</v></c><c t="b"><v>1</v></c><c t="e"><v>#N/A</v></c><c t="str"><f>A3&amp;""</f><v>公式结果</v></c></row>
<row r="4"><c r="A4" s="1"><v>45306</v></c><c r="B4" s="2"><v>45306.75</v></c><c r="C4" s="3"><v>0.5</v></c><c r="D4" s="5"><v>45306</v></c><c r="E4" s="6"><v>7</v></c></row>
<row r="5"><c r="A5" t="s"><v>3</v></c><c r="B5" t="s"><v>2</v></c><c r="C5"><v>1E-3</v></c><c r="D5"><v>123456789012345678</v></c><c r="E5"><v>-0.5</v></c><c r="F5" s="1"/></row>
</sheetData></worksheet>)"},
        {"xl/worksheets/b.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>客户名称</t></is></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>张三</t></is></c></row>
</sheetData></worksheet>)"},
    };
}

} // namespace

TEST(XlsxFileReaderTest, AWorkbookOfAnotherMakerReadsAsShown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("产品.xlsx"));
    WriteZip(path, handMadeWorkbook("0"));
    QStringList names;
    // Row 2 is missing from the XML and comes back empty. Cells without a reference take the next
    // column. Rich text runs are joined and the phonetic text is dropped. "_x0009_" becomes a tab.
    // Preserved spaces are kept. The 18-digit number keeps 15 significant digits. Styles 1, 2, 3
    // and 5 show as dates or times, for example 0.5 as 12:00:00. Custom formats 165 and 166 show
    // the raw value. F5 has no value and adds no sixth column.
    ExpectSameCells(ReadSheet(path, 0, &names), {
        {"普通", "", "红字", "", "内联文字"},
        {"", "", "", "", ""},
        {"42", "3.14159265358979", "TRUE", "#N/A", "公式结果"},
        {"2024-01-15", "2024-01-15 18:00:00", "12:00:00", "2024-01-15", "7"},
        {"  留空  ", "a\tb", "0.001", "123456789012346000", "-0.5"},
    });
    // Names come in the workbook's order, not in sheetId or part order.
    EXPECT_EQ(names, (QStringList{"产品", "客户"}));
    // Sheet index 1 is the "客户" sheet, stored in b.xml.
    ExpectSameCells(ReadSheet(path, 1), {{"客户名称"}, {"张三"}});
}

TEST(XlsxFileReaderTest, DatesOfThe1904SystemCountFrom1904)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mac.xlsx"));
    WriteZip(path, handMadeWorkbook("true"));
    const QList<QStringList> rows = ReadSheet(path);
    ASSERT_GE(rows.size(), 4);
    // The same serials count from 1904, moving each date 1462 days later. Only the first two cells
    // of row 4 are checked.
    EXPECT_EQ(rows.at(3).mid(0, 2), (QStringList{"2028-01-16", "2028-01-16 18:00:00"}));
}
