#pragma once

#include "ui/salesreportwindow.h"

class SalesChart;

// A sales summary of a period by customer, product, salesman, driver or vehicle, or the
// profit table; "点击查看" opens the lines behind a row in a detail window. A chart beside the
// grid shows the keys that sold the most.
class TfrmRptSaleSummary : public SalesReportWindow
{
    Q_OBJECT
public:
    TfrmRptSaleSummary(Session &session, SalesReport report, QWidget *owner = nullptr);

    void search() override;

protected:
    void opening() override;

private:
    void drillDown(int row);
    void exportClick();
    void showChart(bool shown);
    void exportChart();

    SalesChart *m_chart = nullptr;
};
