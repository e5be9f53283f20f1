#pragma once

#include <QDialog>
#include <functional>

class RecordForm;

// A record dialog of the master data: FormShow once at the first show, Enter moves to the
// next field (Ctrl+Enter starts a new line in a note), database errors of a command are shown
// and leave the dialog open.
class RecordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RecordDialog(QWidget *owner);

protected:
    virtual void FormShow() = 0;
    void run(const std::function<void()> &command);
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    RecordForm *m_form = nullptr;

private:
    bool m_shown = false;
};
