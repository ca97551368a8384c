/*
 * Shows a small calendar window and hands back the day accepted in it. PickDate disables the
 * calling window, opens the picker, runs its event loop and enables the caller again. The result
 * is an optional that stays empty unless Accept was pressed.
 */
#include "preferences/date_picker.h"

#include <QCalendarWidget>
#include <QDate>
#include <QPushButton>

#include "shell/window_conventions.h"
#include "ui/events.h"

namespace preferences {
namespace {

enum { kCancel = 1, kAccept };

}  // namespace

void OpenDatePickerWindow(DatePickerWindow& w) {
  // Toolkit colours, no menu and no status bar.
  w.window = ui::CreateWindow(QStringLiteral("Select Date >>>"), 260, 240);
  w.window.frame->setObjectName(QStringLiteral("datePickerWindow"));
  w.calendar = new QCalendarWidget(w.window.client);
  w.calendar->setObjectName(QStringLiteral("calendar"));
  w.calendar->setGeometry(10, 10, 240, 190);
  // Today is preselected, so Accept without a click picks today.
  w.calendar->setSelectedDate(QDate::currentDate());
  w.calendar->setFont(ui::ControlFont());
  static const shell::ButtonSpec<DatePickerWindow> kButtons[] = {
      {&DatePickerWindow::cancelButton,
       "cancelButton",
       "&Cancel",
       {20, 210, 80, 25},
       kCancel,
       "",
       Qt::Key_C},
      {&DatePickerWindow::acceptButton,
       "acceptButton",
       "&Accept",
       {150, 210, 80, 25},
       kAccept,
       "",
       Qt::Key_A},
  };
  shell::AddButtons<DatePickerWindow>(w, kButtons);
  ui::ShowWindowAt(w.window, 0, 0);
  w.calendar->setFocus();
}

std::optional<records::Date> PickDate(QWidget* caller) {
  if (caller) caller->setEnabled(false);
  DatePickerWindow w;
  OpenDatePickerWindow(w);
  std::optional<records::Date> picked;
  // Cancel and the close box leave no pick.
  shell::RunWindowLoop(
      w.window, kCancel,
      [&](const ui::Event& e) {
        if (e.id != kAccept) return false;
        // The day is read before the handler returns true, which ends the loop.
        picked = records::Date::FromQDate(w.calendar->selectedDate());
        return true;
      },
      [&] {
        // Undoes the disabling at the top; without it the caller would take no more input.
        if (caller) caller->setEnabled(true);
      });
  return picked;
}

}  // namespace preferences
