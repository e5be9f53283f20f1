#pragma once

#include <QStringList>

class QWidget;

// The open and save dialogs of the system. Filters are written as "备份|*.vordex". The save
// dialog never asks about replacing a file: the commands decide what an existing file means.
// Tests switch it to scripted mode: no dialog shows, each call records the file it proposed and
// returns the next scripted path (an empty one, or none left, is a cancel).
class FileDialog
{
public:
    static QString openFile(QWidget *parent, const QString &filter, const QString &defaultSuffix, const QString &proposedName = QString());
    static QString saveFile(QWidget *parent, const QString &filter, const QString &defaultSuffix, const QString &proposedName);

    static void startScript(const QStringList &answers);
    static void stopScript();
    // The files the dialogs proposed since the last call, in scripted mode.
    static QStringList takeProposed();

private:
    static QString run(QWidget *parent, bool save, const QString &filter, const QString &defaultSuffix, const QString &proposedName);
};
