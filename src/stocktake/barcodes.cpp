#include "stocktake/barcodes.h"

#include <zint.h>

#include <QPainter>
#include <memory>

namespace stocktake {

namespace {

struct SymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

}  // namespace

CodeShapes EncodeCode(CodeKind kind, const QString& text) {
  CodeShapes shapes;
  const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol || text.isEmpty()) return shapes;
  symbol->symbology = kind == CodeKind::Qr ? BARCODE_QRCODE : BARCODE_CODE128;
  symbol->input_mode = UNICODE_MODE;
  symbol->show_hrt = 0;  // the label prints the number itself, in its own type
  symbol->output_options = BARCODE_QUIET_ZONES;
  const QByteArray utf8 = text.toUtf8();
  if (kind == CodeKind::Qr) {
    symbol->option_1 = 2;  // error correction M
    // Past plain ASCII the code says its text is UTF-8, so no reader has to guess.
    if (utf8.size() != text.size()) symbol->eci = 26;
  }
  const int encoded = ZBarcode_Encode_and_Buffer_Vector(
      symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), 0);
  if (encoded >= ZINT_ERROR || !symbol->vector) return shapes;
  // The vector is drawn at the library's own scale; the shapes are kept in modules, measured
  // from the dark modules' span over the symbol's width in modules.
  double minX = 1e9;
  double maxX = -1e9;
  for (const zint_vector_rect* rect = symbol->vector->rectangles; rect; rect = rect->next) {
    minX = std::min(minX, double(rect->x));
    maxX = std::max(maxX, double(rect->x + rect->width));
  }
  if (symbol->width <= 0 || maxX <= minX) return shapes;
  const double unit = (maxX - minX) / symbol->width;
  shapes.size = QSizeF(symbol->vector->width / unit, symbol->vector->height / unit);
  for (const zint_vector_rect* rect = symbol->vector->rectangles; rect; rect = rect->next) {
    shapes.bars.append(
        QRectF(rect->x / unit, rect->y / unit, rect->width / unit, rect->height / unit));
  }
  shapes.modulesWide = symbol->width;
  shapes.ok = !shapes.bars.isEmpty();
  return shapes;
}

void PaintCode(QPainter& painter, const CodeShapes& shapes, const QRectF& target) {
  if (!shapes.ok || shapes.size.isEmpty()) return;
  double sx = target.width() / shapes.size.width();
  double sy = target.height() / shapes.size.height();
  QPointF origin = target.topLeft();
  // A square symbol stays square.
  const bool square = qFuzzyCompare(shapes.size.width(), shapes.size.height());
  if (square) {
    const double s = std::min(sx, sy);
    origin += QPointF((target.width() - s * shapes.size.width()) / 2,
                      (target.height() - s * shapes.size.height()) / 2);
    sx = s;
    sy = s;
  }
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  for (const QRectF& bar : shapes.bars) {
    painter.drawRect(QRectF(origin.x() + bar.x() * sx, origin.y() + bar.y() * sy, bar.width() * sx,
                            bar.height() * sy));
  }
  painter.restore();
}

}  // namespace stocktake
