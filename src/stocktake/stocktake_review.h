#pragma once
// The review that closes a stocktake: the objects found in the wrong place (each line to move or
// not; all of them to move at first), the objects missing, which will be marked unlocated, and
// the codes not on the register. Nothing changes until the person confirms.

#include <QList>
#include <QString>

#include "records/stocktake.h"
#include "ui/window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace stocktake {

struct StocktakeReviewWindow {
  ui::Window window;
  QLabel* countsLabel = nullptr;
  QTableView* wrongPlaceTable = nullptr;
  QPushButton* toggleButton = nullptr;
  QTableView* missingTable = nullptr;
  QTableView* unknownTable = nullptr;
  QLineEdit* movedByBox = nullptr;
  QPushButton* confirmButton = nullptr;
  QPushButton* exitButton = nullptr;
  qint64 stocktake = 0;
  QString reference;
  records::StocktakeReview review;
  QList<bool> move;  // one for each wrong-place line
  bool closed = false;
};

void OpenStocktakeReviewWindow(StocktakeReviewWindow& w, const records::Stocktake& stocktake);
void RunStocktakeReviewWindow(StocktakeReviewWindow& w);

// Runs the review of `stocktake`; true when the person confirmed and it was closed.
bool ReviewAndClose(const records::Stocktake& stocktake);

}  // namespace stocktake
