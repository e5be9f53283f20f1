#pragma once

#include "admin/permissiongrants.h"
#include "core/gridtable.h"

#include <QDialog>

class ClassTreeView;
class QCheckBox;
class QLabel;
class QLineEdit;
class TextGridModel;
class TextGridView;
struct Session;

// 权限设置: one ordinary user's permissions, module by module, and (hidden, for administrators)
// the generator of a module's permission items.
class TfrmModule : public QDialog
{
    Q_OBJECT
public:
    TfrmModule(Session &session, qint64 userId, const QString &userName, QWidget *owner = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tvproductChange();
    void showPermissions(const QList<int> &moduleIds);
    void sbeditClick();
    void sbexcelClick();
    void sbcreateClick();

    Session &m_session;
    qint64 m_userId;
    QString m_userName;
    QList<PermissionItem> m_items;
    GridTable m_table;
    TextGridModel *m_model = nullptr;
    TextGridView *advgrid = nullptr;
    ClassTreeView *tvproduct = nullptr;
    QLabel *ltitle = nullptr;
    QWidget *pqxgn = nullptr;
    QList<QCheckBox *> m_itemBoxes;  // P10 … P18
    QList<QLineEdit *> m_itemTexts;  // edP10 … edP18
};
