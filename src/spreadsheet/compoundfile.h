#pragma once

#include <QByteArray>
#include <QString>

// An OLE2 compound file (version 3, 512-byte sectors) holding one stream under the root
// entry, as Excel 97-2003 keeps its "Workbook" stream. The stream is padded to 4096 bytes
// so it always lives in regular sectors and no mini stream is needed; readers stop at the
// workbook's last EOF record and ignore the padding.
QByteArray CompoundFile(const QString &streamName, const QByteArray &stream);

// The stream of that name (ignoring case) from a compound file of either sector size, the
// mini stream included; null when the file holds no such stream or cannot be read as one.
QByteArray CompoundFileStream(const QByteArray &file, const QString &streamName);
