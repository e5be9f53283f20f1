/*
 * Sets up the spreadsheet import for customers: CustomerImport handles the rows, the three texts
 * give the title, the prompt and the error legend, and rows go into the given class.
 */
#include "frmimportcustomer.h"

#include "masterdata/customerimport.h"

TfrmImportCustomer::TfrmImportCustomer(Session &session, qint64 classId, const QString &className, QWidget *owner)
    : SheetImportWindow(session, std::make_unique<CustomerImport>(),
                        {QStringLiteral("导入客户资料"), QStringLiteral("请先选择一个含有符合要求的客户信息的EXCEL文件。"),
                         QStringLiteral("错误: 1、如果某行显示蓝色: 该客户已经存在。")},
                        classId, className, owner)
{
    setObjectName(QStringLiteral("frmimportcustomer"));
}
