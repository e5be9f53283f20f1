#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// The small record dialogs that take one name (classes, list items): the caption gets
// " - 新增" or " - 编辑", "确定" runs save(), "取消" closes. Enter moves on. A subclass
// checks and saves in save() and calls accept() when it saved.
class NameDialog : public QDialog
{
    Q_OBJECT
public:
    NameDialog(const QString &caption, const QString &label, bool adding, QWidget *parent);

    // Set by the caller before the dialog shows, when editing.
    void setName(const QString &name);
    QString name() const;  // trimmed
    bool l_IFOK = false;

protected:
    virtual void save() = 0;
    // A validation message: warning box, the name field focused, the dialog stays.
    void refuse(const QString &message);
    void keyPressEvent(QKeyEvent *event) override;
    QVBoxLayout *body() const { return m_body; }

    bool m_adding;
    QLineEdit *edName = nullptr;

private:
    QVBoxLayout *m_body = nullptr;
};
