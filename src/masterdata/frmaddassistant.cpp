/*
 * Adds (itemId 0) or renames one item of an auxiliary list table, refusing an empty name or one
 * AuxiliaryList will not store, and staying open.
 */
#include "frmaddassistant.h"

#include "masterdata/auxiliarylist.h"

TfrmAddAssistant::TfrmAddAssistant(Database &db, const QString &table, const QString &title, qint64 itemId, QWidget *parent)
    : NameDialog(title, QStringLiteral("仓位名称:"), itemId == 0, parent), m_db(db), m_table(table), m_itemId(itemId)
{
    setObjectName(QStringLiteral("frmaddassistant"));
}

void TfrmAddAssistant::save()
{
    if (name().isEmpty())
        return refuse(QStringLiteral("必须输入【名称】！"));
    const AuxiliaryList list(m_db, m_table);
    // add gives 0 when it stores nothing.
    const bool saved = m_adding ? list.add(name()) != 0 : list.rename(m_itemId, name());
    if (!saved)
        return refuse(QStringLiteral("【名称】已经使用，请重新输入！"));
    l_IFOK = true;
    accept();
}
