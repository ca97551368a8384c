#pragma once
// How many days ahead a loan's due date counts as due soon in the day's reminders and their
// report: kept in the register, so every copy of it reminds alike.

#include <QLatin1String>

#include "ui/window.h"

class QLineEdit;

namespace loans {

inline constexpr QLatin1String kReminderDaysWindowKey("W170");
inline constexpr char kReminderDaysHelpSubject[] = "LOAN REMINDERS";
// The most days ahead the reminders may look: a year.
inline constexpr int kMostReminderDays = 366;

struct ReminderDaysWindow {
  ui::Window window;
  QLineEdit* daysBox = nullptr;
};

void OpenReminderDaysWindow(ReminderDaysWindow& w);
void RunReminderDaysWindow(ReminderDaysWindow& w);

// Opens and runs the window.
void SetReminderDays();

}  // namespace loans
