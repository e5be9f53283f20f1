#pragma once

class QWidget;

// Every window of the system except the main window carries the marker property "VNOTE"; the
// main window brings its home panel back when few enough marked windows are left.
void MarkFunctionWindow(QWidget *window);
int CountFunctionWindows();
