#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A button that is only its picture: lighter under the mouse, darker while pressed.
class PictureButton : public QAbstractButton
{
    Q_OBJECT

public:
    PictureButton(const QPixmap &picture, QWidget *parent = nullptr);
    QSize sizeHint() const override { return m_picture.size(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_picture;
    bool m_hover = false;
};
