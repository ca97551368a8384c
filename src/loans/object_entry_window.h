#pragma once
// Objects left with the museum: the entries, newest first, and the one chosen or being written,
// with its depositor and owner, reason, requirements, return date and a line for each object
// left. Lines are written with the entry and then each ends in an outcome: given back to the
// depositor (an object exit), acquired (a new asset), or taken in on a loan in. The receipt
// prints in two copies, one for the depositor and one for the museum.

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

#include "records/loans.h"
#include "records/object_entries.h"
#include "records/parties.h"
#include "shell/window_conventions.h"
#include "ui/window.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace loans {

inline constexpr QLatin1String kObjectEntryWindowKey("W164");
inline constexpr char kObjectEntryHelpSubject[] = "OBJECT ENTRY";

// The reasons offered for an entry; another may be typed.
const QStringList& EntryReasons();

struct ObjectEntryWindow {
  ui::Window window;
  QTableView* entryTable = nullptr;
  QPushButton* newButton = nullptr;
  QPushButton* openButton = nullptr;
  QLineEdit* referenceBox = nullptr;
  shell::DateBox enteredOn;
  shell::DateBox returnDue;
  QComboBox* depositorBox = nullptr;
  QPushButton* peopleButton = nullptr;
  QComboBox* ownerBox = nullptr;
  QComboBox* reasonBox = nullptr;
  QLineEdit* receivedByBox = nullptr;
  QPlainTextEdit* requirementsBox = nullptr;
  QTableView* lineTable = nullptr;
  QLineEdit* temporaryNumberBox = nullptr;
  QLineEdit* descriptionBox = nullptr;
  QLineEdit* countBox = nullptr;
  QComboBox* putAtBox = nullptr;
  QPushButton* addLineButton = nullptr;
  QPushButton* changeLineButton = nullptr;
  QPushButton* removeLineButton = nullptr;
  QPushButton* returnedButton = nullptr;
  QPushButton* returnAllButton = nullptr;
  QPushButton* acquiredButton = nullptr;
  QComboBox* loanInBox = nullptr;
  QPushButton* loanInButton = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* printExitButton = nullptr;
  QPushButton* exitButton = nullptr;

  QList<records::EntrySummary> entries;  // as the entries table lists them
  QList<records::Party> parties;         // the party lists after their blank first row
  QList<records::LoanSummary> loansIn;   // the loan list after its blank first row
  qint64 entry = 0;                      // the entry in the boxes; 0 for a new one
  QList<records::EntryLine> lines;       // as the lines table lists them
  qint64 lastExit = 0;                   // the exit of the last lines given back
};

void OpenObjectEntryWindow(ObjectEntryWindow& w);
void RunObjectEntryWindow(ObjectEntryWindow& w);

// Opens and runs the window.
void RecordObjectEntries();

}  // namespace loans
