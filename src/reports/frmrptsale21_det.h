/*
 * The shared detail window bound to the driver report, listing one exact key's bill lines over the
 * dates it is given.
 */
#pragma once

#include "frmrptsaledetail.h"

// 司机送货明细表.
class TfrmRptSale21_Det : public TfrmRptSaleDetail
{
    Q_OBJECT
public:
    TfrmRptSale21_Det(Session &session, const QString &key, const QString &guige, const QDate &from, const QDate &to, QWidget *owner = nullptr)
        : TfrmRptSaleDetail(session, SalesReport::Driver, key, guige, from, to, owner)
    {
    }
};
