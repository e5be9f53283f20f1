/*
 * Adds (classId 0) or renames a major product class through ClassStore::products. An empty or
 * taken name is refused and the dialog stays open.
 */
#include "frmaddclass.h"

#include "masterdata/classstore.h"

TfrmAddClass::TfrmAddClass(Database &db, qint64 classId, QWidget *parent)
    : NameDialog(QStringLiteral("产品大类"), QStringLiteral("大类名称:"), classId == 0, parent), m_db(db), m_classId(classId)
{
    setObjectName(QStringLiteral("frmaddclass"));
}

void TfrmAddClass::save()
{
    if (name().isEmpty())
        return refuse(QStringLiteral("必须输入【大类名称】！"));
    const ClassStore classes = ClassStore::products(m_db);
    // New classes go at the top level, parent 0.
    const bool saved = m_adding ? classes.add(name(), 0) != 0 : classes.rename(m_classId, name());
    if (!saved)
        return refuse(QStringLiteral("【大类名称】已经使用，请重新输入！"));
    l_IFOK = true;
    accept();
}
