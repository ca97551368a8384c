#include "loans/loan_reminders.h"

#include "records/reminders.h"
#include "reports/report_frame.h"
#include "shell/app_state.h"
#include "shell/messages.h"

namespace loans {
namespace {

// A message box shows this many lines of the lists; the report has them all.
constexpr int kMessageLines = 20;

}  // namespace

void RemindAtStart() {
  store::Database& db = shell::App().DatabaseId;
  const records::Date today = shell::WorkingDay();
  if (!records::RemindersWanted(db, today)) return;
  const records::Reminders reminders = records::ReadReminders(db, today, records::ReminderDays(db));
  // Nothing due writes nothing: the next start looks again at the cost of a few keyed reads.
  if (reminders.Empty()) return;
  QStringList lines = records::ReminderLines(reminders);
  const qsizetype all = lines.size();
  if (all > kMessageLines) {
    lines = lines.mid(0, kMessageLines);
    lines << QStringLiteral("... and ") + QString::number(all - kMessageLines) +
                 QStringLiteral(" more: Reports > Loans And Checks Due");
  }
  shell::ShowMessage(QStringLiteral("Reminders For ") + today.Shown() + QStringLiteral("\r") +
                     lines.join(QLatin1Char('\r')));
  records::NoteRemindersShown(db, today);
}

void PrintRemindersReport() {
  store::Database& db = shell::App().DatabaseId;
  const records::Date today = shell::WorkingDay();
  const int days = records::ReminderDays(db);
  QStringList lines = records::ReminderLines(records::ReadReminders(db, today, days));
  if (lines.isEmpty()) lines << QStringLiteral("Nothing is due.");
  reports::PrintLines(
      {QLatin1String(kRemindersJobName),
       QStringLiteral("LOANS AND CONDITION CHECKS DUE REPORT >>>>"),
       {QStringLiteral("As at ") + today.Shown() + QStringLiteral(", loans due within ") +
        QString::number(days) + QStringLiteral(" days")},
       3.0f,
       3.5f},
      lines);
}

}  // namespace loans
