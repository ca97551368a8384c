#pragma once
// The date picker: a small calendar window at the top-left corner of the screen.

#include <optional>

#include "records/date.h"
#include "ui/window.h"

class QCalendarWidget;
class QPushButton;
class QWidget;

namespace preferences {

struct DatePickerWindow {
  ui::Window window;
  QCalendarWidget* calendar = nullptr;
  QPushButton* cancelButton = nullptr;
  QPushButton* acceptButton = nullptr;
};

void OpenDatePickerWindow(DatePickerWindow& w);

// Lets the person pick a date; `caller`, the window that asks, is disabled while the picker is
// open. Returns the date accepted, nullopt when the picker was cancelled or closed.
std::optional<records::Date> PickDate(QWidget* caller);

}  // namespace preferences
