/*
 * Supplies the product sheet layout and the product hooks that the shared spreadsheet import
 * calls. SheetImport::check asks rowKey, rowTitle and existingTest for each row.
 * SheetImport::import asks classExists, then calls rowExtras once; its value function runs for
 * each row in order and adds the record number, class, pinyin initials, visibility and order to
 * the layout's columns. The name and guige positions below must stay in step with the layout's
 * order.
 */
#include "masterdata/productimport.h"

#include "core/database.h"
#include "core/pinyin.h"
#include "core/productidentity.h"
#include "core/queryhelpers.h"

#include <QSqlQuery>

namespace {

// These are positions in productColumns: index 3 is FXinghao and index 4 is FGuige. Inserting a
// column ahead of them shifts both.
constexpr int kNameColumn = 3;
constexpr int kGuigeColumn = 4;

QList<ImportColumn> productColumns()
{
    QList<ImportColumn> columns = {
        {QStringLiteral("产品编码"), QStringLiteral("FBianma")},
        {QStringLiteral("条形码"), QStringLiteral("FTiaoma")},
        {QStringLiteral("产品描述"), QStringLiteral("FName")},
        {QStringLiteral("产品名称"), QStringLiteral("FXinghao"), ImportColumn::Text, true},
        {QStringLiteral("规格"), QStringLiteral("FGuige"), ImportColumn::Text, true},
        {QStringLiteral("单位"), QStringLiteral("FUnit")},
        {QStringLiteral("单重"), QStringLiteral("FWeight"), ImportColumn::Number},
        {QStringLiteral("最大库存"), QStringLiteral("FMaxStock"), ImportColumn::Stock},
        {QStringLiteral("最小库存"), QStringLiteral("FMinStock"), ImportColumn::Stock},
        {QStringLiteral("出厂价"), QStringLiteral("FFactoryPrice"), ImportColumn::Number},
        {QStringLiteral("成本价"), QStringLiteral("FCBPrice"), ImportColumn::Number},
    };
    // 11 fixed columns, 5 sale prices, 20 memos and the package count make 37 columns, in the
    // order the sheet is read and the insert binds them.
    for (int i = 1; i <= 5; ++i)
        columns.append({QStringLiteral("销售价%1").arg(i), QStringLiteral("FSalePrice%1").arg(i), ImportColumn::Number});
    for (int i = 1; i <= 20; ++i)
        columns.append({QStringLiteral("备注%1").arg(i), QStringLiteral("FMemo%1").arg(i)});
    columns.append({QStringLiteral("件数"), QStringLiteral("FJIANQTY"), ImportColumn::Quantity});
    return columns;
}

} // namespace

ProductImport::ProductImport()
    : SheetImport(QStringLiteral("cqproduct"), QStringLiteral("产品导入的EXCEL格式"), productColumns())
{
}

QString ProductImport::rowKey(const QStringList &row) const
{
    const QString name = cell(row, kNameColumn);
    const QString guige = cell(row, kGuigeColumn);
    // The key is empty only when both cells are empty, and SheetImport then reports the row as
    // incomplete. A row with just a guige still gets a key.
    if (name.isEmpty() && guige.isEmpty())
        return {};
    return name + QChar(0x1F) + guige;  // kept apart: "AB"+"C" is not "A"+"BC"
}

QString ProductImport::rowTitle(const QStringList &row) const
{
    // Joined then trimmed, so a row with only a name reads as the name without a trailing space.
    return QStringList({cell(row, kNameColumn), cell(row, kGuigeColumn)}).join(QLatin1Char(' ')).trimmed();
}

QString ProductImport::incompleteText() const
{
    return QStringLiteral("产品名称和规格都没有填写。");
}

std::function<bool(const QStringList &row)> ProductImport::existingTest(Database &db) const
{
    // db is captured by reference, so the returned test must not outlive the Database it was
    // given.
    return [&db](const QStringList &row) { return ProductExists(db, cell(row, kNameColumn), cell(row, kGuigeColumn)); };
}

bool ProductImport::classExists(Database &db, qint64 classId) const
{
    return CountRows(db, QStringLiteral("cqproductclass"), QStringLiteral("FClassID"), Where(QStringLiteral("FClassID=?"), {classId})) > 0;
}

QString ProductImport::duplicateMessage() const
{
    return QStringLiteral("产品名称+规格有重复，请检查！");
}

QString ProductImport::successMessage(const QString &className, int count) const
{
    return QStringLiteral("在产品分类【%1】下成功导入了【%2】个规格。").arg(className).arg(count);
}

SheetImport::RowExtras ProductImport::rowExtras(Database &db, qint64 classId) const
{
    // Numbers taken once and counted up row by row.
    qint64 id = NextNumber(db, QStringLiteral("cqproduct"), QStringLiteral("FModelID")).toLongLong();
    // FModelID is numbered over the whole table, FIndex only within the target class.
    qint64 index = NextNumber(db, QStringLiteral("cqproduct"), QStringLiteral("FIndex"), Where(QStringLiteral("FClassID=?"), {classId})).toLongLong();
    return {{QStringLiteral("FModelID"), QStringLiteral("FClassID"), QStringLiteral("FXINGHAOPYM"), QStringLiteral("FHide"), QStringLiteral("FIndex")},
            [id, index, classId](const QStringList &row) mutable {
                // mutable lets the copied counters advance on each call. If the two NextNumber
                // calls yield 501 and 7, the first row gets 501 and 7 and the second 502 and 8.
                // The values follow the field list order, and the 0 is FHide.
                return QVariantList{id++, classId, PinyinInitials(cell(row, kNameColumn)), 0, index++};
            }};
}
