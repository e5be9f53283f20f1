#pragma once

#include <QString>

class BillDocument;
class Database;
class SystemParameters;

enum class MessageIcon { Information, Warning, Error };

// How a save ended: a refusal (the bill is not written), a failure, or success with the note
// to show when the parameters ask for one.
struct SaveResult
{
    bool saved = false;
    QString message;
    MessageIcon icon = MessageIcon::Information;
    QString focus;  // the header control a refusal points at ("edcs", "edBillNo", "edzbbillno")
};

enum class BillCommand { SignBack, Reverse, Void, Delete };

// Whether a status command may run on a bill: a refusal, or the question to confirm (empty
// when none is asked).
struct StatusCheck
{
    QString refusal;
    QString question;
    QString billNo;
};

// Delivery notes in cqsalebill: save (checks, clean-up, one row per line, side effects on
// products, costs and customers), load, status changes and delete. Every change runs in one
// transaction under the writers' lock, so two PCs saving at once never share an ID or number.
// The maker (fzhidan) whose bills alone the current user may see: his name without permission
// 110218, empty when he sees the bills of all users.
QString OnlyBillsOf(Database &db);

class BillStore
{
public:
    BillStore(Database &db, const SystemParameters &params);

    SaveResult SaveBill(BillDocument &bill);
    // Loads a stored bill into the document (header, formatted lines); false when there is none.
    // A number cell whose stored text is no number keeps that text, so a save refuses it rather
    // than storing 0; *unreadable, when given, gets one line per such cell ("第2行【金额】：abc").
    bool LoadBill(BillDocument &bill, const QString &interId, QStringList *unreadable = nullptr);

    // The version of a stored bill: it changes with every save of its content (not with printing
    // or a status command). Empty when the bill does not exist.
    QString version(const QString &interId);
    // Whether the current user may see a stored bill: empty, or the refusal. Without 110218 only
    // the bills he made, as the bill list shows them.
    QString viewRefusal(const QString &interId);

    // The stored status of a bill, trimmed; empty when the bill does not exist.
    QString status(const QString &interId);
    // Whether a bill may go into edit mode: empty, or the refusal to show. A voided bill never;
    // a printed or signed-back one only with permission 110214; a bill not saved yet always.
    QString editRefusal(const QString &interId);
    // The delivery note before or after a bill by FInterID; for a bill not saved yet both give
    // the latest one. Empty when there is none.
    QString previousBill(const QString &interId);
    QString nextBill(const QString &interId);
    // Permission, saved bill and status rules of a command on a stored bill.
    StatusCheck checkCommand(BillCommand command, const QString &interId);
    // Sets the new status on every line of the bill (or deletes all its lines) and logs it;
    // returns the new status (empty after a delete).
    QString applyCommand(BillCommand command, const QString &interId);

private:
    Database &m_db;
    const SystemParameters &m_params;
};
