#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;
class SystemParameters;

// One delivery note as the batch windows list it.
struct BatchBill
{
    QString interId;
    QString date;
    QString billNo;
    QString status;
    QString customer;
    double qty = 0;
    double amount = 0;
    QString memo;
};

// The two batch windows' lists and the batch sign-back. Voided bills are never listed.
class BillBatch
{
public:
    BillBatch(Database &db, const SystemParameters &params);

    // 批量打印: the bills of the period, oldest first; with a customer only the bills whose
    // customer is exactly that name.
    QList<BatchBill> printList(const QDate &from, const QDate &to, const QString &customer);
    // 批量签回: the bills of the period holding every word in some line, newest first.
    QList<BatchBill> signBackList(const QDate &from, const QDate &to, const QString &words);
    static QStringList signBackKeywordColumns();
    // The customer names of the stored bills, for the filter boxes.
    QStringList customers();

    // Sets every listed bill to "已签回" in one transaction: either all of them or, on an
    // error, none.
    void signBack(const QStringList &interIds);

    // Numbers of the lists, shown even when 0, and their footer sums.
    QString qtyText(double value) const;
    QString amountText(double value) const;
    QString footerText(double value) const;

private:
    QList<BatchBill> list(const QString &filter, QVariantList values, const QString &order);

    Database &m_db;
    const SystemParameters &m_params;
};
