/*
 * Sales profit window: the shared summary form set to SalesReport::Profit.
 */
#pragma once

#include "frmrptsalesummary.h"

// 销售利润统计表.
class TfrmRptSale10 : public TfrmRptSaleSummary
{
    Q_OBJECT
public:
    explicit TfrmRptSale10(Session &session, QWidget *owner = nullptr) : TfrmRptSaleSummary(session, SalesReport::Profit, owner) {}
};
