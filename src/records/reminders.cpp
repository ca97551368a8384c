/*
 * Gathers what is due from the loans, condition checks and object entries, and turns it into lines
 * of text. ReadReminders takes the number of days from its caller, who can get it from
 * ReminderDays; ReminderLines then works on the gathered lists alone, without the database. The
 * days setting and the date of the last showing are two named rows of procedure_notes.
 * NoteRemindersShown has to follow a showing, or RemindersWanted keeps answering yes for that day.
 */
#include "records/reminders.h"

namespace records {

namespace {

constexpr QLatin1String kDaysNote("reminder_days");
constexpr QLatin1String kShownNote("reminders_shown_on");

QString Note(store::Database& db, QLatin1String name) {
  store::Query query(db, QStringLiteral("SELECT value FROM procedure_notes WHERE name = ?"),
                     {QString(name)});
  return query.Next() ? query.Text(0) : QString();
}

// The first write of a name inserts its row and later ones replace the value, so each name keeps
// one row.
bool WriteNote(store::Database& db, QLatin1String name, const QString& value) {
  return store::Update(db,
                       QStringLiteral("INSERT INTO procedure_notes(name, value) VALUES (?, ?) "
                                      "ON CONFLICT(name) DO UPDATE SET value = excluded.value"),
                       {QString(name), value})
      .ok;
}

QString LoanLine(const LoanDue& loan) {
  return QStringLiteral("  ") + loan.reference + QStringLiteral("  ") +
         (loan.direction == LoanDirection::Out ? QStringLiteral("to ") : QStringLiteral("from ")) +
         loan.party + QStringLiteral("  due ") + loan.dueOn.Shown() + QStringLiteral("  ") +
         QString::number(loan.outstanding) + QStringLiteral(" object(s) not back");
}

}  // namespace

int ReminderDays(store::Database& db) {
  bool number = false;
  const int days = Note(db, kDaysNote).toInt(&number);
  // A note that is absent, is no number or is below 0 gives the default: "" and "-3" both give 14,
  // while "0" is kept as 0.
  return number && days >= 0 ? days : kDefaultReminderDays;
}

bool SetReminderDays(store::Database& db, int days) {
  return days >= 0 && WriteNote(db, kDaysNote, QString::number(days));
}

Reminders ReadReminders(store::Database& db, const Date& today, int days) {
  Reminders reminders;
  // One query serves both lists. With today 10 March and 14 days it asks for loans due by 24
  // March; one due on 9 March is overdue, one due on 10 March is still due soon.
  for (const LoanDue& loan : LoansDueBy(db, today.AddDays(days))) {
    (loan.dueOn < today ? reminders.overdue : reminders.dueSoon).append(loan);
  }
  reminders.checksDue = ConditionChecksDue(db, today);
  reminders.entriesPastReturn = EntriesPastReturn(db, today);
  return reminders;
}

QStringList ReminderLines(const Reminders& reminders) {
  QStringList lines;
  if (!reminders.overdue.isEmpty()) {
    lines << QStringLiteral("Loans overdue:");
    for (const LoanDue& loan : reminders.overdue) lines << LoanLine(loan);
  }
  if (!reminders.dueSoon.isEmpty()) {
    lines << QStringLiteral("Loans due soon:");
    for (const LoanDue& loan : reminders.dueSoon) lines << LoanLine(loan);
  }
  if (!reminders.checksDue.isEmpty()) {
    lines << QStringLiteral("Condition checks due:");
    for (const CheckDue& check : reminders.checksDue) {
      // The object number takes its two blanks along, so a check without one leaves no gap in the
      // line.
      lines << QStringLiteral("  ") + check.assetNumber + QStringLiteral("  ") +
                   (check.objectNumber.isEmpty() ? QString()
                                                 : check.objectNumber + QStringLiteral("  ")) +
                   check.name + QStringLiteral("  due ") + check.nextCheckOn.Shown() +
                   QStringLiteral("  last found ") + check.lastCondition;
    }
  }
  if (!reminders.entriesPastReturn.isEmpty()) {
    lines << QStringLiteral("Objects left past their return date:");
    for (const EntryDue& entry : reminders.entriesPastReturn) {
      lines << QStringLiteral("  ") + entry.reference + QStringLiteral("  from ") +
                   entry.depositor + QStringLiteral("  due back ") + entry.returnDue.Shown() +
                   QStringLiteral("  ") + QString::number(entry.held) +
                   QStringLiteral(" object(s) held");
    }
  }
  return lines;
}

bool RemindersWanted(store::Database& db, const Date& today) {
  // The dates are compared as text for inequality, so the reminders are also wanted when nothing
  // was noted yet or the noted day lies after today.
  return Note(db, kShownNote) != today.Iso();
}

bool NoteRemindersShown(store::Database& db, const Date& today) {
  return WriteNote(db, kShownNote, today.Iso());
}

}  // namespace records
