/*
 * Keeps a register of objects left by a depositor: one object_entries row for each entry and an
 * entry_lines row for each object, which counts as held while its outcome is ''. Recording writes
 * the entry and its lines together; settling a line, alone or through an exit to the depositor,
 * moves it once from '' to an outcome. Both ways of settling test for '' in the UPDATE itself, so
 * a settled line is not settled again. The lists work out what is held by counting lines at the
 * moment they are read. Dates are stored as ISO text, which sorts and compares in date order.
 */
#include "records/object_entries.h"

#include "records/loans.h"
#include "records/movements.h"
#include "records/parties.h"
#include "records/transaction.h"
#include "store/statement.h"

namespace records {

namespace {

// An absent date gives an empty string, which EntriesPastReturn leaves out by its test on
// return_due.
QString IsoOf(const std::optional<Date>& date) {
  return date ? date->Iso() : QString();
}

// Key 0 stands for no party and is refused without a query; any other key must belong to a party
// that can be read.
bool PartyThere(store::Database& db, qint64 party) {
  return party != 0 && ReadParty(db, party).has_value();
}

// A line read with the columns line, temporary_number, description, count, put_at, outcome,
// outcome_on, record in that order.
EntryLine LineOfRow(const store::Query& q) {
  // The values are taken by position, so EntryLines and ExitEntryLines must both keep their SELECT
  // lists in this order.
  return {q.Integer(0),
          q.Text(1),
          q.Text(2),
          int(q.Integer(3)),
          q.Text(4),
          q.Text(5),
          Date::FromIso(q.Text(6)),
          q.Integer(7)};
}

}  // namespace

// The checks come before the transaction, so a refused entry takes no reference.
EntryFault RecordObjectEntry(store::Database& db, ObjectEntry& entry, QList<EntryLine>& lines) {
  if (!PartyThere(db, entry.depositor)) return EntryFault::NoDepositor;
  if (lines.isEmpty()) return EntryFault::NoLines;
  for (const EntryLine& line : lines) {
    if (line.count < 1) return EntryFault::BadCount;
  }
  // The keys and the reference go into copies first. If a later insert fails, the caller's entry
  // and lines still look unsaved and can be recorded again.
  ObjectEntry written = entry;
  QList<EntryLine> writtenLines = lines;
  const bool ok = RunInTransaction(db, [&] {
    // The year is that of the entry's own date, not of the day it is typed: an entry dated in 2025
    // but saved in 2026 takes an E2025 number. The number is drawn inside the transaction that
    // writes the row using it.
    const std::optional<QString> next = FreshReference(
        db, QStringLiteral("E"), entry.enteredOn.year, QStringLiteral("object_entries"));
    if (!next) return false;
    store::Statement insert(
        db, QStringLiteral("INSERT INTO object_entries(reference, entered_on, depositor, owner, "
                           "reason, received_by, requirements, return_due) VALUES (?, ?, ?, ?, "
                           "?, ?, ?, ?)"));
    if (!insert
             .Run({*next, entry.enteredOn.Iso(), QString::number(entry.depositor),
                   QString::number(entry.owner), entry.reason, entry.receivedBy, entry.requirements,
                   IsoOf(entry.returnDue)})
             .ok) {
      return false;
    }
    // Read before the lines are inserted, because each of them stores this key as its entry.
    written.entry = insert.LastInsertedKey();
    written.reference = *next;
    store::Statement line(db, QStringLiteral("INSERT INTO entry_lines(entry, temporary_number, "
                                             "description, count, put_at) VALUES (?, ?, ?, ?, ?)"));
    for (EntryLine& each : writtenLines) {
      if (!line.Run({QString::number(written.entry), each.temporaryNumber, each.description,
                     QString::number(each.count), each.putAt})
               .ok) {
        // One failed line gives up the whole transaction, so no entry is left with only part of
        // its lines.
        return false;
      }
      each.line = line.LastInsertedKey();
    }
    return true;
  });
  if (!ok) return EntryFault::WriteFailed;
  entry = written;
  lines = writtenLines;
  return EntryFault::None;
}

std::optional<ObjectEntry> ReadObjectEntry(store::Database& db, qint64 key) {
  store::Query q(db,
                 QStringLiteral("SELECT entry, reference, entered_on, depositor, owner, reason, "
                                "received_by, requirements, return_due FROM object_entries "
                                "WHERE entry = ?"),
                 {QString::number(key)});
  if (!q.Next()) return std::nullopt;
  // The values follow the order of ObjectEntry's fields. An entry date that can't be read becomes
  // a default Date, while a return date that can't be read stays absent.
  return ObjectEntry{q.Integer(0), q.Text(1),    Date::FromIso(q.Text(2)).value_or(Date{}),
                     q.Integer(3), q.Integer(4), q.Text(5),
                     q.Text(6),    q.Text(7),    Date::FromIso(q.Text(8))};
}

QList<EntryLine> EntryLines(store::Database& db, qint64 entry) {
  QList<EntryLine> lines;
  store::Query q(db,
                 QStringLiteral("SELECT line, temporary_number, description, count, put_at, "
                                "outcome, outcome_on, record FROM entry_lines WHERE entry = ? "
                                "ORDER BY line"),
                 {QString::number(entry)});
  while (q.Next()) {
    lines.append(LineOfRow(q));
  }
  return lines;
}

EntryFault SettleEntryLine(store::Database& db, qint64 line, const QString& outcome, const Date& on,
                           qint64 record) {
  // Only the three outcomes are accepted; '' is refused too, so a settled line can't be put back
  // to held through here.
  if (outcome != kEntryReturned && outcome != kEntryAcquired && outcome != kEntryLoanIn) {
    return EntryFault::WriteFailed;
  }
  const store::ChangeResult settled = store::Update(
      db,
      QStringLiteral("UPDATE entry_lines SET outcome = ?, outcome_on = ?, record = NULLIF(?, 0) "
                     "WHERE line = ? AND outcome = ''"),
      {outcome, on.Iso(), QString::number(record), QString::number(line)});
  if (!settled.ok) return EntryFault::WriteFailed;
  // A key that matches no line also changes 0 rows and is reported as AlreadySettled.
  return settled.changes == 1 ? EntryFault::None : EntryFault::AlreadySettled;
}

EntryFault SaveObjectEntry(store::Database& db, const ObjectEntry& entry) {
  if (!PartyThere(db, entry.depositor)) return EntryFault::NoDepositor;
  const store::ChangeResult saved = store::Update(
      db,
      QStringLiteral("UPDATE object_entries SET depositor = ?, owner = ?, reason = ?, "
                     "received_by = ?, requirements = ?, return_due = ? WHERE entry = ?"),
      {QString::number(entry.depositor), QString::number(entry.owner), entry.reason,
       entry.receivedBy, entry.requirements, IsoOf(entry.returnDue), QString::number(entry.entry)});
  // SQLite counts a matched row as changed even when its values are the same, so saving an
  // unedited entry succeeds; 0 changes means there is no such entry.
  return saved.ok && saved.changes == 1 ? EntryFault::None : EntryFault::WriteFailed;
}

QList<EntrySummary> ListObjectEntries(store::Database& db) {
  QList<EntrySummary> entries;
  // The two counts give all lines and those still held: an entry of three lines with one returned
  // shows 3 and 2. The LEFT JOIN keeps an entry whose depositor has no party row. Order is by key,
  // so a back-dated entry stands where it was saved, not by its date.
  store::Query q(db, QStringLiteral("SELECT e.entry, e.reference, e.entered_on, p.name, "
                                    "p.organisation, (SELECT count(*) FROM entry_lines l WHERE "
                                    "l.entry = e.entry), (SELECT count(*) FROM entry_lines l "
                                    "WHERE l.entry = e.entry AND l.outcome = '') FROM "
                                    "object_entries e LEFT JOIN parties p ON p.party = "
                                    "e.depositor ORDER BY e.entry DESC"));
  while (q.Next()) {
    // Only the fields read here are filled in, so that PartyShown words the depositor as it does
    // elsewhere.
    Party party;
    party.name = q.Text(3);
    party.organisation = q.Text(4);
    entries.append({q.Integer(0), q.Text(1), Date::FromIso(q.Text(2)).value_or(Date{}),
                    PartyShown(party), int(q.Integer(5)), int(q.Integer(6))});
  }
  return entries;
}

EntryReturn ReturnEntryLines(store::Database& db, qint64 entry, const QList<qint64>& lines,
                             const Date& on) {
  const std::optional<ObjectEntry> read = ReadObjectEntry(db, entry);
  // An entry that can't be found is reported as WriteFailed, before anything is written.
  if (!read) return {.fault = EntryFault::WriteFailed};
  if (lines.isEmpty()) return {.fault = EntryFault::NoLines};
  const std::optional<Party> depositor = ReadParty(db, read->depositor);
  if (!depositor) return {.fault = EntryFault::NoDepositor};
  ObjectExit exit{.exitedOn = on,
                  .reason = QString(kReasonReturnedToDepositor),
                  .recipient = PartyShown(*depositor)};
  // Set inside the transaction's function, which can only return true or false, to tell a line
  // that was not open from a write that failed.
  EntryFault fault = EntryFault::None;
  const bool ok = RunInTransaction(db, [&] {
    // The exit is written first because each link row needs its key.
    if (!RecordObjectExit(db, exit, {})) return false;
    store::Statement link(db,
                          QStringLiteral("INSERT INTO exit_entry_lines(exit, line) VALUES (?, ?)"));
    store::Statement settle(db, QStringLiteral("UPDATE entry_lines SET outcome = ?, outcome_on = ? "
                                               "WHERE line = ? AND entry = ? AND outcome = ''"));
    for (const qint64 line : lines) {
      const store::ChangeResult settled =
          settle.Run({kEntryReturned, on.Iso(), QString::number(line), QString::number(entry)});
      if (settled.ok && settled.changes != 1) fault = EntryFault::AlreadySettled;
      if (!settled.ok || settled.changes != 1) return false;
      // Links are inserted in the order of the caller's list, which ExitEntryLines gets back by
      // sorting on rowid.
      if (!link.Run({QString::number(exit.exit), QString::number(line)}).ok) return false;
    }
    return true;
  });
  // A fault still None here means a write failed rather than a line being settled already.
  if (!ok) return {.fault = fault == EntryFault::None ? EntryFault::WriteFailed : fault};
  return {.fault = EntryFault::None, .exit = exit.exit, .reference = exit.reference};
}

QList<EntryLine> ExitEntryLines(store::Database& db, qint64 exit) {
  QList<EntryLine> lines;
  store::Query q(db,
                 QStringLiteral("SELECT l.line, l.temporary_number, l.description, l.count, "
                                "l.put_at, l.outcome, l.outcome_on, l.record FROM "
                                "exit_entry_lines x JOIN entry_lines l ON l.line = x.line "
                                "WHERE x.exit = ? ORDER BY x.rowid"),
                 {QString::number(exit)});
  while (q.Next()) {
    lines.append(LineOfRow(q));
  }
  return lines;
}

QList<EntryDue> EntriesPastReturn(store::Database& db, const Date& today) {
  QList<EntryDue> due;
  // The comparison is strict: with today 2026-03-10, an entry due 2026-03-09 is listed and one due
  // 2026-03-10 is not. SQLite lets the WHERE clause use the alias held, so entries with every line
  // settled drop out.
  store::Query q(db,
                 QStringLiteral("SELECT e.entry, e.reference, p.name, p.organisation, "
                                "e.return_due, (SELECT count(*) FROM entry_lines l WHERE l.entry "
                                "= e.entry AND l.outcome = '') AS held FROM object_entries e "
                                "LEFT JOIN parties p ON p.party = e.depositor WHERE e.return_due "
                                "<> '' AND e.return_due < ? AND held > 0 "
                                "ORDER BY e.return_due, e.entry"),
                 {today.Iso()});
  while (q.Next()) {
    Party party;
    party.name = q.Text(2);
    party.organisation = q.Text(3);
    due.append({q.Integer(0), q.Text(1), PartyShown(party),
                Date::FromIso(q.Text(4)).value_or(Date{}), int(q.Integer(5))});
  }
  return due;
}

QList<EntryOfObject> EntriesOf(store::Database& db, qint64 record) {
  QList<EntryOfObject> entries;
  // The rows come from the lines, so an entry with two lines that became the same asset is listed
  // twice, the later line first.
  store::Query q(
      db,
      QStringLiteral("SELECT e.entry, e.reference, e.entered_on, p.name, p.organisation, "
                     "l.outcome FROM entry_lines l JOIN object_entries e ON e.entry = "
                     "l.entry LEFT JOIN parties p ON p.party = e.depositor "
                     "WHERE l.record = ? ORDER BY e.entry DESC, l.line DESC"),
      {QString::number(record)});
  while (q.Next()) {
    Party party;
    party.name = q.Text(3);
    party.organisation = q.Text(4);
    entries.append({q.Integer(0), q.Text(1), Date::FromIso(q.Text(2)).value_or(Date{}),
                    PartyShown(party), q.Text(5)});
  }
  return entries;
}

}  // namespace records
