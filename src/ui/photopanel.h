#pragma once

#include "masterdata/recordphoto.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

// The picture of a product or an employee in its editor: the picture (or its size as a hint)
// with an add and a clear command that store at once. Both need a saved record; for a new
// one they show the given message.
class PhotoPanel : public QWidget
{
    Q_OBJECT
public:
    struct Texts
    {
        QString size;  // "180*180"
        QString add, clear;
        QString addNeedsRecord, clearNeedsRecord;
    };
    PhotoPanel(const QSize &size, const Texts &texts, QWidget *parent);

    // The store and the record's key (0: not saved yet).
    void bind(const RecordPhoto &photo, std::function<qint64()> recordId);
    void showPicture(const QByteArray &jpeg);

private:
    void addClick();
    void clearClick();

    Texts m_texts;
    std::optional<RecordPhoto> m_photo;
    std::function<qint64()> m_recordId;
    QLabel *iphoto = nullptr;
};
