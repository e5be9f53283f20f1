/*
 * Draws a barcode or QR code into a rectangle with zint. The text is encoded as UTF-8, zint
 * renders it as rectangles in its own units, and those are scaled and filled onto the painter.
 * Returns false without drawing when the text or box is empty or zint rejects the data.
 */
#include "barcode.h"

#include <QPainter>
#include <memory>

#include <zint.h>

bool Barcode::draw(QPainter &painter, const QRectF &box, BarcodeType type, const QString &text, const QColor &colour)
{
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return false;
    // ZBarcode_Delete frees the symbol on every return path.
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        return false;
    // Quiet margins are part of the rendered size, so they are fitted into the box too. No
    // human-readable text is drawn.
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->show_hrt = 0;
    switch (type) {
    case BarcodeType::Code128: symbol->symbology = BARCODE_CODE128; symbol->input_mode = UNICODE_MODE; break;
    case BarcodeType::Ean13: symbol->symbology = BARCODE_EANX; symbol->input_mode = UNICODE_MODE; break;
    case BarcodeType::QrCode:
        // The bytes of UTF-8 as they are: what phones take a QR code's text to be.
        symbol->symbology = BARCODE_QRCODE;
        symbol->input_mode = DATA_MODE;
        break;
    }
    const QByteArray bytes = text.toUtf8();
    // Results below ZINT_ERROR are warnings and still draw. The second argument of
    // ZBarcode_Buffer_Vector is the rotation, 0 here.
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<int>(bytes.size())) >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0
        || symbol->vector->height <= 0)
        return false;
    const zint_vector &v = *symbol->vector;
    // Bars stretch over the box; a QR code keeps its modules square.
    double sx = box.width() / v.width, sy = box.height() / v.height;
    QPointF origin = box.topLeft();
    if (type == BarcodeType::QrCode) {
        sx = sy = std::min(sx, sy);
        // A 25×25 QR code in a 200×50 box gets scale 2, is drawn 50×50 and is moved 75 to the
        // right to centre it.
        origin += QPointF((box.width() - v.width * sx) / 2, (box.height() - v.height * sy) / 2);
    }
    // save and restore leave the caller's pen and brush as they were.
    painter.save();
    // With no pen, each rectangle fills exactly its scaled area, without an outline widening the
    // bars.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (const zint_vector_rect *r = v.rectangles; r; r = r->next)
        painter.drawRect(QRectF(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx, r->height * sy));
    painter.restore();
    return true;
}
