/*
 * Encodes text as Code 128 in code set B and paints it. widths turns each character into its
 * symbol's bar and space widths, framed by the start-B code, a check symbol and the stop code.
 * draw spreads those widths across a box and fills every other one.
 */
#include "code128.h"

#include <QPainter>

namespace {

// Bar and space widths of the symbols 0 … 106 (103 start A, 104 start B, 105 start C, 106 stop).
const char *const kPatterns[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312", "231212",
    "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131",
    "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121",
    "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242", "121142", "121241", "114212",
    "124112", "124211", "411212", "421112", "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Values of the start-B and stop symbols, used as indexes into kPatterns.
constexpr int kStartB = 104;
constexpr int kStop = 106;

void append(QList<int> &out, int symbol)
{
    // Each digit of a pattern is one width, counted in modules.
    for (const char *p = kPatterns[symbol]; *p; ++p)
        out.append(*p - '0');
}

} // namespace

QList<int> Code128::widths(const QString &text)
{
    if (text.isEmpty())
        return {};
    QList<int> out;
    append(out, kStartB);
    int checksum = kStartB;
    int position = 1;
    for (const QChar ch : text) {
        const ushort c = ch.unicode();
        // Any character outside printable ASCII, Chinese included, empties the whole result, so
        // draw paints nothing.
        if (c < 32 || c > 126)
            return {};
        append(out, c - 32);
        // The checksum starts at the start symbol's value and adds each symbol's value times its
        // position, counting from 1. For example, "A" is symbol 33, so 104 + 33 × 1 = 137, and 137
        // mod 103 gives check symbol 34.
        checksum += (c - 32) * position++;
    }
    append(out, checksum % 103);
    append(out, kStop);
    return out;
}

void Code128::draw(QPainter &painter, const QRectF &box, const QString &text, const QColor &colour)
{
    const QList<int> bars = widths(text);
    if (bars.isEmpty())
        return;
    // The twenty extra modules form the quiet zones, ten before the first bar and ten after the
    // last. For example, widths summing to 80 make 100 modules, so a 50 mm box gives 0.5 mm per
    // module and the first bar starts 5 mm in.
    int modules = 20;
    for (const int w : bars)
        modules += w;
    const double module = box.width() / modules;
    double x = box.left() + 10 * module;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (int i = 0; i < bars.size(); ++i) {
        // Even indexes are bars and odd ones are spaces, since the widths alternate starting with
        // a bar.
        if (i % 2 == 0)
            painter.drawRect(QRectF(x, box.top(), bars[i] * module, box.height()));
        x += bars[i] * module;
    }
    painter.restore();
}
