/*
 * Product sales detail window: the shared detail form for one key and spec over a date range, set
 * to SalesReport::Product.
 */
#pragma once

#include "frmrptsaledetail.h"

// 产品销售明细表.
class TfrmRptSale02_Det : public TfrmRptSaleDetail
{
    Q_OBJECT
public:
    TfrmRptSale02_Det(Session &session, const QString &key, const QString &guige, const QDate &from, const QDate &to, QWidget *owner = nullptr)
        : TfrmRptSaleDetail(session, SalesReport::Product, key, guige, from, to, owner)
    {
    }
};
