#pragma once

#include <QList>
#include <QString>
#include <functional>

class Database;
class QWidget;

// Every message box of the system: caption "岚舟科技"; notes and refusals with the information
// icon, validation with the warning icon, failures with the error icon, questions with Yes/No
// (or OK/Cancel). Tests switch it to scripted mode: nothing is shown, every box is recorded and
// each question takes the next scripted answer (No/Cancel when none is left).
class Msg
{
public:
    enum Kind { Information, Warning, Error, Question };
    enum Answer { Yes, No, Cancel };
    struct Shown
    {
        Kind kind;
        QString text;
    };

    static void info(QWidget *parent, const QString &text);
    static void warning(QWidget *parent, const QString &text);
    static void error(QWidget *parent, const QString &text);
    // Yes/No; true for Yes.
    static bool question(QWidget *parent, const QString &text);
    // OK/Cancel with the question icon; true for OK.
    static bool confirm(QWidget *parent, const QString &text);
    // Yes/No/Cancel, Cancel being the default (Esc, or no answer left when scripted).
    static Answer ask(QWidget *parent, const QString &text);
    // An input box; false when cancelled. Scripted: takes the next scripted text (a cancel
    // when none is left) and records the prompt as a question.
    static bool input(QWidget *parent, const QString &title, const QString &prompt, QString *text);

    static void startScript(const QList<bool> &answers = {});
    static void addAnswer(bool answer);
    // A scripted Cancel: No to a Yes/No question.
    static void addCancel();
    static void addTextAnswer(const QString &text);
    static void stopScript();
    static bool isScripted();
    // What was shown since the script started; takeShown also forgets it.
    static QList<Shown> shown();
    static QList<Shown> takeShown();

private:
    enum Buttons { OkOnly, YesNo, OkCancel, YesNoCancel };
    static Answer show(QWidget *parent, Kind kind, const QString &text, Buttons buttons);
};

// The test of a guarded command: true when the current user has the permission, else the
// refusal box (information icon) and false.
bool PermissionGranted(Database &db, int permission, QWidget *owner);

// Runs a window's command; a database failure it throws ends it and is shown with its text
// (error icon). False when it failed.
bool RunShowingErrors(QWidget *parent, const std::function<void()> &command);
