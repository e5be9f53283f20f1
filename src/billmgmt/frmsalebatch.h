#pragma once

#include "frmbatchlist.h"

// 批量打印: the delivery notes of a period, oldest first, ticked and printed in one go.
class TfrmSaleBatch : public BatchListWindow
{
    Q_OBJECT
public:
    TfrmSaleBatch(Session &session, QWidget *owner = nullptr);

    void search() override;
    // The customer put into the filter on opening; empty unless a caller sets it.
    QString l_Customer;

protected:
    QString presetFilter() const override;

private:
    void batchPrintClick();
    void openClick();
};

// 批量签回: the delivery notes of a period found by words, newest first, ticked and signed back
// in one go.
class TfrmSaleBatchUpdateStatus : public BatchListWindow
{
    Q_OBJECT
public:
    TfrmSaleBatchUpdateStatus(Session &session, QWidget *owner = nullptr);

    void search() override;

private:
    void signBackClick();
};
