#pragma once

#include "core/quickdaterange.h"

#include <QDate>
#include <QMenu>

class QDateEdit;

// 快捷日期: the nine quick ranges of the lists and reports. Choosing one sets both date
// pickers and then emits rangeChosen, on which the window runs its search.
class DateQuickMenu : public QMenu
{
    Q_OBJECT
public:
    // forReports: "去年" is the same month one year earlier instead of the whole previous year.
    DateQuickMenu(QDateEdit *from, QDateEdit *to, bool forReports, QWidget *parent = nullptr);

    // The day the ranges count from; today unless a test sets another.
    void setToday(const QDate &today) { m_today = today; }

Q_SIGNALS:
    void rangeChosen();

private:
    void choose(QuickDate range);

    QDateEdit *m_from;
    QDateEdit *m_to;
    bool m_forReports;
    QDate m_today;
};
