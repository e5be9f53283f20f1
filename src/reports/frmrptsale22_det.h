/*
 * The shared detail window bound to the vehicle report, listing one exact key's bill lines over
 * the dates it is given.
 */
#pragma once

#include "frmrptsaledetail.h"

// 车号送货明细表.
class TfrmRptSale22_Det : public TfrmRptSaleDetail
{
    Q_OBJECT
public:
    TfrmRptSale22_Det(Session &session, const QString &key, const QString &guige, const QDate &from, const QDate &to, QWidget *owner = nullptr)
        : TfrmRptSaleDetail(session, SalesReport::Vehicle, key, guige, from, to, owner)
    {
    }
};
