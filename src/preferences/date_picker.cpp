#include "preferences/date_picker.h"

#include <QCalendarWidget>
#include <QDate>
#include <QPushButton>

#include "shell/app_state.h"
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

void PickDate(QWidget* caller) {
  shell::AppState& app = shell::App();
  const QString who = app.DatePickerCaller;
  const bool disable =
      caller && (who == kAssetWindowDateCaller || who == kWorkingDateWindowDateCaller);
  if (disable) caller->setEnabled(false);
  DatePickerWindow w;
  OpenDatePickerWindow(w);
  for (;;) {
    const ui::Event e = ui::WaitEvent();
    if (e.kind == ui::EventKind::Close) {
      app.WorkingDate = QString();
      break;
    }
    if (e.window != w.window.frame) continue;
    if (e.id == kCancel) {
      app.WorkingDate = QString();
      break;
    }
    if (e.id == kAccept) {
      const QDate picked = w.calendar->selectedDate();
      app.ReplyCode = qint32(picked.startOfDay(Qt::UTC).toSecsSinceEpoch());
      app.WorkingDate = picked.toString(QStringLiteral("dd/MM/yyyy"));
      break;
    }
  }
  if (disable) caller->setEnabled(true);
  ui::DestroyWindow(w.window);
}

}  // namespace preferences
