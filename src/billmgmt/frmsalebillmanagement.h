#pragma once

#include "billsearch.h"
#include "bills/billstore.h"
#include "ui/listwindow.h"

class QCheckBox;
class QComboBox;
class QMenu;
struct Session;

// 单据列表: the delivery notes of a period found by words, one row per line (with optional
// subtotals) or one per bill, and the commands on the selected bill.
class Tfrmsalebillmanagement : public ListWindow
{
    Q_OBJECT
public:
    Tfrmsalebillmanagement(Session &session, QWidget *owner = nullptr);
    ~Tfrmsalebillmanagement() override;

    // The search on opening reads this many days back from "自动查单天数".
    void search() override;
    const BillListResult &result() const { return m_result; }

protected:
    void firstShow() override;

private:
    bool allowed(int permission);
    // The bill of the selected row; empty on an empty row, a subtotal or the footer.
    QString selectedId() const;
    QString billNo(const QString &interId) const;
    void setSelectedStatus(const QString &status);
    void openBill(const QString &interId);

    void openClick();
    void newBillClick();
    void deleteClick();
    void statusClick(BillCommand command);
    void printClick();
    void exportClick();
    void gridSettingsClick();
    void saveWidthsClick();

    Session &m_session;
    QString m_caption;  // the delivery note's caption, the module of the log rows
    BillListResult m_result;
    QHash<QString, QColor> m_statusColours;
    QComboBox *edsearchcontent = nullptr;
    QCheckBox *cbshowxiaoji = nullptr;
    QMenu *pmmore = nullptr;
};
