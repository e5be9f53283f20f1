/*
 * The shared summary window bound to the driver report, adding nothing of its own.
 */
#pragma once

#include "frmrptsalesummary.h"

// 司机送货汇总表.
class TfrmRptSale21 : public TfrmRptSaleSummary
{
    Q_OBJECT
public:
    explicit TfrmRptSale21(Session &session, QWidget *owner = nullptr) : TfrmRptSaleSummary(session, SalesReport::Driver, owner) {}
};
