/*
 * Checks and saves the products edited in the product window. columns() fixes the edited fields
 * and their order, and load reads exactly those. check applies the rules in a fixed order and
 * returns the first one that fails. save normalises the stock fields, checks again inside its
 * transaction, inserts a bare row for a new product, then writes every column plus the initials of
 * the name. configuredLabels supplies captions for the link property and memo fields.
 */
#include "masterdata/productediting.h"

#include "core/database.h"
#include "core/numberformat.h"
#include "core/numberlimits.h"
#include "core/pinyin.h"
#include "core/productidentity.h"
#include "core/queryhelpers.h"

namespace {

// 10 fixed fields, 5 sale prices, 4 more fields, 5 link properties and 20 memos: 44 columns, in
// the order they are loaded and written.
QStringList buildColumns()
{
    QStringList c = {QStringLiteral("FXinghao"), QStringLiteral("FGuige"), QStringLiteral("FName"), QStringLiteral("FBianma"),
                     QStringLiteral("ftiaoma"), QStringLiteral("FUnit"), QStringLiteral("FUnit2"), QStringLiteral("FWeight"),
                     QStringLiteral("FJIANQTY"), QStringLiteral("FFactoryPrice")};
    for (int i = 1; i <= 5; ++i)
        c.append(QStringLiteral("FSalePrice%1").arg(i));
    c += {QStringLiteral("FCBPrice"), QStringLiteral("FMinStock"), QStringLiteral("FMaxStock"), QStringLiteral("FTCL")};
    for (int i = 1; i <= 5; ++i)
        c.append(QStringLiteral("FLinkProperty%1").arg(i));
    for (int i = 1; i <= 20; ++i)
        c.append(QStringLiteral("FMemo%1").arg(i));
    return c;
}

// Number fields in the order they are checked, with the word of their message.
struct NumberField
{
    const char *column;
    const char *word;
};
// The words are UTF-8 text and are read with fromUtf8. FUnit2 and FTCL are edited but not checked
// as numbers.
const NumberField kNumbers[] = {
    {"FWeight", "重量"},          {"FJIANQTY", "件数"},         {"FFactoryPrice", "厂价"},    {"FSalePrice1", "销售价1"},
    {"FSalePrice2", "销售价2"},   {"FSalePrice3", "销售价3"},   {"FSalePrice4", "销售价4"},   {"FSalePrice5", "销售价5"},
    {"FCBPrice", "成本价"},       {"FMinStock", "最小库存"},    {"FMaxStock", "最大库存"},
};

// An empty or zero stock limit is stored as "-1"; otherwise the trimmed text is kept, so "0"
// becomes "-1" and " 5 " becomes "5".
QString stockValue(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || ReadNumber(t) == 0 ? QStringLiteral("-1") : t;
}

} // namespace

const QStringList &ProductEditing::columns()
{
    static const QStringList all = buildColumns();
    return all;
}

QHash<QString, QString> ProductEditing::configuredLabels() const
{
    QHash<QString, QString> labels;
    // All grid settings of cqproduct are read, but only those of FLinkProperty and FMemo columns
    // are kept. Fields are matched without regard to case and stored under the program's own
    // spelling. A later row for the same field overwrites an earlier one.
    QSqlQuery q = m_db.exec(QStringLiteral("select fshowname, ffieldname from picxGridsetting where ftablename=?"), {QStringLiteral("cqproduct")});
    while (q.next()) {
        const QString label = q.value(0).toString().trimmed();
        const QString field = q.value(1).toString().trimmed();
        if (label.isEmpty() || field.isEmpty())
            continue;
        for (const QString &column : columns())
            if ((column.startsWith(QLatin1String("FLinkProperty")) || column.startsWith(QLatin1String("FMemo")))
                && column.compare(field, Qt::CaseInsensitive) == 0)
                labels.insert(column, label);
    }
    return labels;
}

MasterRecord ProductEditing::load(qint64 modelId) const
{
    return LoadMasterRecord(m_db, QStringLiteral("cqproduct"), QStringLiteral("FModelID"), modelId, columns());
}

bool ProductEditing::taken(const QString &column, const QString &value, qint64 modelId, bool ignoreCase) const
{
    // The column name goes straight into the SQL text; the callers shown pass only fixed names.
    // The FModelID<>? test keeps a product from matching its own stored value.
    const QString test = ignoreCase ? QStringLiteral("upper(%1)=upper(?)").arg(column) : column + QStringLiteral("=?");
    return CountRows(m_db, QStringLiteral("cqproduct"), QStringLiteral("FModelID"), Where(QString(test + QStringLiteral(" and FModelID<>?")), {value, modelId})) > 0;
}

SaveCheck ProductEditing::check(MasterRecord &record, qint64 modelId, const QString &duplicateRule, bool repeatAccepted) const
{
    // Order of the checks: text lengths, name or guige, unit, numbers, duplicate rule, barcode,
    // then code.
    if (const SaveCheck length = CheckTextLengths(m_db, QStringLiteral("cqproduct"), record); length.outcome != SaveCheck::Passed)
        return length;
    const QString name = recordText(record, QStringLiteral("FXinghao"));
    const QString guige = recordText(record, QStringLiteral("FGuige"));
    if (name.isEmpty() && guige.isEmpty())
        return SaveCheck::refuse(QStringLiteral("FXinghao"), QStringLiteral("【产品名称】和 【规格】必须录入一个！"));
    if (recordText(record, QStringLiteral("FUnit")).isEmpty())
        return SaveCheck::refuse(QStringLiteral("FUnit"), QStringLiteral("必须输入【单位】！"));
    // record is taken by reference because an empty FJIANQTY is written back as "0" here.
    if (recordText(record, QStringLiteral("FJIANQTY")).isEmpty())
        record.insert(QStringLiteral("FJIANQTY"), QStringLiteral("0"));
    for (const NumberField &n : kNumbers) {
        const QString column = QString::fromLatin1(n.column);
        const QString text = recordText(record, column);
        bool ok = true;
        // An empty number counts as 0 for the limit check; only a text ReadNumber cannot read is
        // refused as a wrong entry.
        const double number = text.isEmpty() ? 0.0 : ReadNumber(text, &ok);
        if (!ok)
            return SaveCheck::refuse(column, QStringLiteral("【%1】输入错误！").arg(QString::fromUtf8(n.word)));
        if (const QString refusal = NumberLimits::refusal(NumberLimits::kindOf(column), QString::fromUtf8(n.word), number, text); !refusal.isEmpty())
            return SaveCheck::refuse(column, refusal);
    }
    const QString rule = duplicateRule.trimmed();
    // Rule "1" refuses a repeat and rule "2" asks about it. Rule "2" with repeatAccepted runs no
    // query, and any other rule skips the repeat test entirely.
    if (rule == QLatin1String("1") || (rule == QLatin1String("2") && !repeatAccepted)) {
        const bool repeated = ProductExists(m_db, name, guige, modelId);
        if (repeated && rule == QLatin1String("1"))
            return SaveCheck::refuse(QStringLiteral("FXinghao"),
                                     QStringLiteral("【产品名称+规格】已经使用，系统不允许有重复的产品名称+规格存在，请重新输入！"));
        if (repeated)
            return {SaveCheck::Ask, QStringLiteral("【产品名称+规格】已经使用，是否继续保存？"), QStringLiteral("FXinghao")};
    }
    const QString barcode = recordText(record, QStringLiteral("ftiaoma"));
    // Barcodes are compared ignoring case, product codes exactly.
    if (!barcode.isEmpty() && taken(QStringLiteral("ftiaoma"), barcode, modelId, true))
        return SaveCheck::refuse(QStringLiteral("ftiaoma"), QStringLiteral("【条形码】已经使用，系统不允许有重复的条形码存在，请重新输入！"));
    const QString code = recordText(record, QStringLiteral("FBianma"));
    if (!code.isEmpty() && taken(QStringLiteral("FBianma"), code, modelId, false))
        return SaveCheck::refuse(QStringLiteral("FBianma"), QStringLiteral("【产品编码】已经使用，请重新输入！"));
    return {};
}

SaveResult ProductEditing::save(const MasterRecord &input, qint64 modelId, qint64 classId, const QString &duplicateRule,
                                bool repeatAccepted) const
{
    MasterRecord record = input;
    // These changes go to the copy that is written. check later runs on a fresh copy of the input,
    // so it sees the stock texts as typed.
    record.insert(QStringLiteral("FMinStock"), stockValue(record.value(QStringLiteral("FMinStock"))));
    record.insert(QStringLiteral("FMaxStock"), stockValue(record.value(QStringLiteral("FMaxStock"))));
    if (recordText(record, QStringLiteral("FJIANQTY")).isEmpty())
        record.insert(QStringLiteral("FJIANQTY"), QStringLiteral("0"));
    QStringList written = columns();
    written.append(QStringLiteral("FXINGHAOPYM"));
    // FXINGHAOPYM is written with the edited columns and holds the initials of the trimmed name.
    record.insert(QStringLiteral("FXINGHAOPYM"), PinyinInitials(recordText(record, QStringLiteral("FXinghao"))));

    SaveResult result;
    m_db.transaction([&] {
        // The writers' lock is held from here: no repeat can slip in before the write.
        MasterRecord checked = input;
        result.check = check(checked, modelId, duplicateRule, repeatAccepted);
        // Returning from the lambda ends the transaction with nothing written, and the id stays 0.
        if (!result.saved())
            return;
        result.id = modelId;
        // A new product first gets a bare row: a key taken from NextNumber over FModelID, its
        // class, FHide 0 and an FIndex from NextNumber over that class's rows. The same update
        // that serves existing products then fills in the rest.
        if (modelId == 0) {
            result.id = NextNumber(m_db, QStringLiteral("cqproduct"), QStringLiteral("FModelID")).toLongLong();
            const qint64 index = NextNumber(m_db, QStringLiteral("cqproduct"), QStringLiteral("FIndex"), Where(QStringLiteral("FClassID=?"), {classId})).toLongLong();
            InsertRow(m_db, QStringLiteral("cqproduct"), {{QStringLiteral("FModelID"), result.id}, {QStringLiteral("FClassID"), classId},
                                                          {QStringLiteral("FHide"), 0}, {QStringLiteral("FIndex"), index}});
        }
        UpdateMasterRecord(m_db, QStringLiteral("cqproduct"), QStringLiteral("FModelID"), result.id, written, record);
    });
    return result;
}
