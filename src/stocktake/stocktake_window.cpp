/*
 * Carries a stocktake from the choice of locations to its close, all driven by numbered commands
 * that RunStocktakeWindow acts on. Whether `running` holds a stocktake decides which controls are
 * enabled, which box takes the focus and whether a scan is used. A scan goes from the box into the
 * `scans` queue, then through TakeScans to Take, which shows the answer and the counts and
 * repaints one row or the whole list. ShowState redraws the window from `running`, `chosen` and
 * `everyLocation`, so it has to follow each change to them. OpenStocktakeWindow must come before
 * the loop, since it creates the controls the handlers use.
 */
#include "stocktake/stocktake_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "exchange/sheet_export.h"
#include "help/help_view.h"
#include "lookups/lookup_lists.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "stocktake/stocktake_reports.h"
#include "stocktake/stocktake_review.h"
#include "store/lookup_rows.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace stocktake {
namespace {

// The command ids the buttons carry and the loop switches on. kScan belongs to no button: Enter in
// the scan box posts it. They must differ from shell::kHelpCommand, which is a case of the same
// switch.
enum {
  kScan = 1,
  kAdd,
  kAll,
  kStart,
  kTick,
  kClose,
  kChecklist,
  kResult,
  kCsv,
  kExit,
};

using W = StocktakeWindow;
using records::ScanOutcome;

// ShowState enables these only while no stocktake runs. The key at the end of an entry is the
// letter after the & in its caption, so change both together, and keep the letters distinct across
// both tables.
const shell::ButtonSpec<W> kStartButtons[] = {
    {&W::addButton,
     "addButton",
     "&Add Location",
     {410, 10, 110, 25},
     kAdd,
     "Add The Location To Those This Stocktake Checks",
     Qt::Key_A},
    {&W::allButton,
     "allButton",
     "All &Locations",
     {530, 10, 110, 25},
     kAll,
     "Check Every Location",
     Qt::Key_L},
    {&W::startButton,
     "startButton",
     "&Start",
     {650, 10, 120, 25},
     kStart,
     "Start The Stocktake: Take The List Of Asset/Items Expected",
     Qt::Key_S},
};
// ShowState enables these only while a stocktake runs, except Exit, which it leaves alone so that
// the window can be left in either state.
const shell::ButtonSpec<W> kButtons[] = {
    {&W::tickButton,
     "tickButton",
     "&Tick Found",
     {10, 520, 100, 25},
     kTick,
     "Mark The Chosen Asset/Item Found Here (One Without A Label)",
     Qt::Key_T},
    {&W::closeButton,
     "closeButton",
     "&Close Stocktake",
     {120, 520, 120, 25},
     kClose,
     "Review And Close The Stocktake",
     Qt::Key_C},
    {&W::checklistButton,
     "checklistButton",
     "Print C&hecklist",
     {250, 520, 120, 25},
     kChecklist,
     "Print A Checklist Of Each Location For A Stocktake On Paper",
     Qt::Key_H},
    {&W::resultButton,
     "resultButton",
     "Print &Result",
     {380, 520, 110, 25},
     kResult,
     "Print The Stocktake's Result So Far",
     Qt::Key_R},
    {&W::csvButton,
     "csvButton",
     "Result To CS&V",
     {500, 520, 110, 25},
     kCsv,
     "Save The Stocktake's Result As A CSV File",
     Qt::Key_V},
    {&W::exitButton,
     "exitButton",
     "&Exit",
     {710, 520, 60, 25},
     kExit,
     "Exit/Close Window (The Stocktake Goes On Next Time)",
     Qt::Key_E},
};

// Read once, when the window opens: a location added to the register later is not offered until
// the window is opened again.
QStringList LocationNames() {
  const lookups::LookupList& locations = lookups::Locations();
  return store::ReadNames(shell::App().DatabaseId, *locations.table, locations.pickQuery);
}

// The object number wins when there is one; with an empty object number and asset number 57, the
// answer shows 57.
QString Number(const QString& objectNumber, const QString& assetNumber) {
  return objectNumber.isEmpty() ? assetNumber : objectNumber;
}

// The cells follow the order of the headings given to expectedTable: Asset#, Object#, name, Found.
// A line not yet found leaves the last cell blank.
QStringList RowOf(const records::StocktakeLine& line) {
  return {line.assetNumber, line.objectNumber, line.name,
          line.foundAt.isEmpty() ? QString() : QStringLiteral("Found At ") + line.foundAt};
}

void ShowCounts(W& w, const records::StocktakeCounts& c) {
  w.expectedBox->setText(QString::number(c.expected));
  w.foundBox->setText(QString::number(c.found));
  w.elsewhereBox->setText(QString::number(c.elsewhere));
  w.unknownBox->setText(QString::number(c.unknown));
  w.missingBox->setText(QString::number(c.missing));
}

// The list of what is expected where the person now stands: read once for each location.
void ShowHere(W& w) {
  // `rowOf` holds positions in `here`, so the two are emptied and filled together; a stale
  // position would point at another object's line.
  w.here.clear();
  w.rowOf.clear();
  // Before the start, and until a first location label is scanned, there is no place to ask about,
  // so the table is shown empty.
  if (w.running && !w.running->currentLocation.isEmpty()) {
    w.here =
        records::ExpectedAt(shell::App().DatabaseId, w.running->id, w.running->currentLocation);
  }
  QList<QStringList> rows;
  rows.reserve(w.here.size());
  for (qsizetype i = 0; i < w.here.size(); ++i) {
    rows.append(RowOf(w.here[i]));
    // The same position serves `here` and the table, because the rows are built in the same order:
    // the third line, with record 57, gives rowOf[57] = 2.
    w.rowOf.insert(w.here[i].record, int(i));
  }
  ui::ShowRows(w.expectedTable, rows);
  w.currentBox->setText(w.running ? w.running->currentLocation : QString());
}

void Answer(W& w, const QString& text, bool beep) {
  w.answerLabel->setText(text);
  // The colour tells at a glance, from across a store, whether the scan needs a look; a style
  // is costly to apply, so only a change of colour applies one.
  if (w.answerWarns != beep) {
    // Before the first answer `answerWarns` is empty, which equals neither true nor false, so that
    // answer sets a colour whichever kind it is.
    w.answerLabel->setStyleSheet(beep ? QStringLiteral("color: #b00000")
                                      : QStringLiteral("color: #006000"));
    w.answerWarns = beep;
  }
  // Kept outside the colour test, so two wrong scans in a row beep twice although the colour
  // changes once.
  if (beep) QApplication::beep();
}

// Before the start the locations are chosen; once it runs the scans are taken.
void ShowState(W& w) {
  const bool running = w.running.has_value();
  // The casts give the braces a single element type; the controls are of different classes and the
  // list could not be deduced without them.
  for (QWidget* before :
       {static_cast<QWidget*>(w.locationBox), static_cast<QWidget*>(w.addButton),
        static_cast<QWidget*>(w.allButton), static_cast<QWidget*>(w.startButton)}) {
    before->setEnabled(!running);
  }
  for (QWidget* during :
       {static_cast<QWidget*>(w.scanBox), static_cast<QWidget*>(w.tickButton),
        static_cast<QWidget*>(w.closeButton), static_cast<QWidget*>(w.checklistButton),
        static_cast<QWidget*>(w.resultButton), static_cast<QWidget*>(w.csvButton)}) {
    during->setEnabled(running);
  }
  if (running) {
    w.locationsBox->setText(w.running->everyLocation
                                ? QStringLiteral("All Locations")
                                : w.running->locations.join(QStringLiteral(", ")));
    w.window.statusPrompt->setText(QStringLiteral(">>>>> Stocktake ") + w.running->reference +
                                   QStringLiteral(": Scan A Location Label, Then Each Asset/Item"));
    ShowCounts(w, w.running->counts);
  } else {
    w.locationsBox->setText(w.everyLocation ? QStringLiteral("All Locations")
                                            : w.chosen.join(QStringLiteral(", ")));
    w.window.statusPrompt->setText(
        QStringLiteral(">>>>> Choose The Locations To Check, Then Start The Stocktake"));
    ShowCounts(w, {});
  }
  // Needed in both states: with nothing running it empties the table and the Now At box of what
  // the closed stocktake left there.
  ShowHere(w);
}

// A scanner types into whatever has the focus, so the handlers that take it elsewhere, such as
// help, printing and saving, end by calling this.
void FocusWork(W& w) {
  if (w.running) {
    w.scanBox->setFocus();
  } else {
    w.locationBox->setFocus();
  }
}

// Shows what came of one scan or one tick; TakeScans and the kTick command both end here, so the
// two behave alike. `running` must hold a stocktake, since the row update reads its current
// location.
void Take(W& w, const records::ScanResult& result) {
  // Leaves the previous answer, colour and counts on the window.
  if (result.outcome == ScanOutcome::Ignored) return;
  // Returns before the answer and the counts are touched, so the window does not show a scan as
  // taken when it was not saved.
  if (result.outcome == ScanOutcome::Failed) {
    shell::ShowMessage(QStringLiteral("Scan Has Failed To Be Saved In The Database"));
    return;
  }
  Answer(w, AnswerText(result), AnswerBeeps(result.outcome));
  ShowCounts(w, result.counts);
  // A new location replaces the whole list. ShowHere reads the location from `running`, the same
  // object that was handed to TakeScan, so the scan must be taken before this runs.
  if (result.outcome == ScanOutcome::Location) {
    ShowHere(w);
    return;
  }
  // Only the row of the object scanned is repainted, whatever the location holds.
  const auto row = w.rowOf.constFind(result.record);
  // An object that is not expected here has no row, so a wrong-place scan changes only the answer
  // and the counts. For record 57 at row 2, here[2] gets the current location and that row's last
  // cell becomes "Found At " with its name.
  if (row != w.rowOf.constEnd() && result.record != 0) {
    records::StocktakeLine& line = w.here[*row];
    line.foundAt = w.running->currentLocation;
    ui::ChangeRow(w.expectedTable, *row, RowOf(line));
  }
}

void Start(W& w) {
  // One of the two must be set: every location, or at least one chosen name.
  if (!w.everyLocation && w.chosen.isEmpty()) {
    shell::ShowMessage(QStringLiteral("Must Select a Location From List"));
    w.locationBox->setFocus();
    return;
  }
  const records::StartResult started = records::StartStocktake(
      shell::App().DatabaseId, w.chosen, w.everyLocation, shell::WorkingDay());
  // On a fault `running` stays empty and the choices are kept, so the person can press Start again
  // without choosing anew.
  if (started.fault != records::StartFault::None) {
    shell::ShowMessage(started.fault == records::StartFault::AlreadyRunning
                           ? QStringLiteral("A Stocktake Is Running Already")
                           : QStringLiteral("Stocktake Has Failed To Be Started In The Database"));
    w.locationBox->setFocus();
    return;
  }
  w.running = started.stocktake;
  // Has to come before the focus moves below: the scan box is disabled until ShowState sees
  // `running`, and a disabled widget does not take the focus.
  ShowState(w);
  Answer(w,
         QStringLiteral("Stocktake ") + w.running->reference + QStringLiteral(" Started: ") +
             QString::number(w.running->counts.expected) + QStringLiteral(" Asset/Items Expected"),
         false);
  w.scanBox->setFocus();
}

void CloseStocktake(W& w) {
  if (!w.running) return;
  // False leaves `running` as it was, and scanning goes on from the same location.
  if (ReviewAndClose(*w.running)) {
    // The choices are cleared along with the stocktake, so the next one starts from an empty list.
    w.running.reset();
    w.chosen.clear();
    w.everyLocation = false;
    ShowState(w);
    // Only the text goes. The colour stays on the label and `answerWarns` still describes it, so
    // the next Answer compares rightly.
    w.answerLabel->clear();
  }
  FocusWork(w);
}

void SaveResult(W& w) {
  if (!w.running) return;
  // For reference 7 the dialog suggests "Stocktake 7.csv" in the program's folder.
  const QString suggested =
      QDir(shell::App().ProgramFolder)
          .filePath(QStringLiteral("Stocktake ") + w.running->reference + QStringLiteral(".csv"));
  const QString path =
      ui::SaveFileDialog(QStringLiteral("Save The Report As"), suggested,
                         {{QStringLiteral("CSV Files (*.csv)"), QStringLiteral("*.csv")}});
  // The result is read from the database only once there is a path, so leaving the dialog without
  // one costs no query and shows no message.
  if (!path.isEmpty()) {
    const reports::MovementReport report = StocktakeResult(shell::App().DatabaseId, *w.running);
    if (exchange::WriteCsvFile(path, report.sheet)) {
      shell::ShowMessage(QStringLiteral("Report Saved As [ ") + QDir::toNativeSeparators(path) +
                         QStringLiteral(" ]"));
    } else {
      shell::ShowError(QStringLiteral("Report Could Not Be Saved As [ ") +
                       QDir::toNativeSeparators(path) + QStringLiteral(" ]"));
    }
  }
  FocusWork(w);
}

}  // namespace

QString AnswerText(const records::ScanResult& r) {
  const QString object = Number(r.objectNumber, r.assetNumber) + QStringLiteral("  ") + r.name;
  // `registerLocation` depends on the outcome: for the three location outcomes it is the location
  // that the label named, for Elsewhere the place where the register has the object.
  switch (r.outcome) {
    case ScanOutcome::Location:
      return QStringLiteral("Now At  ") + r.registerLocation;
    case ScanOutcome::OtherLocation:
      return QStringLiteral("Location [ ") + r.registerLocation +
             QStringLiteral(" ] Is Not In This Stocktake");
    case ScanOutcome::UnknownLocation:
      return QStringLiteral("Location [ ") + r.registerLocation +
             QStringLiteral(" ] Is Not On File");
    case ScanOutcome::NoLocation:
      return QStringLiteral("Scan A Location Label First");
    case ScanOutcome::Found:
      return QStringLiteral("Found  ") + object;
    case ScanOutcome::AlreadyFound:
      return QStringLiteral("Found Already  ") + object;
    // An object without a place on the register still gets a full sentence, ending "(On Register
    // At No Location)".
    case ScanOutcome::Elsewhere:
      return QStringLiteral("Wrong Place  ") + object + QStringLiteral("  (On Register At ") +
             (r.registerLocation.isEmpty() ? QStringLiteral("No Location") : r.registerLocation) +
             QLatin1Char(')');
    case ScanOutcome::Unknown:
      return QStringLiteral("Not On Register [ ") + r.scanned + QStringLiteral(" ]");
    // Take returns before asking for a text in these two cases; any other caller gets an empty
    // string.
    case ScanOutcome::Ignored:
    case ScanOutcome::Failed:
      break;
  }
  return QString();
}

// Lists the quiet outcomes, so everything else beeps, including an outcome added to the enum
// later. Add a new one here if it should pass silently.
bool AnswerBeeps(records::ScanOutcome outcome) {
  return outcome != ScanOutcome::Location && outcome != ScanOutcome::Found &&
         outcome != ScanOutcome::AlreadyFound && outcome != ScanOutcome::Ignored;
}

void TakeScans(StocktakeWindow& w) {
  store::Database& db = shell::App().DatabaseId;
  // A scanner types the code and Enter; the box keeps the focus for the next one.
  while (!w.scans.isEmpty()) {
    // Taken off the queue before it is worked on, and the queue is tested again each time round,
    // so a scan added meanwhile is handled in the same pass. With two scans waiting, the first
    // kScan takes both and the second finds nothing and only sets the focus.
    const QString scanned = w.scans.takeFirst();
    // With no stocktake running the scan is dropped, not kept for the next one.
    if (w.running) Take(w, records::TakeScan(db, *w.running, scanned));
  }
  FocusWork(w);
}

void OpenStocktakeWindow(StocktakeWindow& w) {
  w.window = shell::OpenStandardWindow({.title = QStringLiteral("  STOCKTAKE ASSET/ITEMS >>>"),
                                        .width = 780,
                                        .height = 560,
                                        .help = true,
                                        .prompt = QString(),
                                        .objectName = QStringLiteral("stocktakeWindow")});
  static const shell::LabelSpec kLabels[] = {
      {"Location", {10, 15, 100, 20}},    {"Locations Checked", {10, 50, 110, 20}},
      {"Scan/Type #", {10, 85, 100, 20}}, {"Now At", {420, 85, 60, 20}},
      {"Expected", {10, 160, 60, 20}},    {"Found", {165, 160, 45, 20}},
      {"Elsewhere", {300, 160, 65, 20}},  {"Not On Register", {450, 160, 105, 20}},
      {"Missing", {640, 160, 55, 20}},    {"Expected Here", {10, 195, 200, 20}},
  };
  shell::TextLabels(w.window, kLabels);
  w.locationBox =
      shell::ComboBox(w.window, {120, 10, 280, 25}, QStringLiteral("Location"), LocationNames());
  w.locationBox->setObjectName(QStringLiteral("locationBox"));
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kStartButtons));
  w.locationsBox = shell::InputBox(w.window, {120, 45, 650, 25}, {.readOnly = true});
  w.locationsBox->setObjectName(QStringLiteral("locationsBox"));
  w.scanBox = shell::InputBox(w.window, {120, 80, 280, 25}, {.maxLength = 80});
  w.scanBox->setObjectName(QStringLiteral("scanBox"));
  w.currentBox = shell::InputBox(w.window, {480, 80, 290, 25}, {.readOnly = true});
  w.currentBox->setObjectName(QStringLiteral("currentBox"));
  w.answerLabel = shell::TextLabel(w.window, {10, 115, 760, 32}, QString());
  w.answerLabel->setObjectName(QStringLiteral("answerLabel"));
  // The answer is set five points larger than the label's own font, so 9 becomes 14.
  QFont big = w.answerLabel->font();
  big.setPointSize(big.pointSize() + 5);
  big.setBold(true);
  w.answerLabel->setFont(big);
  // The member pointer lets one lambda create the box and store it in the right field.
  const auto countBox = [&w](QLineEdit* W::*member, const char* name, int x) {
    w.*member = shell::InputBox(w.window, {x, 155, 70, 25}, {.readOnly = true, .centred = true});
    (w.*member)->setObjectName(QLatin1String(name));
  };
  countBox(&W::expectedBox, "expectedBox", 75);
  countBox(&W::foundBox, "foundBox", 215);
  countBox(&W::elsewhereBox, "elsewhereBox", 370);
  countBox(&W::unknownBox, "unknownBox", 560);
  countBox(&W::missingBox, "missingBox", 700);
  w.expectedTable = shell::Table(w.window, {10, 215, 760, 295}, QStringLiteral("Expected Here"),
                                 {QStringLiteral("Asset#"), QStringLiteral("Object#"),
                                  QStringLiteral("Asset/Item Name"), QStringLiteral("Found")});
  w.expectedTable->setObjectName(QStringLiteral("expectedTable"));
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kButtons));
  // The lambda keeps a reference to `w`, so the window struct must outlive the scan box and must
  // not be moved. Only the text is captured here; the database work waits for the loop to reach
  // the posted command.
  QObject::connect(w.scanBox, &QLineEdit::returnPressed, w.scanBox, [&w] {
    w.scans.append(w.scanBox->text());
    w.scanBox->clear();
    ui::Post({ui::EventKind::Command, w.window.frame, kScan});
  });
  // A stocktake left running (closed window, program stopped, power cut) goes on where it was.
  w.running = records::RunningStocktake(shell::App().DatabaseId);
  // Must follow the creation of all the controls, because it dereferences them; it handles a
  // resumed stocktake and an empty window alike.
  ShowState(w);
  if (w.running) {
    Answer(w, QStringLiteral("Stocktake ") + w.running->reference + QStringLiteral(" Resumed"),
           false);
  }
  shell::ShowStandardWindow(w.window, w.running ? static_cast<QWidget*>(w.scanBox)
                                                : static_cast<QWidget*>(w.locationBox));
}

void RunStocktakeWindow(StocktakeWindow& w) {
  store::Database& db = shell::App().DatabaseId;
  // kExit is handed to the loop itself, which is why the switch has no case for it.
  shell::RunWindowLoop(w.window, kExit, [&](const ui::Event& e) {
    switch (e.id) {
      case shell::kHelpCommand:
        help::RunHelpCommand(QLatin1String(kStocktakeHelpSubject));
        FocusWork(w);
        break;
      case kScan:
        TakeScans(w);
        break;
      // Adding and All Locations undo each other: All and then Add "Store A" leaves just "Store A"
      // chosen. A name already in the list is not added twice.
      case kAdd: {
        const QString location = w.locationBox->currentText();
        if (!location.isEmpty() && !w.chosen.contains(location)) w.chosen.append(location);
        w.everyLocation = false;
        ShowState(w);
        w.locationBox->setFocus();
        break;
      }
      // Clearing the list here means Start passes on either the flag or a list of names, not both.
      case kAll:
        w.everyLocation = true;
        w.chosen.clear();
        ShowState(w);
        w.startButton->setFocus();
        break;
      case kStart:
        Start(w);
        break;
      case kTick: {
        const int row = ui::ChosenRow(w.expectedTable);
        // The row indexes `here` directly, so both bounds are checked before it is used.
        if (w.running && row >= 0 && row < w.here.size()) {
          Take(w, records::TakeObject(db, *w.running, w.here[row].record));
        }
        w.scanBox->setFocus();
        break;
      }
      case kClose:
        CloseStocktake(w);
        break;
      case kChecklist:
      case kResult:
        if (w.running) {
          reports::PrintMovementReport(e.id == kChecklist ? StocktakeChecklist(db, *w.running)
                                                          : StocktakeResult(db, *w.running));
        }
        FocusWork(w);
        break;
      case kCsv:
        SaveResult(w);
        break;
      default:
        break;
    }
    return false;
  });
}

// The struct lives here until the loop returns, which covers the reference the scan box holds.
// Leaving needs no saving step: the next opening asks the database for the running stocktake,
// while locations chosen but not started are lost.
void TakeStock() {
  StocktakeWindow w;
  OpenStocktakeWindow(w);
  RunStocktakeWindow(w);
}

}  // namespace stocktake
