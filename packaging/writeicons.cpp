// Writes the program's icon for the desktop menu into a folder: vordex.svg and
// vordex-48.png, vordex-128.png, vordex-256.png, all drawn by Artwork.
#include "app/artwork.h"

#include <QFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    QFile svg(folder + QStringLiteral("vordex.svg"));
    if (!svg.open(QIODevice::WriteOnly) || svg.write(Artwork::appIconSvg()) < 0 || !svg.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    for (int size : {48, 128, 256}) {
        const QString png = folder + QStringLiteral("vordex-%1.png").arg(size);
        if (!Artwork::appIcon(size).save(png, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(png));
            return 1;
        }
    }
    return 0;
}
