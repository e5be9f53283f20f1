#pragma once

#include <QByteArray>
#include <QString>

// An OLE2 compound file (version 3, 512-byte sectors) holding one stream under the root
// entry, as Excel 97-2003 keeps its "Workbook" stream. The stream is padded to 4096 bytes
// so it always lives in regular sectors and no mini stream is needed; readers stop at the
// workbook's last EOF record and ignore the padding.
QByteArray CompoundFile(const QString &streamName, const QByteArray &stream);
