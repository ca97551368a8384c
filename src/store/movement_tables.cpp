/*
 * Makes five tables with their indexes, and two triggers that write an asset's record to
 * location_checks when it is inserted or its LOCATION changes. The assets table has to be there
 * first, since one index and both triggers are on it; dropping it takes them along, and running
 * the statements again brings them back. SuspendLocationNotes and ResumeLocationNotes take the
 * insert trigger away and put it back within one transaction.
 */
#include "store/movement_tables.h"

namespace store {

namespace {

constexpr QLatin1String kInsertTrigger("location_checks_on_insert");
constexpr QLatin1String kUpdateTrigger("location_checks_on_update");

// Shared by the table list and ResumeLocationNotes, so the trigger comes back as it was made. OR
// IGNORE keeps a single row for a record already noted.
QString InsertTriggerStatement() {
  return QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + kInsertTrigger +
         QStringLiteral(
             " AFTER INSERT ON assets BEGIN "
             "INSERT OR IGNORE INTO location_checks(record) VALUES (new.record); END");
}

struct TableStatements {
  QLatin1String table;
  QStringList statements;
};

// Each table with its indexes and triggers, in the order they are made.
const std::vector<TableStatements>& AllStatements() {
  // The update trigger fires whenever an UPDATE sets LOCATION, even to the same value, so WHEN
  // compares the two. IS NOT also handles NULL: NULL to 'Store' is noted and NULL to NULL is not,
  // where <> would miss the first.
  static const std::vector<TableStatements> all = {
      {kObjectRecordsTable,
       {
           // Object numbers are unique as a person reads them, so 1994.37.3 and its lower-case
           // twin of an accession prefix are the same number; NULL for an object without one.
           QStringLiteral("CREATE TABLE IF NOT EXISTS object_records ("
                          "record INTEGER PRIMARY KEY, "
                          "object_number TEXT COLLATE NOCASE UNIQUE, "
                          "normal_location TEXT NOT NULL DEFAULT '', "
                          "parts INTEGER NOT NULL DEFAULT 1, "
                          "status TEXT NOT NULL DEFAULT 'in care')"),
           QStringLiteral("CREATE INDEX IF NOT EXISTS object_records_by_normal_location "
                          "ON object_records(normal_location)"),
           // A scanned or typed asset number is found by a keyed read.
           QStringLiteral("CREATE INDEX IF NOT EXISTS assets_assetno ON assets(ASSETNO)"),
       }},
      {kMovementsTable,
       {
           QStringLiteral("CREATE TABLE IF NOT EXISTS movements ("
                          "movement INTEGER PRIMARY KEY, "
                          "reference TEXT NOT NULL UNIQUE, "
                          "moved_on TEXT NOT NULL, "
                          "reason TEXT NOT NULL, "
                          "note TEXT NOT NULL DEFAULT '', "
                          "method TEXT NOT NULL DEFAULT '', "
                          "moved_by TEXT NOT NULL DEFAULT '', "
                          "authorised_by TEXT NOT NULL DEFAULT '', "
                          "planned_return TEXT NOT NULL DEFAULT '')"),
           QStringLiteral("CREATE INDEX IF NOT EXISTS movements_by_date ON movements(moved_on)"),
       }},
      {kMovementLinesTable,
       {
           QStringLiteral("CREATE TABLE IF NOT EXISTS movement_lines ("
                          "line INTEGER PRIMARY KEY, "
                          "movement INTEGER NOT NULL, "
                          "record INTEGER NOT NULL, "
                          "from_location TEXT NOT NULL, "
                          "to_location TEXT NOT NULL)"),
           // An asset's history and its last movement are keyed reads of this index.
           QStringLiteral("CREATE INDEX IF NOT EXISTS movement_lines_by_record "
                          "ON movement_lines(record, line)"),
           QStringLiteral("CREATE INDEX IF NOT EXISTS movement_lines_by_movement "
                          "ON movement_lines(movement)"),
       }},
      {kReferenceCountersTable,
       {
           QStringLiteral("CREATE TABLE IF NOT EXISTS reference_counters ("
                          "kind TEXT NOT NULL, year INTEGER NOT NULL, last INTEGER NOT NULL, "
                          "PRIMARY KEY (kind, year))"),
       }},
      {kLocationChecksTable,
       {
           QStringLiteral(
               "CREATE TABLE IF NOT EXISTS location_checks (record INTEGER PRIMARY KEY)"),
           InsertTriggerStatement(),
           QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + kUpdateTrigger +
               QStringLiteral(
                   " AFTER UPDATE OF LOCATION ON assets "
                   "WHEN new.LOCATION IS NOT old.LOCATION BEGIN "
                   "INSERT OR IGNORE INTO location_checks(record) VALUES (new.record); END"),
       }},
  };
  return all;
}

}  // namespace

QStringList MovementTableStatements() {
  QStringList all;
  for (const TableStatements& table : AllStatements()) all += table.statements;
  return all;
}

// An unknown name gives an empty list. When assets is dropped and made again, object_records and
// location_checks are the two whose statements touch it.
QStringList MovementTableStatements(QLatin1String table) {
  for (const TableStatements& each : AllStatements()) {
    if (each.table == table) return each.statements;
  }
  return {};
}

// Ends at the first failure; without a transaction, what was made stays and the next call passes
// over it.
bool CreateMovementTables(Database& db) {
  for (const QString& statement : MovementTableStatements()) {
    if (!Update(db, statement).ok) return false;
  }
  return true;
}

// Both have to be there: with one alone the answer is false.
bool LocationTriggersPresent(Database& db) {
  return CountRows(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
                                      "AND name IN ('") +
                           kInsertTrigger + QStringLiteral("', '") + kUpdateTrigger +
                           QStringLiteral("')")) == 2;
}

bool SuspendLocationNotes(Database& db) {
  // A rollback brings the dropped trigger back, so outside a transaction nothing is dropped.
  // ResumeLocationNotes has to run before the commit, or the drop becomes lasting. The update
  // trigger stays: meanwhile a changed LOCATION is still noted, an inserted asset is not.
  if (!InTransaction(db)) return false;
  // Refuses when the trigger is not there, so a true result means that this call took it away.
  if (CountRows(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND "
                                   "name = '") +
                        kInsertTrigger + QLatin1Char('\'')) != 1) {
    return false;
  }
  return Update(db, QStringLiteral("DROP TRIGGER ") + kInsertTrigger).ok;
}

// With the trigger already in place, IF NOT EXISTS makes this do nothing and succeed.
bool ResumeLocationNotes(Database& db) {
  return Update(db, InsertTriggerStatement()).ok;
}

}  // namespace store
