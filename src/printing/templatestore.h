#pragma once

#include "reporttemplate.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class Database;

// A row of the template list (pntTemplate).
struct TemplateRow
{
    qint64 id = 0;
    int function = 0;  // FGongnengID: 103 delivery notes, 1001 statements
    QString name;
    QString description;
};

// What the template record dialog saves.
struct TemplateRecord
{
    qint64 id = 0;  // 0 = a new template
    QString name;
    int function = 0;
    QString description;
};

// Print templates live in cq_doc_template; before any use one is written to its cache file
// AppFolder/template/<name>.grf. Names match the stored rows without regard to letter case. A
// name must be a plain file name: one with a path separator or ".." is refused, so nothing is
// ever written outside template/.
class TemplateStore
{
public:
    TemplateStore(Database &db, const QString &appFolder);

    static bool isValidName(const QString &name);
    QString cachePath(const QString &name) const;  // empty for an invalid name

    // Writes the stored bytes of the template to file, replacing it whole; false (file
    // untouched) when there is no such template, it has no content, or the file cannot be
    // written (then with the system's reason in *reason).
    bool FetchTemplate(const QString &name, const QString &file, QString *reason = nullptr);
    // Loads file into the stored template of that name; false when either is missing or the
    // file is no template we can use (then with the reason in *refusal).
    bool StoreTemplate(const QString &name, const QString &file, QString *refusal = nullptr);
    // Deletes the cache file and fetches it again: the path, or empty when there is no content.
    QString refreshCache(const QString &name);

    // The templates of a function (0 = all), in list order.
    QList<TemplateRow> list(int function);
    // The stored bytes parsed; nullopt with the message when missing or not a template.
    std::optional<ReportTemplate> load(const QString &name, QString *error = nullptr);

    // The functions a template can serve (visible bill types, FIndex order): FTypeID, FName.
    QList<QPair<int, QString>> functions();

    // Adds or edits a record (administrators); without file the content stays as it is (or
    // empty for a new record), unless fileRequired asks for one. Returns the refusal, empty
    // when saved.
    QString saveRecord(TemplateRecord &record, const QString &file = QString(), bool fileRequired = false);
    void deleteTemplate(qint64 id);
    // A new template with the content and function of an existing one; the refusal or empty.
    QString copyTemplate(const QString &name, const QString &newName);
    // Upload: replaces the stored content of a template with a file of ours; the refusal or
    // empty. A file that does not parse is refused and nothing is stored.
    QString importFile(const QString &name, const QString &file);
    // Download into a file the user chose; the refusal or empty.
    QString exportFile(const QString &name, const QString &file);

private:
    // A template's bytes as they are stored: parsed, every picture readable and no larger than
    // it prints (scaled down here, once). The refusal, or empty with content ready to store.
    static QString checkContent(QByteArray &content);

    Database &m_db;
    QString m_appFolder;
};
