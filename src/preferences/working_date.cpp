/*
 * Lets the working date be typed or picked, checks it and puts it into the shared application
 * state. The lambda in RunWorkingDateWindow joins CheckWorkingDate and AcceptWorkingDate, and
 * serves both the Accept button and the question asked on leaving with a changed date. Change
 * detection needs its control registered when the window opens, before the run begins it.
 */
#include "preferences/working_date.h"

#include <QLineEdit>
#include <QPushButton>

#include "help/help_view.h"
#include "preferences/date_picker.h"
#include "records/date.h"
#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "ui/events.h"

namespace preferences {
namespace {

enum { kPicker = 1, kAccept, kExit };

}  // namespace

void OpenWorkingDateWindow(WorkingDateWindow& w) {
  w.window =
      shell::OpenStandardWindow({.title = QStringLiteral("  CHANGE WORKING DATE >>>"),
                                 .width = 400,
                                 .height = 140,
                                 .help = true,
                                 .prompt = QStringLiteral(">>>>> Enter a New Working Date Or Exit"),
                                 .objectName = QStringLiteral("workingDateWindow")});
  shell::TextLabel(w.window, {10, 15, 150, 20}, QStringLiteral("Working Date-->"));
  w.date = shell::AddDateBox(w.window, {.name = "workingDateBox",
                                        .box = {170, 15, 90, 25},
                                        .buttonName = "pickerButton",
                                        .buttonCaption = "&D",
                                        .button = {260, 15, 25, 25},
                                        .pickCommand = kPicker,
                                        .toolTip = "Select a Date",
                                        .altKey = Qt::Key_D});
  w.dateBox = w.date.box;
  static const shell::ButtonSpec<WorkingDateWindow> kButtons[] = {
      {nullptr,
       "acceptButton",
       "&Accept",
       {100, 50, 80, 25},
       kAccept,
       "Set New Working Date",
       Qt::Key_A},
      {nullptr, "exitButton", "&Exit", {230, 50, 70, 25}, kExit, "Close & Exit", Qt::Key_E},
  };
  shell::AddButtons<WorkingDateWindow>(w, kButtons);
  // Names the box whose text is compared on leaving; BeginChangeDetection later uses the same key.
  shell::SetSnapshotControls(kWorkingDateWindowKey, {w.dateBox});
  shell::ShowStandardWindow(w.window, w.dateBox);
}

// The verdict goes out twice, as the return value and in RecordsExist, so both must be set on each
// path.
bool CheckWorkingDate(WorkingDateWindow& w, const QString& date) {
  shell::AppState& app = shell::App();
  app.RecordsExist = shell::kTrue;
  QString failure;
  // Emptiness is tested first so that a blank box gets its own message instead of the general one
  // for a wrong date.
  if (date.isEmpty()) {
    failure = QStringLiteral("Blank Date Not Allowed");
  } else if (!records::IsValidShownDate(date)) {
    failure = QStringLiteral("Invalid Date Entered");
  }
  if (failure.isEmpty()) return true;
  shell::ShowMessage(failure);
  w.dateBox->setFocus();
  app.RecordsExist = shell::kFalse;
  return false;
}

// Does no checking of its own: the caller must have passed `date` through CheckWorkingDate.
void AcceptWorkingDate(const QString& date) {
  shell::AppState& app = shell::App();
  app.WorkingDate = date;
  app.StatusBarDate = date;
  shell::ShowMainStatusDate(date);
}

void RunWorkingDateWindow(WorkingDateWindow& w) {
  w.dateBox->setFocus();
  shell::BeginChangeDetection(kWorkingDateWindowKey);
  // True when the date in the box was accepted and the window is to close. A refused text
  // leaves the working date as it was.
  const auto accept = [&] {
    const QString date = w.dateBox->text();
    if (!CheckWorkingDate(w, date)) return false;
    AcceptWorkingDate(date);
    return true;
  };
  // A refused date makes the save step return false, just as it does for the Accept button.
  const shell::LeaveCheck leave{
      .key = kWorkingDateWindowKey,
      .save = accept,
      .question = QStringLiteral("Date Changed..Accept New WorkDate?\rAre You Sure?.")};
  shell::RunLeaveCheckedWindow(w.window, kExit, leave, [&](const ui::Event& e) {
    if (e.id == shell::kHelpCommand) {
      help::RunHelpCommand(QStringLiteral("WORKING DATE"));
    } else if (e.id == kPicker) {
      // A picked date only fills the box; the working date changes once it is accepted. A
      // cancelled picker leaves the box as it was.
      if (const auto picked = PickDate(w.window.frame)) shell::ShowDate(w.date, *picked);
    } else if (e.id == kAccept && accept()) {
      return true;
    }
    w.dateBox->setFocus();
    return false;
  });
}

}  // namespace preferences
