#pragma once

#include <QList>
#include <QString>
#include <utility>

class Database;
class SystemParameters;

// One line as a clerk types it, cell by cell in this order: product name, guige, unit,
// quantity, price, then any further cells (field, text) such as {"FAMOUNT", "7.13"} to type
// over a computed amount. A line with neither name nor guige is a row left empty.
struct ClerkLine
{
    QString name;
    QString guige;
    QString unit;
    QString qty;
    QString price;
    QList<std::pair<QString, QString>> more = {};
};

// A delivery note as a clerk leaves the editor: the grid of the default row count ("默认单据行数"
// counts the title row), the first row left empty, the lines below it, empty rows after them.
struct ClerkBill
{
    QString customer;
    QList<ClerkLine> lines;
    QString date = QStringLiteral("2026-12-10");
    QString maker = {};   // fzhidan; the logged-in user when empty
    QString memo = {};
    QString status = {};  // "已打印", "已签回" or "已作废" after the save; empty stays "未打印"
    QString billNo = {};  // put over the generated number after the save, when given
    QList<std::pair<QString, QString>> header = {};  // further header fields by cqsalebill column
};

// Types the bill into a fresh editor grid, running the line calculation on every confirmed
// cell, saves it with BillStore::SaveBill and gives it the status as the program does (printing
// marks it, sign-back and void are the bill commands). Returns the bill's FInterID; a bill that
// does not save fails the test and gives an empty text.
QString SaveClerkBill(Database &db, const SystemParameters &params, const ClerkBill &bill);
