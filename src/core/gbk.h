#pragma once

#include <QByteArray>
#include <QString>

// Text in the Chinese national code page (GBK, code page 936), as the legacy password digests
// and the pinyin tables read it. A character GBK cannot hold becomes '?', as on the platform
// the digests come from.
QByteArray ToGbk(const QString &text);
