#pragma once
// The stocktake: the person starts one for chosen locations (or all), then scans, location by
// location, the shelf's label and each object's. Every scan is written as it comes and answered
// at once in the window, with a beep for a code not on the register or an object in the wrong
// place; the window opens on a running stocktake where it stopped. Closing it goes through the
// review, which changes nothing until the person confirms.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "records/stocktake.h"
#include "ui/window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace stocktake {

inline constexpr char kStocktakeHelpSubject[] = "STOCKTAKE";

struct StocktakeWindow {
  ui::Window window;
  QComboBox* locationBox = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* allButton = nullptr;
  QPushButton* startButton = nullptr;
  QLineEdit* locationsBox = nullptr;
  QLineEdit* scanBox = nullptr;
  QLineEdit* currentBox = nullptr;
  QLabel* answerLabel = nullptr;
  QLineEdit* expectedBox = nullptr;
  QLineEdit* foundBox = nullptr;
  QLineEdit* elsewhereBox = nullptr;
  QLineEdit* unknownBox = nullptr;
  QLineEdit* missingBox = nullptr;
  QTableView* expectedTable = nullptr;
  QPushButton* tickButton = nullptr;
  QPushButton* closeButton = nullptr;
  QPushButton* checklistButton = nullptr;
  QPushButton* resultButton = nullptr;
  QPushButton* csvButton = nullptr;
  QPushButton* exitButton = nullptr;
  // Chosen before the start.
  QStringList chosen;
  bool everyLocation = false;
  // The stocktake that runs, once started or resumed.
  std::optional<records::Stocktake> running;
  // The objects expected at the current location, as the table shows them, and each one's row.
  QList<records::StocktakeLine> here;
  QHash<qint64, int> rowOf;
  // Scans ended with Enter, not yet taken: each is taken from the box the moment its Enter
  // arrives, so a scanner's next label never runs into the one before.
  QStringList scans;
  // Whether the answer shows in the colour of a warning; none until the first answer.
  std::optional<bool> answerWarns;
};

void OpenStocktakeWindow(StocktakeWindow& w);
void RunStocktakeWindow(StocktakeWindow& w);

// Takes the scans whose Enter has arrived, in order, and answers the last: what the loop does
// when a scan's Enter is posted.
void TakeScans(StocktakeWindow& w);

// The text the window answers a scan with.
QString AnswerText(const records::ScanResult& result);
// Whether the answer comes with a beep: a code not on the register, an object in the wrong
// place, a label the stocktake cannot use.
bool AnswerBeeps(records::ScanOutcome outcome);

// Opens and runs the window.
void TakeStock();

}  // namespace stocktake
