/*
 * Reads raw JSON bytes into a fresh sales-bill document through BillJson::read and checks each
 * outcome. Either the exact refusal text is compared, or the result is saved through BillStore and
 * the stored columns are checked. SetUp adds one customer record that the customer-fill test finds
 * by name. read() rebuilds doc from the cqsalebill grid columns before every call. saveJson()
 * requires an empty refusal and a successful save, then returns the internal ID. The cases cover
 * malformed and unknown input, letter case, customer fill, edit permissions, program-kept fields,
 * version checks and text encodings.
 */
#include "bills/billjson.h"
#include "bills/billstore.h"
#include "billfixture.h"

#include <QStringEncoder>

class BillJsonTest : public BillFixture
{
protected:
    // The base setup runs first; when it marks the backend as skipped, the early return keeps the
    // inserts below from running.
    void SetUp() override
    {
        BillFixture::SetUp();
        if (IsSkipped())
            return;
        // Names the customer records as the source of automatically filled customer data, so
        // naming a customer in the header can pull in the row inserted below.
        params.setValue("自动填充的客户资料来源", "客户资料");
        // min(FItemID) among rows with FParentID=0 picks a top-level entry to parent the new
        // customer. The tests later find customers with FParentID<>0, so the inserted row counts
        // as a customer and not as a class.
        const QString customerClass = SelectValue(db(), "picuslink", "min(FItemID)", Where("FParentID=0"));
        InsertRow(db(), "picuslink", {{"FParentID", customerClass.toInt()}, {"FName", "宏达五金"}, {"fbianma", "C001"},
                                      {"faddress", "深圳宝安"}, {"fphone", "0755-8888"}, {"flinker", "王五"}});
    }
    // Reads the JSON into a fresh document; the refusal, empty when it is ready to save.
    QString read(const QByteArray &json)
    {
        // Every call starts from an empty document with the current grid columns, so no case sees
        // cells or header values left by an earlier read.
        doc = BillDocument(GridColumns(db(), "cqsalebill"));
        // The reader fills doc in place; the returned string is the only sign of failure, and it
        // is empty when the document is ready to save.
        return BillJson(db(), params).read(json, doc);
    }
    QString saveJson(const QByteArray &json)
    {
        // A refusal prints the JSON and a failed save prints the store's message. Either way the
        // function still returns doc.interId(), so a failing test reports the actual cause instead
        // of a confusing ID mismatch.
        const QString refusal = read(json);
        EXPECT_EQ(refusal, "") << json.toStdString();
        const SaveResult r = BillStore(db(), params).SaveBill(doc);
        EXPECT_TRUE(r.saved) << r.message.toStdString();
        return doc.interId();
    }
    // Shared by read, saveJson and the test bodies, which inspect what the last read or save left
    // in it.
    BillDocument doc;
};
// Instantiates the parameterized suite through the fixture's macro, so each TEST_P below runs once
// per configured database backend.
VORDEX_INSTANTIATE_BACKENDS(BillJsonTest);

TEST_P(BillJsonTest, BadBillsAreRefusedNamingWhatIsWrong)
{
    // Each case pairs one JSON text with its exact refusal. The marker "<saves>" stands for input
    // that must read with no refusal. In the unterminated case, the text {"header":  is 11
    // characters long, so the parser reports the end of input at character 11.
    const struct
    {
        const char *json;
        const char *refusal;
    } cases[] = {
        {"[1, 2]", "not a bill: a bill is one JSON object with header and lines"},
        {"{\"header\": ", "not a bill in JSON: unterminated object at character 11"},
        {R"({"interId": 5, "header": {"fcs": "x"}, "InterID": 6})", "the bill names the field interid twice"},
        {R"({"interid ": 5})", "unknown field of the bill: interid  (a bill has interid, version, header and lines)"},
        {R"({"bill": {}})", "unknown field of the bill: bill (a bill has interid, version, header and lines)"},
        {R"({"interid": 1.5})", "interid must be a bill's internal ID (a whole number)"},
        {R"({"interid": -1})", "interid must be a bill's internal ID (a whole number)"},
        {R"({"interid": 3.3e53})", "interid must be a bill's internal ID (a whole number)"},
        {R"({"interid": true})", "interid must be a bill's internal ID (a whole number)"},
        {R"({"interid": 99})", "no bill with the internal ID 99"},
        {R"({"header": [1]})", "header must be an object of header fields, not an array"},
        {R"({"header": {"fcs": ["宏达五金"]}})", "header field fcs must be a text or a number, not an array"},
        {R"({"header": {"fcs": null}})", "header field fcs must be a text or a number, not null"},
        {R"({"header": {"fcs": true}})", "header field fcs must be a text or a number, not true or false"},
        {R"({"header": {"fcs": "x", "FCS": "y"}})", "the header names the field fcs twice"},
        {R"({"header": {"nosuch": "x"}})", "unknown header field: nosuch"},
        {R"({"header": {"fbillstatus": "已签回"}})", "header field fbillstatus is kept by the program and cannot be changed here"},
        {R"({"header": {"fbillno": "XS999"}})", "header field fbillno is kept by the program and cannot be changed here"},
        {R"({"lines": {"fxinghao": "螺丝"}})", "lines must be an array of lines, not an object"},
        {R"({"lines": [{"fxinghao": "螺丝"}, "螺母"]})", "line 2 must be an object of line fields, not a text"},
        {R"({"lines": [{"fqty": {"n": 1}}]})", "line 1, field fqty must be a text or a number, not an object"},
        {R"({"lines": [{"fqty": null}]})", "line 1, field fqty must be a text or a number, not null"},
        {R"({"lines": [{"nosuchfield": 1}]})", "unknown line field: nosuchfield"},
        // The same key twice, which a JSON reader would take as its last value alone.
        {R"({"interid": 5, "interid": 6})", "not a bill: one object names the field interid twice"},
        {R"({"header": {"fcs": "宏达五金", "fmemo": "a", "fmemo": "b"}})", "not a bill: one object names the field fmemo twice"},
        {R"({"lines": [{"fxinghao": "螺丝"}, {"fqty": 1, "f\u0071ty": 2}]})", "not a bill: one object names the field fqty twice"},
        {"{\"header\": {\"fcs\": \"宏达五金\", \"fmemo\": \"\\\"fmemo\\\": \"}}", "<saves>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(read(c.json), c.refusal == std::string("<saves>") ? QString() : QString::fromUtf8(c.refusal)) << c.json;
    // A bill of 8 MB still reads; one byte more is refused before it is parsed.
    const QByteArray bill = R"({"header": {"fcs": "宏达五金"}, "lines": [{"fxinghao": "螺丝"}]})";
    // The limit is exactly 8 * 1024 * 1024 bytes. The bill is padded with spaces, which keep the
    // JSON valid, so only the size decides: padding up to the limit reads, and one byte more is
    // refused.
    EXPECT_EQ(read(bill + QByteArray(8 * 1024 * 1024 - bill.size(), ' ')), "");
    EXPECT_EQ(read(bill + QByteArray(8 * 1024 * 1024 - bill.size() + 1, ' ')), "not a bill: a bill in JSON is at most 8 MB");
}

TEST_P(BillJsonTest, ANoteOfMoreLinesThanAnyRealOneIsRefusedBeforeItsLinesAreFilled)
{
    QByteArray lines;
    // i runs from 0 through MaxLines inclusive, giving MaxLines + 1 line objects; the comma goes
    // before every object but the first.
    for (int i = 0; i <= BillDocument::MaxLines; ++i)
        lines += QByteArray(i ? "," : "") + R"({"fxinghao": "螺丝"})";
    // The refusal text is the same one SaveBill gives for too many rows in
    // NoNoteHoldsMoreLinesThanAnyRealOne.
    EXPECT_EQ(read(R"({"header": {"fcs": "宏达五金"}, "lines": [)" + lines + "]}"), "一张单据最多只能有 10000 行！");
    // A row count of 0 shows the check ran before any line was added to the document.
    EXPECT_EQ(doc.rowCount(), 0);
}

// Keys of the bill, the header and the lines all match regardless of case. The values are saved
// and loaded back to show they reached the right columns.
TEST_P(BillJsonTest, KeysMatchInAnyLetterCase)
{
    const QString id = saveJson(R"({"Header": {"FCS": "宏达五金", "FDate": "2026-12-01"},
                                   "LINES": [{"FXINGHAO": "螺丝", "FQty": 3, "fPrice": "2.5"}]})");
    BillDocument stored(GridColumns(db(), "cqsalebill"));
    ASSERT_TRUE(BillStore(db(), params).LoadBill(stored, id));
    EXPECT_EQ(stored.header("fcs"), "宏达五金");
    EXPECT_EQ(stored.header("fdate"), "2026-12-01");
    ASSERT_EQ(stored.rowCount(), 1);
    // Quantities load with two decimals. The JSON gave no amount, yet the stored amount is 3 × 2.5
    // = 7.50, so the save derived it from quantity and price.
    EXPECT_EQ(stored.cell(0, "FQTY"), "3.00");
    EXPECT_EQ(stored.cell(0, "FAMOUNT"), "7.50");

    // An update by an "InterID" in another case changes that bill, it saves no new one.
    EXPECT_EQ(saveJson(QStringLiteral(R"({"InterID": %1, "lines": [{"fxinghao": "螺母", "fqty": 4, "fprice": 1}]})").arg(id).toUtf8()), id);
    // A single distinct FInterID proves the second JSON updated bill id instead of adding another
    // bill.
    EXPECT_EQ(CountDistinct(db(), "cqsalebill", "FInterID"), 1);
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "fxinghao", Where("FInterID=?", {id.toInt()})), "螺母");
}

TEST_P(BillJsonTest, ANamedCustomerBringsItsContactDataLikeLeavingTheCustomerField)
{
    // Turns on recording customer details into the customer records, which makes the save write
    // the typed phone back to picuslink.
    params.setValue("自动记录客户信息到客户资料库中", "1");
    // Only the customer name and a phone are given; address, contact and code must come from the
    // customer record set up in SetUp.
    const QString id = saveJson(R"({"header": {"fcs": "宏达五金", "fcsphone": "13900000000"}, "lines": [{"fxinghao": "螺丝"}]})");
    EXPECT_EQ(doc.header("fcsaddress"), "深圳宝安");
    EXPECT_EQ(doc.header("fcslinker"), "王五");
    EXPECT_EQ(doc.header("fcsphone"), "13900000000");  // what the script typed wins
    EXPECT_EQ(doc.header("fcsbianma"), "C001");
    // The filled address is stored with the bill, not only shown in the document.
    EXPECT_EQ(SelectValue(db(), "cqsalebill", "fcsaddress", Where("FInterID=?", {id.toInt()})), "深圳宝安");

    // The customer record keeps its address; the typed phone replaces the stored one.
    const Where customer("FParentID<>0 and FName=?", {"宏达五金"});
    // The record's address stays as it was, while the phone below is now the one typed in the
    // JSON.
    EXPECT_EQ(SelectValue(db(), "picuslink", "faddress", customer), "深圳宝安");
    EXPECT_EQ(SelectValue(db(), "picuslink", "fphone", customer), "13900000000");
    EXPECT_EQ(SelectValue(db(), "picuslink", "flinker", customer), "王五");
}

TEST_P(BillJsonTest, AStoredBillChangesOnlyWhereTheEditorWouldOpenIt)
{
    const QString id = saveJson(R"({"header": {"fcs": "宏达五金"}, "lines": [{"fxinghao": "螺丝"}]})");
    InsertRow(db(), "cq_user", {{"FUserName", "张三"}, {"FValid", 1}, {"FIfAdmin", 0}});
    // The user is not an admin, so the permission table decides what this user may do.
    const QString clerk = SelectValue(db(), "cq_user", "FUserID", Where("FUserName=?", {"张三"}));
    // 110218: the bill is another user's.
    for (int grant : {110211, 110218})
        InsertRow(db(), "cq_UserPermission", {{"FUserID", clerk.toInt()}, {"FPermissionID", grant}});
    // From here on the store checks permissions against this user, not against the account that
    // saved the bill.
    folder().loginAs(clerk);
    const QByteArray change = QStringLiteral(R"({"interid": %1, "lines": [{"fxinghao": "螺母"}]})").arg(id).toUtf8();
    const struct
    {
        const char *status;
        const char *refusal;
    } cases[] = {
        {"未打印", ""},
        {"已打印", "您没有权限进行此操作！请咨询系统管理员。"},
        {"已签回", "您没有权限进行此操作！请咨询系统管理员。"},
        {"已作废", "本单在【已作废】状态，不能再次编辑！"},
    };
    // The status is written straight into the table, so each case reads the same update against a
    // bill in that status without running any command.
    for (const auto &c : cases) {
        db().exec("update cqsalebill set FBillStatus=? where FInterID=?", {c.status, id.toInt()});
        // A JSON update must be refused just as opening the bill in the editor would be: a
        // not-printed bill is editable, printed and signed-back bills are refused for lack of a
        // grant, and a voided bill is refused for its status.
        EXPECT_EQ(read(change), QString::fromUtf8(c.refusal)) << c.status;
    }
}

TEST_P(BillJsonTest, FieldsTheProgramFillsAreNeverTakenFromTheJson)
{
    const QString id = saveJson(R"({"header": {"fcs": "宏达五金"}, "lines": [{"fxinghao": "螺丝"}]})");
    // Gives the stored bill print data and a printed status, so the later re-save has values to
    // keep.
    db().exec("update cqsalebill set fdayin='李四', fdayintime='2026-12-02 10:00:00', FBillStatus='已打印' where FInterID=?", {id.toInt()});
    const QString maker = SelectValue(db(), "cqsalebill", "fzhidan", Where("FInterID=?", {id.toInt()}));
    ASSERT_FALSE(maker.isEmpty());
    // The maker, make time, bill number, status, printer and print time are the header fields the
    // program fills itself.
    const char *const fields[] = {"fzhidan", "fzhidantime", "fbillno", "fbillstatus", "fdayin", "fdayintime"};
    for (const char *field : fields) {
        // false reads a new bill and true re-saves bill id; naming any of these fields must be
        // refused the same way in both.
        for (const bool stored : {false, true}) {
            SCOPED_TRACE(std::string(field) + (stored ? " re-save" : " new"));
            const QString interId = stored ? QStringLiteral(R"("interid": %1, )").arg(id) : QString();
            const QByteArray json = QStringLiteral(R"({%1"header": {"fcs": "宏达五金", "%2": "别人"}, "lines": [{"fxinghao": "螺母"}]})")
                                        .arg(interId, field).toUtf8();
            // Each refusal names the field exactly as the JSON spelled it.
            EXPECT_EQ(read(json), QStringLiteral("header field %1 is kept by the program and cannot be changed here").arg(field));
        }
    }
    // The maker's own name is no change.
    EXPECT_EQ(read(QStringLiteral(R"({"interid": %1, "header": {"fzhidan": "%2"}})").arg(id, maker).toUtf8()), "");

    // Whatever the document brings, a re-save keeps the stored maker, times and status.
    const QString made = SelectValue(db(), "cqsalebill", "fzhidantime", Where("FInterID=?", {id.toInt()}));
    // This read names none of the kept fields, so it succeeds.
    ASSERT_EQ(read(QStringLiteral(R"({"interid": %1, "lines": [{"fxinghao": "螺母"}]})").arg(id).toUtf8()), "");
    // These fields are set straight on the document, past the JSON checks, to show that SaveBill
    // itself keeps the stored values.
    doc.setHeader("fzhidan", "别人");
    doc.setHeader("fzhidantime", "2000-01-01 00:00:00");
    doc.setHeader("fbillstatus", "未打印");
    const SaveResult r = BillStore(db(), params).SaveBill(doc);
    ASSERT_TRUE(r.saved) << r.message.toStdString();
    // select distinct across all lines must give exactly one row, so every line carries the same
    // kept header values and the new product name.
    QSqlQuery q = db().exec("select distinct fzhidan, fzhidantime, FBillStatus, fdayin, fdayintime, fxinghao from cqsalebill where FInterID=?", {id.toInt()});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), maker);
    EXPECT_EQ(q.value(1).toString(), made);
    // Trimmed before comparing, so padding in the stored status text does not fail the check.
    EXPECT_EQ(q.value(2).toString().trimmed(), "已打印");
    EXPECT_EQ(q.value(3).toString(), "李四");
    EXPECT_EQ(q.value(4).toString(), "2026-12-02 10:00:00");
    EXPECT_EQ(q.value(5).toString(), "螺母");
    EXPECT_FALSE(q.next());
}

TEST_P(BillJsonTest, AVersionReadBeforeAnotherSaveIsRefused)
{
    const QString id = saveJson(R"({"header": {"fcs": "宏达五金"}, "lines": [{"fxinghao": "螺丝"}]})");
    // The version doc holds after saveJson's save is the one the store now expects.
    const QString version = doc.version();
    ASSERT_FALSE(version.isEmpty());
    // Naming the current version is accepted.
    const QByteArray change = QStringLiteral(R"({"interid": %1, "version": "%2", "lines": [{"fxinghao": "螺母"}]})").arg(id, version).toUtf8();
    EXPECT_EQ(read(change), "");
    // This save moves the stored bill past the version in change, which makes the same JSON stale.
    ASSERT_TRUE(BillStore(db(), params).SaveBill(doc).saved);
    // The same version again: the bill was saved since.
    EXPECT_TRUE(read(change).startsWith("单据已被修改")) << read(change).toStdString();
    // doc.version() after that save is current again, so a JSON naming it reads without refusal.
    EXPECT_EQ(read(QStringLiteral(R"({"interid": %1, "version": "%2", "lines": [{"fxinghao": "垫片"}]})").arg(id, doc.version()).toUtf8()), "");
    // A version means nothing without an interid, so a new bill that names one is refused.
    EXPECT_EQ(read(R"({"version": "x", "header": {"fcs": "宏达五金"}})"), "version belongs to a stored bill (with its interid)");
}

TEST_P(BillJsonTest, UTF16BillsAreReadWithAByteOrderMarkAndRefusedWithout)
{
    // 𠮷 lies outside the Basic Multilingual Plane, so in UTF-16 it takes a surrogate pair; the
    // memo check shows pairs are decoded whole.
    const QString bill = QStringLiteral(R"({"header": {"fcs": "宏达五金", "fmemo": "𠮷"}, "lines": [{"fxinghao": "螺丝"}]})");
    // Encodes the bill as UTF-16 in the given byte order, with or without a byte order mark.
    auto utf16 = [&](QStringEncoder::Encoding encoding, bool mark) {
        QStringEncoder encoder(encoding, mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
        return QByteArray(encoder.encode(bill));
    };
    const struct
    {
        QByteArray bytes;
        const char *refusal;
    } cases[] = {
        {utf16(QStringEncoder::Utf16LE, true), ""},
        {utf16(QStringEncoder::Utf16BE, true), ""},
        {"\xEF\xBB\xBF" + bill.toUtf8(), ""},
        {utf16(QStringEncoder::Utf16LE, false), "not a bill in JSON: the file looks like UTF-16 text without a byte order mark; save it as UTF-8"},
        {utf16(QStringEncoder::Utf16BE, false), "not a bill in JSON: the file looks like UTF-16 text without a byte order mark; save it as UTF-8"},
        {QByteArray("\xFF\xFE{\0\0\xD8", 6), "not a bill in JSON: the file is UTF-16 text with bytes that are no UTF-16; save it as UTF-8"},
    };
    for (const auto &c : cases) {
        // The trace shows the first 8 bytes in hex, enough to see the mark and byte order of a
        // failing case.
        SCOPED_TRACE(c.bytes.left(8).toHex().toStdString());
        // ASSERT stops at the first wrong result, because the document checks below would be
        // meaningless after it.
        ASSERT_EQ(read(c.bytes), QString::fromUtf8(c.refusal));
        // An empty refusal means the text was decoded; the header values must then arrive intact,
        // whatever the encoding.
        if (*c.refusal == 0) {
            EXPECT_EQ(doc.header("fcs"), "宏达五金");
            EXPECT_EQ(doc.header("fmemo"), "𠮷");
        }
    }
}
