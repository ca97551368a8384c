#pragma once
// The date picker: a small calendar window at the top-left corner of the screen.

#include <QLatin1String>
#include <optional>

#include "records/date.h"
#include "ui/window.h"

class QCalendarWidget;
class QPushButton;
class QWidget;

namespace preferences {

// DatePickerCaller of the two windows that open the picker.
inline constexpr QLatin1String kAssetWindowDateCaller("W1D1");
inline constexpr QLatin1String kWorkingDateWindowDateCaller("W32D1");

struct DatePickerWindow {
  ui::Window window;
  QCalendarWidget* calendar = nullptr;
  QPushButton* cancelButton = nullptr;
  QPushButton* acceptButton = nullptr;
};

void OpenDatePickerWindow(DatePickerWindow& w);

// Lets the person pick a date. `caller` (the window named by DatePickerCaller) is disabled while
// the picker is open. Leaves the date as dd/mm/yyyy in WorkingDate, or "" when cancelled, and
// on Accept puts the date's value in seconds into ReplyCode.
void PickDate(QWidget* caller);

// The date the person picks for a date box of `caller` (named `callerKey` as DatePickerCaller
// names it), nullopt when the picker was cancelled or closed.
std::optional<records::Date> PickedDate(QWidget* caller, QLatin1String callerKey);

}  // namespace preferences
