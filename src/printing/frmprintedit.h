#pragma once

#include <QDialog>

class Database;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// 打印参数: the name and print text of one print parameter, new (l_IFNEW) or stored (ITEMID).
class TfrmPrintEdit : public QDialog
{
    Q_OBJECT
public:
    TfrmPrintEdit(Database &db, QWidget *owner = nullptr);

    bool l_IFNEW = true;
    qint64 ITEMID = 0;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void btnOKClick();

    Database &m_db;
    bool m_shown = false;
    QLineEdit *edname = nullptr;
    QPlainTextEdit *edvalue = nullptr;
    QPushButton *btnOK = nullptr;
};
