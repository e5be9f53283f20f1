#pragma once

#include <QString>
#include <QStringList>

// The font that writes the Chinese of windows and printouts. Printouts name fonts of Windows
// shops (宋体, 黑体) that a Linux desktop lacks; this one stands in for them, and a PDF embeds it.
class ChineseFont
{
public:
    // From the families that write simplified Chinese: WenQuanYi Micro Hei, else Noto Sans CJK
    // SC, else the desktop's own font when it writes Chinese, else the first of them; empty
    // when there is none.
    static QString choose(const QStringList &chineseFamilies, const QString &desktopFamily);
    // The choice on this machine, made once; needs the application object.
    static QString family();
};
