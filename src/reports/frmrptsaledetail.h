#pragma once

#include "ui/salesreportwindow.h"

// The bill lines behind one row of a sales summary: its exact key over the summary's period.
// A window of its own on top of the others, freed when closed; double-click opens the bill.
class TfrmRptSaleDetail : public SalesReportWindow
{
    Q_OBJECT
public:
    // The detail window of a summary (TfrmRptSale01_Det …) for one key; nullptr for the profit
    // table, which has none.
    static TfrmRptSaleDetail *create(Session &session, SalesReport report, const QString &key, const QString &guige,
                                     const QDate &from, const QDate &to, QWidget *owner);

    void search() override;

protected:
    TfrmRptSaleDetail(Session &session, SalesReport report, const QString &key, const QString &guige, const QDate &from,
                      const QDate &to, QWidget *owner = nullptr);
    void opening() override;

private:
    void openBill();
    void exportClick();

    QString m_key;
    QString m_guige;
};
