#pragma once

#include <QDialog>
#include <functional>

class DialogKeys;
class RecordForm;

// A record dialog of the master data: FormShow once at the first show, Enter moves to the
// next field and on the last one presses 确定 (Ctrl+Enter starts a new line in a note), a
// cancel (取消, Esc, closing) with changed fields asks first, database errors of a command
// are shown and leave the dialog open.
class RecordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RecordDialog(QWidget *owner);

protected:
    virtual void FormShow() = 0;
    void run(const std::function<void()> &command);
    void showEvent(QShowEvent *event) override;
    void reject() override;

    RecordForm *m_form = nullptr;

private:
    DialogKeys *m_keys;
    bool m_shown = false;
};
