/*
 * Picks a random number from 0 to the row count of cqfriendhint inclusive and reads the trimmed
 * hint with that finterid.
 */
#include "friendhint.h"

#include "database.h"
#include "queryhelpers.h"

#include <QRandomGenerator>

QString RandomHint(Database &db)
{
    const qint64 count = CountRows(db, QStringLiteral("cqfriendhint"), QStringLiteral("finterid"));
    return HintText(db, QRandomGenerator::global()->bounded(count + 1));
}

QString HintText(Database &db, qint64 number)
{
    return SelectValue(db, QStringLiteral("cqfriendhint"), QStringLiteral("fhint"), Where(QStringLiteral("finterid=?"), {number})).trimmed();
}
