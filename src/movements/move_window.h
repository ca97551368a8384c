#pragma once
// Moving objects: the person lists them (typed or scanned numbers, picks from the selection
// list, or everything at a location), chooses where they go, when, why and who moved them, and
// saves one movement with a line for each. "Return To Normal Location" sends each listed object
// back to its own normal place.

#include <QList>
#include <QString>
#include <QtGlobal>

#include "records/movements.h"
#include "shell/window_conventions.h"
#include "ui/window.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace movements {

inline constexpr QLatin1String kMoveWindowKey("W150");
inline constexpr char kMoveHelpSubject[] = "MOVE ASSET/ITEMS";

// One object on the list, as it stood when it was listed.
using ListedObject = records::PlacedObject;

struct MoveWindow {
  ui::Window window;
  QLineEdit* scanBox = nullptr;
  QPushButton* pickButton = nullptr;
  QPushButton* atLocationButton = nullptr;
  QTableView* objectTable = nullptr;
  QPushButton* removeButton = nullptr;
  QComboBox* destinationBox = nullptr;
  shell::DateBox date;
  QComboBox* reasonBox = nullptr;
  QLineEdit* movedByBox = nullptr;
  QLineEdit* authorisedByBox = nullptr;
  QLineEdit* noteBox = nullptr;
  shell::DateBox plannedReturn;
  QPushButton* saveButton = nullptr;
  QPushButton* returnButton = nullptr;
  QPushButton* exitButton = nullptr;
  QList<ListedObject> objects;
  // Numbers typed or scanned and ended with Enter, not yet looked up. Each is taken from the box
  // the moment its Enter arrives, so a scanner's next label never runs into the one before.
  QStringList scans;
};

void OpenMoveWindow(MoveWindow& w);
void RunMoveWindow(MoveWindow& w);

// Adds the object a typed or scanned number stands for; false, with a message and nothing
// added, for a number the register does not know.
bool AddTypedNumber(MoveWindow& w, const QString& typed);
// Adds every object at `location` that is not listed yet; how many were added.
int AddObjectsAt(MoveWindow& w, const QString& location);

// Opens and runs the window.
void MoveAssets();

}  // namespace movements
