/*
 * Holds the CREATE statements of twelve tables in one list and hands them out by table name, as a
 * list of names, or run against a database. LoanTableStatements, LoanTables and CreateLoanTables
 * read the same list, so a table added there reaches them all. The list is built on first use and
 * not changed afterwards. The statements are IF NOT EXISTS: running them again leaves existing
 * tables alone, but a column added to the text here does not reach a table that is there already.
 */
#include "store/loan_tables.h"

#include <vector>

namespace store {

namespace {

// One table with its statements in the order they have to run: the table first, as an index on a
// table that is not there fails.
struct TableStatements {
  QLatin1String table;
  QStringList statements;
};

// Ids of other tables are plain integers with no foreign key declared, so SQLite neither checks
// them nor removes the lines of a deleted loan, exit or entry; the code that deletes one has to
// see to its rows. The numbered keys are INTEGER PRIMARY KEY without AUTOINCREMENT: if the highest
// loan, 7, is deleted, the next insert without a key gets 7 again and would take over status lines
// left under it.
const std::vector<TableStatements>& AllStatements() {
  // An optional text left out of an insert comes out as '', and a party, depositor or owner as 0,
  // which SQLite does not normally hand out as a key, so an unset one matches no row. A column
  // that is NOT NULL without a default, such as a loan's reference, direction and status, has to
  // be given or the insert fails. UNIQUE (loan, record) lets an asset stand once on a loan yet on
  // several loans; its index leads with the loan, so finding lines by record needs an index of its
  // own.
  static const std::vector<TableStatements> all = {
      {kPartiesTable,
       {QStringLiteral("CREATE TABLE IF NOT EXISTS parties ("
                       "party INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                       "organisation TEXT NOT NULL DEFAULT '', address TEXT NOT NULL DEFAULT '', "
                       "phone TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '', "
                       "note TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS parties_by_name ON parties(name COLLATE "
                       "NOCASE)")}},
      {kLoansTable,
       {QStringLiteral("CREATE TABLE IF NOT EXISTS loans ("
                       "loan INTEGER PRIMARY KEY, reference TEXT NOT NULL UNIQUE, "
                       "direction TEXT NOT NULL, party INTEGER NOT NULL DEFAULT 0, "
                       "party_contact TEXT NOT NULL DEFAULT '', "
                       "our_contact TEXT NOT NULL DEFAULT '', "
                       "our_authorised_by TEXT NOT NULL DEFAULT '', "
                       "our_authorised_on TEXT NOT NULL DEFAULT '', "
                       "their_authorised_by TEXT NOT NULL DEFAULT '', "
                       "their_authorised_on TEXT NOT NULL DEFAULT '', "
                       "purpose TEXT NOT NULL DEFAULT '', venue TEXT NOT NULL DEFAULT '', "
                       "requested_on TEXT NOT NULL DEFAULT '', agreed_on TEXT NOT NULL DEFAULT '', "
                       "start_on TEXT NOT NULL DEFAULT '', due_on TEXT NOT NULL DEFAULT '', "
                       "returned_on TEXT NOT NULL DEFAULT '', "
                       "conditions TEXT NOT NULL DEFAULT '', credit_line TEXT NOT NULL DEFAULT '', "
                       "cover_kind TEXT NOT NULL DEFAULT '', insurer TEXT NOT NULL DEFAULT '', "
                       "policy TEXT NOT NULL DEFAULT '', cover_value TEXT NOT NULL DEFAULT '', "
                       "cover_from TEXT NOT NULL DEFAULT '', cover_to TEXT NOT NULL DEFAULT '', "
                       "status TEXT NOT NULL)"),
        // The reminders read the active loans by due date: a range of this index.
        QStringLiteral("CREATE INDEX IF NOT EXISTS loans_by_status_due ON loans(status, due_on)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS loans_by_direction ON loans(direction, loan)")}},
      {kLoanStatusLogTable,
       {QStringLiteral("CREATE TABLE IF NOT EXISTS loan_status_log ("
                       "entry INTEGER PRIMARY KEY, loan INTEGER NOT NULL, status TEXT NOT NULL, "
                       "changed_on TEXT NOT NULL, note TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS loan_status_log_by_loan "
                       "ON loan_status_log(loan, entry)")}},
      {kLoanObjectsTable,
       {QStringLiteral("CREATE TABLE IF NOT EXISTS loan_objects ("
                       "line INTEGER PRIMARY KEY, loan INTEGER NOT NULL, record INTEGER NOT NULL, "
                       "agreed_value TEXT NOT NULL DEFAULT '', "
                       "condition_out TEXT NOT NULL DEFAULT '', "
                       "condition_back TEXT NOT NULL DEFAULT '', "
                       "dispatched_on TEXT NOT NULL DEFAULT '', "
                       "returned_on TEXT NOT NULL DEFAULT '', "
                       "came_from TEXT NOT NULL DEFAULT '', UNIQUE (loan, record))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS loan_objects_by_record "
                       "ON loan_objects(record)")}},
      {kStandardWordingsTable,
       {QStringLiteral("CREATE TABLE IF NOT EXISTS standard_wordings ("
                       "wording INTEGER PRIMARY KEY, title TEXT NOT NULL UNIQUE, "
                       "text TEXT NOT NULL)")}},
      {kObjectExitsTable,
       {QStringLiteral("CREATE TABLE IF NOT EXISTS object_exits ("
                       "exit INTEGER PRIMARY KEY, reference TEXT NOT NULL UNIQUE, "
                       "exited_on TEXT NOT NULL, reason TEXT NOT NULL DEFAULT '', "
                       "method TEXT NOT NULL DEFAULT '', recipient TEXT NOT NULL DEFAULT '', "
                       "authorised_by TEXT NOT NULL DEFAULT '', "
                       "signed_by TEXT NOT NULL DEFAULT '', signed_on TEXT NOT NULL DEFAULT '', "
                       "loan INTEGER NOT NULL DEFAULT 0)")}},
      {kObjectExitLinesTable,
       {QStringLiteral("CREATE TABLE IF NOT EXISTS object_exit_lines ("
                       "line INTEGER PRIMARY KEY, exit INTEGER NOT NULL, record INTEGER NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS object_exit_lines_by_exit "
                       "ON object_exit_lines(exit)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS object_exit_lines_by_record "
                       "ON object_exit_lines(record)")}},
      {kConditionChecksTable,
       {QStringLiteral("CREATE TABLE IF NOT EXISTS condition_checks ("
                       "check_no INTEGER PRIMARY KEY, record INTEGER NOT NULL, "
                       "checked_on TEXT NOT NULL, checked_by TEXT NOT NULL DEFAULT '', "
                       "reason TEXT NOT NULL DEFAULT '', condition TEXT NOT NULL, "
                       "completeness TEXT NOT NULL DEFAULT '', hazards TEXT NOT NULL DEFAULT '', "
                       "note TEXT NOT NULL DEFAULT '', recommendations TEXT NOT NULL DEFAULT '', "
                       "next_check_on TEXT NOT NULL DEFAULT '')"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS condition_checks_by_record "
                       "ON condition_checks(record, check_no)"),
        // The checks due are a range of this index, each looked up against its object's last.
        QStringLiteral("CREATE INDEX IF NOT EXISTS condition_checks_by_next "
                       "ON condition_checks(next_check_on)")}},
      {kObjectEntriesTable,
       {QStringLiteral("CREATE TABLE IF NOT EXISTS object_entries ("
                       "entry INTEGER PRIMARY KEY, reference TEXT NOT NULL UNIQUE, "
                       "entered_on TEXT NOT NULL, depositor INTEGER NOT NULL DEFAULT 0, "
                       "owner INTEGER NOT NULL DEFAULT 0, reason TEXT NOT NULL DEFAULT '', "
                       "received_by TEXT NOT NULL DEFAULT '', "
                       "requirements TEXT NOT NULL DEFAULT '', "
                       "return_due TEXT NOT NULL DEFAULT '')"),
        // The reminders read the entries by return date: a range of this index.
        QStringLiteral("CREATE INDEX IF NOT EXISTS object_entries_by_return_due "
                       "ON object_entries(return_due)")}},
      {kEntryLinesTable,
       {QStringLiteral("CREATE TABLE IF NOT EXISTS entry_lines ("
                       "line INTEGER PRIMARY KEY, entry INTEGER NOT NULL, "
                       "temporary_number TEXT NOT NULL DEFAULT '', "
                       "description TEXT NOT NULL DEFAULT '', count INTEGER NOT NULL DEFAULT 1, "
                       "put_at TEXT NOT NULL DEFAULT '', outcome TEXT NOT NULL DEFAULT '', "
                       "outcome_on TEXT NOT NULL DEFAULT '', record INTEGER)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS entry_lines_by_entry ON entry_lines(entry, line)")}},
      {kExitEntryLinesTable,
       {QStringLiteral("CREATE TABLE IF NOT EXISTS exit_entry_lines ("
                       "exit INTEGER NOT NULL, line INTEGER NOT NULL, UNIQUE (exit, line))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS exit_entry_lines_by_line "
                       "ON exit_entry_lines(line)")}},
      {kProcedureNotesTable,
       {QStringLiteral("CREATE TABLE IF NOT EXISTS procedure_notes ("
                       "name TEXT PRIMARY KEY, value TEXT NOT NULL)")}},
  };
  // The static is made once, even when two threads ask first at the same time, and lives until the
  // program ends, so the reference can be kept.
  return all;
}

}  // namespace

// Compared exactly, letter case included: "loans" gives the table and its two indexes, three
// statements, while "Loans" gives an empty list, so a misspelt name shows up as nothing to run
// rather than as an error.
QStringList LoanTableStatements(QLatin1String table) {
  for (const TableStatements& each : AllStatements()) {
    if (each.table == table) return each.statements;
  }
  return {};
}

// Taken from the statements once and kept, so the names and their order cannot drift from what
// CreateLoanTables makes. The names point at the constants' literals and own no memory.
const QList<QLatin1String>& LoanTables() {
  static const QList<QLatin1String> tables = [] {
    QList<QLatin1String> names;
    for (const TableStatements& each : AllStatements()) names.append(each.table);
    return names;
  }();
  return tables;
}

// Stops at the first statement that fails. What was made before it stays unless the caller has a
// transaction open to roll back; calling again then passes over it and goes on.
bool CreateLoanTables(Database& db) {
  for (const TableStatements& table : AllStatements()) {
    for (const QString& statement : table.statements) {
      if (!Update(db, statement).ok) return false;
    }
  }
  return true;
}

}  // namespace store
