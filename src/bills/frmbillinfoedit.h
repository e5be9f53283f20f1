#pragma once

#include <QDialog>

class Database;
class QLineEdit;

// 单据编号名称 - 编辑: display name, number prefix and explanation of one bill type.
class TfrmBillInfoEdit : public QDialog
{
    Q_OBJECT
public:
    TfrmBillInfoEdit(Database &db, int typeId, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void btnOKClick();

    Database &m_db;
    int m_typeId;
    QLineEdit *edcaptionname = nullptr, *edprefix = nullptr, *eddescription = nullptr;
};
