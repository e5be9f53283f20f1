/*
 * All message boxes and the text prompt go through Msg::show and Msg::input, which can run in a
 * scripted mode. While a script is active no dialog opens: every message is recorded in shown,
 * question boxes take their answers from a queue, and prompts take queued texts, so code that asks
 * questions can run unattended. startScript resets and activates the script, and stopScript clears
 * it. RunShowingErrors and PermissionGranted wrap commands and permission checks with these
 * messages.
 */
#include "msg.h"

#include "core/permissions.h"

#include "core/databaseerror.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>

namespace {

struct Script
{
    bool active = false;
    QList<Msg::Answer> answers;
    QList<QString> texts;
    QList<Msg::Shown> shown;
};

Script &script()
{
    // A function-local static, created on first use and shared by every Msg call.
    static Script s;
    return s;
}

} // namespace

Msg::Answer Msg::show(QWidget *parent, Kind kind, const QString &text, Buttons buttons)
{
    Script &s = script();
    if (s.active) {
        // Every message is recorded, OK-only ones included, and an OK-only box always answers Yes.
        s.shown.append({kind, text});
        if (buttons == OkOnly)
            return Yes;
        // An empty queue answers Cancel, and for two-button boxes Cancel becomes No. For example,
        // a YesNo question asked twice with the queue [Yes] gets Yes first and then No.
        const Answer answer = s.answers.isEmpty() ? Cancel : s.answers.takeFirst();
        return answer == Cancel && buttons != YesNoCancel ? No : answer;
    }
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("岚舟科技"));
    box.setText(text);
    switch (kind) {
    case Information: box.setIcon(QMessageBox::Information); break;
    case Warning: box.setIcon(QMessageBox::Warning); break;
    case Error: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    }
    if (buttons == OkOnly) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return Yes;
    }
    // OkCancel boxes use the Ok and Cancel buttons but report them as Yes and No.
    const QMessageBox::StandardButton yes = buttons == OkCancel ? QMessageBox::Ok : QMessageBox::Yes;
    const QMessageBox::StandardButton no = buttons == OkCancel ? QMessageBox::Cancel : QMessageBox::No;
    box.setStandardButtons(buttons == YesNoCancel ? yes | no | QMessageBox::Cancel : yes | no);
    box.button(yes)->setText(buttons == OkCancel ? QStringLiteral("确定") : QStringLiteral("是(&Y)"));
    box.button(no)->setText(buttons == OkCancel ? QStringLiteral("取消") : QStringLiteral("否(&N)"));
    // In three-button boxes both Enter and Esc pick Cancel; two-button boxes default to No.
    if (buttons == YesNoCancel) {
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setDefaultButton(no);
    }
    const int pressed = box.exec();
    // exec() returns the standard button that was pressed; anything that matches neither yes nor
    // no counts as Cancel.
    return pressed == yes ? Yes : pressed == no ? No : Cancel;
}

void Msg::info(QWidget *parent, const QString &text) { show(parent, Information, text, OkOnly); }
void Msg::warning(QWidget *parent, const QString &text) { show(parent, Warning, text, OkOnly); }
void Msg::error(QWidget *parent, const QString &text) { show(parent, Error, text, OkOnly); }
bool Msg::question(QWidget *parent, const QString &text) { return show(parent, Question, text, YesNo) == Yes; }
bool Msg::confirm(QWidget *parent, const QString &text) { return show(parent, Question, text, OkCancel) == Yes; }
Msg::Answer Msg::ask(QWidget *parent, const QString &text) { return show(parent, Question, text, YesNoCancel); }

bool Msg::input(QWidget *parent, const QString &title, const QString &prompt, QString *text)
{
    Script &s = script();
    if (s.active) {
        s.shown.append({Question, prompt});
        // An empty text queue acts like a cancelled prompt and leaves *text unchanged.
        if (s.texts.isEmpty())
            return false;
        *text = s.texts.takeFirst();
        return true;
    }
    bool ok = false;
    // *text is both the text shown at first and, only after OK, the place where the typed text
    // goes.
    const QString typed = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, *text, &ok);
    if (ok)
        *text = typed;
    return ok;
}

void Msg::startScript(const QList<bool> &answers)
{
    script() = Script{true, {}, {}, {}};
    for (const bool answer : answers)
        addAnswer(answer);
}

void Msg::addTextAnswer(const QString &text)
{
    script().texts.append(text);
}

void Msg::addAnswer(bool answer)
{
    script().answers.append(answer ? Yes : No);
}

void Msg::addCancel()
{
    script().answers.append(Cancel);
}

void Msg::stopScript()
{
    script() = Script{};
}

bool Msg::isScripted()
{
    return script().active;
}

QList<Msg::Shown> Msg::shown()
{
    return script().shown;
}

QList<Msg::Shown> Msg::takeShown()
{
    QList<Shown> out;
    // Swapping hands the records to the caller and leaves the recording empty for the next step.
    out.swap(script().shown);
    return out;
}

bool RunShowingErrors(QWidget *parent, const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const DatabaseError &e) {
        Msg::error(parent, e.text());
        return false;
    }
}

bool PermissionGranted(Database &db, int permission, QWidget *owner)
{
    if (HasPermission(db, permission))
        return true;
    Msg::info(owner, PermissionRefusal());
    return false;
}
