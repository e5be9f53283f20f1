#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Files written for the user are written whole or not at all, and a failure says why in the
// system's words ("No space left on device"), never as a success or an "Unknown error".

// Writes all of data, going on after a short write: only the next write reports the system's
// reason, which then stays in the device's errorString(). Open files Unbuffered, or a
// buffered flush later loses the reason.
bool WriteAll(QIODevice &out, const QByteArray &data);

// content into file: a temporary file beside it, every write and the close checked, renamed
// over file when complete, so a failure leaves an earlier file as it was. A link at file is
// replaced, never followed. False with the system's reason in *reason.
bool SaveFileContent(const QString &file, const QByteArray &content, QString *reason = nullptr);

// Why no new file can be made in folder ("Read-only file system"), or empty when one can.
QString FolderWriteProblem(const QString &folder);
