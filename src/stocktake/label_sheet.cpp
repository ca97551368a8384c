/*
 * Builds labels from asset records or location names and prints them in the cells of a chosen
 * layout. PrintLabels walks the list, takes each cell in millimetres from LabelPlace, converts it
 * to device units and has PaintLabel draw the codes and text there. Page settings go in before the
 * report begins. Once progress has begun, a finished and a cancelled run both pass through
 * EndProgress and EndReport.
 */
#include "stocktake/label_sheet.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <array>

#include "records/object_record.h"
#include "reports/report_frame.h"
#include "stocktake/barcodes.h"
#include "store/asset_rows.h"
#include "store/columns.h"
#include "ui/dialogs.h"

namespace stocktake {

namespace {

// Labels, pitch and margins must add up to the page. Five columns take 4 x 40.6 + 38.1 = 200.5 mm,
// and 4.75 mm on both sides makes 210; thirteen rows take 275.6 mm, and 10.7 mm above and below
// makes 297. The label window picks a layout by its index here.
constexpr std::array<LabelLayout, 3> kLayouts = {{
    {"A4 Sheet Of 24 (3 x 8, 70 x 37 mm)", {210, 297}, 3, 8, {70, 37}, {0, 0.5}, {70, 37}},
    {"A4 Sheet Of 65 (5 x 13, 38.1 x 21.2 mm)",
     {210, 297},
     5,
     13,
     {38.1, 21.2},
     {4.75, 10.7},
     {40.6, 21.2}},
    {"Label Printer (62 x 29 mm)", {62, 29}, 1, 1, {62, 29}, {0, 0}, {62, 29}},
}};

// The largest font size at which `text` fits `width`, at most `height` tall.
QFont FittedFont(const QString& text, double width, double height, bool bold) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setBold(bold);
  font.setPixelSize(std::max(1, int(height)));
  const double wide = QFontMetricsF(font).horizontalAdvance(text);
  // The advance grows nearly in proportion to the size, so one measurement is enough: text 160
  // wide at 40 tall gets 40 x 100 / 160 = 25 for a width of 100. Qt needs a pixel size above zero.
  if (wide > width && wide > 0) font.setPixelSize(std::max(1, int(height * width / wide)));
  return font;
}

}  // namespace

std::span<const LabelLayout> LabelLayouts() {
  return kLayouts;
}

QList<Label> ObjectLabels(store::Database& db, const QList<qint64>& records) {
  QList<Label> labels;
  labels.reserve(records.size());
  for (const qint64 record : records) {
    const std::optional<store::AssetRow> asset = store::ReadAssetRow(db, QString::number(record));
    // A record with no asset row is passed over, so there can be fewer labels than records.
    if (!asset) continue;
    const QString object = records::ReadObjectRecord(db, record).objectNumber;
    const QString number = object.isEmpty() ? asset->value(store::col::AssetNo) : object;
    labels.append({number, number, asset->value(store::col::AssetName)});
  }
  return labels;
}

QList<Label> LocationLabels(const QStringList& names) {
  QList<Label> labels;
  labels.reserve(names.size());
  for (const QString& name : names) {
    labels.append({QStringLiteral("L:") + name, name, QStringLiteral("Location")});
  }
  return labels;
}

bool PaintLabel(QPainter& painter, const Label& label, const QRectF& box, double unitsPerMm) {
  const double pad = 1.5 * unitsPerMm;
  const QRectF inner = box.adjusted(pad, pad, -pad, -pad);
  // The lower third holds the Code 128 across the label's width; above it the QR code on the
  // left and the number and name beside it.
  const double barHeight = inner.height() * 0.32;
  const double gap = 0.8 * unitsPerMm;
  // The QR code's side is the height left over. On a 38.1 x 21.2 mm label the inner box is 35.1 x
  // 18.2 and the bars take 5.8, so the code gets about 11.6 mm.
  const double top = inner.height() - barHeight - gap;
  const QRectF qrBox(inner.left(), inner.top(), top, top);
  PaintCode(painter, EncodeCode(CodeKind::Qr, label.code), qrBox);
  const QRectF textBox(qrBox.right() + gap, inner.top(), inner.right() - qrBox.right() - gap, top);
  painter.save();
  painter.setPen(Qt::black);
  const QFont bigFont = FittedFont(label.big, textBox.width(), textBox.height() * 0.42, true);
  painter.setFont(bigFont);
  painter.drawText(QRectF(textBox.left(), textBox.top(), textBox.width(), textBox.height() * 0.55),
                   Qt::AlignLeft | Qt::AlignTop, label.big);
  // The name never outgrows the number above it.
  QFont nameFont = FittedFont(QStringLiteral("M"), textBox.width(), textBox.height() * 0.22, false);
  nameFont.setPixelSize(std::min(nameFont.pixelSize(), bigFont.pixelSize()));
  painter.setFont(nameFont);
  const QRectF nameBox(textBox.left(), textBox.top() + textBox.height() * 0.58, textBox.width(),
                       textBox.height() * 0.42);
  painter.drawText(
      nameBox, Qt::AlignLeft | Qt::AlignTop,
      QFontMetricsF(nameFont).elidedText(label.small, Qt::ElideRight, nameBox.width()));
  painter.restore();
  const CodeShapes bars = EncodeCode(CodeKind::Code128, label.code);
  if (!bars.ok) return false;
  const QRectF barBox(inner.left(), inner.bottom() - barHeight, inner.width(), barHeight);
  // The module count includes the quiet zones: 35.1 mm of inner width at 0.12 mm holds 292
  // modules. The test precedes painting, so a refused barcode leaves its space empty.
  if (barBox.width() / bars.size.width() < kNarrowestModuleMm * unitsPerMm) return false;
  PaintCode(painter, bars, barBox);
  return true;
}

QRectF LabelPlace(const LabelLayout& layout, int n) {
  const int column = n % layout.columns;
  // The row wraps at the sheet's end: on the 3 x 8 sheet label 10 is column 1, row 3, at 70 and
  // 111.5 mm, and label 24 is back in the first place.
  const int row = (n / layout.columns) % layout.rows;
  return {layout.first.x() + column * layout.pitch.width(),
          layout.first.y() + row * layout.pitch.height(), layout.label.width(),
          layout.label.height()};
}

bool PrintLabels(const LabelLayout& layout, int start, const QList<Label>& labels) {
  if (labels.isEmpty()) return false;
  reports::Report report;
  // The sheet's own size, and positions from its corner: a label sheet has no margins to keep.
  report.printer.setPageLayout(
      QPageLayout(QPageSize(layout.page, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                  QPageLayout::Portrait, QMarginsF()));
  report.printer.setFullPage(true);
  if (!reports::BeginReport(report, QStringLiteral("Asset/Item Labels"))) return false;
  const double unitsPerMm = report.printer.resolution() / 25.4;
  const int perPage = layout.PerPage();
  int position = std::clamp(start, 0, perPage - 1);
  ui::BeginProgress(QStringLiteral("Printing Labels"), int(labels.size()),
                    QStringLiteral("labels"));
  for (qsizetype i = 0; i < labels.size(); ++i) {
    // Turning the page only when another label is waiting keeps a run that ends on the last place
    // from adding a blank sheet.
    if (position == perPage) {
      report.printer.newPage();
      position = 0;
    }
    const QRectF mm = LabelPlace(layout, position);
    PaintLabel(report.painter, labels[i],
               QRectF(mm.x() * unitsPerMm, mm.y() * unitsPerMm, mm.width() * unitsPerMm,
                      mm.height() * unitsPerMm),
               unitsPerMm);
    ++position;
    if (!ui::StepProgress(int(i + 1), QString())) {
      report.cancelled = true;
      break;
    }
  }
  ui::EndProgress();
  reports::EndReport(report);
  return !report.cancelled;
}

}  // namespace stocktake
