/*
 * Runs one window in four shapes, chosen by the kind stored in it. Opening builds only the boxes
 * that kind needs; Print and Save CSV then read those boxes afresh, build a MovementReport from
 * the database and send it to the printer or to a file. A choice that names no report, or a report
 * with no rows, stops with a message before a print or file dialog appears. The kind ties the
 * steps together: the boxes built, the boxes read and the control that gets the focus must agree
 * on it.
 */
#include "reports/movement_report_window.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include "exchange/sheet_export.h"
#include "help/help_view.h"
#include "lookups/lookup_lists.h"
#include "preferences/date_picker.h"
#include "records/object_record.h"
#include "reports/movement_reports.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "store/lookup_rows.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace reports {
namespace {

// Command ids the controls send and RunMovementReportWindow switches on. They start at 1 and must
// differ from one another and from shell::kHelpCommand, which arrives through the same switch.
enum { kPrint = 1, kCsv, kExit, kFromPicker, kToPicker };

using W = MovementReportWindow;

// Each entry names the member of W that belongs to its button, so one table serves both the making
// of the buttons and later use of w.printButton. All three are the same for every kind.
const shell::ButtonSpec<W> kButtons[] = {
    {&W::printButton,
     "printButton",
     "&Print",
     {120, 120, 70, 25},
     kPrint,
     "Print The Report",
     Qt::Key_P},
    {&W::csvButton,
     "csvButton",
     "Save &CSV",
     {220, 120, 90, 25},
     kCsv,
     "Save The Report As A CSV File",
     Qt::Key_C},
    {&W::exitButton,
     "exitButton",
     "&Exit",
     {440, 120, 60, 25},
     kExit,
     "Exit/Close Window",
     Qt::Key_E},
};

// Plain pointers are enough here because TextOf fills them with string literals, which last as
// long as the program. fileName has no extension; SaveCsv adds ".csv".
struct KindText {
  const char* title;
  const char* prompt;
  const char* fileName;
  const char* objectName;
};
KindText TextOf(MovementReportKind kind) {
  switch (kind) {
    case MovementReportKind::History:
      return {"  ASSET/ITEM MOVEMENT HISTORY >>>",
              ">>>>> Type Or Scan The Asset/Item Or Object Number", "movement-history",
              "movementHistoryReportWindow"};
    case MovementReportKind::Between:
      return {"  MOVEMENTS BETWEEN DATES >>>", ">>>>> Enter The First And Last Dates", "movements",
              "movementsBetweenReportWindow"};
    case MovementReportKind::AtLocation:
      return {"  ASSET/ITEMS AT A LOCATION >>>", ">>>>> Select The Location", "at-location",
              "objectsAtLocationReportWindow"};
    case MovementReportKind::Away:
      // Away leaves the switch and takes the return after it, so every path returns a value while
      // the switch still names each kind.
      break;
  }
  return {"  ASSET/ITEMS AWAY FROM NORMAL LOCATION >>>",
          ">>>>> Print Or Save The Asset/Items Away From Their Normal Location", "away",
          "objectsAwayReportWindow"};
}

// The boxes of other kinds are null, so this must follow the same kind the window was opened with.
// Away has no box and falls to the Print button, which exists only once AddButtons has run.
QWidget* FirstControl(const W& w) {
  switch (w.kind) {
    case MovementReportKind::History:
      return w.numberBox;
    case MovementReportKind::Between:
      return w.from.box;
    case MovementReportKind::AtLocation:
      return w.locationBox;
    case MovementReportKind::Away:
      break;
  }
  return w.printButton;
}

// The report the boxes ask for; nullopt, with the message and the focus in the box, when they
// do not name one.
std::optional<MovementReport> ReportOfBoxes(W& w) {
  store::Database& db = shell::App().DatabaseId;
  switch (w.kind) {
    case MovementReportKind::History: {
      // The text goes to the lookup as typed; only the message trims it. The lookup yields a
      // record number, which is what the history is read by, not the number typed.
      const std::optional<qint64> record = records::RecordOfTypedNumber(db, w.numberBox->text());
      if (!record) {
        shell::ShowError(QStringLiteral("Asset/Item Or Object Number [ ") +
                         w.numberBox->text().trimmed() + QStringLiteral(" ] Is Not On File"));
        w.numberBox->setFocus();
        return std::nullopt;
      }
      return ObjectHistoryReport(db, *record);
    }
    case MovementReportKind::Between: {
      const std::optional<records::Date> from = shell::TypedDate(w.from);
      const std::optional<records::Date> to = shell::TypedDate(w.to);
      // Equal dates pass and give a one-day report. The focus goes to the first box that needs
      // correcting: the From box if its date is unreadable, otherwise the To box, which also
      // covers two good dates in the wrong order, such as a To date one day before From.
      if (!from || !to || *to < *from) {
        shell::ShowMessage(QStringLiteral("Invalid Date In"));
        (from ? w.to.box : w.from.box)->setFocus();
        return std::nullopt;
      }
      return MovementsBetweenReport(db, *from, *to);
    }
    case MovementReportKind::AtLocation:
      // The empty text is the blank entry put first in the list when the box was made. The report
      // is then asked for by the location's name, not by its place in the list.
      if (w.locationBox->currentText().isEmpty()) {
        shell::ShowMessage(QStringLiteral("Must Select a Location From List"));
        w.locationBox->setFocus();
        return std::nullopt;
      }
      return ObjectsAtLocationReport(db, w.locationBox->currentText());
    case MovementReportKind::Away:
      break;
  }
  return AwayFromNormalLocationReport(db);
}

// Print and Save CSV both come through here, so they refuse the same choices. When this returns
// nullopt the message has been shown and the focus set, and callers need only stop.
std::optional<MovementReport> ReportWithRows(W& w) {
  std::optional<MovementReport> report = ReportOfBoxes(w);
  // The count is tested rather than the lists, because a report without rows still has a header
  // record in its sheet, and a history has its three opening lines as well.
  if (report && report->rows == 0) {
    shell::ShowMessage(QStringLiteral("Nothing To Report For What Was Chosen"));
    FirstControl(w)->setFocus();
    return std::nullopt;
  }
  return report;
}

void SaveCsv(W& w) {
  // The report is built before the file name is asked for, so nobody names a file for a report
  // that turns out empty.
  const std::optional<MovementReport> report = ReportWithRows(w);
  if (!report) return;
  // For the AtLocation kind this suggests at-location.csv in the program folder.
  const QString suggested =
      QDir(shell::App().ProgramFolder)
          .filePath(QLatin1String(TextOf(w.kind).fileName) + QStringLiteral(".csv"));
  const QString path =
      ui::SaveFileDialog(QStringLiteral("Save The Report As"), suggested,
                         {{QStringLiteral("CSV Files (*.csv)"), QStringLiteral("*.csv")}});
  // An empty path means no file was chosen: nothing is written or said, and the focus still goes
  // back.
  if (!path.isEmpty()) {
    if (exchange::WriteCsvFile(path, report->sheet)) {
      shell::ShowMessage(QStringLiteral("Report Saved As [ ") + QDir::toNativeSeparators(path) +
                         QStringLiteral(" ]"));
    } else {
      shell::ShowError(QStringLiteral("Report Could Not Be Saved As [ ") +
                       QDir::toNativeSeparators(path) + QStringLiteral(" ]"));
    }
  }
  FirstControl(w)->setFocus();
}

void PickInto(W& w, const shell::DateBox& box) {
  // When no date is picked the box keeps what was typed in it. Either way the focus returns to the
  // box, ready for correction by hand.
  if (const std::optional<records::Date> picked = preferences::PickDate(w.window.frame)) {
    shell::ShowDate(box, *picked);
  }
  box.box->setFocus();
}

}  // namespace

void OpenMovementReportWindow(MovementReportWindow& w, MovementReportKind kind) {
  // Set before anything else is built, since FirstControl reads it at the end of this function and
  // ReportOfBoxes on every command.
  w.kind = kind;
  const KindText text = TextOf(kind);
  w.window = shell::OpenStandardWindow({.title = QLatin1String(text.title),
                                        .width = 520,
                                        .height = 190,
                                        .help = true,
                                        .prompt = QLatin1String(text.prompt),
                                        .objectName = QLatin1String(text.objectName)});
  // Only the members of this kind are filled. The picker buttons are made for Between alone, so
  // their commands have real date boxes to work on.
  switch (kind) {
    case MovementReportKind::History:
      shell::TextLabel(w.window, {10, 25, 160, 20}, QStringLiteral("Asset/Item Or Object #"));
      w.numberBox = shell::InputBox(w.window, {180, 20, 240, 25}, {.maxLength = 40});
      w.numberBox->setObjectName(QStringLiteral("numberBox"));
      break;
    case MovementReportKind::Between:
      shell::TextLabel(w.window, {10, 25, 100, 20}, QStringLiteral("From Date"));
      w.from = shell::AddDateBox(w.window, {.name = "fromDateBox",
                                            .box = {120, 20, 90, 25},
                                            .buttonName = "fromPickerButton",
                                            .buttonCaption = "&1",
                                            .button = {210, 20, 25, 25},
                                            .pickCommand = kFromPicker,
                                            .toolTip = "Date Picker",
                                            .altKey = Qt::Key_1});
      shell::TextLabel(w.window, {270, 25, 70, 20}, QStringLiteral("To Date"));
      w.to = shell::AddDateBox(w.window, {.name = "toDateBox",
                                          .box = {350, 20, 90, 25},
                                          .buttonName = "toPickerButton",
                                          .buttonCaption = "&2",
                                          .button = {440, 20, 25, 25},
                                          .pickCommand = kToPicker,
                                          .toolTip = "Date Picker",
                                          .altKey = Qt::Key_2});
      break;
    case MovementReportKind::AtLocation: {
      shell::TextLabel(w.window, {10, 25, 100, 20}, QStringLiteral("Location"));
      const lookups::LookupList& locations = lookups::Locations();
      // The blank name in front lets the box stand at no choice, which ReportOfBoxes turns away.
      w.locationBox = shell::ComboBox(
          w.window, {120, 20, 330, 25}, QStringLiteral("Location"),
          QStringList{QString()} +
              store::ReadNames(shell::App().DatabaseId, *locations.table, locations.pickQuery));
      w.locationBox->setObjectName(QStringLiteral("locationBox"));
      break;
    }
    case MovementReportKind::Away:
      shell::TextLabel(w.window, {10, 25, 480, 40},
                       QStringLiteral("Every Asset/Item With A Normal Location That Is Elsewhere"));
      break;
  }
  // Must come before FirstControl is called below: for Away that is printButton, null until this
  // fills it.
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kButtons));
  shell::ShowStandardWindow(w.window, FirstControl(w));
}

void RunMovementReportWindow(MovementReportWindow& w) {
  // kExit is given to the loop itself, so it has no case in the switch. The handler returns false
  // for every event, known or not.
  shell::RunWindowLoop(w.window, kExit, [&](const ui::Event& e) {
    switch (e.id) {
      case shell::kHelpCommand:
        help::RunHelpCommand(QLatin1String(kMovementReportsHelpSubject));
        FirstControl(w)->setFocus();
        break;
      case kPrint:
        // The focus is set here only after printing; a refused choice has already put it where it
        // belongs. PrintMovementReport returns nothing, so a cancelled print ends the same way as
        // a finished one.
        if (const std::optional<MovementReport> report = ReportWithRows(w)) {
          PrintMovementReport(*report);
          FirstControl(w)->setFocus();
        }
        break;
      case kCsv:
        SaveCsv(w);
        break;
      case kFromPicker:
        PickInto(w, w.from);
        break;
      case kToPicker:
        PickInto(w, w.to);
        break;
      default:
        break;
    }
    return false;
  });
}

void ShowMovementReport(MovementReportKind kind) {
  // The window's state lives in this frame, and the loop's handler refers to it, so it must last
  // until the loop returns.
  MovementReportWindow w;
  OpenMovementReportWindow(w, kind);
  RunMovementReportWindow(w);
}

}  // namespace reports
