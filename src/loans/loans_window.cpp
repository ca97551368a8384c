/*
 * Runs one window for loans out or loans in, the direction being fixed when it opens, from listing
 * and editing a loan to sending and taking back its objects. ShowLoans builds the window and then
 * hands over to an event loop that turns button presses and scans into numbered commands. ShowLoan
 * carries a loan from the register into the boxes, and LoanOfBoxes with SaveBoxes carries it back;
 * a fault the register reports becomes a message. The shared state holds the loan's number, 0
 * until it is saved, and lists whose positions match the rows on screen, so list and table must be
 * refilled together. Commands that reload the loan first ask about unsaved edits.
 */
#include "loans/loans_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "help/help_view.h"
#include "loans/condition_check_window.h"
#include "loans/loan_documents.h"
#include "loans/parties_window.h"
#include "preferences/date_picker.h"
#include "records/amount.h"
#include "records/object_record.h"
#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "shell/messages.h"
#include "ui/events.h"

namespace loans {
namespace {

// These numbers link the button tables and date pickers to the switch in RunLoansWindow, so a new
// one needs a case there. kScan has no button: the scan box posts it when Return is pressed. kExit
// has no case either, because it is handed to RunLeaveCheckedWindow as the closing command.
enum {
  kNew = 1,
  kOpen,
  kSetStatus,
  kPeople,
  kInsertWording,
  kKeepWording,
  kScan,
  kSetValue,
  kRemove,
  kDispatch,
  kReturn,
  kReturnAll,
  kSave,
  kPrint,
  kDispatchNote,
  kReturnReceipt,
  kExit,
  kOurAuthorityPicker,
  kTheirAuthorityPicker,
  kRequestedPicker,
  kAgreedPicker,
  kStartPicker,
  kDuePicker,
  kCoverFromPicker,
  kCoverToPicker,
};

using W = LoansWindow;
using records::LoanDirection;

// The letter after & in a caption and the Qt key in the same entry must agree. The four tables
// together use N O T P K I V R D U L S G H C E, and the date pickers use the digits 1 to 8, so a
// new button needs a letter outside these.
const shell::ButtonSpec<W> kTopButtons[] = {
    {&W::newButton,
     "newButton",
     "&New Loan",
     {650, 6, 100, 25},
     kNew,
     "Start A New Loan",
     Qt::Key_N},
    {&W::openButton,
     "openButton",
     "&Open Chosen",
     {760, 6, 110, 25},
     kOpen,
     "Show The Chosen Loan",
     Qt::Key_O},
};
const shell::ButtonSpec<W> kStatusButtons[] = {
    {&W::statusButton,
     "statusButton",
     "Set S&tatus",
     {815, 145, 100, 25},
     kSetStatus,
     "Give The Loan The New Status, Dated The Working Date",
     Qt::Key_T},
    {&W::peopleButton,
     "peopleButton",
     "&People",
     {465, 178, 75, 25},
     kPeople,
     "Add Or Edit People And Organisations",
     Qt::Key_P},
};
const shell::ButtonSpec<W> kWordingButtons[] = {
    {&W::keepWordingButton,
     "keepWordingButton",
     "&Keep",
     {820, 376, 75, 25},
     kKeepWording,
     "Keep The Conditions As The Standard Wording Named In The Wording Box",
     Qt::Key_K},
    {&W::insertWordingButton,
     "insertWordingButton",
     "&Insert",
     {900, 376, 80, 25},
     kInsertWording,
     "Add The Chosen Standard Wording To The Conditions",
     Qt::Key_I},
};
// The first five act on the objects of the loan and the rest on the loan as a whole. All of them
// are made for both directions; OpenLoansWindow then enables Dispatch for loans out alone.
const shell::ButtonSpec<W> kObjectButtons[] = {
    {&W::valueButton,
     "valueButton",
     "Set &Value",
     {445, 615, 85, 25},
     kSetValue,
     "Give The Chosen Asset/Item The Agreed Value",
     Qt::Key_V},
    {&W::removeButton,
     "removeButton",
     "&Remove",
     {535, 615, 75, 25},
     kRemove,
     "Take The Chosen Asset/Item Off The Loan",
     Qt::Key_R},
    {&W::dispatchButton,
     "dispatchButton",
     "&Dispatch",
     {620, 615, 85, 25},
     kDispatch,
     "Send Every Asset/Item Not Yet Sent To The Borrower",
     Qt::Key_D},
    {&W::returnButton,
     "returnButton",
     "Ret&urn Chosen",
     {715, 615, 120, 25},
     kReturn,
     "Take The Chosen Asset/Item Back From The Borrower",
     Qt::Key_U},
    {&W::returnAllButton,
     "returnAllButton",
     "Return A&ll Out",
     {845, 615, 135, 25},
     kReturnAll,
     "Take Back Every Asset/Item Still Out",
     Qt::Key_L},
    {&W::saveButton, "saveButton", "&Save", {120, 650, 60, 25}, kSave, "Save The Loan", Qt::Key_S},
    {&W::printButton,
     "printButton",
     "Print A&greement",
     {300, 650, 130, 25},
     kPrint,
     "Print The Loan Agreement",
     Qt::Key_G},
    {&W::dispatchNoteButton,
     "dispatchNoteButton",
     "Dispatc&h Note",
     {450, 650, 120, 25},
     kDispatchNote,
     "Print The Note Of The Asset/Items Sent",
     Qt::Key_H},
    {&W::returnReceiptButton,
     "returnReceiptButton",
     "Return Re&ceipt",
     {580, 650, 120, 25},
     kReturnReceipt,
     "Print The Receipt Of The Asset/Items Returned",
     Qt::Key_C},
    {&W::exitButton,
     "exitButton",
     "&Exit",
     {920, 650, 60, 25},
     kExit,
     "Exit/Close Window",
     Qt::Key_E},
};

store::Database& Db() {
  return shell::App().DatabaseId;
}

// A typed amount as the register keeps it (two decimals, at most 9999999.99), "" for a blank
// box; nullopt for a text that is no such amount.
std::optional<QString> TypedAmount(const QString& typed) {
  // Blank and invalid are different answers here: a blank box gives an empty text inside the
  // optional, which callers accept as no amount, while nullopt makes them show a message and stop.
  const QString text = typed.trimmed();
  if (text.isEmpty()) return QString();
  std::optional<QString> stored = records::AmountAsStored(text);
  // The empty optional is tested first, because the two tests after it read the stored text. An
  // amount such as -5 is refused even if it converts, and so is one above the largest amount.
  if (!stored || stored->startsWith(QLatin1Char('-')) || records::ExceedsLargestAmount(*stored)) {
    return std::nullopt;
  }
  return stored;
}

bool IsOut(const W& w) {
  return w.direction == LoanDirection::Out;
}

QString OptionalShown(const std::optional<records::Date>& date) {
  return date ? date->Shown() : QString();
}

// The box must be cleared when there is no date, or it would go on showing the date of the loan
// displayed before, and the next save would write that date to this loan.
void ShowOptionalDate(const shell::DateBox& box, const std::optional<records::Date>& date) {
  if (date) {
    shell::ShowDate(box, *date);
  } else {
    box.box->clear();
  }
}

// w.loans and the rows are filled in the same order, because the Open command uses the chosen row
// number as an index into w.loans. Sorting or filtering the table alone would open the wrong loan.
void ShowLoanList(W& w) {
  w.loans = records::ListLoans(Db(), w.direction);
  QList<QStringList> rows;
  for (const records::LoanSummary& loan : w.loans) {
    rows.append(
        {loan.reference, loan.party, loan.status, loan.dueOn, QString::number(loan.objects)});
  }
  ui::ShowRows(w.loanTable, rows);
}

// Refills the party list from the register and chooses a party by its number. A number that is not
// in the list, such as the 0 of a loan without a party, leaves the blank first line chosen.
void FillParties(W& w, qint64 chosen) {
  w.parties = records::ListParties(Db());
  QStringList names{QString()};
  int index = 0;
  for (int i = 0; i < w.parties.size(); ++i) {
    names << records::PartyShown(w.parties[i]);
    if (w.parties[i].party == chosen) index = i + 1;
  }
  w.partyBox->clear();
  w.partyBox->addItems(names);
  w.partyBox->setCurrentIndex(index);
}

// Refilling drops whatever title was typed or chosen in the box, so KeepWording has to put its
// title back afterwards.
void FillWordings(W& w) {
  w.wordings = records::StandardWordings(Db());
  QStringList titles;
  for (const records::StandardWording& wording : w.wordings) titles << wording.title;
  w.wordingBox->clear();
  w.wordingBox->addItems(titles);
}

// A loan not yet saved has no lines in the register, so number 0 gives an empty table without a
// query. Each call replaces w.objects, which ends the life of a pointer obtained from
// ChosenObject.
void ShowObjects(W& w) {
  w.objects = w.loan == 0 ? QList<records::LoanObject>() : records::LoanObjects(Db(), w.loan);
  QList<QStringList> rows;
  for (const records::LoanObject& object : w.objects) {
    rows.append({object.assetNumber, object.objectNumber, object.name, object.agreedValue,
                 object.conditionOut, object.conditionBack, OptionalShown(object.dispatchedOn),
                 OptionalShown(object.returnedOn)});
  }
  ui::ShowRows(w.objectTable, rows);
}

// These are the same controls that LoanOfBoxes reads, so an edit counts as a change exactly where
// a save would store it. A new box read there belongs here too. The scan, agreed value, new status
// and wording boxes are left out because they are not part of the saved loan.
QList<QWidget*> SnapshotControls(const W& w) {
  return {w.partyBox,          w.partyContactBox,
          w.ourContactBox,     w.venueBox,
          w.purposeBox,        w.creditLineBox,
          w.ourAuthorityBox,   w.ourAuthorityOn.box,
          w.theirAuthorityBox, w.theirAuthorityOn.box,
          w.requestedOn.box,   w.agreedOn.box,
          w.startOn.box,       w.dueOn.box,
          w.coverKindBox,      w.insurerBox,
          w.policyBox,         w.coverValueBox,
          w.coverFrom.box,     w.coverTo.box,
          w.conditionsBox};
}

// Puts a loan into the boxes and makes it the current one. Every box is overwritten, so callers
// that may meet unsaved edits ask about them first. A loan with number 0 is shown as new.
void ShowLoan(W& w, const records::Loan& loan) {
  w.loan = loan.loan;
  w.referenceBox->setText(loan.loan == 0 ? QStringLiteral("(new)") : loan.reference);
  w.statusBox->setText(loan.status);
  w.newStatusBox->setCurrentText(loan.status);
  // The party list is read again for each loan shown, so that the choice is made among the parties
  // now in the register.
  FillParties(w, loan.party);
  w.partyContactBox->setText(loan.partyContact);
  w.ourContactBox->setText(loan.ourContact);
  w.venueBox->setText(loan.venue);
  w.purposeBox->setText(loan.purpose);
  w.creditLineBox->setText(loan.creditLine);
  w.ourAuthorityBox->setText(loan.ourAuthorisedBy);
  ShowOptionalDate(w.ourAuthorityOn, loan.ourAuthorisedOn);
  w.theirAuthorityBox->setText(loan.theirAuthorisedBy);
  ShowOptionalDate(w.theirAuthorityOn, loan.theirAuthorisedOn);
  ShowOptionalDate(w.requestedOn, loan.requestedOn);
  ShowOptionalDate(w.agreedOn, loan.agreedOn);
  ShowOptionalDate(w.startOn, loan.startOn);
  ShowOptionalDate(w.dueOn, loan.dueOn);
  w.returnedOnBox->setText(OptionalShown(loan.returnedOn));
  w.coverKindBox->setCurrentText(loan.coverKind);
  w.insurerBox->setText(loan.insurer);
  w.policyBox->setText(loan.policy);
  w.coverValueBox->setText(loan.coverValue);
  ShowOptionalDate(w.coverFrom, loan.coverFrom);
  ShowOptionalDate(w.coverTo, loan.coverTo);
  w.conditionsBox->setPlainText(loan.conditions);
  // ShowObjects reads the lines by w.loan, so it relies on the number having been set at the top
  // of this method.
  ShowObjects(w);
  // Detection starts after the last box is filled, so that the filling itself is not taken for
  // edits by the user. A box filled below this line would look changed at once.
  shell::BeginChangeDetection(kLoansWindowKey);
  w.partyBox->setFocus();
}

// A date box read for the loan: blank is no date; nullopt in `ok` with the message and the
// focus in the box for a text that is no date.
bool ReadDate(const shell::DateBox& box, std::optional<records::Date>& date) {
  // Returns true for a blank box and for a good date, and false only after the message has been
  // shown. The caller must therefore test the result, not the date: an empty date with true means
  // that the user left it blank.
  if (box.box->text().trimmed().isEmpty()) {
    date.reset();
    return true;
  }
  date = shell::TypedDate(box);
  if (date) return true;
  shell::ShowMessage(QStringLiteral("Invalid Date In"));
  box.box->setFocus();
  return false;
}

// The loan the boxes describe; nullopt, with the message shown, when a box cannot be read.
std::optional<records::Loan> LoanOfBoxes(W& w) {
  // An existing loan starts from its stored record and the boxes are laid over it. Values that no
  // editable box holds, such as the status and the returned date, thus survive a save instead of
  // falling back to defaults.
  records::Loan loan;
  if (w.loan != 0) {
    if (const std::optional<records::Loan> stored = records::ReadLoan(Db(), w.loan)) loan = *stored;
  }
  loan.direction = w.direction;
  const int party = w.partyBox->currentIndex() - 1;
  loan.party = party >= 0 && party < w.parties.size() ? w.parties[party].party : 0;
  loan.partyContact = w.partyContactBox->text().trimmed();
  loan.ourContact = w.ourContactBox->text().trimmed();
  loan.venue = w.venueBox->text().trimmed();
  loan.purpose = w.purposeBox->text().trimmed();
  loan.creditLine = w.creditLineBox->text().trimmed();
  loan.ourAuthorisedBy = w.ourAuthorityBox->text().trimmed();
  loan.theirAuthorisedBy = w.theirAuthorityBox->text().trimmed();
  loan.coverKind = w.coverKindBox->currentText();
  loan.insurer = w.insurerBox->text().trimmed();
  loan.policy = w.policyBox->text().trimmed();
  loan.conditions = w.conditionsBox->toPlainText().trimmed();
  // A blank value passes, since TypedAmount then returns an empty text and not nullopt.
  const std::optional<QString> value = TypedAmount(w.coverValueBox->text());
  if (!value) {
    shell::ShowMessage(QStringLiteral("Invalid Value Covered"));
    w.coverValueBox->setFocus();
    return std::nullopt;
  }
  loan.coverValue = *value;
  // The chain stops at the first date that cannot be read, so the user sees one message and the
  // focus stays in that box. Reading all the dates first would show several messages and leave the
  // focus in the last bad box.
  if (!ReadDate(w.ourAuthorityOn, loan.ourAuthorisedOn) ||
      !ReadDate(w.theirAuthorityOn, loan.theirAuthorisedOn) ||
      !ReadDate(w.requestedOn, loan.requestedOn) || !ReadDate(w.agreedOn, loan.agreedOn) ||
      !ReadDate(w.startOn, loan.startOn) || !ReadDate(w.dueOn, loan.dueOn) ||
      !ReadDate(w.coverFrom, loan.coverFrom) || !ReadDate(w.coverTo, loan.coverTo)) {
    return std::nullopt;
  }
  return loan;
}

// Saves the boxes as a new or an existing loan and returns true only when the register accepted
// it. The leave check uses this as its save step, so false has to mean that the edits are still
// unsaved; on that path the boxes are left as typed.
bool SaveBoxes(W& w) {
  std::optional<records::Loan> loan = LoanOfBoxes(w);
  if (!loan) return false;
  const bool isNew = loan->loan == 0;
  // CreateLoan also takes the working day, which SaveLoan does not need. For a new loan the number
  // and reference used below are those CreateLoan has put into *loan, so it must be passed as a
  // changeable object.
  const records::LoanFault fault = isNew ? records::CreateLoan(Db(), *loan, shell::WorkingDay())
                                         : records::SaveLoan(Db(), *loan);
  switch (fault) {
    case records::LoanFault::None:
      shell::ShowMessage(QStringLiteral("Loan [ ") + loan->reference +
                         QStringLiteral(" ] Has Been Saved In The Database"));
      shell::App().DataChanged = shell::kClear;
      // The list is refreshed along with the boxes because a new loan adds a row and an edit can
      // alter the party or due date shown there. Reading the loan back shows what was stored and
      // gives w.loan its number after a first save.
      ShowLoanList(w);
      ShowLoan(w, *records::ReadLoan(Db(), loan->loan));
      return true;
    case records::LoanFault::NoParty:
      shell::ShowMessage(QStringLiteral("Must Select a Party From List"));
      w.partyBox->setFocus();
      return false;
    case records::LoanFault::DueBeforeStart:
      shell::ShowMessage(QStringLiteral("Due Date Is Before The Start Date"));
      w.dueOn.box->setFocus();
      return false;
    // Faults without a box of their own to correct fall through to the general failure message
    // below the switch.
    default:
      break;
  }
  shell::ShowMessage(QStringLiteral("Loan Failed To Be Saved In The Database"));
  shell::App().DataChanged = QString();
  w.partyBox->setFocus();
  return false;
}

// The loan must be in the register before its objects, status and documents are.
bool NeedSavedLoan(W& w) {
  // The result reads as "stop": true means that the loan has no number yet and the user has been
  // told so. Callers return at once on true; taking it as a success flag would turn the guard
  // round.
  if (w.loan != 0) return false;
  shell::ShowMessage(QStringLiteral("Save The Loan First"));
  w.partyBox->setFocus();
  return true;
}

// Adds one typed or scanned number to the current loan. It is called once for each queued scan, so
// a number that fails shows its message and the following ones are still tried.
void AddScanned(W& w, const QString& typed) {
  const QString number = typed.trimmed();
  // The blank test stands first so that pressing Return in an empty scan box does nothing, even on
  // a new loan, where NeedSavedLoan would otherwise show its message.
  if (number.isEmpty() || NeedSavedLoan(w)) return;
  const std::optional<qint64> record = records::RecordOfTypedNumber(Db(), number);
  if (!record) {
    shell::ShowError(QStringLiteral("Asset/Item Or Object Number [ ") + number +
                     QStringLiteral(" ] Is Not On File"));
    return;
  }
  // The value comes from the agreed value box at the time of adding and the box is not cleared, so
  // with 250 in it three scans in a row each get 250. A blank box adds the object without a value.
  const std::optional<QString> value = TypedAmount(w.agreedValueBox->text());
  if (!value) {
    shell::ShowMessage(QStringLiteral("Invalid Agreed Value"));
    w.agreedValueBox->setFocus();
    return;
  }
  // A loan out only lists the object here, and it moves later by Dispatch. A loan in receives the
  // object at this step, which is why that call alone needs the working day.
  const records::LoanFault fault =
      IsOut(w) ? records::AddLoanObject(Db(), w.loan, *record, *value)
               : records::ReceiveLoanObject(Db(), w.loan, *record, *value, shell::WorkingDay());
  if (fault == records::LoanFault::NotBorrowed) {
    shell::ShowMessage(QStringLiteral("Asset/Item [ ") + number +
                       QStringLiteral(" ] Is Not Entered As On Loan"));
  } else if (fault == records::LoanFault::AlreadyListed) {
    shell::ShowMessage(QStringLiteral("Asset/Item [ ") + number +
                       QStringLiteral(" ] Is On This Loan Already"));
  } else if (fault != records::LoanFault::None) {
    shell::ShowMessage(QStringLiteral("Asset/Item Failed To Be Added To The Loan"));
  }
  ShowObjects(w);
  ShowLoanList(w);
}

// The pointer leads into w.objects and is good only until ShowObjects next runs. Callers take what
// they need from it before refreshing, and a null result means that the message has already been
// shown.
const records::LoanObject* ChosenObject(W& w) {
  const int row = ui::ChosenRow(w.objectTable);
  if (row < 0 || row >= w.objects.size()) {
    shell::ShowMessage(QStringLiteral("No Asset/Item Chosen In The List"));
    w.objectTable->setFocus();
    return nullptr;
  }
  return &w.objects[row];
}

// Gives the chosen line the amount in the agreed value box; a blank box stores an empty value, so
// it can also take a value away.
void SetChosenValue(W& w) {
  const records::LoanObject* chosen = ChosenObject(w);
  if (!chosen) return;
  const std::optional<QString> value = TypedAmount(w.agreedValueBox->text());
  if (!value) {
    shell::ShowMessage(QStringLiteral("Invalid Agreed Value"));
    w.agreedValueBox->setFocus();
    return;
  }
  // The change is made on a copy, so w.objects is not altered before the register answers. The
  // list is then read again either way, and after a failure it shows the value still stored.
  records::LoanObject changed = *chosen;
  changed.agreedValue = *value;
  if (records::UpdateLoanObject(Db(), changed) != records::LoanFault::None) {
    shell::ShowMessage(QStringLiteral("Agreed Value Failed To Be Saved In The Database"));
  }
  ShowObjects(w);
}

// Takes a line off the loan unless the register says that the object has already been sent. Both
// lists are refreshed because the loan list also shows the number of objects.
void RemoveChosen(W& w) {
  const records::LoanObject* chosen = ChosenObject(w);
  if (!chosen) return;
  if (records::RemoveLoanObject(Db(), chosen->line) == records::LoanFault::AlreadySent) {
    shell::ShowMessage(QStringLiteral("A Dispatched Asset/Item Stays On Its Loan"));
  }
  ShowObjects(w);
  ShowLoanList(w);
  w.objectTable->setFocus();
}

// The condition checks a dispatch or a return asks for, one object after another; each
// condition found is kept on the loan's line.
void AskForChecks(W& w, const QList<qint64>& records, bool out) {
  // Any answer but yes skips the checks. The move is already in the register by now, so declining
  // loses no dispatch or return, only the conditions.
  if (shell::Confirm(QStringLiteral("Record A Condition Check Of Each Asset/Item Now?")) !=
      ui::kYes) {
    return;
  }
  for (const qint64 record : records) {
    // The parameter shares its name with the namespace, but C++ ignores variables when it looks up
    // a name before ::, so records:: still means the namespace. A check that gives no result is
    // skipped and the next object is asked about.
    const std::optional<records::ConditionCheck> check = CheckCondition(
        record, out ? records::kCheckReasonLoanOut : records::kCheckReasonLoanReturn);
    if (!check) continue;
    // The lines are read from the register again for each object, so the update starts from the
    // stored line and changes just one condition in it. The loop variable is a copy on purpose, as
    // it is modified before being written.
    for (records::LoanObject object : records::LoanObjects(Db(), w.loan)) {
      if (object.record != record) continue;
      (out ? object.conditionOut : object.conditionBack) = check->condition;
      records::UpdateLoanObject(Db(), object);
    }
  }
  ShowObjects(w);
}

// Used for returns as well as dispatches. It reads the boxes and not the stored loan, so the names
// passed on are those on screen at that moment.
records::Dispatch DispatchOfBoxes(const W& w) {
  return {.on = shell::WorkingDay(),
          .movedBy = w.ourContactBox->text().trimmed(),
          .authorisedBy = w.ourAuthorityBox->text().trimmed()};
}

// Sends the waiting objects of the loan in one call to the register. After a refusal the user gets
// the reason and the boxes are left alone; after success the loan, the list and then the condition
// checks follow.
void Dispatch(W& w) {
  if (NeedSavedLoan(w)) return;
  const records::DispatchResult sent = records::DispatchLoan(Db(), w.loan, DispatchOfBoxes(w));
  switch (sent.fault) {
    case records::LoanFault::None:
      shell::ShowMessage(QStringLiteral("Loan [ ") + w.referenceBox->text() +
                         QStringLiteral(" ] Dispatched\tMoved  ") +
                         QString::number(sent.records.size()) +
                         QStringLiteral("  Asset/Items\rMovement [ ") + sent.movement +
                         QStringLiteral(" ]  Object Exit [ ") + sent.exit + QStringLiteral(" ]"));
      // The loan and the list are shown again before the checks begin, so the window already shows
      // the dispatch while the user answers. The checks get sent.records, the objects that moved,
      // and not every line of the loan.
      ShowLoan(w, *records::ReadLoan(Db(), w.loan));
      ShowLoanList(w);
      AskForChecks(w, sent.records, true);
      return;
    case records::LoanFault::NotAgreed:
      shell::ShowMessage(QStringLiteral("Only An Agreed Loan Can Be Dispatched"));
      break;
    case records::LoanFault::NothingToMove:
      shell::ShowMessage(QStringLiteral("No Asset/Item Of This Loan Is Waiting To Go"));
      break;
    case records::LoanFault::ObjectAway:
      shell::ShowMessage(
          QStringLiteral("An Asset/Item Of This Loan Is Away Already\tNothing Dispatched"));
      break;
    default:
      shell::ShowMessage(QStringLiteral("Dispatch Has Failed To Be Saved In The Database"));
      break;
  }
  w.objectTable->setFocus();
}

// Takes back the given objects and reports what the register really moved. The list passed in may
// hold objects that are not out: the count, the message and the checks use back.records. With five
// lines passed and two of them out, the message says 2.
void Return(W& w, const QList<qint64>& records) {
  const records::ReturnResult back =
      records::ReturnLoanObjects(Db(), w.loan, records, DispatchOfBoxes(w));
  if (back.fault == records::LoanFault::NothingToMove) {
    shell::ShowMessage(QStringLiteral("No Asset/Item Chosen Is Out On This Loan"));
    w.objectTable->setFocus();
    return;
  }
  if (back.fault != records::LoanFault::None) {
    shell::ShowMessage(QStringLiteral("Return Has Failed To Be Saved In The Database"));
    w.objectTable->setFocus();
    return;
  }
  QString text = QStringLiteral("Returned  ") + QString::number(back.records.size()) +
                 QStringLiteral("  Asset/Items\tMovement [ ") + back.movement +
                 QStringLiteral(" ]");
  // A return need not produce an exit number, so that part of the message is added only when there
  // is one. The sentence about the whole loan likewise appears only when the register reports it
  // as returned.
  if (!back.exit.isEmpty()) {
    text += QStringLiteral("  Object Exit [ ") + back.exit + QStringLiteral(" ]");
  }
  if (back.loanReturned) {
    text += QStringLiteral("\rLoan [ ") + w.referenceBox->text() + QStringLiteral(" ] Is Returned");
  }
  shell::ShowMessage(text);
  ShowLoan(w, *records::ReadLoan(Db(), w.loan));
  ShowLoanList(w);
  AskForChecks(w, back.records, false);
}

void ReturnChosen(W& w) {
  if (NeedSavedLoan(w)) return;
  // The record number is copied into a new list, so Return can refresh w.objects without touching
  // the memory the pointer leads to.
  if (const records::LoanObject* chosen = ChosenObject(w)) Return(w, {chosen->record});
}

// Passes every line without testing which objects are out, and leaves that choice to
// ReturnLoanObjects. If none is out, Return shows its message for nothing to move.
void ReturnAll(W& w) {
  if (NeedSavedLoan(w)) return;
  QList<qint64> records;
  for (const records::LoanObject& object : w.objects) records.append(object.record);
  Return(w, records);
}

// Stores the status at once, apart from the rest of the loan, and does not reload the boxes. That
// is why no question about unsaved edits comes first: they stay on screen, and a later save starts
// from the stored record and so keeps the new status.
void SetStatus(W& w) {
  if (NeedSavedLoan(w)) return;
  const QString status = w.newStatusBox->currentText();
  // Choosing the status that the loan already has ends here without a message, so it is not stored
  // again with a new date.
  if (status == w.statusBox->text()) return;
  if (records::SetLoanStatus(Db(), w.loan, status, shell::WorkingDay()) !=
      records::LoanFault::None) {
    shell::ShowMessage(QStringLiteral("Status Failed To Be Saved In The Database"));
    return;
  }
  w.statusBox->setText(status);
  ShowLoanList(w);
  w.newStatusBox->setFocus();
}

// Adds a wording below the conditions already typed. The box can be typed in, so its text may
// match no title; it must equal a listed one exactly. The result is only in the conditions box
// until the loan is saved.
void InsertWording(W& w) {
  const QString title = w.wordingBox->currentText();
  const auto found = std::find_if(
      w.wordings.cbegin(), w.wordings.cend(),
      [&title](const records::StandardWording& wording) { return wording.title == title; });
  if (found == w.wordings.cend()) {
    shell::ShowMessage(QStringLiteral("Choose A Standard Wording From The List"));
    w.conditionsBox->setFocus();
    return;
  }
  QString text = w.conditionsBox->toPlainText().trimmed();
  // The line break is added only between two texts: conditions A and wording B give A, a new line,
  // then B, while empty conditions give B with no blank line above it.
  if (!text.isEmpty()) text += QLatin1Char('\n');
  w.conditionsBox->setPlainText(text + found->text);
  w.conditionsBox->setFocus();
}

// Stores the whole text of the conditions box under the title in the wording box. It needs no
// saved loan, since wordings are kept apart from loans, and the loan itself is not saved by it.
void KeepWording(W& w) {
  const QString title = w.wordingBox->currentText().trimmed();
  const QString text = w.conditionsBox->toPlainText().trimmed();
  if (title.isEmpty() || text.isEmpty()) {
    shell::ShowMessage(QStringLiteral("Type The Conditions And A Title In The Wording Box"));
    w.wordingBox->setFocus();
    return;
  }
  if (!records::SaveStandardWording(Db(), title, text)) {
    shell::ShowMessage(QStringLiteral("Standard Wording Failed To Be Saved In The Database"));
    return;
  }
  // The list is read again so that InsertWording can find the new title, and the title is set
  // afterwards because the refill would wipe it out.
  FillWordings(w);
  w.wordingBox->setCurrentText(title);
  shell::ShowMessage(QStringLiteral("Standard Wording [ ") + title +
                     QStringLiteral(" ] Has Been Saved In The Database"));
  w.conditionsBox->setFocus();
}

// Closing the picker without a date leaves the box as it was. The focus goes back to the box in
// both cases.
void PickInto(W& w, const shell::DateBox& box) {
  if (const std::optional<records::Date> picked = preferences::PickDate(w.window.frame)) {
    shell::ShowDate(box, *picked);
  }
  box.box->setFocus();
}

// The button sits directly against the right edge of the box: for x = 415 the box covers 415 to
// 505 and the button 505 to 530. Anything placed beside it must leave 115 in all.
shell::DateBox DateAt(W& w, const char* name, const char* buttonName, const char* caption, int x,
                      int y, int command) {
  return shell::AddDateBox(w.window, {.name = name,
                                      .box = {x, y, 90, 25},
                                      .buttonName = buttonName,
                                      .buttonCaption = caption,
                                      .button = {x + 90, y, 25, 25},
                                      .pickCommand = command,
                                      .toolTip = "Date Picker"});
}

}  // namespace

// Builds the controls for one direction, fills them and shows a new loan. The caller's LoansWindow
// must outlive the window, because the scan handler keeps a reference to it.
void OpenLoansWindow(LoansWindow& w, LoanDirection direction) {
  w.direction = direction;
  const bool out = direction == LoanDirection::Out;
  w.window = shell::OpenStandardWindow(
      {.title = out ? QStringLiteral("  LOANS OUT >>>") : QStringLiteral("  LOANS IN >>>"),
       .width = 990,
       .height = 690,
       .help = true,
       .prompt = out ? QStringLiteral(">>>>> Objects Lent To Others, Sent And Taken Back")
                     : QStringLiteral(">>>>> Objects Borrowed From Others"),
       .objectName = out ? QStringLiteral("loansOutWindow") : QStringLiteral("loansInWindow")});
  const shell::LabelSpec labels[] = {
      {out ? "Loans Out (Newest First)" : "Loans In (Newest First)", {10, 10, 250, 20}},
      {"Reference", {10, 150, 105, 20}},
      {"Status", {240, 150, 50, 20}},
      {"New Status", {550, 150, 100, 20}},
      {out ? "Borrower" : "Lender", {10, 183, 105, 20}},
      {"Their Contact", {550, 183, 100, 20}},
      {"Our Contact", {10, 216, 105, 20}},
      {"Venue", {550, 216, 100, 20}},
      {"Purpose", {10, 249, 105, 20}},
      {"Credit Line", {550, 249, 100, 20}},
      {"Our Authority", {10, 282, 105, 20}},
      {"On", {380, 282, 30, 20}},
      {"Their Authority", {550, 282, 100, 20}},
      {"On", {840, 282, 25, 20}},
      {"Requested", {10, 315, 105, 20}},
      {"Agreed", {250, 315, 60, 20}},
      {"Start", {440, 315, 50, 20}},
      {"Due Back", {620, 315, 70, 20}},
      {"Returned", {820, 315, 70, 20}},
      {"Cover", {10, 348, 105, 20}},
      {"Insurer", {250, 348, 60, 20}},
      {"Policy", {550, 348, 100, 20}},
      {"Value", {795, 348, 50, 20}},
      {"Cover From", {10, 381, 105, 20}},
      {"Cover To", {250, 381, 60, 20}},
      {"Wording", {550, 381, 100, 20}},
      {"Conditions", {10, 414, 105, 20}},
      {"Objects Of The Loan", {10, 475, 250, 20}},
      {"Object #", {10, 620, 105, 20}},
      {"Agreed Value", {250, 620, 90, 20}},
  };
  shell::TextLabels(w.window, labels);
  w.loanTable = shell::Table(
      w.window, {10, 35, 970, 100}, out ? QStringLiteral("Loans Out") : QStringLiteral("Loans In"),
      {QStringLiteral("Reference"), out ? QStringLiteral("Borrower") : QStringLiteral("Lender"),
       QStringLiteral("Status"), QStringLiteral("Due Back"), QStringLiteral("Objects")});
  w.loanTable->setObjectName(QStringLiteral("loanTable"));
  // The button tables are added at different points among the boxes. Qt moves the Tab key through
  // controls in the order they are made unless told otherwise, so moving such a call can change
  // the path through the window.
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kTopButtons));
  const auto box = [&w](QLineEdit* W::*member, const char* name, const QRect& rect,
                        const ui::InputOptions& options) {
    w.*member = shell::InputBox(w.window, rect, options);
    (w.*member)->setObjectName(QLatin1String(name));
  };
  box(&W::referenceBox, "referenceBox", {120, 145, 110, 25}, {.readOnly = true});
  box(&W::statusBox, "statusBox", {290, 145, 100, 25}, {.readOnly = true});
  w.newStatusBox = shell::ComboBox(w.window, {655, 145, 150, 25}, QStringLiteral("New Status"),
                                   records::LoanStatuses());
  w.newStatusBox->setObjectName(QStringLiteral("newStatusBox"));
  // The list starts empty and is filled when ShowLoan calls FillParties further down.
  w.partyBox = shell::ComboBox(w.window, {120, 178, 340, 25},
                               out ? QStringLiteral("Borrower") : QStringLiteral("Lender"), {});
  w.partyBox->setObjectName(QStringLiteral("partyBox"));
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kStatusButtons));
  box(&W::partyContactBox, "partyContactBox", {655, 178, 325, 25}, {.maxLength = 60});
  box(&W::ourContactBox, "ourContactBox", {120, 211, 420, 25}, {.maxLength = 60});
  box(&W::venueBox, "venueBox", {655, 211, 325, 25}, {.maxLength = 80});
  box(&W::purposeBox, "purposeBox", {120, 244, 420, 25}, {.maxLength = 80});
  box(&W::creditLineBox, "creditLineBox", {655, 244, 325, 25}, {.maxLength = 120});
  box(&W::ourAuthorityBox, "ourAuthorityBox", {120, 277, 250, 25}, {.maxLength = 60});
  w.ourAuthorityOn = DateAt(w, "ourAuthorityOnBox", "ourAuthorityPickerButton", "&1", 415, 277,
                            kOurAuthorityPicker);
  box(&W::theirAuthorityBox, "theirAuthorityBox", {655, 277, 180, 25}, {.maxLength = 60});
  w.theirAuthorityOn = DateAt(w, "theirAuthorityOnBox", "theirAuthorityPickerButton", "&2", 865,
                              277, kTheirAuthorityPicker);
  w.requestedOn =
      DateAt(w, "requestedOnBox", "requestedPickerButton", "&3", 120, 310, kRequestedPicker);
  w.agreedOn = DateAt(w, "agreedOnBox", "agreedPickerButton", "&4", 310, 310, kAgreedPicker);
  w.startOn = DateAt(w, "startOnBox", "startPickerButton", "&5", 490, 310, kStartPicker);
  w.dueOn = DateAt(w, "dueOnBox", "duePickerButton", "&6", 690, 310, kDuePicker);
  box(&W::returnedOnBox, "returnedOnBox", {890, 310, 90, 25}, {.readOnly = true});
  // The blank first entry stands for a loan without cover, and it is stored as an empty text.
  w.coverKindBox = shell::ComboBox(w.window, {120, 343, 120, 25}, QStringLiteral("Cover"),
                                   {QString(), records::kCoverInsurance, records::kCoverIndemnity});
  w.coverKindBox->setObjectName(QStringLiteral("coverKindBox"));
  box(&W::insurerBox, "insurerBox", {310, 343, 230, 25}, {.maxLength = 60});
  box(&W::policyBox, "policyBox", {655, 343, 130, 25}, {.maxLength = 40});
  // Ten characters are just enough for the largest amount, 9999999.99: seven digits, the point and
  // two decimals.
  box(&W::coverValueBox, "coverValueBox", {845, 343, 135, 25}, {.maxLength = 10});
  w.coverFrom =
      DateAt(w, "coverFromBox", "coverFromPickerButton", "&7", 120, 376, kCoverFromPicker);
  w.coverTo = DateAt(w, "coverToBox", "coverToPickerButton", "&8", 310, 376, kCoverToPicker);
  w.wordingBox = shell::ComboBox(w.window, {655, 376, 160, 25}, QStringLiteral("Wording"), {});
  w.wordingBox->setObjectName(QStringLiteral("wordingBox"));
  // A new wording is named by typing its title here; the typing box inside the list is named
  // by the list's caption.
  w.wordingBox->setEditable(true);
  // The inner line edit exists only once the list has been made editable, so these lines must stay
  // after that call; before it, lineEdit() returns null.
  w.wordingBox->lineEdit()->setObjectName(QStringLiteral("wordingTitleBox"));
  w.wordingBox->lineEdit()->setAccessibleName(QStringLiteral("Wording"));
  // The label is found by its text, so renaming it in the table above without changing this
  // comparison would leave the typing box without its label.
  for (QLabel* label : w.window.client->findChildren<QLabel*>()) {
    if (label->text() == QLatin1String("Wording")) label->setBuddy(w.wordingBox->lineEdit());
  }
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kWordingButtons));
  w.conditionsBox =
      shell::MultiLineBox(w.window, {120, 409, 860, 55}, QStringLiteral("Conditions"), false);
  w.conditionsBox->setObjectName(QStringLiteral("conditionsBox"));
  w.objectTable = shell::Table(
      w.window, {10, 495, 970, 110}, QStringLiteral("Objects Of The Loan"),
      {QStringLiteral("Asset#"), QStringLiteral("Object#"), QStringLiteral("Asset/Item Name"),
       QStringLiteral("Agreed Value"), QStringLiteral("Condition Out"),
       QStringLiteral("Condition Back"), QStringLiteral("Dispatched"), QStringLiteral("Returned")});
  w.objectTable->setObjectName(QStringLiteral("objectTable"));
  box(&W::scanBox, "scanBox", {120, 615, 120, 25}, {.maxLength = 40});
  box(&W::agreedValueBox, "agreedValueBox", {340, 615, 100, 25}, {.maxLength = 10});
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kObjectButtons));
  // Objects borrowed come in entered with the Loan flag, not by dispatch; they go back by return.
  w.dispatchButton->setEnabled(out);
  // The text is queued and the box cleared at once, so a scanner can send the next number before
  // the first is handled. The work runs later as a command from the event loop and not inside this
  // signal, where a message could hold up the next scan.
  QObject::connect(w.scanBox, &QLineEdit::returnPressed, w.scanBox, [&w] {
    w.scans.append(w.scanBox->text());
    w.scanBox->clear();
    ui::Post({ui::EventKind::Command, w.window.frame, kScan});
  });
  FillWordings(w);
  ShowLoanList(w);
  // The controls are registered before ShowLoan, which starts change detection under the same key.
  shell::SetSnapshotControls(kLoansWindowKey, SnapshotControls(w));
  records::Loan fresh;
  // The working day is filled in before detection starts, so a new loan that nobody has touched
  // does not count as edited merely because of this date.
  fresh.requestedOn = shell::WorkingDay();
  ShowLoan(w, fresh);
  shell::ShowStandardWindow(w.window, w.partyBox);
}

// Handles commands until the window closes. OpenLoansWindow must have run first, since the
// handlers use its controls without testing them.
void RunLoansWindow(LoansWindow& w) {
  shell::BeginChangeDetection(kLoansWindowKey);
  // One leave check serves the closing of the window and the commands that would overwrite the
  // boxes, so both save through SaveBoxes and obey its result.
  const shell::LeaveCheck leave{.key = kLoansWindowKey, .save = [&w] { return SaveBoxes(w); }};
  shell::RunLeaveCheckedWindow(w.window, kExit, leave, [&](const ui::Event& e) {
    switch (e.id) {
      case shell::kHelpCommand:
        help::RunHelpCommand(QLatin1String(IsOut(w) ? kLoansOutHelpSubject : kLoansInHelpSubject));
        w.partyBox->setFocus();
        break;
      case kNew: {
        // The question comes before the boxes are emptied; if the user chooses to stay, the loan
        // on screen is not touched.
        if (!shell::ConfirmLeave(leave)) break;
        records::Loan fresh;
        fresh.requestedOn = shell::WorkingDay();
        ShowLoan(w, fresh);
        break;
      }
      case kOpen: {
        const int row = ui::ChosenRow(w.loanTable);
        // The row is tested before the question, so pressing Open with no loan chosen does nothing
        // and asks nothing.
        if (row >= 0 && row < w.loans.size() && shell::ConfirmLeave(leave)) {
          if (const std::optional<records::Loan> loan =
                  records::ReadLoan(Db(), w.loans[row].loan)) {
            ShowLoan(w, *loan);
          }
        }
        break;
      }
      case kSetStatus:
        SetStatus(w);
        break;
      case kPeople: {
        const int index = w.partyBox->currentIndex() - 1;
        const qint64 chosen = index >= 0 && index < w.parties.size() ? w.parties[index].party : 0;
        MaintainParties();
        FillParties(w, chosen);
        w.partyBox->setFocus();
        break;
      }
      case kInsertWording:
        InsertWording(w);
        break;
      case kKeepWording:
        KeepWording(w);
        break;
      // One command empties the whole queue in the order scanned. If two scans were queued before
      // it ran, the first command adds both and the second finds nothing to add and just returns
      // the focus.
      case kScan:
        while (!w.scans.isEmpty()) AddScanned(w, w.scans.takeFirst());
        w.scanBox->setFocus();
        break;
      case kSetValue:
        SetChosenValue(w);
        break;
      case kRemove:
        RemoveChosen(w);
        break;
      case kDispatch:
        // Both show the loan afresh from the register: what the boxes hold is asked about first.
        if (shell::ConfirmLeave(leave)) Dispatch(w);
        break;
      // The saved-loan test inside ReturnChosen runs after the question, so a new loan saved in
      // answer to it has its number by then and passes.
      case kReturn:
        if (shell::ConfirmLeave(leave)) ReturnChosen(w);
        break;
      case kReturnAll:
        if (shell::ConfirmLeave(leave)) ReturnAll(w);
        break;
      // The fresh start follows a successful save only; after a refusal the typed values stay for
      // correction.
      case kSave:
        if (SaveBoxes(w)) shell::StartAfreshAfterSave(kLoansWindowKey);
        break;
      // Printing receives only the loan's number, so text typed but not yet saved is not passed to
      // it. The boxes are not reloaded, and so no question about edits is needed.
      case kPrint:
        if (!NeedSavedLoan(w)) PrintLoanAgreement(w.loan);
        w.partyBox->setFocus();
        break;
      // Both documents share one call, whose second argument is true for the receipt and false for
      // the dispatch note.
      case kDispatchNote:
      case kReturnReceipt:
        if (!NeedSavedLoan(w)) PrintLoanNote(w.loan, e.id == kReturnReceipt);
        w.partyBox->setFocus();
        break;
      case kOurAuthorityPicker:
        PickInto(w, w.ourAuthorityOn);
        break;
      case kTheirAuthorityPicker:
        PickInto(w, w.theirAuthorityOn);
        break;
      case kRequestedPicker:
        PickInto(w, w.requestedOn);
        break;
      case kAgreedPicker:
        PickInto(w, w.agreedOn);
        break;
      case kStartPicker:
        PickInto(w, w.startOn);
        break;
      case kDuePicker:
        PickInto(w, w.dueOn);
        break;
      case kCoverFromPicker:
        PickInto(w, w.coverFrom);
        break;
      case kCoverToPicker:
        PickInto(w, w.coverTo);
        break;
      default:
        break;
    }
    return false;
  });
}

// The state lives on the stack for the whole run, so the references held by the handlers stay
// valid until RunLoansWindow returns. Each call starts with fresh state, and no loan carries over
// from an earlier window.
void ShowLoans(LoanDirection direction) {
  LoansWindow w;
  OpenLoansWindow(w, direction);
  RunLoansWindow(w);
}

}  // namespace loans
