#pragma once

#include <QHash>
#include <QList>
#include <QString>

class Database;

// A system parameter: its name in pisysparameter and the value a new database starts with.
struct SystemParameterDefinition
{
    QString name;
    QString initialValue;
};

// The system parameters in memory: the trimmed values of the pisysparameter rows, loaded once
// after login, read by every window. Yes/no values are "1"/"0".
class SystemParameters
{
public:
    static const QList<SystemParameterDefinition> &definitions();
    static bool isKnown(const QString &name);

    // Loads the parameters, the delivery-note caption, the cache folders and the logo file.
    void load(Database &db, const QString &appFolder);
    // Writes a parameter and replaces the in-memory value; a missing row is not created.
    void update(Database &db, const QString &name, const QString &value);

    QString value(const QString &name) const { return m_values.value(name); }
    QString operator[](const QString &name) const { return value(name); }
    void setValue(const QString &name, const QString &value) { m_values.insert(name, value); }

    QString deliveryNoteCaption() const { return m_deliveryNoteCaption; }
    QString versionText() const { return m_versionText; }

private:
    QHash<QString, QString> m_values;
    QString m_deliveryNoteCaption;
    QString m_versionText;
};

// Runs the load on params; the name the rest of the program knows it by.
void LoadSystemParameters(Database &db, const QString &appFolder, SystemParameters &params);
