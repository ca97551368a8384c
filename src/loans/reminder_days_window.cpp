/*
 * Lets the user set how many days ahead a loan counts as due, and stores the figure in the
 * database. Accept and the leave check share one routine, which checks the typed number, writes it
 * and reports whether it was kept. Opening has to come first, as it creates the box and fills it
 * with the stored value.
 */
#include "loans/reminder_days_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "help/help_view.h"
#include "records/reminders.h"
#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "ui/events.h"

namespace loans {
namespace {

enum { kAccept = 1, kExit };

// The days typed, or nullopt with the message and the focus in the box.
std::optional<int> TypedDays(ReminderDaysWindow& w) {
  bool ok = false;
  // toInt gives 0 for text it cannot read, and 0 is a valid answer here, so ok has to be tested as
  // well: an empty box is refused while 0 is accepted. Both limits are included, so 366 passes and
  // 367 does not.
  const int days = w.daysBox->text().trimmed().toInt(&ok);
  if (ok && days >= 0 && days <= kMostReminderDays) return days;
  shell::ShowMessage(QStringLiteral("Days Ahead Must Be A Whole Number From 0 To ") +
                     QString::number(kMostReminderDays));
  w.daysBox->setFocus();
  return std::nullopt;
}

}  // namespace

void OpenReminderDaysWindow(ReminderDaysWindow& w) {
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  LOAN REMINDER DAYS >>>"),
       .width = 420,
       .height = 140,
       .help = true,
       .prompt = QStringLiteral(">>>>> Enter The Days Ahead A Loan Counts As Due Or Exit"),
       .objectName = QStringLiteral("reminderDaysWindow")});
  shell::TextLabel(w.window, {10, 15, 120, 20}, QStringLiteral("Days Ahead-->"));
  // Three digits still allow up to 999, so TypedDays has to check the range itself.
  w.daysBox = shell::InputBox(w.window, {140, 15, 60, 25}, {.digits = true, .maxLength = 3});
  w.daysBox->setObjectName(QStringLiteral("daysBox"));
  // The null members mean that ReminderDaysWindow keeps no pointers to these buttons.
  static const shell::ButtonSpec<ReminderDaysWindow> kButtons[] = {
      {nullptr,
       "acceptButton",
       "&Accept",
       {110, 55, 80, 25},
       kAccept,
       "Keep The Days Ahead In The Register",
       Qt::Key_A},
      {nullptr, "exitButton", "&Exit", {240, 55, 70, 25}, kExit, "Close & Exit", Qt::Key_E},
  };
  shell::AddButtons<ReminderDaysWindow>(w, kButtons);
  // Filled before RunReminderDaysWindow takes its baseline, so the stored value does not count as
  // a change.
  w.daysBox->setText(QString::number(records::ReminderDays(shell::App().DatabaseId)));
  shell::SetSnapshotControls(kReminderDaysWindowKey, {w.daysBox});
  shell::ShowStandardWindow(w.window, w.daysBox);
}

void RunReminderDaysWindow(ReminderDaysWindow& w) {
  shell::BeginChangeDetection(kReminderDaysWindowKey);
  // True when the days were kept and the window is to close.
  const auto accept = [&] {
    const std::optional<int> days = TypedDays(w);
    if (!days) return false;
    if (!records::SetReminderDays(shell::App().DatabaseId, *days)) {
      shell::ShowError(QStringLiteral("Days Ahead Failed To Be Saved In The Database"));
      w.daysBox->setFocus();
      return false;
    }
    shell::App().DataChanged = shell::kClear;
    return true;
  };
  const shell::LeaveCheck leave{
      .key = kReminderDaysWindowKey,
      .save = accept,
      .question = QStringLiteral("Days Changed..Keep New Days Ahead?\rAre You Sure?.")};
  // Returning true ends the loop, so Accept closes the window only once the days are stored. After
  // a refused or failed Accept, control reaches the focus line and the window stays open.
  shell::RunLeaveCheckedWindow(w.window, kExit, leave, [&](const ui::Event& e) {
    if (e.id == shell::kHelpCommand) {
      help::RunHelpCommand(QLatin1String(kReminderDaysHelpSubject));
    } else if (e.id == kAccept && accept()) {
      return true;
    }
    w.daysBox->setFocus();
    return false;
  });
}

void SetReminderDays() {
  ReminderDaysWindow w;
  OpenReminderDaysWindow(w);
  RunReminderDaysWindow(w);
}

}  // namespace loans
