#pragma once
// Objects left with the museum (for identification, as a possible gift or purchase, for a loan
// in): an entry numbered by the program (E2026.1), its date, depositor, owner if another, reason,
// who received the objects, the owner's requirements and the date they are due back, and a line
// for each object left. Each line ends in an outcome: given back to the depositor, acquired as an
// asset of the register, or taken in as a loan.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "records/date.h"
#include "store/database.h"

namespace records {

inline constexpr QLatin1String kEntryReturned("returned");
inline constexpr QLatin1String kEntryAcquired("acquired");
inline constexpr QLatin1String kEntryLoanIn("loan in");

struct ObjectEntry {
  qint64 entry = 0;  // 0 for one not yet saved
  QString reference;
  Date enteredOn;
  qint64 depositor = 0;
  qint64 owner = 0;  // 0 when the depositor owns them
  QString reason;
  QString receivedBy;
  QString requirements;
  std::optional<Date> returnDue;
};

struct EntryLine {
  qint64 line = 0;
  QString temporaryNumber;
  QString description;
  int count = 1;
  QString putAt;
  QString outcome;  // "" while the museum holds it
  std::optional<Date> outcomeOn;
  qint64 record = 0;  // the asset it became, when acquired or taken in
};

enum class EntryFault { None, NoDepositor, NoLines, BadCount, AlreadySettled, WriteFailed };

// Writes the entry under the next E reference of its date's year with its lines, in one
// transaction; the keys and reference are written into `entry` and `lines`.
EntryFault RecordObjectEntry(store::Database& db, ObjectEntry& entry, QList<EntryLine>& lines);
std::optional<ObjectEntry> ReadObjectEntry(store::Database& db, qint64 entry);
QList<EntryLine> EntryLines(store::Database& db, qint64 entry);

// Settles a line still held: given back on `on` (kEntryReturned), or become the asset `record`
// (kEntryAcquired, kEntryLoanIn).
EntryFault SettleEntryLine(store::Database& db, qint64 line, const QString& outcome, const Date& on,
                           qint64 record = 0);

// Writes an entry's details as they are now (the owner's requirements and the return date are
// often settled after the objects came in); its reference, date and lines stay as they are.
EntryFault SaveObjectEntry(store::Database& db, const ObjectEntry& entry);

// One entry as the entry window lists it.
struct EntrySummary {
  qint64 entry = 0;
  QString reference;
  Date enteredOn;
  QString depositor;  // as PartyShown gives it
  int lines = 0;
  int held = 0;  // lines not yet settled
};
// Every entry, newest first.
QList<EntrySummary> ListObjectEntries(store::Database& db);

// What an exit "Returned to depositor" records as its reason.
inline constexpr QLatin1String kReasonReturnedToDepositor("Returned to depositor");

struct EntryReturn {
  EntryFault fault = EntryFault::None;
  qint64 exit = 0;
  QString reference;  // the exit's
};
// Gives `lines` of `entry` back to its depositor on `on`: an object exit to the depositor that
// lists the lines, and each line settled returned; all of it or nothing (AlreadySettled when a
// line has an outcome already or is not the entry's).
EntryReturn ReturnEntryLines(store::Database& db, qint64 entry, const QList<qint64>& lines,
                             const Date& on);
// The entry lines an exit gave back, in the order they were listed.
QList<EntryLine> ExitEntryLines(store::Database& db, qint64 exit);

// An entry whose objects should have gone back: its return date is before `today` and a line is
// still held.
struct EntryDue {
  qint64 entry = 0;
  QString reference;
  QString depositor;
  Date returnDue;
  int held = 0;
};
// Those due back before `today`, by date: a range of the return date's index.
QList<EntryDue> EntriesPastReturn(store::Database& db, const Date& today);

// An entry an object came by (its line became the asset), as its object record lists it.
struct EntryOfObject {
  qint64 entry = 0;
  QString reference;
  Date enteredOn;
  QString depositor;  // as PartyShown gives it
  QString outcome;
};
// The entries of the asset `record`, newest first: a range of the entry lines' index by record.
QList<EntryOfObject> EntriesOf(store::Database& db, qint64 record);

}  // namespace records
