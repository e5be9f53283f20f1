/*
 * Customer sales detail window: the shared detail form for one key and spec over a date range, set
 * to SalesReport::Customer.
 */
#pragma once

#include "frmrptsaledetail.h"

// 客户销售明细表.
class TfrmRptSale01_Det : public TfrmRptSaleDetail
{
    Q_OBJECT
public:
    TfrmRptSale01_Det(Session &session, const QString &key, const QString &guige, const QDate &from, const QDate &to, QWidget *owner = nullptr)
        : TfrmRptSaleDetail(session, SalesReport::Customer, key, guige, from, to, owner)
    {
    }
};
