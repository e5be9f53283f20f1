/*
 * The shared summary window bound to the salesman report, adding nothing of its own.
 */
#pragma once

#include "frmrptsalesummary.h"

// 业务员销售汇总表.
class TfrmRptSale20 : public TfrmRptSaleSummary
{
    Q_OBJECT
public:
    explicit TfrmRptSale20(Session &session, QWidget *owner = nullptr) : TfrmRptSaleSummary(session, SalesReport::Salesman, owner) {}
};
