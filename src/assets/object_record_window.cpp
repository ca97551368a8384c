/*
 * Builds and runs the window on one asset's object record, from laying out its boxes to storing
 * what was typed. ShowObjectRecord opens the window, which fills it from the database, and then
 * runs it, which starts change detection and handles its commands. Buttons, shortcuts and a double
 * click on a check all arrive as command numbers in that one handler. The boxes are read back only
 * by SaveObjectRecordBoxes, which both the Save command and the check on leaving use. The story's
 * tabs, captions and tables are matched by position, and so are the rows of the checks table and
 * the keys in w.checks.
 */
#include "assets/object_record_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include "help/help_view.h"
#include "loans/condition_check_window.h"
#include "lookups/lookup_lists.h"
#include "records/condition_checks.h"
#include "records/loans.h"
#include "records/movements.h"
#include "records/object_entries.h"
#include "records/object_record.h"
#include "records/stocktake.h"
#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "store/asset_rows.h"
#include "store/columns.h"
#include "ui/events.h"

namespace assets {
namespace {

// These numbers are what the handler in RunObjectRecordWindow compares with e.id. The first four
// belong to buttons; kOpenCheck has none and is raised only from the checks table.
enum { kSave = 1, kExit, kPickNormalLocation, kConditionCheck, kOpenCheck };

using W = ObjectRecordWindow;

// Each entry names the window's member for the button, so a new button needs a member in
// ObjectRecordWindow, a command above and a branch in the handler.
const shell::ButtonSpec<W> kButtons[] = {
    {&W::normalLocationButton,
     "normalLocationButton",
     "&L",
     {440, 80, 25, 25},
     kPickNormalLocation,
     "Pick The Normal Location From The List",
     Qt::Key_L},
    {&W::saveButton,
     "saveButton",
     "&Save",
     {220, 430, 60, 25},
     kSave,
     "Save Object Record",
     Qt::Key_S},
    {&W::conditionCheckButton,
     "conditionCheckButton",
     "Condition Chec&k",
     {300, 430, 150, 25},
     kConditionCheck,
     "Record A Condition Check Of The Object",
     Qt::Key_K},
    {&W::exitButton,
     "exitButton",
     "&Exit",
     {560, 430, 60, 25},
     kExit,
     "Exit/Close Window",
     Qt::Key_E},
};

// Fills the boxes and the movements table; it runs once, on opening. A missing asset row is
// tolerated: for record 57 without a row the number box shows 57, and the name and current
// location stay blank.
void LoadObjectRecord(W& w) {
  store::Database& db = shell::App().DatabaseId;
  const std::optional<store::AssetRow> asset = store::ReadAssetRow(db, QString::number(w.record));
  const records::ObjectRecord object = records::ReadObjectRecord(db, w.record);
  w.assetNumberBox->setText(asset ? asset->value(store::col::AssetNo) : QString::number(w.record));
  w.assetNameBox->setText(asset ? asset->value(store::col::AssetName) : QString());
  w.currentLocationBox->setText(asset ? asset->value(store::col::Location) : QString());
  w.objectNumberBox->setText(object.objectNumber);
  w.normalLocationBox->setText(object.normalLocation);
  w.partsBox->setText(QString::number(object.parts));
  w.statusBox->setText(object.status);
  const records::ObjectStocktakeDates dates = records::ReadObjectStocktakeDates(db, w.record);
  // The date shows only while the status is unlocated; under any other status the box is blank,
  // whatever date was read.
  w.unlocatedSinceBox->setText(object.status == records::kStatusUnlocated ? dates.unlocatedOn
                                                                          : QString());
  w.lastStocktakeBox->setText(dates.lastStocktake);
  QList<QStringList> rows;
  for (const records::HistoryEntry& entry : records::MovementHistory(db, w.record)) {
    rows.append({entry.movedOn, entry.fromLocation, entry.toLocation, entry.reason, entry.movedBy,
                 entry.reference});
  }
  ui::ShowRows(w.historyTable, rows);
}

QString ShownOrBlank(const std::optional<records::Date>& date) {
  return date ? date->Shown() : QString();
}

// The checks, loans, entries and exits of the object; after a check is made or amended too.
void LoadObjectStory(W& w) {
  store::Database& db = shell::App().DatabaseId;
  QList<QStringList> rows;
  // The keys are refilled in the same loop as the rows, so w.checks[2] is always the check shown
  // in the third row. Sorting or skipping rows without doing the same to the keys would open the
  // wrong check.
  w.checks.clear();
  for (const records::ConditionCheck& check : records::ConditionChecksOf(db, w.record)) {
    w.checks.append(check.check);
    rows.append({check.checkedOn.Shown(), check.checkedBy, check.reason, check.condition,
                 ShownOrBlank(check.nextCheckOn)});
  }
  ui::ShowRows(w.checksTable, rows);
  // One list serves all four tables, so it is emptied between them; otherwise the checks would
  // show up again among the loans.
  rows.clear();
  for (const records::LoanOfObject& loan : records::LoansOf(db, w.record)) {
    rows.append({loan.reference,
                 loan.direction == records::LoanDirection::Out ? QStringLiteral("Out")
                                                               : QStringLiteral("In"),
                 loan.party, ShownOrBlank(loan.dispatchedOn), ShownOrBlank(loan.returnedOn)});
  }
  ui::ShowRows(w.loansTable, rows);
  rows.clear();
  for (const records::EntryOfObject& entry : records::EntriesOf(db, w.record)) {
    rows.append({entry.reference, entry.enteredOn.Shown(), entry.depositor, entry.outcome});
  }
  ui::ShowRows(w.entriesTable, rows);
  rows.clear();
  for (const records::ObjectExit& exit : records::ExitsOf(db, w.record)) {
    rows.append({exit.reference, exit.exitedOn.Shown(), exit.reason, exit.recipient});
  }
  ui::ShowRows(w.exitsTable, rows);
}

// One tab of the story: its caption (which names the table for a screen reader) and its table,
// shown while the tab is chosen.
QTableView* StoryPage(W& w, const char* tab, const char* caption, const char* name,
                      const QStringList& columns) {
  // Tab, caption and table are each added once per call, so a tab's index is also its index in
  // storyCaptions and storyTables. ShowStoryTab relies on that.
  w.storyTabs->addTab(QLatin1String(tab));
  const QString text = QLatin1String(caption);
  w.storyCaptions.append(shell::TextLabel(w.window, {10, 218, 610, 20}, text));
  // The table's name is the caption up to the first " (": "Loans (Newest First)" gives "Loans". A
  // caption without a bracket is used whole, as left() with -1 returns the full text.
  QTableView* table = shell::Table(w.window, {10, 238, 620, 182},
                                   text.left(text.indexOf(QStringLiteral(" ("))), columns);
  table->setObjectName(QLatin1String(name));
  w.storyTables.append(table);
  return table;
}

// All the pages lie in the same place, so exactly the chosen one may be visible. An index of -1,
// which a tab bar gives when no tab is current, hides them all.
void ShowStoryTab(W& w, int tab) {
  for (qsizetype i = 0; i < w.storyTables.size(); ++i) {
    w.storyCaptions[i]->setVisible(i == tab);
    w.storyTables[i]->setVisible(i == tab);
  }
}

}  // namespace

// The signal handlers connected here keep a reference to w, so w must stay in place for as long as
// the window's controls can send signals.
void OpenObjectRecordWindow(ObjectRecordWindow& w, qint64 record) {
  w.record = record;
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  ASSET/ITEM OBJECT RECORD >>>"),
       .width = 640,
       .height = 500,
       .help = true,
       .prompt =
           QStringLiteral(">>>>> Object Number, Normal Location And The Object's Whole Story"),
       .objectName = QStringLiteral("objectRecordWindow")});
  static const shell::LabelSpec kLabels[] = {
      {"Asset/Item #", {10, 15, 120, 20}},     {"Name", {220, 15, 45, 20}},
      {"Object Number", {10, 50, 120, 20}},    {"Normal Location", {10, 85, 120, 20}},
      {"Number Of Parts", {10, 120, 120, 20}}, {"Status", {250, 120, 60, 20}},
      {"Now At", {10, 155, 120, 20}},          {"Since", {470, 120, 40, 20}},
      {"Last Stocktake", {440, 155, 95, 20}},
  };
  shell::TextLabels(w.window, kLabels);
  const auto box = [&w](QLineEdit* W::*member, const char* name, const QRect& rect,
                        const ui::InputOptions& options) {
    w.*member = shell::InputBox(w.window, rect, options);
    (w.*member)->setObjectName(QLatin1String(name));
  };
  box(&W::assetNumberBox, "assetNumberBox", {130, 10, 80, 25}, {.readOnly = true});
  box(&W::assetNameBox, "assetNameBox", {270, 10, 360, 25}, {.readOnly = true});
  box(&W::objectNumberBox, "objectNumberBox", {130, 45, 300, 25},
      {.maxLength = records::kObjectNumberLength});
  box(&W::normalLocationBox, "normalLocationBox", {130, 80, 300, 25}, {.readOnly = true});
  // Four digits allow up to 9999. An empty box or 0 can still be typed and is left to the save to
  // judge.
  box(&W::partsBox, "partsBox", {130, 115, 60, 25}, {.digits = true, .maxLength = 4});
  box(&W::statusBox, "statusBox", {310, 115, 150, 25}, {.readOnly = true});
  box(&W::currentLocationBox, "currentLocationBox", {130, 150, 300, 25}, {.readOnly = true});
  // When a stocktake found the object missing, and the last stocktake that checked it.
  box(&W::unlocatedSinceBox, "unlocatedSinceBox", {540, 115, 90, 25}, {.readOnly = true});
  box(&W::lastStocktakeBox, "lastStocktakeBox", {540, 150, 90, 25}, {.readOnly = true});
  w.storyTabs = new QTabBar(w.window.client);
  w.storyTabs->setObjectName(QStringLiteral("storyTabs"));
  w.storyTabs->setAccessibleName(QStringLiteral("History Of The Object"));
  w.storyTabs->setGeometry(10, 188, 620, 28);
  w.storyTabs->setExpanding(false);
  // The order of these five calls is the order of the tabs: movements are 0 and exits are 4.
  w.historyTable =
      StoryPage(w, "Mo&vements", "Movement History (Newest First)", "historyTable",
                {QStringLiteral("Date"), QStringLiteral("From"), QStringLiteral("To"),
                 QStringLiteral("Reason"), QStringLiteral("By"), QStringLiteral("Reference")});
  w.checksTable =
      StoryPage(w, "C&hecks", "Condition Checks (Newest First, Enter Opens One)", "checksTable",
                {QStringLiteral("Date"), QStringLiteral("By"), QStringLiteral("Reason"),
                 QStringLiteral("Condition"), QStringLiteral("Next Check")});
  w.loansTable =
      StoryPage(w, "L&oans", "Loans (Newest First)", "loansTable",
                {QStringLiteral("Reference"), QStringLiteral("Direction"), QStringLiteral("Party"),
                 QStringLiteral("Dispatched"), QStringLiteral("Returned")});
  w.entriesTable = StoryPage(w, "E&ntries", "Entries (Newest First)", "entriesTable",
                             {QStringLiteral("Reference"), QStringLiteral("Date"),
                              QStringLiteral("Depositor"), QStringLiteral("Outcome")});
  w.exitsTable = StoryPage(w, "E&xits", "Exits (Newest First)", "exitsTable",
                           {QStringLiteral("Reference"), QStringLiteral("Date"),
                            QStringLiteral("Reason"), QStringLiteral("Recipient")});
  // Connected once all the tabs are in. The first tab became current when it was added, so no
  // signal follows for it, and the call below has to hide the other four pages.
  QObject::connect(w.storyTabs, &QTabBar::currentChanged, w.storyTabs,
                   [&w](int tab) { ShowStoryTab(w, tab); });
  ShowStoryTab(w, 0);
  // Enter on a check's row, or a double click, opens it.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    // Return and the keypad's Enter are different keys to Qt, so each gets its own shortcut.
    ui::AddShortcut(w.window, QKeySequence(key), kOpenCheck, w.checksTable);
  }
  // Posts the same command as the shortcut, so both ways of opening a check run through one branch
  // of the handler. The frame is copied into the lambda, which needs nothing else of w.
  QObject::connect(w.checksTable, &QTableView::doubleClicked, w.checksTable,
                   [frame = w.window.frame] {
                     ui::Post({ui::EventKind::Command, frame, kOpenCheck});
                   });
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kButtons));
  // These are the three values a save writes. The normal location is read-only to typing but
  // changes through the pick list, so it is watched too. The boxes must exist by now.
  shell::SetSnapshotControls(kObjectRecordWindowKey,
                             {w.objectNumberBox, w.normalLocationBox, w.partsBox});
  LoadObjectRecord(w);
  LoadObjectStory(w);
  shell::ShowStandardWindow(w.window, w.objectNumberBox);
}

// Starts from the record as stored and replaces only the three values edited here, so the rest,
// such as the status, goes back as it was just read.
bool SaveObjectRecordBoxes(ObjectRecordWindow& w) {
  store::Database& db = shell::App().DatabaseId;
  records::ObjectRecord object = records::ReadObjectRecord(db, w.record);
  object.objectNumber = w.objectNumberBox->text().trimmed();
  object.normalLocation = w.normalLocationBox->text();
  // An empty box becomes 0 here, as toInt() gives 0 for text that is no number.
  object.parts = w.partsBox->text().toInt();
  using records::ObjectRecordFault;
  switch (records::SaveObjectRecord(db, object)) {
    case ObjectRecordFault::None:
      shell::ShowMessage(QStringLiteral("Object Record Has Been Saved In The Database"));
      shell::App().DataChanged = shell::kClear;
      // Shows the number as it was stored: " A.12 " typed with blanks around it becomes "A.12".
      w.objectNumberBox->setText(object.objectNumber);
      w.objectNumberBox->setFocus();
      return true;
    case ObjectRecordFault::NumberTaken: {
      // Looked up only to name the holder in the message; if none is found any more, the message
      // shows 0.
      const std::optional<qint64> holder = records::RecordOfObjectNumber(db, object.objectNumber);
      shell::ShowMessage(QStringLiteral("Object Number [ ") + object.objectNumber +
                         QStringLiteral(" ] Is Already Used By Asset/Item [ ") +
                         QString::number(holder.value_or(0)) + QStringLiteral(" ]"));
      w.objectNumberBox->setFocus();
      return false;
    }
    case ObjectRecordFault::BadParts:
      shell::ShowMessage(QStringLiteral("Number Of Parts Must Be 1 Or More"));
      w.partsBox->setFocus();
      return false;
    // These three share the general failure message below and reset DataChanged. The two refusals
    // above return earlier and leave DataChanged alone.
    case ObjectRecordFault::NumberTooLong:
    case ObjectRecordFault::BadStatus:
    case ObjectRecordFault::WriteFailed:
      break;
  }
  shell::ShowMessage(QStringLiteral("Object Record Failed To Be Saved In The Database"));
  shell::App().DataChanged = QString();
  w.objectNumberBox->setFocus();
  return false;
}

void RunObjectRecordWindow(ObjectRecordWindow& w) {
  // Must follow OpenObjectRecordWindow, which names the watched boxes and fills them.
  shell::BeginChangeDetection(kObjectRecordWindowKey);
  const auto save = [&w] {
    // Change detection starts afresh only after a save that succeeded, so refused edits still
    // count as unsaved.
    if (SaveObjectRecordBoxes(w)) shell::StartAfreshAfterSave(kObjectRecordWindowKey);
  };
  const shell::LeaveCheck leave{.key = kObjectRecordWindowKey, .save = [&w] {
                                  // A refused save keeps the window open on the box to mend.
                                  return SaveObjectRecordBoxes(w);
                                }};
  shell::RunLeaveCheckedWindow(w.window, kExit, leave, [&](const ui::Event& e) {
    if (e.id == shell::kHelpCommand) {
      help::RunHelpCommand(QLatin1String(kObjectRecordHelpSubject));
      w.objectNumberBox->setFocus();
    } else if (e.id == kSave) {
      save();
    } else if (e.id == kConditionCheck) {
      // The story is read again whatever came of the check, as the call's outcome is not looked at
      // here.
      loans::CheckCondition(w.record, QString());
      LoadObjectStory(w);
      w.objectNumberBox->setFocus();
    } else if (e.id == kOpenCheck) {
      const int row = ui::ChosenRow(w.checksTable);
      // Keeps the key lookup inside the list: with three checks only rows 0 to 2 pass, and with
      // none nothing opens.
      if (row >= 0 && row < w.checks.size()) {
        loans::ReviewConditionCheck(w.checks[row]);
        LoadObjectStory(w);
        // Reloading refills the table, so the row is chosen again, by its position and not by the
        // check's key.
        ui::ChooseRow(w.checksTable, row);
      }
      w.checksTable->setFocus();
    } else if (e.id == kPickNormalLocation) {
      const QString name = lookups::PickLocation();
      // An empty name leaves the location as it was, so this button cannot blank it. The new name
      // reaches the database only with a save.
      if (!name.isEmpty()) w.normalLocationBox->setText(name);
      w.objectNumberBox->setFocus();
    }
    return false;
  });
}

// The window's state lives on this call's stack, which keeps it alive while RunObjectRecordWindow
// uses it.
void ShowObjectRecord(qint64 record) {
  ObjectRecordWindow w;
  OpenObjectRecordWindow(w, record);
  RunObjectRecordWindow(w);
}

}  // namespace assets
