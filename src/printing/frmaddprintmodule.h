#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
struct Session;

// 管理打印模板: a template's record (name, function, description) with or without a template
// file to load into it. The caller sets the inputs and reads l_IFOK afterwards.
class TfrmAddPrintModule : public QDialog
{
    Q_OBJECT
public:
    TfrmAddPrintModule(Session &session, QWidget *owner = nullptr);

    bool l_IFNEW = true;
    qint64 l_ItemID = 0;
    QString l_ModuleName;    // edit mode: the template's name; after 确定: the name saved
    QString l_GongnengName;  // the function (bill type name) preselected
    QString l_Description;
    bool l_IFOK = false;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    void btnOKClick();

    Session &m_session;
    bool m_shown = false;
    QList<QPair<int, QString>> m_functions;
    QLineEdit *edName = nullptr, *edpath = nullptr, *edDescription = nullptr;
    QComboBox *edGongneng = nullptr;
    QCheckBox *cbnofile = nullptr;
};
