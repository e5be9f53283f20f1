#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class Database;
class SystemParameters;

// The remembered values of the header combo boxes: distinct, non-empty, sorted.
struct HeaderLists
{
    QStringList salespeople;    // edyewuyuan
    QStringList paymentStyles;  // edpaystyle
    QStringList drivers;        // edsiji
    QStringList plates;         // edchepai
};

// One item of the quick-entry drop-down of the FXINGHAOPYM column.
struct QuickEntryItem
{
    QString FMODELID;  // empty for items taken from earlier bills
    QString FBIANMA;
    QString FXINGHAOPYM;
    QString FNAME;
    QString FXINGHAO;
    QString FGUIGE;
};

// The remembered value lists of the bill editor: the header combo boxes, the quick-entry
// drop-down and the combo lists of the line grid. Every call reads the database afresh; a
// failing statement throws DatabaseError and the window keeps the list it has.
//
// "Contains" conditions match the text literally: a % or _ typed by the user is no wildcard.
// Both sides are compared through upper(), so ASCII letters match without regard to case on
// SQLite and PostgreSQL alike (PostgreSQL also folds other letters, SQLite does not).
class BillValueLists
{
public:
    BillValueLists(Database &db, const SystemParameters &params);

    // Header combo boxes: the values of earlier bills, read in one pass over the bills' first
    // lines (the header repeats on every line), so a large database opens the editor quickly.
    HeaderLists headerLists() const;
    // edaddress: the delivery addresses of the customer's earlier bills.
    QStringList deliveryAddresses(const QString &customer) const;

    // LOADPRODUCTDROPDOWNDATA: products ("销售单列取数来自" = "1"), the products of all earlier
    // bills ("2") or of the customer's earlier bills ("3"), by initials. Another source
    // gives no items.
    QList<QuickEntryItem> quickEntryItems(const QString &customer) const;

    // The list a line cell's editable combo box opens with, chosen by the column's
    // FEDITORTYPE and field name; description, product name and customer are the row's FNAME
    // and FXINGHAO cells and the header customer. nullopt: the cell has no combo box.
    std::optional<QStringList> lineComboItems(const QString &editorType, const QString &field, const QString &description,
                                              const QString &productName, const QString &customer) const;

    // The combo lists by field, the source chosen by "销售单列取数来自".
    QStringList productDescriptions(const QString &customer) const;                               // FNAME
    QStringList productNames(const QString &description, const QString &customer) const;          // FXINGHAO
    QStringList guiges(const QString &productName, const QString &customer) const;        // FGUIGE
    QStringList units() const;                                                                    // FUNIT, FUNIT2
    QStringList colours() const;                                                                  // FCOLOR
    QStringList packings() const;                                                                 // FPACK
    QStringList companies() const;                                                                // FCOMPANY
    // FDESCRIPTION, FDESCRIPTION2 … FDESCRIPTION9: the remarks written on earlier bills.
    QStringList rememberedRemarks(const QString &field) const;

private:
    QString source() const;
    QStringList values(const QString &sql, const QVariantList &bound = {}) const;

    Database &m_db;
    const SystemParameters &m_params;
};
