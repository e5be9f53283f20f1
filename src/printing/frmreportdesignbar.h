#pragma once

#include "reportdesign.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QToolButton;
class TReportDesignCanvas;

// The designer's editing commands in a strip under its tool bar: undo and redo, copy, cut,
// paste and duplicate (through the clipboard, so controls go from one template to the next),
// delete, lining up, sizing and spacing the selected controls, and snapping to the grid;
// with the keys people expect (Ctrl+Z/Y/C/X/V/D) and a status line that tells where the
// selection stands on the paper in millimetres.
class TReportDesignEditBar : public QWidget
{
    Q_OBJECT
public:
    TReportDesignEditBar(ReportDesign &design, TReportDesignCanvas *canvas, QWidget *window);

    // The status line, for the window to place at its foot.
    QLabel *statusLine() const { return m_status; }
    // After any edit or change of selection or scale: the buttons that apply and the status.
    void refresh();

Q_SIGNALS:
    void edited();
    void selectionChanged();

private:
    QToolButton *button(const char *name, const QString &text, const QString &tip);
    void run(const std::function<bool()> &command);
    void copy();
    void paste();

    ReportDesign &m_design;
    TReportDesignCanvas *m_canvas;
    QLabel *m_status = nullptr;
    QToolButton *btnundo = nullptr, *btnredo = nullptr, *btnpaste = nullptr;
    QList<QToolButton *> m_needSelection, m_needTwo, m_needThree;
};
