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
  w.calendar = new QCalendarWidget(w.window.client);
  w.calendar->setObjectName(QStringLiteral("calendar"));
  w.calendar->setGeometry(10, 10, 240, 190);
  w.calendar->setSelectedDate(QDate::currentDate());
  w.calendar->setFont(ui::ControlFont());
  w.cancelButton = ui::AddButton(w.window, {20, 210, 80, 25}, QStringLiteral("&Cancel"), kCancel);
  w.cancelButton->setObjectName(QStringLiteral("cancelButton"));
  w.acceptButton = ui::AddButton(w.window, {150, 210, 80, 25}, QStringLiteral("&Accept"), kAccept);
  w.acceptButton->setObjectName(QStringLiteral("acceptButton"));
  shell::AltShortcut(w.window, Qt::Key_A, kAccept);
  shell::AltShortcut(w.window, Qt::Key_C, kCancel);
  ui::ShowWindowAt(w.window, 0, 0);
  w.calendar->setFocus();
}

std::optional<records::Date> PickDate(QWidget* caller) {
  if (caller) caller->setEnabled(false);
  DatePickerWindow w;
  OpenDatePickerWindow(w);
  std::optional<records::Date> picked;
  for (;;) {
    const ui::Event e = ui::WaitEvent();
    if (e.kind == ui::EventKind::Close) break;
    if (e.window != w.window.frame) continue;
    if (e.id == kCancel) break;
    if (e.id == kAccept) {
      picked = records::Date::FromQDate(w.calendar->selectedDate());
      break;
    }
  }
  if (caller) caller->setEnabled(true);
  ui::DestroyWindow(w.window);
  return picked;
}

}  // namespace preferences
