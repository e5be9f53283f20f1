#pragma once

#include "billbatch.h"
#include "ui/listwindow.h"

class QComboBox;
struct Session;

// What the two batch windows share: one row per bill with a tick box, 全选/取消, the footer
// sums, export, and the ticked bills.
class BatchListWindow : public ListWindow
{
    Q_OBJECT
public:
    BatchListWindow(Session &session, const QString &title, bool withUnit, QWidget *owner);

    // The FInterID of every ticked row, top to bottom.
    QStringList tickedIds() const;

protected:
    // On first showing: the default period, the customer names in the filter box, the search.
    void firstShow() override;
    // The text the filter box starts with.
    virtual QString presetFilter() const { return {}; }
    bool allowed(int permission);
    // Shows the bills; colourByStatus paints each row in its status colour.
    void showBills(const QList<BatchBill> &bills, bool colourByStatus);
    void tickAll(bool tick);
    // 导出 with the sheet name "<filter text>(<first day>至<last day>)".
    void exportClick(const QString &filterText);
    void logSearch();

    Session &m_session;
    BillBatch m_batch;
    QComboBox *m_filterBox = nullptr;

private:
    QList<QColor> m_rowColours;
};
