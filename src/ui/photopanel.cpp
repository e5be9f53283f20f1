/*
 * Shows a record's stored JPEG in a fixed-size label and lets the user replace or clear it, each
 * command writing to the bound RecordPhoto at once. bind() has to come first: until it does, or
 * while the id callback gives 0, both commands refuse with their message from Texts. A new picture
 * is read from the chosen file by RecordPhoto::jpegOfFile, stored under the record's id and only
 * then shown. A DatabaseError from the store ends in an error box and leaves the shown picture as
 * it was.
 */
#include "photopanel.h"

#include "filedialog.h"
#include "msg.h"
#include "core/databaseerror.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

PhotoPanel::PhotoPanel(const QSize &size, const Texts &texts, QWidget *parent)
    : QWidget(parent), m_texts(texts)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // Until a picture loads, the label shows texts.size as a hint of the expected picture size.
    iphoto = new QLabel(texts.size, this);
    iphoto->setObjectName(QStringLiteral("iphoto"));
    iphoto->setFixedSize(size);
    iphoto->setAlignment(Qt::AlignCenter);
    iphoto->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #9aa5b4; background: #f7f9fb; color: #8a94a3; }"));
    box->addWidget(iphoto);
    auto *buttons = new QHBoxLayout;
    auto *sbaddphoto = new QToolButton(this);
    sbaddphoto->setObjectName(QStringLiteral("sbaddphoto"));
    sbaddphoto->setText(texts.add);
    auto *sbclearphoto = new QToolButton(this);
    sbclearphoto->setObjectName(QStringLiteral("sbclearphoto"));
    sbclearphoto->setText(texts.clear);
    buttons->addWidget(sbaddphoto);
    buttons->addWidget(sbclearphoto);
    box->addLayout(buttons);
    box->addStretch(1);
    connect(sbaddphoto, &QToolButton::clicked, this, &PhotoPanel::addClick);
    connect(sbclearphoto, &QToolButton::clicked, this, &PhotoPanel::clearClick);
}

void PhotoPanel::bind(const RecordPhoto &photo, std::function<qint64()> recordId)
{
    // emplace builds the optional's RecordPhoto from photo, replacing any earlier binding.
    m_photo.emplace(photo);
    // The id is asked for at each click, so a record saved after bind() is picked up without
    // binding again.
    m_recordId = std::move(recordId);
}

void PhotoPanel::showPicture(const QByteArray &jpeg)
{
    QPixmap picture;
    // An empty array and bytes that QPixmap cannot decode both fall back to the hint text.
    if (jpeg.isEmpty() || !picture.loadFromData(jpeg)) {
        iphoto->setPixmap(QPixmap());
        iphoto->setText(m_texts.size);
        return;
    }
    // Scaled to the label's fixed size with the aspect ratio kept: a 360x240 JPEG in a 180x180
    // label is shown at 180x120.
    iphoto->setPixmap(picture.scaled(iphoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PhotoPanel::addClick()
{
    // No callback counts as an unsaved record, the same as an id of 0.
    const qint64 id = m_recordId ? m_recordId() : 0;
    if (id == 0 || !m_photo) {
        Msg::info(this, m_texts.addNeedsRecord);
        return;
    }
    const QString path = FileDialog::openFile(this, QStringLiteral("JPG格式|*.JPG"), QStringLiteral("JPG"));
    // An empty path means the file dialog was cancelled; nothing is shown then.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    QString error;
    const QByteArray jpeg = RecordPhoto::jpegOfFile(path, &error);
    // An empty result is jpegOfFile's failure, with its reason left in error.
    if (jpeg.isEmpty()) {
        Msg::error(this, error);
        return;
    }
    try {
        // showPicture follows the store, so when store throws the old picture stays on screen.
        m_photo->store(id, jpeg);
        showPicture(jpeg);
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
    }
}

void PhotoPanel::clearClick()
{
    const qint64 id = m_recordId ? m_recordId() : 0;
    if (id == 0 || !m_photo) {
        Msg::info(this, m_texts.clearNeedsRecord);
        return;
    }
    try {
        m_photo->clear(id);
        // An empty array brings back the size hint.
        showPicture({});
    } catch (const DatabaseError &e) {
        Msg::error(this, e.text());
    }
}
