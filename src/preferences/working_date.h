#pragma once
// The working date: typed or picked, checked, and once accepted shown in the main window's
// status bar and in every window opened afterwards.

#include <QLatin1String>

#include "shell/window_conventions.h"
#include "ui/window.h"

class QLineEdit;

namespace preferences {

// Change detection of the working date box.
inline constexpr QLatin1String kWorkingDateWindowKey("W32");

struct WorkingDateWindow {
  ui::Window window;
  shell::DateBox date;
  QLineEdit* dateBox = nullptr;  // date.box, which the checks focus
};

void OpenWorkingDateWindow(WorkingDateWindow& w);
// Writes WorkingDate, StatusBarDate (when a date is accepted), DatePickerCaller, DataChanged.
void RunWorkingDateWindow(WorkingDateWindow& w);
// Checks WorkingDate; RecordsExist says whether it is a date.
void CheckWorkingDate(WorkingDateWindow& w);
// StatusBarDate <- WorkingDate, shown in the main window at once.
void AcceptWorkingDate();

}  // namespace preferences
