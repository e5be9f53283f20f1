/*
 * Holds the program's catalogue of tables, print views and indexes, builds it once, and turns it
 * into DDL for a given SqlDialect. Table columns come from compact pattern strings parsed by
 * columns(). The print views take their columns from the kSaleBillView array, which also supplies
 * the SELECT text of those views, so the catalogue and the views list the same names. The check
 * functions look names up in the catalogue and throw DatabaseError for anything it lacks, so only
 * catalogued identifiers or a few aggregate forms reach SQL text. Each index carries the schema
 * version that creates it, letting the migrator issue each batch in its own step.
 */
#include "schema.h"

#include "databaseerror.h"

#include <QRegularExpression>

namespace {

// Column lists are written compactly: "name" is text, "name:i" a whole number, "name:n" a
// number, "name:d" a date, "name:b" bytes, "name:k" the generated key, "name:t" a date-time
// text filled by the database; "fmemo{2..9}" stands for fmemo2 … fmemo9.
QList<SchemaColumn> columns(const char *pattern)
{
    // Splits a name such as "fmemo{2..9}" into prefix, first number, last number and suffix; the
    // pattern is compiled once as a static.
    static const QRegularExpression range(QStringLiteral("^(.*)\\{(\\d+)\\.\\.(\\d+)\\}(.*)$"));
    QList<SchemaColumn> out;
    // Adjacent literal pieces must end in a blank, or the last word of one piece fuses with the
    // first word of the next; runs of blanks are harmless because empty parts are skipped.
    const QStringList words = QString::fromUtf8(pattern).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        QString name = word;
        ColumnKind kind = ColumnKind::Text;
        const int colon = word.indexOf(QLatin1Char(':'));
        // With no colon, or a colon at position 0, the whole word becomes a text column's name;
        // otherwise the letter after the colon picks the kind and the part before it is the name.
        if (colon > 0) {
            name = word.left(colon);
            switch (word.at(colon + 1).toLatin1()) {
            case 'i': kind = ColumnKind::WholeNumber; break;
            case 'n': kind = ColumnKind::Number; break;
            case 'd': kind = ColumnKind::Date; break;
            case 'b': kind = ColumnKind::Bytes; break;
            case 'k': kind = ColumnKind::Key; break;
            case 't': kind = ColumnKind::NowText; break;
            // A letter outside this list is a programming error rather than input; this function
            // is only reachable from this file, whose callers pass literals.
            default: Q_UNREACHABLE();
            }
        }
        // The kind is settled before the range is expanded, so "FTDQty{1..4}:n" gives FTDQty1 to
        // FTDQty4, each a Number.
        const QRegularExpressionMatch m = range.match(name);
        if (m.hasMatch()) {
            // Expands inclusively, keeping prefix and suffix: "fmemo{2..9}" yields fmemo2 through
            // fmemo9, eight columns; a first number above the last yields none.
            for (int i = m.captured(2).toInt(); i <= m.captured(3).toInt(); ++i)
                out.append({m.captured(1) + QString::number(i) + m.captured(4), kind});
        } else {
            out.append({name, kind});
        }
    }
    return out;
}

// The line columns shared by delivery notes, quotations and order bills.
const char *const kBillColumns =
    "FInterID:i FEntryID:i ftype:i fbillno fzbbillno forderno fcontractno finvoiceno FDate:d FBillStatus "
    "fcs FCSPYM fcsbianma fcsaddress fcsphone fcsfax fcslinker fcslinkerphone faddress fsiji fchepai "
    "fzhidan fzhidantime fjingshou fyewuyuan fdayin fdayintime fpaystyle fstyle fmemo fmemo{2..9} fcompany "
    "FQuoteInterID:i FQuoteEntryID:i FAleadyPayAmount:n FLastPayDate "
    "FModelID:i FBIANMA fname fxinghao FXINGHAOPYM fguige fguige{1..5} fcolor fpack ffenduan FBatchNo "
    "funit funit2 fqty:n fqty2:n fprice:n fprice2:n famount:n fweight:n FGRCB:n FTDQty{1..4}:n "
    "FOrderQty:n FOrderOutQty:n FJIANQTY:n FZhekou:n FZhekouAmount:n FAmountBefore:n fshuilv:n "
    "fdescription fdescription{2..9} FLinkProperty{1..5}";

// A column of a print view: its Chinese name, the expression behind it, its kind.
struct ViewColumn
{
    // The view's column name, used as its double-quoted alias and matched exactly against
    // PrintView::blanked.
    const char *name;
    // A "b." prefix marks a column of cqsalebill and "c." one of cqcompanyinfo; viewSelect reads
    // the prefix when it blanks the bill part.
    const char *expression;
    // Gives the catalogue's kind for the column and the CAST type when the column is blanked.
    ColumnKind kind;
};

// One-letter aliases that keep the view table readable; they live in this file's anonymous
// namespace.
constexpr ColumnKind T = ColumnKind::Text;
constexpr ColumnKind I = ColumnKind::WholeNumber;
constexpr ColumnKind N = ColumnKind::Number;
constexpr ColumnKind D = ColumnKind::Date;

// What a delivery-note template can print: header, line and company fields.
const ViewColumn kSaleBillView[] = {
    {"单据内码", "b.FInterID", I}, {"序号", "b.FEntryID", I},
    {"单据编号", "b.fbillno", T}, {"自编单号", "b.fzbbillno", T}, {"订单号", "b.forderno", T},
    {"合同号", "b.fcontractno", T}, {"发票号", "b.finvoiceno", T}, {"送货日期", "b.FDate", D},
    {"单据状态", "b.FBillStatus", T}, {"客户名称", "b.fcs", T}, {"客户编码", "b.fcsbianma", T},
    {"客户地址", "b.fcsaddress", T}, {"客户电话", "b.fcsphone", T}, {"客户传真", "b.fcsfax", T},
    {"联系人", "b.fcslinker", T}, {"联系人电话", "b.fcslinkerphone", T}, {"送货地址", "b.faddress", T},
    {"司机", "b.fsiji", T}, {"车牌号", "b.fchepai", T}, {"制单人", "b.fzhidan", T},
    {"制单时间", "b.fzhidantime", T}, {"经手人", "b.fjingshou", T}, {"业务员", "b.fyewuyuan", T},
    {"打印人", "b.fdayin", T}, {"打印时间", "b.fdayintime", T}, {"付款方式", "b.fpaystyle", T},
    {"单据样式", "b.fstyle", T}, {"公司", "b.fcompany", T},
    {"单据备注", "b.fmemo", T}, {"单据备注2", "b.fmemo2", T}, {"单据备注3", "b.fmemo3", T},
    {"单据备注4", "b.fmemo4", T}, {"单据备注5", "b.fmemo5", T}, {"单据备注6", "b.fmemo6", T},
    {"单据备注7", "b.fmemo7", T}, {"单据备注8", "b.fmemo8", T}, {"单据备注9", "b.fmemo9", T},
    {"产品编码", "b.FBIANMA", T}, {"产品描述", "b.fname", T}, {"产品名称", "b.fxinghao", T},
    {"规格", "b.fguige", T}, {"规格1", "b.fguige1", T}, {"规格2", "b.fguige2", T}, {"规格3", "b.fguige3", T},
    {"规格4", "b.fguige4", T}, {"规格5", "b.fguige5", T}, {"颜色", "b.fcolor", T}, {"包装", "b.fpack", T},
    {"分段", "b.ffenduan", T}, {"批号", "b.FBatchNo", T}, {"单位", "b.funit", T}, {"单位2", "b.funit2", T},
    {"数量", "b.fqty", N}, {"数量2", "b.fqty2", N}, {"单价", "b.fprice", N}, {"单价2", "b.fprice2", N},
    {"金额", "b.famount", N}, {"折前金额", "b.FAmountBefore", N}, {"折扣", "b.FZhekou", N},
    {"折扣金额", "b.FZhekouAmount", N}, {"重量", "b.fweight", N}, {"件数", "b.FJIANQTY", N},
    {"税率", "b.fshuilv", N}, {"备注", "b.fdescription", T}, {"备注2", "b.fdescription2", T},
    {"备注3", "b.fdescription3", T}, {"备注4", "b.fdescription4", T}, {"备注5", "b.fdescription5", T},
    {"备注6", "b.fdescription6", T}, {"备注7", "b.fdescription7", T}, {"备注8", "b.fdescription8", T},
    {"备注9", "b.fdescription9", T}, {"属性1", "b.FLinkProperty1", T}, {"属性2", "b.FLinkProperty2", T},
    {"属性3", "b.FLinkProperty3", T}, {"属性4", "b.FLinkProperty4", T}, {"属性5", "b.FLinkProperty5", T},
    {"公司名称", "c.FCName", T}, {"公司简称", "c.FCSimpleName", T}, {"公司英文名称", "c.FCSEnglishName", T},
    {"公司地址", "c.FCAddress", T}, {"公司英文地址", "c.FCEnglishAddress", T}, {"公司电话", "c.FCPhone", T},
    {"公司传真", "c.FCFax", T}, {"公司联系人", "c.FCLinker", T}, {"公司邮编", "c.FCPostCode", T},
    {"公司邮箱", "c.FCMail", T}, {"公司网址", "c.FCHttp", T}, {"开户银行", "c.FBank", T},
    {"银行账号", "c.FAccount", T}, {"公司税号", "c.FShuihao", T},
};

// A named print view over the delivery-note columns; the views differ only in which columns come
// out NULL.
struct PrintView
{
    // Used both as the catalogue entry's name and as the CREATE VIEW name.
    const char *name;
    // Names must equal kSaleBillView names exactly, since viewSelect compares them
    // case-sensitively.
    QStringList blanked;  // columns the view leaves empty
};

// Full, without unit prices, and without prices and amounts; each entry becomes a catalogue view
// in buildTables and a CREATE VIEW in createViewStatements.
const PrintView kPrintViews[] = {
    {"pntSaleBill", {}},
    {"pntSaleBillNoPrice", {QStringLiteral("单价"), QStringLiteral("单价2")}},
    {"pntSaleBillNoPriceNoAmount",
     {QStringLiteral("单价"), QStringLiteral("单价2"), QStringLiteral("金额"), QStringLiteral("折前金额"), QStringLiteral("折扣金额")}},
};

// The order of appends here is also the order in which createTableStatements emits its CREATE
// TABLE statements.
QList<SchemaTable> buildTables()
{
    QList<SchemaTable> t;
    // The three bill tables get identical column lists from the same pattern.
    t.append({QStringLiteral("cqsalebill"), columns(kBillColumns)});
    t.append({QStringLiteral("cqsalequote"), columns(kBillColumns)});
    t.append({QStringLiteral("cqorderbill"), columns(kBillColumns)});
    t.append({QStringLiteral("picuslink"), columns(
        "FItemID:k FParentID:i FName FCSPYM FQUANPIN fgroup fbianma faddress fpostcode fcity fprovince fcountry "
        "fphone ffax flinker flinkerphone femail fhttp ffaren fyingyezhizhao fkaihuhang fzhanghao fshuihao "
        "femployees fregamount fannualsale fhangye fiso ffirstdate fadddate fmemo FZHEKOU:n FPRICESTYLE FHide:i FIndex:i")});
    t.append({QStringLiteral("piperlink"), columns(
        "FItemID:k FParentID:i FHide:i FIndex:i FName fgroup fchenghu fsex fnickname fprovince fcity faddress "
        "fpostcode ffamilyphone fxiaolingtong fmobile fblog fperhttp fcompany fdepartment fduty fofficephone "
        "fofficefax fhttp fcompanyaddress fpeiou fbirthday fchengyuan fmemory ffirstdate faihao ftechang femail "
        "fqq fmsn fmemo fadddate FPhoto:b")});
    t.append({QStringLiteral("cqproductclass"), columns("FClassID:k FParentID:i FName FHide:i FIndex:i")});
    t.append({QStringLiteral("cqproduct"), columns(
        "FModelID:k FClassID:i FBianma FName FXinghao FXINGHAOPYM FGuige FUnit FUnit2 FFactoryPrice:n "
        "FSalePrice{1..5}:n FCBPrice:n FWeight:n FMinStock:n FMaxStock:n FJIANQTY:n ftiaoma FMemo{1..20} FTCL "
        "FLinkProperty{1..5} FPhoto:b FHide:i FIndex:i")});
    // Four lookup tables share one two-column layout: a generated FItemID key and a name.
    for (const char *aux : {"cqUnit", "cqcolor", "cqpack", "cqdepartment"})
        t.append({QString::fromLatin1(aux), columns("FItemID:k FName")});
    t.append({QStringLiteral("cqstock"), columns("FItemID:k FName FType")});
    t.append({QStringLiteral("cqstockplace"), columns("FItemID:k FName FStock")});
    // pisysparameter has no :k column, so keyColumn is empty and no afterCreateKeyedTable
    // statement follows its CREATE TABLE.
    t.append({QStringLiteral("pisysparameter"), columns("fname fparameter fhide:i findex:i")});
    t.append({QStringLiteral("cqcompanyinfo"), columns(
        "FItemID:k FCName FCSimpleName FCSEnglishName FCAddress FCEnglishAddress FCPhone FCFax FCLinker "
        "FCPostCode FCMail FCHttp FBank FAccount FShuihao")});
    t.append({QStringLiteral("cqStockBillType"), columns(
        "FTypeID:k FName FCaptionName FPrefix FDescription FBillNoSQL FTableName FInterIDFieldByName FHide:i FIndex:i")});
    t.append({QStringLiteral("cqprintpara"), columns("FItemID:k FName FValue FHide:i FIndex:i")});
    t.append({QStringLiteral("picxGridsetting"), columns(
        "FItemID:k ftablename findex:i ffieldname fshowname fwidth:i falign:i FReadOnly:i FNULL:i FEDITORTYPE "
        "FCOLID:i FIsSave:i ftype FCalc FHint FSTR{1..5} fhide:i fsethide:i FFONTSIZE FFONTSTYLE FFONTNAME FFONTCOLOR")});
    t.append({QStringLiteral("piOperation"), columns("FItemID:k FUserName FModule FFunction FMemo FTime:t")});
    t.append({QStringLiteral("cqfriendhint"), columns("finterid:i fhint")});
    t.append({QStringLiteral("cq_user"), columns("FUserID:k FUsreCode FUserName FPassword FValid:i FIfAdmin:i FDescription")});
    t.append({QStringLiteral("cq_Module"), columns("FModuleID:k FParentID:i FName FIndex:i FICON1:i FICON2:i")});
    t.append({QStringLiteral("cq_ModulePermission"), columns("FPerssionID:i FModuleID:i FName FDescription FIndex:i")});
    t.append({QStringLiteral("cq_UserPermission"), columns("FUserID:i FPermissionID:i")});
    t.append({QStringLiteral("cq_doc_template"), columns("FItemID:k FName FGongneng:i FDescription FDefault:i FIndex:i FContent:b")});
    t.append({QStringLiteral("cq_doc_photo"), columns("FItemID:k FName FContent:b")});

    // Print views.
    QList<SchemaColumn> bill;
    // Every print view gets the full column list even where its SELECT nulls some, so
    // checkedColumn accepts the same names for all of them.
    for (const ViewColumn &c : kSaleBillView)
        bill.append({QString::fromUtf8(c.name), c.kind});
    for (const PrintView &v : kPrintViews)
        t.append({QString::fromLatin1(v.name), bill, true});
    // piNullPntTable shares the bill views' columns; its SELECT in createViewStatements nulls
    // every "b." column.
    t.append({QStringLiteral("piNullPntTable"), bill, true});
    // pntTemplate's columns are the aliases its CREATE VIEW gives to cq_doc_template's fields,
    // e.g. FGongneng appears as FGongnengID.
    t.append({QStringLiteral("pntTemplate"), columns("FItemID:i FGongnengID:i FFileName FDescription FIndex:i"), true});
    return t;
}

// Builds one view's SELECT list in kSaleBillView order, each expression aliased with its
// double-quoted name. A column becomes a typed NULL when its name is in blanked, or, with
// blankBill, when its expression starts with "b.". Example: blanked {"单价"} turns that entry into
// CAST(NULL AS <castType(Number)>) AS "单价".
QString viewSelect(const SqlDialect &dialect, const QStringList &blanked, bool blankBill)
{
    QStringList parts;
    for (const ViewColumn &c : kSaleBillView) {
        const QString name = QString::fromUtf8(c.name);
        const bool isBill = QByteArray(c.expression).startsWith("b.");
        QString expr = QString::fromLatin1(c.expression);
        if (blanked.contains(name) || (blankBill && isBill))
            expr = QStringLiteral("CAST(NULL AS %1)").arg(dialect.castType(c.kind));
        parts.append(expr + QStringLiteral(" AS \"") + name + QLatin1Char('"'));
    }
    return QStringLiteral("SELECT ") + parts.join(QStringLiteral(", "));
}

} // namespace

// Linear, case-insensitive search; the result points into this table's own list, or is null when
// no column matches.
const SchemaColumn *SchemaTable::column(const QString &name) const
{
    for (const SchemaColumn &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Returns the first Key-kind column's name; each shown pattern has at most one :k column, and the
// views have none.
QString SchemaTable::keyColumn() const
{
    for (const SchemaColumn &c : columns)
        if (c.kind == ColumnKind::Key)
            return c.name;
    return {};
}

const QList<SchemaTable> &Schema::tables()
{
    // Built once on first use, with thread-safe static initialisation; the list lives until
    // program exit, so pointers from find and column stay valid.
    static const QList<SchemaTable> all = buildTables();
    return all;
}

const QList<SchemaIndex> &Schema::indexes()
{
    // The last field is the schema version whose migration step creates the index, and %C in a
    // column list becomes the dialect's binary collation. Entries with a where text are partial
    // indexes over the rows with FEntryID = 1 only.
    static const QList<SchemaIndex> all = {
        {QStringLiteral("ix_salebill_line"), QStringLiteral("cqsalebill"), QStringLiteral("FInterID, FEntryID"), true, {}, 1},
        {QStringLiteral("ix_salebill_date"), QStringLiteral("cqsalebill"), QStringLiteral("FDate"), false, {}, 1},
        {QStringLiteral("ix_salebill_cs"), QStringLiteral("cqsalebill"), QStringLiteral("fcs"), false, {}, 1},
        {QStringLiteral("ix_salebill_billno"), QStringLiteral("cqsalebill"), QStringLiteral("fbillno"), false, {}, 1},
        {QStringLiteral("ix_product_name"), QStringLiteral("cqproduct"), QStringLiteral("upper(FXinghao), upper(FGuige)"), false, {}, 1},
        {QStringLiteral("ix_product_code"), QStringLiteral("cqproduct"), QStringLiteral("FBianma"), false, {}, 1},
        {QStringLiteral("ix_product_barcode"), QStringLiteral("cqproduct"), QStringLiteral("ftiaoma"), false, {}, 1},
        {QStringLiteral("ix_product_class"), QStringLiteral("cqproduct"), QStringLiteral("FClassID"), false, {}, 1},
        {QStringLiteral("ix_customer_name"), QStringLiteral("picuslink"), QStringLiteral("FParentID, FName"), false, {}, 1},
        {QStringLiteral("ix_employee_name"), QStringLiteral("piperlink"), QStringLiteral("FParentID, FName"), false, {}, 1},
        {QStringLiteral("ix_productclass_parent"), QStringLiteral("cqproductclass"), QStringLiteral("FParentID, FName"), false, {}, 1},
        {QStringLiteral("ix_parameter_name"), QStringLiteral("pisysparameter"), QStringLiteral("fname"), false, {}, 1},
        {QStringLiteral("ix_gridsetting_table"), QStringLiteral("picxGridsetting"), QStringLiteral("ftablename, findex"), false, {}, 1},
        {QStringLiteral("ix_user_name"), QStringLiteral("cq_user"), QStringLiteral("FUserName"), false, {}, 1},
        {QStringLiteral("ix_userpermission"), QStringLiteral("cq_UserPermission"), QStringLiteral("FUserID, FPermissionID"), false, {}, 1},
        {QStringLiteral("ix_modulepermission"), QStringLiteral("cq_ModulePermission"), QStringLiteral("FModuleID, FIndex"), false, {}, 1},
        {QStringLiteral("ix_template_name"), QStringLiteral("cq_doc_template"), QStringLiteral("FName"), true, {}, 1},
        {QStringLiteral("ix_photo_name"), QStringLiteral("cq_doc_photo"), QStringLiteral("upper(FName)"), true, {}, 1},
        // The look-ups of bill entry: bill heads by number, last prices of a product, products by
        // their exact name or code, customers by name.
        {QStringLiteral("ix_salebill_head"), QStringLiteral("cqsalebill"), QStringLiteral("fbillno%C, FInterID"), false, QStringLiteral("FEntryID = 1"), 4},
        {QStringLiteral("ix_salebill_product"), QStringLiteral("cqsalebill"), QStringLiteral("upper(fxinghao), upper(fguige), FInterID"), false, {}, 4},
        {QStringLiteral("ix_product_exact"), QStringLiteral("cqproduct"), QStringLiteral("FXinghao, FGuige"), false, {}, 4},
        {QStringLiteral("ix_product_code_upper"), QStringLiteral("cqproduct"), QStringLiteral("upper(FBianma)"), false, {}, 4},
        {QStringLiteral("ix_customer_fname"), QStringLiteral("picuslink"), QStringLiteral("FName"), false, {}, 4},
        // The bill editor's remembered header lists, read from bill heads alone.
        {QStringLiteral("ix_salebill_headlists"), QStringLiteral("cqsalebill"), QStringLiteral("fyewuyuan, fpaystyle, fsiji, fchepai"), false,
         QStringLiteral("FEntryID = 1"), 6},
        // The operation log by period, newest first.
        {QStringLiteral("ix_operation_time"), QStringLiteral("piOperation"), QStringLiteral("FTime, FItemID"), false, {}, 7},
    };
    return all;
}

const SchemaTable *Schema::find(const QString &table)
{
    // Returns the first case-insensitive name match among tables and views, or null.
    for (const SchemaTable &t : tables())
        if (t.name.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The argument comes back unchanged, in the caller's letter case, once the catalogue knows the
// table.
QString Schema::checkedTable(const QString &table)
{
    if (!find(table))
        throw DatabaseError::internal(QStringLiteral("unknown table: %1").arg(table));
    return table;
}

// Throws for an unknown table or column. Otherwise it returns the argument unchanged, except for a
// view column that is not a plain identifier, which comes back as the catalogue's own name in
// double quotes.
QString Schema::checkedColumn(const QString &table, const QString &column)
{
    const SchemaTable *t = find(table);
    if (!t)
        throw DatabaseError::internal(QStringLiteral("unknown table: %1").arg(table));
    if (!t->column(column))
        throw DatabaseError::internal(QStringLiteral("unknown column: %1.%2").arg(table, column));
    // Chinese view columns are quoted; the system's own column names never need it.
    if (t->isView && !column.contains(QRegularExpression(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"))))
        return QLatin1Char('"') + t->column(column)->name + QLatin1Char('"');
    return column;
}

QString Schema::checkedExpression(const QString &table, const QString &expression)
{
    // Accepts one of five functions, in any letter case, around a single token with no parentheses
    // or blanks inside; blanks around the parts are allowed.
    static const QRegularExpression aggregate(
        QStringLiteral("^\\s*(max|min|sum|count|avg)\\s*\\(\\s*([^()\\s]+)\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = aggregate.match(expression);
    // Anything not in aggregate form must be a bare column; leading and trailing blanks are
    // dropped first.
    if (!m.hasMatch())
        return checkedColumn(table, expression.trimmed());
    const QString fn = m.captured(1).toLower();
    const QString arg = m.captured(2);
    // * is allowed only as count(*), and then only the table is checked.
    if (arg == QLatin1String("*")) {
        if (fn != QLatin1String("count"))
            throw DatabaseError::internal(QStringLiteral("not an allowed expression: %1").arg(expression));
        checkedTable(table);
        return QStringLiteral("count(*)");
    }
    // The function name comes back lower-case and the argument as checkedColumn returns it: " Max(
    // fqty ) " on cqsalebill gives max(fqty).
    return fn + QLatin1Char('(') + checkedColumn(table, arg) + QLatin1Char(')');
}

// Starts with the dialect's prologue statements, then one CREATE TABLE per non-view entry in
// catalogue order, each followed by the dialect's key statement when the table has a Key column.
QStringList Schema::createTableStatements(const SqlDialect &dialect)
{
    QStringList out = dialect.prologue();
    for (const SchemaTable &t : tables()) {
        if (t.isView)
            continue;
        QStringList defs;
        for (const SchemaColumn &c : t.columns)
            defs.append(dialect.columnDefinition(c.name, c.kind));
        // Each column definition goes on its own indented line; the migrator compares these texts
        // only after folding blanks, so the layout does not affect that check.
        out.append(QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(t.name, defs.join(QStringLiteral(",\n  "))));
        const QString key = t.keyColumn();
        if (!key.isEmpty())
            out.append(dialect.afterCreateKeyedTable(t.name, key));
    }
    return out;
}

// Emits only the indexes tagged with this version, so each migration step creates its own batch
// and no index twice.
QStringList Schema::createIndexStatements(const SqlDialect &dialect, int version)
{
    QStringList out;
    for (const SchemaIndex &i : indexes()) {
        if (i.version != version)
            continue;
        QString columns = i.columns;
        // Only ix_salebill_head uses %C; it becomes "fbillno" followed by the dialect's
        // binaryCollation text, then ", FInterID".
        columns.replace(QStringLiteral("%C"), dialect.binaryCollation());
        // Example: ix_salebill_headlists gives CREATE INDEX ix_salebill_headlists ON cqsalebill
        // (fyewuyuan, fpaystyle, fsiji, fchepai) WHERE FEntryID = 1.
        out.append(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)%5")
                       .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), i.name, i.table, columns,
                            i.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.where));
    }
    return out;
}

// The views read tables made earlier: the migrator runs the table step as version 1 and this one
// as version 2.
QStringList Schema::createViewStatements(const SqlDialect &dialect)
{
    // The LEFT JOIN keeps every bill row even when there is no company row 1, whose columns then
    // come out NULL. piNullPntTable instead reads cqcompanyinfo alone, so it gives at most one
    // row, that of FItemID 1, with every bill column NULL.
    const QString from = QStringLiteral(" FROM cqsalebill b LEFT JOIN cqcompanyinfo c ON c.FItemID = 1");
    QStringList out;
    for (const PrintView &v : kPrintViews)
        out.append(QStringLiteral("CREATE VIEW %1 AS ").arg(QString::fromLatin1(v.name)) + viewSelect(dialect, v.blanked, false) + from);
    // A blank form: the company's data and nothing of a bill.
    out.append(QStringLiteral("CREATE VIEW piNullPntTable AS ") + viewSelect(dialect, {}, true)
               + QStringLiteral(" FROM cqcompanyinfo c WHERE c.FItemID = 1"));
    // Renames the template table's fields to the column names catalogued for pntTemplate.
    out.append(QStringLiteral("CREATE VIEW pntTemplate AS SELECT FItemID, FGongneng AS FGongnengID, FName AS FFileName, "
                              "FDescription, FIndex FROM cq_doc_template"));
    return out;
}
