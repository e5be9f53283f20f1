/*
 * Builds the about box as one vertical column: a banner picture, a bold centred title, a version
 * line, a grey one-line note, and a centred OK button that accepts the dialog. The constructor
 * does all the work, and nothing in the box reads data.
 */
#include "frmabout.h"

#include "artwork.h"
#include "ui/functionwindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    // Marked as a function window, so while this box is open it is counted by the main window's
    // timer that decides whether the home panel returns.
    MarkFunctionWindow(this);
    setWindowTitle(QStringLiteral("关于软件"));
    auto *layout = new QVBoxLayout(this);
    // The top and side margins are zero so the banner reaches the dialog's edges; only the bottom
    // keeps 12 pixels below the button.
    layout->setContentsMargins(0, 0, 0, 12);
    auto *banner = new QLabel(this);
    banner->setPixmap(Artwork::smallBanner(420, 64, QStringLiteral("VORDEX 送货单管理")));
    layout->addWidget(banner);
    auto *title = new QLabel(QStringLiteral("岚舟送货单管理软件-启程版"), this);
    title->setObjectName(QStringLiteral("ltitle"));
    QFont big = title->font();
    // A pixel size fixes the title's height, whatever point size the label inherited.
    big.setPixelSize(18);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    layout->addSpacing(12);
    layout->addWidget(title);
    auto *version = new QLabel(QStringLiteral("版本 V1.3"), this);
    version->setObjectName(QStringLiteral("lversion"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto *note = new QLabel(QStringLiteral("送货单开单、打印、查单与对账"), this);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: #606060;"));
    layout->addWidget(note);
    layout->addSpacing(8);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // Only the width is fixed; the height follows what the layout needs.
    setFixedWidth(420);
}
