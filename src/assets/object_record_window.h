#pragma once
// The object record of the asset the asset window shows: the museum's object number, where the
// object normally lives, its parts and status, and its whole story, newest first, one tab each:
// every move it made, its condition checks (a check opens from its row), the loans it was on,
// the entries it came by and its exits.

#include <QLatin1String>
#include <QList>
#include <QtGlobal>

#include "ui/window.h"

class QLineEdit;
class QPushButton;
class QLabel;
class QTabBar;
class QTableView;

namespace assets {

inline constexpr QLatin1String kObjectRecordWindowKey("W140");
inline constexpr char kObjectRecordHelpSubject[] = "OBJECT RECORD";

struct ObjectRecordWindow {
  ui::Window window;
  qint64 record = 0;
  QLineEdit* assetNumberBox = nullptr;
  QLineEdit* assetNameBox = nullptr;
  QLineEdit* objectNumberBox = nullptr;
  QLineEdit* normalLocationBox = nullptr;
  QPushButton* normalLocationButton = nullptr;
  QLineEdit* partsBox = nullptr;
  QLineEdit* statusBox = nullptr;
  QLineEdit* currentLocationBox = nullptr;
  QLineEdit* unlocatedSinceBox = nullptr;
  QLineEdit* lastStocktakeBox = nullptr;
  // One tab of the story at a time: its caption and its table, in the same place.
  QTabBar* storyTabs = nullptr;
  QList<QLabel*> storyCaptions;
  QList<QTableView*> storyTables;
  QTableView* historyTable = nullptr;
  QTableView* checksTable = nullptr;
  QTableView* loansTable = nullptr;
  QTableView* entriesTable = nullptr;
  QTableView* exitsTable = nullptr;
  QList<qint64> checks;  // the checks' keys, in the order of their rows
  QPushButton* saveButton = nullptr;
  QPushButton* conditionCheckButton = nullptr;
  QPushButton* exitButton = nullptr;
};

// Builds the window for the asset `record` and shows what is stored of it.
void OpenObjectRecordWindow(ObjectRecordWindow& w, qint64 record);
void RunObjectRecordWindow(ObjectRecordWindow& w);
// Stores the boxes; false, with the message and the focus in the box, when they cannot be.
bool SaveObjectRecordBoxes(ObjectRecordWindow& w);

// Opens and runs the window on `record`.
void ShowObjectRecord(qint64 record);

}  // namespace assets
