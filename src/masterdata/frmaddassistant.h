#pragma once

#include "ui/namedialog.h"

class Database;

// One item of an auxiliary list: caption = the list's name + " - 新增"/" - 编辑".
class TfrmAddAssistant : public NameDialog
{
    Q_OBJECT
public:
    // itemId 0: add.
    TfrmAddAssistant(Database &db, const QString &table, const QString &title, qint64 itemId, QWidget *parent = nullptr);

protected:
    void save() override;

private:
    Database &m_db;
    QString m_table;
    qint64 m_itemId;
};
