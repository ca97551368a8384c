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
// Writes WorkingDate and StatusBarDate (when a date is accepted), DataChanged.
void RunWorkingDateWindow(WorkingDateWindow& w);
// Checks `date`, the text of the box: a refusal shows its message and focuses the box. Returns
// the verdict, which RecordsExist holds too.
bool CheckWorkingDate(WorkingDateWindow& w, const QString& date);
// The working date becomes `date`: WorkingDate and StatusBarDate, shown in the main window at
// once.
void AcceptWorkingDate(const QString& date);

}  // namespace preferences
