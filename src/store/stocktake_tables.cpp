#include "store/stocktake_tables.h"

#include <vector>

namespace store {

namespace {

struct TableStatements {
  QLatin1String table;
  QStringList statements;
};

const std::vector<TableStatements>& AllStatements() {
  static const std::vector<TableStatements> all = {
      {kStocktakesTable,
       {
           // closed_on is '' while the stocktake runs. The counts are kept with each scan so that
           // showing them is one keyed read at any size.
           QStringLiteral("CREATE TABLE IF NOT EXISTS stocktakes ("
                          "stocktake INTEGER PRIMARY KEY, "
                          "reference TEXT NOT NULL UNIQUE, "
                          "started_on TEXT NOT NULL, "
                          "closed_on TEXT NOT NULL DEFAULT '', "
                          "every_location INTEGER NOT NULL DEFAULT 0, "
                          "current_location TEXT NOT NULL DEFAULT '', "
                          "expected INTEGER NOT NULL DEFAULT 0, "
                          "found INTEGER NOT NULL DEFAULT 0, "
                          "elsewhere INTEGER NOT NULL DEFAULT 0, "
                          "unknown INTEGER NOT NULL DEFAULT 0, "
                          "missing INTEGER NOT NULL DEFAULT 0)"),
           // One stocktake runs at a time: every running one would share this index's one key.
           QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS stocktakes_one_running "
                          "ON stocktakes(closed_on) WHERE closed_on = ''"),
       }},
      {kStocktakeLocationsTable,
       {
           QStringLiteral("CREATE TABLE IF NOT EXISTS stocktake_locations ("
                          "stocktake INTEGER NOT NULL, location TEXT NOT NULL, "
                          "PRIMARY KEY (stocktake, location))"),
       }},
      {kStocktakeObjectsTable,
       {
           // expected_at is where the register put the object when the stocktake began (NULL for
           // one found that was not expected); found_at where it was scanned (NULL until then).
           QStringLiteral("CREATE TABLE IF NOT EXISTS stocktake_objects ("
                          "stocktake INTEGER NOT NULL, record INTEGER NOT NULL, "
                          "expected_at TEXT, found_at TEXT, "
                          "PRIMARY KEY (stocktake, record))"),
           QStringLiteral("CREATE INDEX IF NOT EXISTS stocktake_objects_by_record "
                          "ON stocktake_objects(record)"),
           QStringLiteral("CREATE INDEX IF NOT EXISTS stocktake_objects_by_expected "
                          "ON stocktake_objects(stocktake, expected_at)"),
           // An object deleted from the register while a stocktake runs leaves its counts: what it
           // counted in goes with its row. A closed stocktake's counts are its record, kept.
           QStringLiteral(
               "CREATE TRIGGER IF NOT EXISTS stocktake_objects_on_delete AFTER DELETE ON "
               "stocktake_objects WHEN EXISTS (SELECT 1 FROM stocktakes WHERE stocktake = "
               "old.stocktake AND closed_on = '') BEGIN UPDATE stocktakes SET "
               "expected = expected - (old.expected_at IS NOT NULL), "
               "missing = missing - (old.expected_at IS NOT NULL AND old.found_at IS NULL), "
               "found = found - (old.found_at IS NOT NULL AND old.found_at IS old.expected_at), "
               "elsewhere = elsewhere - (old.found_at IS NOT NULL AND old.found_at IS NOT "
               "old.expected_at) WHERE stocktake = old.stocktake; END"),
       }},
      {kStocktakeScansTable,
       {
           QStringLiteral("CREATE TABLE IF NOT EXISTS stocktake_scans ("
                          "scan INTEGER PRIMARY KEY, stocktake INTEGER NOT NULL, "
                          "scanned TEXT NOT NULL, location TEXT NOT NULL, record INTEGER, "
                          "outcome TEXT NOT NULL)"),
           QStringLiteral("CREATE INDEX IF NOT EXISTS stocktake_scans_by_record "
                          "ON stocktake_scans(record)"),
           QStringLiteral("CREATE INDEX IF NOT EXISTS stocktake_scans_by_stocktake "
                          "ON stocktake_scans(stocktake, scan)"),
       }},
      {kStocktakeUnknownTable,
       {
           // A code the register does not know, kept as it was typed, once.
           QStringLiteral("CREATE TABLE IF NOT EXISTS stocktake_unknown ("
                          "stocktake INTEGER NOT NULL, scanned TEXT NOT NULL, "
                          "location TEXT NOT NULL, PRIMARY KEY (stocktake, scanned))"),
       }},
      {kObjectStocktakesTable,
       {
           QStringLiteral("CREATE TABLE IF NOT EXISTS object_stocktakes ("
                          "record INTEGER PRIMARY KEY, "
                          "last_stocktake TEXT NOT NULL DEFAULT '', "
                          "unlocated_on TEXT NOT NULL DEFAULT '')"),
       }},
  };
  return all;
}

}  // namespace

QStringList StocktakeTableStatements() {
  QStringList all;
  for (const TableStatements& table : AllStatements()) all += table.statements;
  return all;
}

QStringList StocktakeTableStatements(QLatin1String table) {
  for (const TableStatements& each : AllStatements()) {
    if (each.table == table) return each.statements;
  }
  return {};
}

bool CreateStocktakeTables(Database& db) {
  for (const QString& statement : StocktakeTableStatements()) {
    if (!Update(db, statement).ok) return false;
  }
  return true;
}

}  // namespace store
