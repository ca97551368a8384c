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
  w.dateBox = shell::InputBox(w.window, {170, 15, 90, 25}, {.maxLength = 10});
  w.dateBox->setObjectName(QStringLiteral("workingDateBox"));
  ui::AddButton(w.window, {260, 15, 25, 25}, QStringLiteral("&D"), kPicker,
                QStringLiteral("Select a Date"))
      ->setObjectName(QStringLiteral("pickerButton"));
  ui::AddButton(w.window, {100, 50, 80, 25}, QStringLiteral("&Accept"), kAccept,
                QStringLiteral("Set New Working Date"))
      ->setObjectName(QStringLiteral("acceptButton"));
  ui::AddButton(w.window, {230, 50, 70, 25}, QStringLiteral("&Exit"), kExit,
                QStringLiteral("Close & Exit"))
      ->setObjectName(QStringLiteral("exitButton"));
  ui::AddShortcut(w.window, QKeySequence(Qt::ALT | Qt::Key_D), kPicker, w.dateBox);
  shell::AltShortcut(w.window, Qt::Key_A, kAccept);
  shell::AltShortcut(w.window, Qt::Key_E, kExit);
  shell::SetSnapshotControls(shell::kWorkingDateWindowKey, {w.dateBox});
  shell::ShowStandardWindow(w.window, w.dateBox);
}

bool CheckWorkingDate(WorkingDateWindow& w, const QString& date) {
  shell::AppState& app = shell::App();
  app.RecordsExist = shell::kTrue;
  QString failure;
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

void AcceptWorkingDate(const QString& date) {
  shell::AppState& app = shell::App();
  app.WorkingDate = date;
  app.StatusBarDate = date;
  shell::ShowMainStatusDate(date);
}

void RunWorkingDateWindow(WorkingDateWindow& w) {
  w.dateBox->setFocus();
  shell::BeginChangeDetection(shell::kWorkingDateWindowKey);
  // True when the date in the box was accepted and the window is to close. A refused text
  // leaves the working date as it was.
  const auto accept = [&] {
    const QString date = w.dateBox->text();
    if (!CheckWorkingDate(w, date)) return false;
    AcceptWorkingDate(date);
    return true;
  };
  const shell::LeaveCheck leave{
      .key = shell::kWorkingDateWindowKey,
      .save = accept,
      .question = QStringLiteral("Date Changed..Accept New WorkDate?\rAre You Sure?.")};
  shell::RunLeaveCheckedWindow(w.window, kExit, leave, [&](const ui::Event& e) {
    if (e.id == shell::kHelpCommand) {
      help::RunHelpCommand(QStringLiteral("WORKING DATE"));
    } else if (e.id == kPicker) {
      if (const auto picked = PickDate(w.window.frame)) w.dateBox->setText(picked->Shown());
    } else if (e.id == kAccept && accept()) {
      return true;
    }
    w.dateBox->setFocus();
    return false;
  });
}

}  // namespace preferences
