/*
 * Wraps QFileDialog in run, which openFile and saveFile call with the save flag. A function-local
 * static Script puts every call into scripted mode between startScript and stopScript, so no
 * window is shown.
 */
#include "filedialog.h"

#include <QFileDialog>
#include <utility>

namespace {

struct Script
{
    bool active = false;
    QStringList answers;
    QStringList proposed;
};

// The one Script is built on first use and shared by all calls in the process.
Script &script()
{
    static Script s;
    return s;
}

// "备份|*.vordex" → "备份 (*.vordex)"
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in caption/pattern pairs, and an unpaired last part is dropped. For example,
    // "A|*.a;*.b|B|*.c" becomes "A (*.a *.b);;B (*.c)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out.append(parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')'));
    return out.join(QStringLiteral(";;"));
}

} // namespace

QString FileDialog::run(QWidget *parent, bool save, const QString &filter, const QString &defaultSuffix, const QString &proposedName)
{
    Script &s = script();
    if (s.active) {
        s.proposed.append(proposedName);
        // The proposed name is recorded even after the answers run out, and those calls return an
        // empty path.
        return s.answers.isEmpty() ? QString() : s.answers.takeFirst();
    }
    QFileDialog dialog(parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The save dialog never asks about overwriting an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(qtFilter(filter));
    dialog.setDefaultSuffix(defaultSuffix);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString FileDialog::openFile(QWidget *parent, const QString &filter, const QString &defaultSuffix, const QString &proposedName)
{
    return run(parent, false, filter, defaultSuffix, proposedName);
}

QString FileDialog::saveFile(QWidget *parent, const QString &filter, const QString &defaultSuffix, const QString &proposedName)
{
    return run(parent, true, filter, defaultSuffix, proposedName);
}

void FileDialog::startScript(const QStringList &answers)
{
    // Starting a script also clears the names proposed before it.
    script() = Script{true, answers, {}};
}

void FileDialog::stopScript()
{
    script() = Script{};
}

QStringList FileDialog::takeProposed()
{
    // Hands back the recorded names and leaves the list empty.
    return std::exchange(script().proposed, {});
}
