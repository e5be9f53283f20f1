#pragma once

#include <QString>

// The blue title bar of the list windows, as a style sheet: the bar (object name barName) gets
// the gradient, its caption label (captionName) white bold text, and its tool buttons flat white
// ones that light up under the mouse. Callers add their own sizes after it. A sheet set on a
// window reaches the windows it opens: `scope` (such as "ListWindow > ") keeps the rules to the
// window's own bar.
inline QString TitleBarStyle(const QString &barName, const QString &captionName, const QString &scope = {})
{
    return QStringLiteral("%3#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2f5d94, stop:1 #234a78); }"
                          "%3#%2 { color: white; font-weight: bold; }"
                          "%3#%1 QToolButton { color: white; background: transparent; border: 1px solid transparent;"
                          " border-radius: 3px; padding: 2px 8px; }"
                          "%3#%1 QToolButton:hover { background: rgba(255,255,255,40); border-color: rgba(255,255,255,90); }"
                          "%3#%1 QToolButton:disabled { color: rgba(255,255,255,110); }")
        .arg(barName, captionName, scope);
}
