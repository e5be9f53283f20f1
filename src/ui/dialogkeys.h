#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QDialog;
class QPushButton;
class QWidget;

// The keys of a dialog with fields: Enter moves to the next field and on the last one presses
// the default button; Ctrl+Enter starts a new line in a multi-line note; Enter on a focused
// button presses it. It also tells whether the fields were changed since they were filled, so
// a cancel can ask first.
class DialogKeys : public QObject
{
public:
    explicit DialogKeys(QDialog *dialog);

    // The button the last field's Enter presses, drawn as the dialog's default; without one
    // the last field's Enter does nothing.
    void setDefaultButton(QPushButton *button);
    // Watches the fields the dialog holds now and takes their contents as unchanged.
    void watchFields();
    bool changed() const;
    // Before a cancel: with changed fields asks whether to save them; 是 presses the default
    // button (a successful save closes the dialog itself). True when the cancel may go on.
    bool mayCancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isField(const QWidget *w) const;
    QWidget *nextField(QWidget *from) const;
    QString fieldState() const;

    QDialog *m_dialog;
    QPointer<QPushButton> m_default;
    QList<QPointer<QWidget>> m_fields;
    QString m_unchanged;
};
