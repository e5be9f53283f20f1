/*
 * Customer sales summary window: the shared summary form set to SalesReport::Customer.
 */
#pragma once

#include "frmrptsalesummary.h"

// 客户销售汇总表.
class TfrmRptSale01 : public TfrmRptSaleSummary
{
    Q_OBJECT
public:
    explicit TfrmRptSale01(Session &session, QWidget *owner = nullptr) : TfrmRptSaleSummary(session, SalesReport::Customer, owner) {}
};
