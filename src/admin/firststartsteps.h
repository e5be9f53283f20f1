#pragma once

#include <QString>

class Database;
class SystemParameters;

// The set-up a new database waits for before its first delivery note, as the first-start
// guide shows it: the administrator's password, the company data printed on every note, and
// the numbering scheme of the bill numbers.
class FirstStartSteps
{
public:
    FirstStartSteps(Database &db, const SystemParameters &params);

    // The logged-in user no longer logs in with an empty password.
    bool passwordSet() const;
    // The company's name is entered (the first line of every note's header).
    bool companyEntered() const;
    // The scheme "单据编号方式" names, as the settings dialog lists it; empty when it is none of them.
    QString numberingScheme() const;

private:
    Database &m_db;
    const SystemParameters &m_params;
};
