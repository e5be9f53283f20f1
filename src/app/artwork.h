#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>

// The program's pictures, drawn here rather than shipped as files: the banner of the main
// window and of the login, the home panel's picture buttons, each naming its function, and the
// program's icon.
class Artwork
{
public:
    enum Button { NewBill, Statement, BatchPrint, BatchSignBack, BillList };

    static QPixmap banner(int width, int height);      // left part, with the product name
    static QPixmap bannerTile(int height);             // repeated to the right of it
    // The banner of the login and the about box, with a line of its own under the name.
    static QPixmap smallBanner(int width, int height, const QString &subtitle);
    static QPixmap pictureButton(Button button, int size);
    static QString buttonText(Button button);
    // The program's icon: the window icon and the desktop menu's, as a picture and as SVG.
    static QImage appIcon(int size);
    static QByteArray appIconSvg();
};
