#pragma once
// The two codes a label carries, as shapes to paint: a Code 128 barcode and a QR code, each
// encoded by libzint as rectangles in module units, quiet zones included, so the same shapes
// go to the printer, a PDF or the screen at any size.

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace stocktake {

enum class CodeKind { Code128, Qr };

struct CodeShapes {
  bool ok = false;
  QSizeF size;          // in modules, quiet zones included
  QList<QRectF> bars;   // dark rectangles, in modules
  int modulesWide = 0;  // the symbol's width without its quiet zones
};

// Encodes `text`: a QR code past plain ASCII as UTF-8 under its ECI; a Code 128 carries
// Latin-1 letters such as accents in its extended set (ISO 8859-1, as the code defines it).
// ok is false when the text cannot be encoded in that code.
CodeShapes EncodeCode(CodeKind kind, const QString& text);

// Paints the shapes scaled into `target` (device units), in black. A QR code keeps its modules
// square, centred in the target.
void PaintCode(QPainter& painter, const CodeShapes& shapes, const QRectF& target);

}  // namespace stocktake
