#pragma once

#include <QByteArray>
#include <QString>

// Text in the Chinese national code page (GBK, code page 936), as the legacy password digests
// and the pinyin tables read it. A character GBK cannot hold becomes '?', as on the platform
// the digests come from.
QByteArray ToGbk(const QString &text);

// Text from GBK bytes, such as a CSV file saved by an old Excel on a Chinese Windows (read as
// GB18030, which holds all of GBK). A byte that starts no character becomes U+FFFD.
QString FromGbk(const QByteArray &bytes);
