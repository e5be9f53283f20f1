/*
 * Builds the quick-range menu: each of the nine actions carries an object name for lookup and,
 * when triggered, has choose compute its range from the menu's day, write both ends into the two
 * date editors and then emit rangeChosen.
 */
#include "datequickmenu.h"

#include <QDateEdit>

DateQuickMenu::DateQuickMenu(QDateEdit *from, QDateEdit *to, bool forReports, QWidget *parent)
    : QMenu(parent), m_from(from), m_to(to), m_forReports(forReports)
{
    setObjectName(QStringLiteral("pmdate"));
    const struct
    {
        const char *name;
        const char *caption;
        QuickDate range;
    } items[] = {
        {"ntoday", "今日", QuickDate::Today},         {"ntoyestory", "昨天", QuickDate::Yesterday},
        {"ntotwoday", "近两日", QuickDate::TwoDays},  {"ntothreeday", "近三日", QuickDate::ThreeDays},
        {"ntoweek", "今周", QuickDate::ThisWeek},      {"ntomonth", "今月", QuickDate::ThisMonth},
        {"nlastmonth", "上月", QuickDate::LastMonth},  {"ntoyear", "今年", QuickDate::ThisYear},
        {"nlastyear", "去年", QuickDate::LastYear},
    };
    for (const auto &item : items) {
        QAction *action = addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        // The range is copied out of the table so that each lambda captures its own value by copy.
        const QuickDate range = item.range;
        connect(action, &QAction::triggered, this, [this, range] { choose(range); });
    }
}

void DateQuickMenu::choose(QuickDate range)
{
    // An invalid m_today, the default until setToday is called, falls back to the current date.
    // Both editors are set before the signal, so its handler reads the finished range.
    const auto [first, last] = QuickDateRange(range, m_today.isValid() ? m_today : QDate::currentDate(), m_forReports);
    m_from->setDate(first);
    m_to->setDate(last);
    Q_EMIT rangeChosen();
}
