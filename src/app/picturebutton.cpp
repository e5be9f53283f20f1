/*
 * Draws the button as its pixmap with a rounded overlay on top: dark while pressed, light under
 * the mouse when enabled, and a dotted outline while it has focus. The enter and leave events set
 * the hover flag and repaint.
 */
#include "picturebutton.h"

#include <QPainter>
#include <QPainterPath>

PictureButton::PictureButton(const QPixmap &picture, QWidget *parent)
    : QAbstractButton(parent), m_picture(picture)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.35);
    p.drawPixmap(0, 0, m_picture);
    QPainterPath shape;
    // Inset by 2 pixels so the 2-pixel focus pen stays inside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 14, 14);
    if (isDown())
        p.fillPath(shape, QColor(0, 0, 0, 50));
    else if (m_hover && isEnabled())
        p.fillPath(shape, QColor(255, 255, 255, 45));
    if (hasFocus()) {
        p.setPen(QPen(QColor(255, 255, 255, 200), 2, Qt::DotLine));
        p.drawPath(shape);
    }
}

void PictureButton::enterEvent(QEnterEvent *)
{
    m_hover = true;
    update();
}

void PictureButton::leaveEvent(QEvent *)
{
    m_hover = false;
    update();
}
