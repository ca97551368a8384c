#pragma once
// The reminders of loans overdue and due soon and of condition checks due: one message at the
// first start of a day that has any, and the same lists printed as a report.

namespace loans {

inline constexpr char kRemindersJobName[] = "Tessary LoansAndChecksDue";

// At start-up: the message, when the reminders have not been shown today and there are any.
void RemindAtStart();

// The print dialog, then the reminders as a report (one line saying so when nothing is due).
void PrintRemindersReport();

}  // namespace loans
