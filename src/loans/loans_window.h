#pragma once
// Loans out and in, one window kind for both: the loans of the direction, the details of the one
// open, its objects with their own dates, and its dispatch and return (object by object, so a
// loan can come back in parts), each followed by the condition checks it asks for.

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

#include "records/loans.h"
#include "records/parties.h"
#include "shell/window_conventions.h"
#include "ui/window.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace loans {

inline constexpr QLatin1String kLoansWindowKey("W162");
inline constexpr char kLoansOutHelpSubject[] = "LOANS OUT";
inline constexpr char kLoansInHelpSubject[] = "LOANS IN";

struct LoansWindow {
  ui::Window window;
  records::LoanDirection direction = records::LoanDirection::Out;
  QTableView* loanTable = nullptr;
  QPushButton* newButton = nullptr;
  QPushButton* openButton = nullptr;
  QLineEdit* referenceBox = nullptr;
  QLineEdit* statusBox = nullptr;
  QComboBox* newStatusBox = nullptr;
  QPushButton* statusButton = nullptr;
  QComboBox* partyBox = nullptr;
  QPushButton* peopleButton = nullptr;
  QLineEdit* partyContactBox = nullptr;
  QLineEdit* ourContactBox = nullptr;
  QLineEdit* venueBox = nullptr;
  QLineEdit* purposeBox = nullptr;
  QLineEdit* creditLineBox = nullptr;
  QLineEdit* ourAuthorityBox = nullptr;
  shell::DateBox ourAuthorityOn;
  QLineEdit* theirAuthorityBox = nullptr;
  shell::DateBox theirAuthorityOn;
  shell::DateBox requestedOn;
  shell::DateBox agreedOn;
  shell::DateBox startOn;
  shell::DateBox dueOn;
  QLineEdit* returnedOnBox = nullptr;
  QComboBox* coverKindBox = nullptr;
  QLineEdit* insurerBox = nullptr;
  QLineEdit* policyBox = nullptr;
  QLineEdit* coverValueBox = nullptr;
  shell::DateBox coverFrom;
  shell::DateBox coverTo;
  QComboBox* wordingBox = nullptr;
  QPushButton* keepWordingButton = nullptr;
  QPushButton* insertWordingButton = nullptr;
  QPlainTextEdit* conditionsBox = nullptr;
  QTableView* objectTable = nullptr;
  QLineEdit* scanBox = nullptr;
  QLineEdit* agreedValueBox = nullptr;
  QPushButton* valueButton = nullptr;
  QPushButton* removeButton = nullptr;
  QPushButton* dispatchButton = nullptr;
  QPushButton* returnButton = nullptr;
  QPushButton* returnAllButton = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* dispatchNoteButton = nullptr;
  QPushButton* returnReceiptButton = nullptr;
  QPushButton* exitButton = nullptr;

  QList<records::LoanSummary> loans;  // as the loans table lists them
  QList<records::Party> parties;      // the party list after its blank first row
  QList<records::StandardWording> wordings;
  QList<records::LoanObject> objects;  // as the objects table lists them
  qint64 loan = 0;                     // the loan in the boxes; 0 for a new one
  QStringList scans;                   // numbers whose Enter came, not yet looked up
};

void OpenLoansWindow(LoansWindow& w, records::LoanDirection direction);
void RunLoansWindow(LoansWindow& w);

// Opens and runs the window of loans out or in.
void ShowLoans(records::LoanDirection direction);

}  // namespace loans
