#pragma once

#include <QByteArray>
#include <QString>

class Database;

// The picture of a product (cqproduct.FPhoto) or an employee (piperlink.FPhoto), kept in the
// record as JPEG bytes.
class RecordPhoto
{
public:
    static RecordPhoto product(Database &db);
    static RecordPhoto employee(Database &db);

    // The stored bytes; empty when the record has no picture.
    QByteArray load(qint64 id) const;
    void store(qint64 id, const QByteArray &jpeg) const;
    void clear(qint64 id) const;

    // The JPEG bytes of a picture file: a JPEG as it is, any other picture Qt reads converted.
    // Empty, with a message for the user, when the file is no picture.
    static QByteArray jpegOfFile(const QString &path, QString *error);

private:
    RecordPhoto(Database &db, const QString &table, const QString &keyColumn) : m_db(db), m_table(table), m_key(keyColumn) {}

    Database &m_db;
    QString m_table;
    QString m_key;
};
