#pragma once
// Objects leaving the museum on their own, not on a loan: the exit's date, reason, method,
// recipient, who authorised it and who signed for the objects, and the objects, typed or scanned.
// Saving records the exit, moves the objects to a place named after the recipient and marks them
// exited; their records stay. The receipt of the last exit saved can be printed.

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

#include "shell/window_conventions.h"
#include "ui/window.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace loans {

inline constexpr QLatin1String kObjectExitWindowKey("W163");
inline constexpr char kObjectExitHelpSubject[] = "OBJECT EXIT";

struct ObjectExitWindow {
  ui::Window window;
  QLineEdit* referenceBox = nullptr;
  shell::DateBox exitedOn;
  QLineEdit* reasonBox = nullptr;
  QLineEdit* methodBox = nullptr;
  QLineEdit* recipientBox = nullptr;
  QLineEdit* authorisedByBox = nullptr;
  QLineEdit* signedByBox = nullptr;
  shell::DateBox signedOn;
  QLineEdit* scanBox = nullptr;
  QPushButton* removeButton = nullptr;
  QTableView* objectTable = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* exitButton = nullptr;
  QList<qint64> records;  // as the table lists them
  QList<QStringList> rows;
  QStringList scans;
  qint64 lastSaved = 0;  // the exit whose receipt Print Receipt prints
};

void OpenObjectExitWindow(ObjectExitWindow& w);
void RunObjectExitWindow(ObjectExitWindow& w);

// Opens and runs the window.
void RecordObjectExits();

}  // namespace loans
