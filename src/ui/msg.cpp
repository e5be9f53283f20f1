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
    QList<bool> answers;
    QList<QString> texts;
    QList<Msg::Shown> shown;
};

Script &script()
{
    static Script s;
    return s;
}

} // namespace

bool Msg::show(QWidget *parent, Kind kind, const QString &text, bool okCancel)
{
    Script &s = script();
    if (s.active) {
        s.shown.append({kind, text});
        if (kind != Question)
            return true;
        return s.answers.isEmpty() ? false : s.answers.takeFirst();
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
    if (kind != Question) {
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return true;
    }
    const QMessageBox::StandardButton yes = okCancel ? QMessageBox::Ok : QMessageBox::Yes;
    const QMessageBox::StandardButton no = okCancel ? QMessageBox::Cancel : QMessageBox::No;
    box.setStandardButtons(yes | no);
    box.setDefaultButton(no);
    box.button(yes)->setText(okCancel ? QStringLiteral("确定") : QStringLiteral("是(&Y)"));
    box.button(no)->setText(okCancel ? QStringLiteral("取消") : QStringLiteral("否(&N)"));
    return box.exec() == yes;
}

void Msg::info(QWidget *parent, const QString &text) { show(parent, Information, text, false); }
void Msg::warning(QWidget *parent, const QString &text) { show(parent, Warning, text, false); }
void Msg::error(QWidget *parent, const QString &text) { show(parent, Error, text, false); }
bool Msg::question(QWidget *parent, const QString &text) { return show(parent, Question, text, false); }
bool Msg::confirm(QWidget *parent, const QString &text) { return show(parent, Question, text, true); }

bool Msg::input(QWidget *parent, const QString &title, const QString &prompt, QString *text)
{
    Script &s = script();
    if (s.active) {
        s.shown.append({Question, prompt});
        if (s.texts.isEmpty())
            return false;
        *text = s.texts.takeFirst();
        return true;
    }
    bool ok = false;
    const QString typed = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, *text, &ok);
    if (ok)
        *text = typed;
    return ok;
}

void Msg::startScript(const QList<bool> &answers)
{
    script() = Script{true, answers, {}, {}};
}

void Msg::addTextAnswer(const QString &text)
{
    script().texts.append(text);
}

void Msg::addAnswer(bool answer)
{
    script().answers.append(answer);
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
