#pragma once
// What must not be missed: loans overdue, loans due within the days the register asks (14 unless
// set), condition checks whose date has come, and objects left with the museum past their
// return date. Read once a day at the first start, and on
// demand as a report; every list is a range of an index, so a large register starts as fast.

#include <QList>
#include <QString>
#include <QStringList>

#include "records/condition_checks.h"
#include "records/date.h"
#include "records/loans.h"
#include "records/object_entries.h"
#include "store/database.h"

namespace records {

inline constexpr int kDefaultReminderDays = 14;

struct Reminders {
  QList<LoanDue> overdue;  // due before `today`
  QList<LoanDue> dueSoon;  // due from `today` to `today` + days
  QList<CheckDue> checksDue;
  QList<EntryDue> entriesPastReturn;  // objects left with the museum past their return date
  bool Empty() const {
    return overdue.isEmpty() && dueSoon.isEmpty() && checksDue.isEmpty() &&
           entriesPastReturn.isEmpty();
  }
};

// The days ahead a loan counts as due soon, as the register keeps it.
int ReminderDays(store::Database& db);
bool SetReminderDays(store::Database& db, int days);

Reminders ReadReminders(store::Database& db, const Date& today, int days);

// The lists as lines of text, each list under its heading; none for an empty list.
QStringList ReminderLines(const Reminders& reminders);

// Whether the reminders have not been shown on `today` yet; and the note that they have.
bool RemindersWanted(store::Database& db, const Date& today);
bool NoteRemindersShown(store::Database& db, const Date& today);

}  // namespace records
