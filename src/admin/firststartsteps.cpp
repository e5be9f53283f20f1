/*
 * Checks the first-start set-up against live data: the current user's stored password hash, the
 * company record read through SystemSettings, and the numbering parameter. Nothing is cached, so
 * each call queries again.
 */
#include "firststartsteps.h"

#include "admin/systemsettings.h"
#include "core/database.h"
#include "core/passwordhash.h"
#include "core/systemparameters.h"

FirstStartSteps::FirstStartSteps(Database &db, const SystemParameters &params)
    : m_db(db), m_params(params)
{
}

bool FirstStartSteps::passwordSet() const
{
    // Read again: the password may have changed since the login.
    QSqlQuery q = m_db.exec(QStringLiteral("select FPassword from cq_user where FUserID=?"), {m_db.currentUser().userId});
    // A missing user row also yields false, because q.next() fails first.
    return q.next() && !VerifyPassword(q.value(0).toString(), QString());
}

bool FirstStartSteps::companyEntered() const
{
    return !SystemSettings(m_db).company().value(QStringLiteral("FCName")).trimmed().isEmpty();
}

QString FirstStartSteps::numberingScheme() const
{
    bool ok = false;
    const int scheme = m_params.value(QStringLiteral("单据编号方式")).trimmed().toInt(&ok);
    // Stored numbers count from 1, so "2" picks the second scheme; 0, a number past the list or a
    // non-number yields an empty string.
    return ok ? SystemSettings::numberingSchemes().value(scheme - 1) : QString();
}
