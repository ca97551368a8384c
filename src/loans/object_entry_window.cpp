/*
 * Records objects left with the museum and settles each line when its object is given back,
 * acquired or taken in on a loan. One ObjectEntryWindow is passed through all of it: database rows
 * are read into its lists, tables and combo boxes are filled from those lists, and a chosen row is
 * turned back into a key through the same list. A new entry and its lines live only in the window
 * until Save stores them together. After that the lines are fixed, and their outcomes go straight
 * to the database. Snapshots and the shared DataChanged text track unsaved changes, so code that
 * runs another window puts DataChanged back afterwards.
 */
#include "loans/object_entry_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <utility>

#include "assets/asset_window.h"
#include "help/help_view.h"
#include "loans/loan_documents.h"
#include "loans/parties_window.h"
#include "lookups/lookup_lists.h"
#include "preferences/date_picker.h"
#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "shell/messages.h"
#include "store/columns.h"
#include "store/lookup_rows.h"
#include "ui/events.h"

namespace loans {
namespace {

// Command ids sent by the buttons and handled in RunObjectEntryWindow. kExit has no case there,
// because it is handed to RunLeaveCheckedWindow as the command that leaves the window.
enum {
  kNew = 1,
  kOpen,
  kPeople,
  kAddLine,
  kChangeLine,
  kRemoveLine,
  kReturned,
  kReturnAll,
  kAcquired,
  kLoanIn,
  kSave,
  kPrint,
  kPrintExit,
  kExit,
  kEnteredPicker,
  kReturnPicker,
};

using W = ObjectEntryWindow;

// The button tables are split by group so that OpenObjectEntryWindow can create each group among
// the boxes it belongs with. In each row the letter after & in the caption is also the Qt key at
// the end, so the two have to change together, and no letter is used twice in the window.
const shell::ButtonSpec<W> kTopButtons[] = {
    {&W::newButton,
     "newButton",
     "&New Entry",
     {680, 6, 100, 25},
     kNew,
     "Start A New Entry",
     Qt::Key_N},
    {&W::openButton,
     "openButton",
     "&Open Chosen",
     {790, 6, 100, 25},
     kOpen,
     "Show The Chosen Entry",
     Qt::Key_O},
};
const shell::ButtonSpec<W> kPeopleButtons[] = {
    {&W::peopleButton,
     "peopleButton",
     "&People",
     {465, 173, 75, 25},
     kPeople,
     "Add Or Edit People And Organisations",
     Qt::Key_P},
};
// ShowEntry disables these three for a saved entry, and their handlers check again through
// LinesFixed.
const shell::ButtonSpec<W> kLineButtons[] = {
    {&W::addLineButton,
     "addLineButton",
     "&Add Line",
     {385, 491, 90, 25},
     kAddLine,
     "Add The Object In The Boxes To The Entry",
     Qt::Key_A},
    {&W::changeLineButton,
     "changeLineButton",
     "Chan&ge Line",
     {480, 491, 110, 25},
     kChangeLine,
     "Take The Chosen Line Back Into The Boxes To Change It",
     Qt::Key_G},
    {&W::removeLineButton,
     "removeLineButton",
     "&Remove Line",
     {595, 491, 110, 25},
     kRemoveLine,
     "Take The Chosen Line Off The Entry",
     Qt::Key_R},
};
// These stay enabled on a new entry as well. It is NeedSavedEntry, called first in each handler,
// that turns the user back until the entry is stored.
const shell::ButtonSpec<W> kOutcomeButtons[] = {
    {&W::returnedButton,
     "returnedButton",
     "Ret&urned To Depositor",
     {10, 530, 190, 25},
     kReturned,
     "Give The Chosen Object Back To The Depositor",
     Qt::Key_U},
    {&W::returnAllButton,
     "returnAllButton",
     "Return All &Held",
     {205, 530, 140, 25},
     kReturnAll,
     "Give Every Object Still Held Back To The Depositor",
     Qt::Key_H},
    {&W::acquiredButton,
     "acquiredButton",
     "Ac&quired",
     {350, 530, 100, 25},
     kAcquired,
     "Enter The Chosen Object As A New Asset/Item Of The Museum",
     Qt::Key_Q},
};
const shell::ButtonSpec<W> kLoanButtons[] = {
    {&W::loanInButton,
     "loanInButton",
     "Taken In As A &Loan",
     {755, 530, 135, 25},
     kLoanIn,
     "Enter The Chosen Object As A New Asset/Item On The Chosen Loan In",
     Qt::Key_L},
};
const shell::ButtonSpec<W> kButtons[] = {
    {&W::saveButton, "saveButton", "&Save", {120, 575, 60, 25}, kSave, "Save The Entry", Qt::Key_S},
    {&W::printButton,
     "printButton",
     "Print Rece&ipt",
     {250, 575, 120, 25},
     kPrint,
     "Print The Entry Receipt, A Copy For The Depositor And One For The Museum",
     Qt::Key_I},
    {&W::printExitButton,
     "printExitButton",
     "Print E&xit Receipt",
     {390, 575, 140, 25},
     kPrintExit,
     "Print The Receipt Of The Objects Last Given Back",
     Qt::Key_X},
    {&W::exitButton,
     "exitButton",
     "&Exit",
     {830, 575, 60, 25},
     kExit,
     "Exit/Close Window",
     Qt::Key_E},
};

store::Database& Db() {
  return shell::App().DatabaseId;
}

QString OptionalShown(const std::optional<records::Date>& date) {
  return date ? date->Shown() : QString();
}

// Fills w.entries and the table from one read, so a table row number is also an index into
// w.entries. It runs again after a save or an outcome because the line and held counts shown here
// may have changed.
void ShowEntryList(W& w) {
  w.entries = records::ListObjectEntries(Db());
  QList<QStringList> rows;
  for (const records::EntrySummary& entry : w.entries) {
    rows.append({entry.reference, entry.enteredOn.Shown(), entry.depositor,
                 QString::number(entry.lines), QString::number(entry.held)});
  }
  ui::ShowRows(w.entryTable, rows);
}

// The first row of both party lists is blank, so box index 3 means parties[2]. Index 0, or the -1
// Qt gives when nothing is chosen, falls below the range and returns 0, meaning no party.
qint64 ChosenParty(const W& w, const QComboBox* box) {
  const int index = box->currentIndex() - 1;
  return index >= 0 && index < w.parties.size() ? w.parties[index].party : 0;
}

// Replaces w.parties and refills both boxes from it, then chooses the rows of the two keys passed
// in. A key that is not found leaves its index at 0, the blank row. A caller that wants to keep
// the current choices must read them with ChosenParty before calling, since both the list and the
// box contents are replaced here.
void FillParties(W& w, qint64 depositor, qint64 owner) {
  w.parties = records::ListParties(Db());
  QStringList names{QString()};
  int depositorIndex = 0;
  int ownerIndex = 0;
  for (int i = 0; i < w.parties.size(); ++i) {
    names << records::PartyShown(w.parties[i]);
    if (w.parties[i].party == depositor) depositorIndex = i + 1;
    if (w.parties[i].party == owner) ownerIndex = i + 1;
  }
  for (QComboBox* box : {w.depositorBox, w.ownerBox}) {
    box->clear();
    box->addItems(names);
  }
  w.depositorBox->setCurrentIndex(depositorIndex);
  w.ownerBox->setCurrentIndex(ownerIndex);
}

// The loans in that can still take objects.
void FillLoansIn(W& w) {
  w.loansIn.clear();
  QStringList shown{QString()};
  for (const records::LoanSummary& loan : records::ListLoans(Db(), records::LoanDirection::In)) {
    // Skipped loans make positions here differ from those in ListLoans. w.loansIn holds just the
    // loans offered, and box row n stands for loansIn[n - 1].
    if (loan.status == records::kLoanReturned || loan.status == records::kLoanRefused ||
        loan.status == records::kLoanCancelled) {
      continue;
    }
    w.loansIn.append(loan);
    shown << loan.reference + QStringLiteral("  ") + loan.party;
  }
  w.loanInBox->clear();
  w.loanInBox->addItems(shown);
}

// Draws the rows in the order of w.lines, so a row number can be used as an index into it. It has
// to be called after each change to w.lines to keep that true. An asset number of 0 means no asset
// yet and shows as an empty cell.
void ShowLines(W& w) {
  QList<QStringList> rows;
  for (const records::EntryLine& line : w.lines) {
    rows.append({line.temporaryNumber, line.description, QString::number(line.count), line.putAt,
                 line.outcome, OptionalShown(line.outcomeOn),
                 line.record == 0 ? QString() : QString::number(line.record)});
  }
  ui::ShowRows(w.lineTable, rows);
}

// Clearing matters when there is no date: otherwise the box would go on showing the date of the
// entry displayed before.
void ShowOptionalDate(const shell::DateBox& box, const std::optional<records::Date>& date) {
  if (date) {
    shell::ShowDate(box, *date);
  } else {
    box.box->clear();
  }
}

// Index 0 of the Put At list is the blank row that OpenObjectEntryWindow puts in front of the
// locations.
void ClearLineBoxes(W& w) {
  w.temporaryNumberBox->clear();
  w.descriptionBox->clear();
  w.countBox->clear();
  w.putAtBox->setCurrentIndex(0);
}

// Shows `entry` (a fresh one for key 0) and makes what it shows the point leaving compares with.
void ShowEntry(W& w, const records::ObjectEntry& entry) {
  w.entry = entry.entry;
  w.referenceBox->setText(entry.entry == 0 ? QStringLiteral("(new)") : entry.reference);
  shell::ShowDate(w.enteredOn, entry.enteredOn);
  ShowOptionalDate(w.returnDue, entry.returnDue);
  FillParties(w, entry.depositor, entry.owner);
  w.reasonBox->setCurrentText(entry.reason);
  w.receivedByBox->setText(entry.receivedBy);
  w.requirementsBox->setPlainText(entry.requirements);
  // This replaces any lines added but not saved, which is why the New Entry command asks through
  // ConfirmLeave before coming here. A saved entry's lines are read from the database, and that
  // read supplies the line keys the outcomes are stored against.
  w.lines = entry.entry == 0 ? QList<records::EntryLine>() : records::EntryLines(Db(), entry.entry);
  ShowLines(w);
  ClearLineBoxes(w);
  // The date it came in and its lines are the receipt's: only a new entry takes them.
  w.enteredOn.box->setEnabled(entry.entry == 0);
  w.enteredOn.pickerButton->setEnabled(entry.entry == 0);
  for (QPushButton* button : {w.addLineButton, w.changeLineButton, w.removeLineButton}) {
    button->setEnabled(entry.entry == 0);
  }
  // Comes after every box and the lines table are filled, because what they hold at this moment is
  // what later comparisons start from.
  shell::BeginChangeDetection(kObjectEntryWindowKey);
  w.depositorBox->setFocus();
}

// Sets only the date and leaves the key alone, since ShowEntry recognises a new entry by the key
// 0.
records::ObjectEntry FreshEntry() {
  records::ObjectEntry entry;
  entry.enteredOn = shell::WorkingDay();
  return entry;
}

// A date box read for the entry: blank is no date; false, with the message and the focus in the
// box, for a text that is no date.
bool ReadOptionalDate(const shell::DateBox& box, std::optional<records::Date>& date) {
  // The reset comes first because `date` may already hold the stored value. Emptying the box on a
  // saved entry therefore removes its return date instead of keeping the old one.
  date.reset();
  if (box.box->text().trimmed().isEmpty()) return true;
  date = shell::TypedDate(box);
  if (date) return true;
  shell::ShowMessage(QStringLiteral("Invalid Date In"));
  box.box->setFocus();
  return false;
}

// Builds the record from the boxes and stores it, returning true only when it was stored; the
// leave check uses this same function as its save step. A new entry goes in together with its
// lines through RecordObjectEntry. A saved one goes through SaveObjectEntry without lines, as
// those can no longer change.
bool Save(W& w) {
  records::ObjectEntry entry;
  // Starting from the stored record keeps the values that are not read back from the boxes below,
  // such as the entry date, which is read only for a new entry.
  if (w.entry != 0) {
    if (const std::optional<records::ObjectEntry> stored = records::ReadObjectEntry(Db(), w.entry))
      entry = *stored;
  }
  if (w.entry == 0) {
    const std::optional<records::Date> on = shell::TypedDate(w.enteredOn);
    if (!on) {
      shell::ShowMessage(QStringLiteral("Invalid Date In"));
      w.enteredOn.box->setFocus();
      return false;
    }
    entry.enteredOn = *on;
  }
  if (!ReadOptionalDate(w.returnDue, entry.returnDue)) return false;
  entry.depositor = ChosenParty(w, w.depositorBox);
  entry.owner = ChosenParty(w, w.ownerBox);
  // The owner box is for somebody other than the depositor, so the same party chosen in both is
  // stored once: depositor 7 and owner 7 become depositor 7 and owner 0.
  if (entry.owner == entry.depositor) entry.owner = 0;
  entry.reason = w.reasonBox->currentText().trimmed();
  entry.receivedBy = w.receivedByBox->text().trimmed();
  entry.requirements = w.requirementsBox->toPlainText().trimmed();
  // A copy is handed over, so w.lines still matches the table if the entry is refused and the user
  // has to correct something.
  QList<records::EntryLine> lines = w.lines;
  const records::EntryFault fault = w.entry == 0 ? records::RecordObjectEntry(Db(), entry, lines)
                                                 : records::SaveObjectEntry(Db(), entry);
  switch (fault) {
    case records::EntryFault::None:
      shell::ShowMessage(QStringLiteral("Object Entry [ ") + entry.reference +
                         QStringLiteral(" ] Has Been Saved In The Database"));
      // From here the window changes from a new entry to a saved one. ShowEntry gets the record
      // read back by its key, shows the reference it was given, loads the lines with their keys
      // and disables the line buttons.
      ShowEntryList(w);
      ShowEntry(w, *records::ReadObjectEntry(Db(), entry.entry));
      return true;
    case records::EntryFault::NoDepositor:
      shell::ShowMessage(QStringLiteral("Must Select a Depositor From List"));
      w.depositorBox->setFocus();
      return false;
    case records::EntryFault::NoLines:
      shell::ShowMessage(QStringLiteral("No Objects Listed For The Entry"));
      w.descriptionBox->setFocus();
      return false;
    default:
      break;
  }
  shell::ShowMessage(QStringLiteral("Object Entry Has Failed To Be Saved In The Database"));
  // Reached only for faults without a message of their own; the missing depositor and missing
  // lines cases return above with DataChanged untouched.
  shell::App().DataChanged = QString();
  w.depositorBox->setFocus();
  return false;
}

// Lines are the receipt's: they change only before the entry is saved.
bool LinesFixed(W& w) {
  // A result of true tells the caller to stop, the user having been told why.
  if (w.entry == 0) return false;
  shell::ShowMessage(QStringLiteral("Lines Of A Saved Entry Cannot Be Changed"));
  w.lineTable->setFocus();
  return true;
}

// Checks the line boxes and appends a line to w.lines. Nothing reaches the database until Save
// records the whole entry.
void AddLine(W& w) {
  if (LinesFixed(w)) return;
  records::EntryLine line;
  line.description = w.descriptionBox->text().trimmed();
  if (line.description.isEmpty()) {
    shell::ShowMessage(QStringLiteral("Must Enter a Description"));
    w.descriptionBox->setFocus();
    return;
  }
  const QString count = w.countBox->text().trimmed();
  // A blank count means one object. toInt gives 0 for text it cannot read, so such text is turned
  // away by the next check together with a typed 0.
  line.count = count.isEmpty() ? 1 : count.toInt();
  if (line.count < 1) {
    shell::ShowMessage(QStringLiteral("Count Must Be 1 Or More"));
    w.countBox->setFocus();
    return;
  }
  line.temporaryNumber = w.temporaryNumberBox->text().trimmed();
  // Unnumbered objects are numbered in the order they were listed.
  if (line.temporaryNumber.isEmpty()) {
    // The line is not in the list yet, so the + 1 counts it: with two lines listed, this one
    // becomes T3.
    line.temporaryNumber = QStringLiteral("T") + QString::number(w.lines.size() + 1);
  }
  line.putAt = w.putAtBox->currentText();
  w.lines.append(line);
  ShowLines(w);
  ui::ChooseRow(w.lineTable, int(w.lines.size() - 1));
  ClearLineBoxes(w);
  w.temporaryNumberBox->setFocus();
}

// Moves the chosen line out of w.lines and into the boxes. Until Add Line is pressed it exists
// only there, and it then goes to the end of the list, with its temporary number kept because the
// box already holds it. With no row chosen nothing happens.
void ChangeLine(W& w) {
  if (LinesFixed(w)) return;
  const int row = ui::ChosenRow(w.lineTable);
  if (row < 0 || row >= w.lines.size()) return;
  // takeAt removes the line and returns it, so its values are still at hand for the boxes after
  // the table has been redrawn without it.
  const records::EntryLine line = w.lines.takeAt(row);
  ShowLines(w);
  w.temporaryNumberBox->setText(line.temporaryNumber);
  w.descriptionBox->setText(line.description);
  w.countBox->setText(QString::number(line.count));
  w.putAtBox->setCurrentText(line.putAt);
  w.descriptionBox->setFocus();
}

void RemoveLine(W& w) {
  if (LinesFixed(w)) return;
  const int row = ui::ChosenRow(w.lineTable);
  if (row >= 0 && row < w.lines.size()) {
    w.lines.removeAt(row);
    ShowLines(w);
  }
  w.lineTable->setFocus();
}

// The outcomes need the entry in the register.
bool NeedSavedEntry(W& w) {
  // A result of true tells the caller to stop. Outcomes are stored by line key, and AddLine gives
  // a line no key; the keys come with the lines that ShowEntry reads back after a save. Printing
  // the entry receipt uses this check too.
  if (w.entry != 0) return false;
  shell::ShowMessage(QStringLiteral("Save The Entry First"));
  w.depositorBox->setFocus();
  return true;
}

// The chosen line while the museum holds its object; nullptr, with the message, otherwise.
const records::EntryLine* ChosenHeldLine(W& w) {
  const int row = ui::ChosenRow(w.lineTable);
  if (row < 0 || row >= w.lines.size()) {
    shell::ShowMessage(QStringLiteral("Choose A Line Of The Entry"));
    w.lineTable->setFocus();
    return nullptr;
  }
  // An empty outcome is what marks a line as still held; ReturnAllHeld picks its lines by the same
  // test.
  if (!w.lines[row].outcome.isEmpty()) {
    shell::ShowMessage(QStringLiteral("Line [ ") + w.lines[row].temporaryNumber +
                       QStringLiteral(" ] Is Settled Already: ") + w.lines[row].outcome);
    w.lineTable->setFocus();
    return nullptr;
  }
  // The pointer leads into w.lines and lasts only until that list changes. Reshow replaces the
  // list, so callers copy the line's key out before starting anything that ends there.
  return &w.lines[row];
}

// The lines again after an outcome was stored. What they show now is stored, so unless other
// boxes were changed meanwhile (which leaving still asks about) it is the new starting point.
void Reshow(W& w) {
  shell::AppState& app = shell::App();
  // Read before ShowLines redraws the table, so that the same line can be chosen again afterwards.
  const int row = ui::ChosenRow(w.lineTable);
  // CompareSnapshots leaves its answer in DataChanged, which is shared, so the current text is
  // kept here and put back once the answer has been read.
  const QString dataChanged = app.DataChanged;
  // The snapshot calls below take no window argument, so the current window key has to be this
  // window's before they run.
  app.WindowKey = kObjectEntryWindowKey;
  // The comparison has to come before the lines are reloaded. The lines table is one of the
  // snapshot controls, so comparing afterwards would take the outcome just stored for an unsaved
  // change.
  shell::TakeExitSnapshot();
  shell::CompareSnapshots();
  const bool unchanged = app.DataChanged == shell::kFalse;
  app.DataChanged = dataChanged;
  w.lines = records::EntryLines(Db(), w.entry);
  ShowLines(w);
  // If the requirements were edited and not saved, `unchanged` is false and the old starting point
  // stays, so that edit still counts as a change.
  if (unchanged) shell::TakeOpenSnapshot();
  if (row >= 0) ui::ChooseRow(w.lineTable, row);
  ShowEntryList(w);
  w.lineTable->setFocus();
}

// Both return commands end here, with line keys rather than row numbers. All the lines passed go
// into one exit dated on the working day, so returning three lines gives one exit reference. The
// empty list can come only from ReturnAllHeld, as ReturnChosen passes exactly one key.
void GiveBack(W& w, const QList<qint64>& lines) {
  if (lines.isEmpty()) {
    shell::ShowMessage(QStringLiteral("No Object Of This Entry Is Still Held"));
    w.lineTable->setFocus();
    return;
  }
  const QString depositor = w.depositorBox->currentText();
  if (shell::Confirm(QStringLiteral("Give ") + QString::number(lines.size()) +
                     QStringLiteral(" Line(s) Back To [ ") + depositor +
                     QStringLiteral(" ]\rAre You Sure?.")) != ui::kYes) {
    w.lineTable->setFocus();
    return;
  }
  const records::EntryReturn back =
      records::ReturnEntryLines(Db(), w.entry, lines, shell::WorkingDay());
  if (back.fault != records::EntryFault::None) {
    shell::ShowMessage(QStringLiteral("Return Has Failed To Be Saved In The Database"));
    // The lines are read again after a failure too, so the table shows what the database holds and
    // not what was attempted.
    Reshow(w);
    return;
  }
  // Kept for the Print Exit Receipt command. ShowEntry does not reset it, so it goes on naming the
  // last exit made in this window even when another entry is opened.
  w.lastExit = back.exit;
  shell::ShowMessage(QStringLiteral("Object Exit [ ") + back.reference +
                     QStringLiteral(" ] Has Been Saved In The Database\tLines Returned  ") +
                     QString::number(lines.size()));
  Reshow(w);
}

void ReturnChosen(W& w) {
  if (NeedSavedEntry(w)) return;
  if (const records::EntryLine* line = ChosenHeldLine(w)) GiveBack(w, {line->line});
}

// With outcomes of blank, acquired and blank, the list holds two keys and the acquired line is
// left alone. If nothing is held the list is empty, and GiveBack says so.
void ReturnAllHeld(W& w) {
  if (NeedSavedEntry(w)) return;
  QList<qint64> held;
  for (const records::EntryLine& line : w.lines) {
    if (line.outcome.isEmpty()) held.append(line.line);
  }
  GiveBack(w, held);
}

// What the asset window starts with for a line: its description as the name, where it was put,
// the working day as the date acquired, the depositor as its source, and a memo line naming the
// entry; `settle` runs with the new asset in its insert's transaction.
assets::NewAssetRequest RequestFor(W& w, const records::EntryLine& line,
                                   std::function<bool(qint64 record)> settle) {
  namespace col = store::col;
  assets::NewAssetRequest request;
  request.boxes = {{col::DateIn, shell::WorkingDay().Shown()},
                   {col::AssetName, line.description},
                   {col::Sourced, w.depositorBox->currentText()},
                   {col::Location, line.putAt}};
  request.alsoInserted = {
      {store::MemoLineColumn(1), QStringLiteral("Object entry ") + w.referenceBox->text() +
                                     QStringLiteral(" line ") + line.temporaryNumber}};
  // A description longer than a name keeps the rest on the memo.
  if (line.description.size() > 40) {
    // The description box takes up to 120 characters. The memo line starts again from the first
    // character and is cut at kMemoLineLimit, so it repeats the part that also went into the name.
    request.alsoInserted.append(
        {store::MemoLineColumn(2), line.description.left(store::kMemoLineLimit)});
  }
  request.withInsert = std::move(settle);
  return request;
}

// Runs the asset window for the request; the curator's saving it is what settles the line.
void EnterAsset(W& w, const assets::NewAssetRequest& request) {
  shell::AppState& app = shell::App();
  // The two windows share DataChanged: the asset window's saves say nothing of these boxes.
  const QString dataChanged = app.DataChanged;
  // The line may or may not be settled when this returns, depending on whether the asset was
  // saved. Reshow below reads the lines from the database, so the table follows what really
  // happened.
  assets::EnterRequestedAsset(request);
  app.DataChanged = dataChanged;
  app.WindowKey = kObjectEntryWindowKey;
  Reshow(w);
}

void Acquire(W& w) {
  if (NeedSavedEntry(w)) return;
  const records::EntryLine* line = ChosenHeldLine(w);
  if (!line) return;
  const qint64 key = line->line;
  // The function captures the key by value because it runs later, during the asset's insert, and
  // should not depend on a pointer into w.lines. Its result tells the insert whether the line was
  // settled.
  assets::NewAssetRequest request = RequestFor(w, *line, [key](qint64 record) {
    return records::SettleEntryLine(Db(), key, records::kEntryAcquired, shell::WorkingDay(),
                                    record) == records::EntryFault::None;
  });
  // This must match the wording in EntryReasons letter for letter, as the comparison is
  // case-sensitive. It looks at the text now in the box, which may differ from the saved reason.
  if (w.reasonBox->currentText() == QLatin1String("possible gift")) {
    request.boxes.append({store::col::Gift, QStringLiteral("Y")});
  }
  EnterAsset(w, request);
}

// Like Acquire, but the new asset is also put on the chosen loan. The loan is checked before the
// line, so with neither chosen the user is asked for the loan first.
void TakeInOnLoan(W& w) {
  if (NeedSavedEntry(w)) return;
  // Row 0 is blank, so row 2 stands for loansIn[1], and the blank row gives -1 and is refused
  // below.
  const int chosen = w.loanInBox->currentIndex() - 1;
  if (chosen < 0 || chosen >= w.loansIn.size()) {
    shell::ShowMessage(QStringLiteral("Must Select a Loan In From List"));
    w.loanInBox->setFocus();
    return;
  }
  const records::EntryLine* line = ChosenHeldLine(w);
  if (!line) return;
  const qint64 key = line->line;
  const qint64 loan = w.loansIn[chosen].loan;
  assets::NewAssetRequest request = RequestFor(w, *line, [key, loan](qint64 record) {
    const records::Date today = shell::WorkingDay();
    // The order counts: the line is settled only once the loan has accepted the object, and &&
    // skips the second step if the first fails. Either failure makes the result false. Both steps
    // use the one date read above, so they cannot fall on different days.
    return records::ReceiveLoanObject(Db(), loan, record, QString(), today) ==
               records::LoanFault::None &&
           records::SettleEntryLine(Db(), key, records::kEntryLoanIn, today, record) ==
               records::EntryFault::None;
  });
  request.boxes.append({store::col::Loan, QStringLiteral("Y")});
  EnterAsset(w, request);
}

// If no date is picked the box keeps its text; the focus goes back to it either way.
void PickInto(W& w, const shell::DateBox& box) {
  if (const std::optional<records::Date> picked = preferences::PickDate(w.window.frame)) {
    shell::ShowDate(box, *picked);
  }
  box.box->setFocus();
}

}  // namespace

// Built once, on first use, and then shared. Acquire compares against one of these texts, so a
// change of wording has to be made there as well.
const QStringList& EntryReasons() {
  static const QStringList reasons = {
      QStringLiteral("identification"), QStringLiteral("possible gift"),
      QStringLiteral("possible purchase"), QStringLiteral("loan in"), QStringLiteral("other")};
  return reasons;
}

// The order of the steps matters. All the boxes are created first because ShowEntry writes to
// them, and the snapshot controls are named before ShowEntry, which begins change detection. The
// window is shown last, already filled.
void OpenObjectEntryWindow(ObjectEntryWindow& w) {
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  OBJECT ENTRY >>>"),
       .width = 900,
       .height = 615,
       .help = true,
       .prompt = QStringLiteral(">>>>> Objects Left With The Museum, And What Became Of Them"),
       .objectName = QStringLiteral("objectEntryWindow")});
  static const shell::LabelSpec kLabels[] = {
      {"Object Entries (Newest First)", {10, 10, 250, 20}},
      {"Reference", {10, 145, 105, 20}},
      {"Date", {250, 145, 40, 20}},
      {"Return Due", {560, 145, 90, 20}},
      {"Depositor", {10, 178, 105, 20}},
      {"Owner If Another", {560, 178, 95, 20}},
      {"Reason", {10, 211, 105, 20}},
      {"Received By", {560, 211, 90, 20}},
      {"Requirements", {10, 244, 105, 20}},
      {"Objects Left", {10, 298, 250, 20}},
      {"Temporary #", {10, 463, 105, 20}},
      {"Description", {215, 463, 85, 20}},
      {"Count", {665, 463, 45, 20}},
      {"Put At", {10, 496, 105, 20}},
      {"Loan In", {465, 535, 60, 20}},
  };
  shell::TextLabels(w.window, kLabels);
  w.entryTable =
      shell::Table(w.window, {10, 35, 880, 95}, QStringLiteral("Object Entries"),
                   {QStringLiteral("Reference"), QStringLiteral("Date"),
                    QStringLiteral("Depositor"), QStringLiteral("Lines"), QStringLiteral("Held")});
  w.entryTable->setObjectName(QStringLiteral("entryTable"));
  for (const auto& [column, width] : {std::pair{0, 110}, {1, 100}, {2, 420}, {3, 70}}) {
    w.entryTable->setColumnWidth(column, width);
  }
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kTopButtons));
  // Creates an input box, stores it in the struct through the member pointer and gives it an
  // object name.
  const auto box = [&w](QLineEdit* W::*member, const char* name, const QRect& rect,
                        const ui::InputOptions& options) {
    w.*member = shell::InputBox(w.window, rect, options);
    (w.*member)->setObjectName(QLatin1String(name));
  };
  box(&W::referenceBox, "referenceBox", {120, 140, 110, 25}, {.readOnly = true});
  w.enteredOn = shell::AddDateBox(w.window, {.name = "enteredOnBox",
                                             .box = {295, 140, 90, 25},
                                             .buttonName = "datePickerButton",
                                             .buttonCaption = "&1",
                                             .button = {385, 140, 25, 25},
                                             .pickCommand = kEnteredPicker,
                                             .toolTip = "Date Picker",
                                             .altKey = Qt::Key_1});
  w.returnDue = shell::AddDateBox(w.window, {.name = "returnDueBox",
                                             .box = {655, 140, 90, 25},
                                             .buttonName = "returnPickerButton",
                                             .buttonCaption = "&2",
                                             .button = {745, 140, 25, 25},
                                             .pickCommand = kReturnPicker,
                                             .toolTip = "Date Picker",
                                             .altKey = Qt::Key_2});
  // Created empty, like the owner box: FillParties supplies the names for both each time an entry
  // is shown.
  w.depositorBox = shell::ComboBox(w.window, {120, 173, 340, 25}, QStringLiteral("Depositor"), {});
  w.depositorBox->setObjectName(QStringLiteral("depositorBox"));
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kPeopleButtons));
  w.ownerBox =
      shell::ComboBox(w.window, {660, 173, 230, 25}, QStringLiteral("Owner If Another"), {});
  w.ownerBox->setObjectName(QStringLiteral("ownerBox"));
  w.reasonBox =
      shell::ComboBox(w.window, {120, 206, 340, 25}, QStringLiteral("Reason"), EntryReasons());
  w.reasonBox->setObjectName(QStringLiteral("reasonBox"));
  // Another reason may be typed; the typing box inside the list is named by the list's caption.
  w.reasonBox->setEditable(true);
  w.reasonBox->lineEdit()->setObjectName(QStringLiteral("reasonTextBox"));
  w.reasonBox->lineEdit()->setAccessibleName(QStringLiteral("Reason"));
  w.reasonBox->lineEdit()->setMaxLength(40);
  // TextLabels made the labels before this typing box existed, so the label is found by its
  // caption and tied to the box here. Changing "Reason" in kLabels means changing it here too.
  for (QLabel* label : w.window.client->findChildren<QLabel*>()) {
    if (label->text() == QLatin1String("Reason")) label->setBuddy(w.reasonBox->lineEdit());
  }
  box(&W::receivedByBox, "receivedByBox", {660, 206, 230, 25}, {.maxLength = 60});
  w.requirementsBox =
      shell::MultiLineBox(w.window, {120, 239, 770, 50}, QStringLiteral("Requirements"), false);
  w.requirementsBox->setObjectName(QStringLiteral("requirementsBox"));
  w.lineTable =
      shell::Table(w.window, {10, 318, 880, 130}, QStringLiteral("Objects Left"),
                   {QStringLiteral("Temporary#"), QStringLiteral("Description"),
                    QStringLiteral("Count"), QStringLiteral("Put At"), QStringLiteral("Outcome"),
                    QStringLiteral("On"), QStringLiteral("Asset#")});
  w.lineTable->setObjectName(QStringLiteral("lineTable"));
  for (const auto& [column, width] :
       {std::pair{0, 95}, {1, 300}, {2, 55}, {3, 150}, {4, 80}, {5, 90}}) {
    w.lineTable->setColumnWidth(column, width);
  }
  box(&W::temporaryNumberBox, "temporaryNumberBox", {120, 458, 80, 25}, {.maxLength = 20});
  box(&W::descriptionBox, "descriptionBox", {305, 458, 345, 25}, {.maxLength = 120});
  // Four digits limit the count to 9999, which toInt in AddLine reads without overflow.
  box(&W::countBox, "countBox", {715, 458, 45, 25}, {.digits = true, .maxLength = 4});
  // The blank first row lets a line have no place, and ClearLineBoxes relies on it being at index
  // 0.
  w.putAtBox =
      shell::ComboBox(w.window, {120, 491, 250, 25}, QStringLiteral("Put At"),
                      QStringList{QString()} + store::ReadNames(Db(), store::LocationsTable(),
                                                                lookups::Locations().pickQuery));
  w.putAtBox->setObjectName(QStringLiteral("putAtBox"));
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kLineButtons));
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kOutcomeButtons));
  w.loanInBox = shell::ComboBox(w.window, {530, 530, 220, 25}, QStringLiteral("Loan In"), {});
  w.loanInBox->setObjectName(QStringLiteral("loanInBox"));
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kLoanButtons));
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kButtons));
  // The line boxes are not in the snapshot: a line typed and not added is no entry yet. The
  // lines table is, so lines added and not saved are asked about.
  shell::SetSnapshotControls(kObjectEntryWindowKey,
                             {w.enteredOn.box, w.returnDue.box, w.receivedByBox, w.depositorBox,
                              w.ownerBox, w.reasonBox, w.requirementsBox, w.lineTable});
  ShowEntryList(w);
  // The loans are read once, as the window opens; showing another entry does not read them again.
  FillLoansIn(w);
  ShowEntry(w, FreshEntry());
  shell::ShowStandardWindow(w.window, w.depositorBox);
}

// Runs the window's events until it is left. The handler returns false for every command, since
// leaving goes through kExit and the leave check, which can call Save.
void RunObjectEntryWindow(ObjectEntryWindow& w) {
  shell::BeginChangeDetection(kObjectEntryWindowKey);
  const shell::LeaveCheck leave{.key = kObjectEntryWindowKey, .save = [&w] { return Save(w); }};
  shell::RunLeaveCheckedWindow(w.window, kExit, leave, [&](const ui::Event& e) {
    switch (e.id) {
      case shell::kHelpCommand:
        help::RunHelpCommand(QLatin1String(kObjectEntryHelpSubject));
        w.depositorBox->setFocus();
        break;
      case kNew:
        // ShowEntry overwrites every box and the lines, so it runs only after ConfirmLeave agrees.
        if (shell::ConfirmLeave(leave)) ShowEntry(w, FreshEntry());
        break;
      case kOpen: {
        const int row = ui::ChosenRow(w.entryTable);
        if (row >= 0 && row < w.entries.size() && shell::ConfirmLeave(leave)) {
          if (const std::optional<records::ObjectEntry> entry =
                  records::ReadObjectEntry(Db(), w.entries[row].entry)) {
            ShowEntry(w, *entry);
          }
        }
        break;
      }
      case kPeople: {
        // The choices are read as keys before the people window opens, because adding or removing
        // a party can move the others to different rows. FillParties then finds them again by key.
        const qint64 depositor = ChosenParty(w, w.depositorBox);
        const qint64 owner = ChosenParty(w, w.ownerBox);
        // The people window shares DataChanged with this one, so the text is put back afterwards
        // and work there does not alter what is known about the boxes here.
        const QString dataChanged = shell::App().DataChanged;
        MaintainParties();
        shell::App().DataChanged = dataChanged;
        shell::App().WindowKey = kObjectEntryWindowKey;
        FillParties(w, depositor, owner);
        w.depositorBox->setFocus();
        break;
      }
      case kAddLine:
        AddLine(w);
        break;
      case kChangeLine:
        ChangeLine(w);
        break;
      case kRemoveLine:
        RemoveLine(w);
        break;
      case kReturned:
        ReturnChosen(w);
        break;
      case kReturnAll:
        ReturnAllHeld(w);
        break;
      case kAcquired:
        Acquire(w);
        break;
      case kLoanIn:
        TakeInOnLoan(w);
        break;
      case kSave:
        Save(w);
        break;
      case kPrint:
        if (!NeedSavedEntry(w)) PrintEntryReceipt(w.entry);
        w.depositorBox->setFocus();
        break;
      case kPrintExit:
        // 0 means nothing has been given back since this window opened.
        if (w.lastExit == 0) {
          shell::ShowMessage(QStringLiteral("Give Objects Back To The Depositor First"));
        } else {
          PrintExitReceipt(w.lastExit);
        }
        w.lineTable->setFocus();
        break;
      case kEnteredPicker:
        // The date of a saved entry is fixed. Its picker button is disabled then, and this check
        // holds even if the command still arrives. The return date below has no such check,
        // because it can change after saving.
        if (w.entry == 0) PickInto(w, w.enteredOn);
        break;
      case kReturnPicker:
        PickInto(w, w.returnDue);
        break;
      default:
        break;
    }
    return false;
  });
}

// The struct holds the widgets' pointers and the lists for one run of the window. Opening must
// come first, since it creates and fills everything that the event handler uses.
void RecordObjectEntries() {
  ObjectEntryWindow w;
  OpenObjectEntryWindow(w);
  RunObjectEntryWindow(w);
}

}  // namespace loans
