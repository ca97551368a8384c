#pragma once
// Labels that a scanner reads: an object's number (or its asset number when it has none) as a
// Code 128 barcode and a QR code, the number in large type and the object's name beneath; a
// location's label holds "L:" and the location's name the same way. They print on A4 sheets of
// 24 or 65 labels or one to a page on a label printer, from any position of the first sheet.

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <span>

#include "store/database.h"

class QPainter;

namespace stocktake {

struct LabelLayout {
  const char* name;  // as the layout list shows it
  QSizeF page;       // mm
  int columns = 1;
  int rows = 1;
  QSizeF label;   // mm
  QPointF first;  // the top-left corner of the first label, mm from the page's corner
  QSizeF pitch;   // mm from one label's corner to the next one's, across and down
  int PerPage() const { return columns * rows; }
};
// A4 3 x 8 of 70 x 37 mm, A4 5 x 13 of 38.1 x 21.2 mm, and 62 x 29 mm one to a page.
std::span<const LabelLayout> LabelLayouts();

struct Label {
  QString code;   // what both codes hold
  QString big;    // the number in large type
  QString small;  // the name beneath
};

// A Code 128 module narrower than this is not read by common scanners: a number too long for
// its label's width gets the QR code alone.
inline constexpr double kNarrowestModuleMm = 0.12;

// The labels of the objects `records` (in that order); those of the locations `names`.
QList<Label> ObjectLabels(store::Database& db, const QList<qint64>& records);
QList<Label> LocationLabels(const QStringList& names);

// Paints one label in `box` (device units) at `unitsPerMm`. False when the Code 128 did not fit
// (the QR code is there all the same).
bool PaintLabel(QPainter& painter, const Label& label, const QRectF& box, double unitsPerMm);

// Where label `n` (0 from the top-left of a sheet, across then down) lies on its page, in mm.
QRectF LabelPlace(const LabelLayout& layout, int n);

// Prints `labels` on `layout` from position `start` (0-based) of the first sheet, through the
// print dialog (or to PDF) with progress. False when nothing was printed (cancelled or failed;
// a failure is said in a message).
bool PrintLabels(const LabelLayout& layout, int start, const QList<Label>& labels);

}  // namespace stocktake
