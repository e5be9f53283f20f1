/*
 * The shared summary window bound to the vehicle report, adding nothing of its own.
 */
#pragma once

#include "frmrptsalesummary.h"

// 车号送货汇总表.
class TfrmRptSale22 : public TfrmRptSaleSummary
{
    Q_OBJECT
public:
    explicit TfrmRptSale22(Session &session, QWidget *owner = nullptr) : TfrmRptSaleSummary(session, SalesReport::Vehicle, owner) {}
};
