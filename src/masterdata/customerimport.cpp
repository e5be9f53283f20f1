/*
 * Configures SheetImport for customers: the six sheet columns mapped to picuslink (only the name
 * required), and the hooks it calls for row keys, messages, the duplicate test, the class check
 * and the extra values of each inserted row. Both the key and the title of a row are its name
 * cell.
 */
#include "masterdata/customerimport.h"

#include "core/database.h"
#include "core/pinyin.h"
#include "core/queryhelpers.h"
#include "masterdata/fullpinyin.h"

#include <QSet>
#include <QSqlQuery>

namespace {

// The name is the first entry of the column list given to SheetImport.
constexpr int kNameColumn = 0;

} // namespace

CustomerImport::CustomerImport()
    : SheetImport(QStringLiteral("picuslink"), QStringLiteral("客户导入的EXCEL格式"),
                  {{QStringLiteral("客户名称"), QStringLiteral("fname"), ImportColumn::Text, true},
                   {QStringLiteral("客户地址"), QStringLiteral("faddress")},
                   {QStringLiteral("客户电话"), QStringLiteral("fphone")},
                   {QStringLiteral("客户传真"), QStringLiteral("ffax")},
                   {QStringLiteral("联系人"), QStringLiteral("flinker")},
                   {QStringLiteral("联系人电话"), QStringLiteral("flinkerphone")}})
{
}

QString CustomerImport::rowKey(const QStringList &row) const
{
    return cell(row, kNameColumn);
}

QString CustomerImport::rowTitle(const QStringList &row) const
{
    return cell(row, kNameColumn);
}

QString CustomerImport::incompleteText() const
{
    return QStringLiteral("没有填写客户名称。");
}

std::function<bool(const QStringList &row)> CustomerImport::existingTest(Database &db) const
{
    // Every FName of picuslink, class rows included, is read once and captured by value, so the
    // returned test never queries again. Stored names are trimmed and upper-cased and the cell is
    // upper-cased, so a sheet "abc" matches a stored "ABC ".
    QSet<QString> names;
    QSqlQuery query = db.exec(QStringLiteral("select FName from picuslink"));
    while (query.next())
        names.insert(query.value(0).toString().trimmed().toUpper());
    return [names](const QStringList &row) { return names.contains(cell(row, kNameColumn).toUpper()); };
}

bool CustomerImport::classExists(Database &db, qint64 classId) const
{
    // The target must be a top-level row of picuslink, that is a customer class.
    return CountRows(db, QStringLiteral("picuslink"), QStringLiteral("FItemID"), Where(QStringLiteral("FItemID=? and FParentID=0"), {classId})) > 0;
}

QString CustomerImport::duplicateMessage() const
{
    return QStringLiteral("客户名称有重复，请检查！");
}

QString CustomerImport::successMessage(const QString &className, int count) const
{
    return QStringLiteral("在客户分类【%1】下成功导入了【%2】个客户。").arg(className).arg(count);
}

SheetImport::RowExtras CustomerImport::rowExtras(Database &db, qint64 classId) const
{
    // FItemID comes from the database's own numbering.
    qint64 index = NextNumber(db, QStringLiteral("picuslink"), QStringLiteral("FIndex"), Where(QStringLiteral("FParentID=?"), {classId})).toLongLong();
    // The column names and the values returned by the lambda must stay in the same order. The
    // mutable index counts on across rows: if the class's next FIndex is 5, the rows get 5, 6, 7
    // and so on. FHide 0 makes every imported customer visible.
    return {{QStringLiteral("FParentID"), QStringLiteral("FCSPYM"), QStringLiteral("FQUANPIN"), QStringLiteral("FHide"), QStringLiteral("FIndex")},
            [index, classId](const QStringList &row) mutable {
                const QString name = cell(row, kNameColumn);
                return QVariantList{classId, PinyinInitials(name), FullPinyin(name, PinyinWholeSyllables, 255), 0, index++};
            }};
}
