#pragma once
// The object record of the asset the asset window shows: the museum's object number, where the
// object normally lives, its parts and status, and every move it made, newest first.

#include <QLatin1String>
#include <QtGlobal>

#include "ui/window.h"

class QLineEdit;
class QPushButton;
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
  QTableView* historyTable = nullptr;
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
