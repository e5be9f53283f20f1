#pragma once

#include "core/gridtable.h"

#include <QDate>
#include <QWidget>
#include <functional>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QToolButton;
class TextGridModel;
class TextGridView;

// The frame of the bill lists and the reports: a title bar, a filter row, the grid under its
// caption bar, and a row of commands under the grid. Never narrower than 794 pixels.
class ListWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ListWindow(const QString &title, QWidget *parent = nullptr);
    ~ListWindow() override;

    // Runs a command with the busy cursor; a database failure ends it with its message.
    void run(const std::function<void()> &command);

protected:
    // The search the window runs on opening, from "查找(刷新)", a quick date range and Enter in
    // the last date.
    virtual void search() = 0;
    // The window's first showing: its lists, default period and first search.
    virtual void firstShow() {}

    // Filter row: "从"/"到" date pickers (with the label before the first one), a quick date
    // menu, labelled widgets, buttons; commands: buttons under the grid or in the caption bar.
    void addDateRange(const QString &label, bool quickMenu, bool forReports = false);
    void addFilter(const QString &label, QWidget *widget);
    // "检索内容:" with an editable drop-down of words (edsearchcontent); Enter in it searches.
    QComboBox *addSearchWords(const QString &hint);
    QToolButton *addFilterButton(const QString &name, const QString &caption, const QString &hint = {});
    QToolButton *addSearchButton();
    void addFilterStretch();
    QToolButton *addCaptionButton(const QString &name, const QString &caption);
    QToolButton *addCommand(const QString &name, const QString &caption);
    void setGridCaption(const QString &caption);
    // A panel at the grid's right, the two parted by a splitter (named gridsplitter).
    void placeBesideGrid(QWidget *side);
    QString gridCaption() const;

    // The start of the default period: today less the whole days of "自动查单天数".
    static QDate firstDefaultDay(const QString &days);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    QLabel *ptitle = nullptr;
    QDateEdit *dtpfrom = nullptr;
    QDateEdit *dtpto = nullptr;
    TextGridView *advgrid = nullptr;
    TextGridModel *m_model = nullptr;
    GridTable m_table;

private:
    QWidget *m_filterRow = nullptr;
    QHBoxLayout *m_filters = nullptr;
    QLabel *m_gridCaption = nullptr;
    QHBoxLayout *m_captionButtons = nullptr;
    QHBoxLayout *m_commands = nullptr;
    bool m_shown = false;
};
