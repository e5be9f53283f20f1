/*
 * Adds (classId 0) or renames a top-level class of the customer table or, with employees set, of
 * the employee table. The protected constructor lets a subclass pick the caption and store. An
 * empty or taken name is refused and the dialog stays open.
 */
#include "frmaddcustomerclass.h"

#include "masterdata/classstore.h"

TfrmAddCustomerClass::TfrmAddCustomerClass(Database &db, qint64 classId, QWidget *parent)
    : TfrmAddCustomerClass(db, classId, QStringLiteral("客户分类"), false, parent)
{
}

TfrmAddCustomerClass::TfrmAddCustomerClass(Database &db, qint64 classId, const QString &caption, bool employees, QWidget *parent)
    : NameDialog(caption, QStringLiteral("分类名称:"), classId == 0, parent), m_db(db), m_classId(classId), m_employees(employees)
{
    setObjectName(QStringLiteral("frmaddclass"));
}

void TfrmAddCustomerClass::save()
{
    if (name().isEmpty())
        return refuse(QStringLiteral("必须输入【分类名称】！"));
    // The store is chosen on each save from m_employees.
    const ClassStore classes = m_employees ? ClassStore::employees(m_db) : ClassStore::customers(m_db);
    const bool saved = m_adding ? classes.add(name(), 0) != 0 : classes.rename(m_classId, name());
    if (!saved)
        return refuse(QStringLiteral("【分类名称】已经使用，请重新输入！"));
    l_IFOK = true;
    accept();
}
