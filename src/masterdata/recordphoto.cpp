/*
 * Reads, writes and clears the JPEG picture column of a product or employee row. The table and key
 * column are fixed by the two factories. A picture file is turned into JPEG bytes ready for store.
 */
#include "masterdata/recordphoto.h"

#include "core/database.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

RecordPhoto RecordPhoto::product(Database &db)
{
    return RecordPhoto(db, QStringLiteral("cqproduct"), QStringLiteral("FModelID"));
}

RecordPhoto RecordPhoto::employee(Database &db)
{
    return RecordPhoto(db, QStringLiteral("piperlink"), QStringLiteral("FItemID"));
}

QByteArray RecordPhoto::load(qint64 id) const
{
    QSqlQuery q = m_db.exec(QStringLiteral("select FPhoto from %1 where %2=?").arg(m_table, m_key), {id});
    // A missing row and a NULL column both give empty bytes.
    if (!q.next() || q.isNull(0))
        return {};
    return q.value(0).toByteArray();
}

void RecordPhoto::store(qint64 id, const QByteArray &jpeg) const
{
    m_db.exec(QStringLiteral("update %1 set FPhoto=? where %2=?").arg(m_table, m_key), {jpeg, id});
}

void RecordPhoto::clear(qint64 id) const
{
    m_db.exec(QStringLiteral("update %1 set FPhoto=NULL where %2=?").arg(m_table, m_key), {id});
}

// error must be non-null, since both failure paths write to it.
QByteArray RecordPhoto::jpegOfFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法读取文件【%1】。").arg(path);
        return {};
    }
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The format is taken before decoding, so a JPEG can later be returned unchanged.
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (image.isNull()) {
        *error = QStringLiteral("文件【%1】不是可以识别的图片。").arg(path);
        return {};
    }
    // A JPEG is kept byte for byte, which avoids a second lossy encoding.
    if (format == "jpeg" || format == "jpg")
        return bytes;
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "JPG", 90);
    return jpeg;
}
