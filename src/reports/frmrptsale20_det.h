/*
 * The shared detail window bound to the salesman report, listing one exact key's bill lines over
 * the dates it is given.
 */
#pragma once

#include "frmrptsaledetail.h"

// 业务员销售明细表.
class TfrmRptSale20_Det : public TfrmRptSaleDetail
{
    Q_OBJECT
public:
    TfrmRptSale20_Det(Session &session, const QString &key, const QString &guige, const QDate &from, const QDate &to, QWidget *owner = nullptr)
        : TfrmRptSaleDetail(session, SalesReport::Salesman, key, guige, from, to, owner)
    {
    }
};
