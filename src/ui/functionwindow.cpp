/*
 * Marks windows with a dynamic property and counts the marked ones by scanning every widget of the
 * application.
 */
#include "functionwindow.h"

#include <QApplication>
#include <QWidget>

namespace {
const char kMarker[] = "VNOTE";
}

void MarkFunctionWindow(QWidget *window)
{
    window->setProperty(kMarker, true);
}

int CountFunctionWindows()
{
    int count = 0;
    const QWidgetList widgets = QApplication::allWidgets();
    for (const QWidget *w : widgets)
        if (w->property(kMarker).toBool())
            ++count;
    return count;
}
