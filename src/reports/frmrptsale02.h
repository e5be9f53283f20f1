/*
 * Product sales summary window: the shared summary form set to SalesReport::Product.
 */
#pragma once

#include "frmrptsalesummary.h"

// 产品销售汇总表.
class TfrmRptSale02 : public TfrmRptSaleSummary
{
    Q_OBJECT
public:
    explicit TfrmRptSale02(Session &session, QWidget *owner = nullptr) : TfrmRptSaleSummary(session, SalesReport::Product, owner) {}
};
