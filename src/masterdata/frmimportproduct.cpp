/*
 * Sets up the spreadsheet import for products with ProductImport. Its legend explains blue rows
 * (the product exists) and red rows (name or specification incomplete), and rows go into the given
 * class.
 */
#include "frmimportproduct.h"

#include "masterdata/productimport.h"

TfrmImportProduct::TfrmImportProduct(Session &session, qint64 classId, const QString &className, QWidget *owner)
    : SheetImportWindow(session, std::make_unique<ProductImport>(),
                        {QStringLiteral("导入产品资料"), QStringLiteral("请先选择一个含有符合要求的产品信息的EXCEL文件。"),
                         QStringLiteral("如果某行显示蓝色: 该产品已经存在\r如果某行显示红色: 该产品名称和规格信息不完整")},
                        classId, className, owner)
{
    setObjectName(QStringLiteral("frmimportproduct"));
}
