#pragma once

#include "ui/titlebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

// The blue bar over the grid of the user and permission windows: the caption (and what the
// caller adds after it) on the left, the tool buttons on the right.
class AdminBar : public QWidget
{
public:
    AdminBar(QWidget *parent, const char *captionName, const QString &caption) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pbar"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(TitleBarStyle(QStringLiteral("pbar"), QString::fromLatin1(captionName)));
        label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(captionName));
        m_layout = new QHBoxLayout(this);
        m_layout->setContentsMargins(6, 4, 6, 4);
        m_layout->addWidget(label);
        m_stretch = m_layout->count();
        m_layout->addStretch(1);
    }
    // A widget after the caption.
    void addAfterCaption(QWidget *widget) { m_layout->insertWidget(m_stretch++, widget); }
    QToolButton *addTool(const char *name, const QString &text)
    {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        m_layout->addWidget(b);
        return b;
    }

    QLabel *label = nullptr;

private:
    QHBoxLayout *m_layout = nullptr;
    int m_stretch = 0;
};
