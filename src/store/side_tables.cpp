#include "store/side_tables.h"

#include <vector>

#include "store/check_picture_tables.h"
#include "store/import_log.h"
#include "store/loan_tables.h"
#include "store/movement_tables.h"
#include "store/stocktake_tables.h"

namespace store {
namespace {

// The program's own side tables. The search index is built from the assets and follows them by
// its triggers, so it needs no key and a restore builds it instead of copying it.
std::vector<SideTable> OwnSideTables() {
  std::vector<SideTable> tables = {
      {QStringLiteral("imported_files"), QString(), true, {ImportLogStatement()}, nullptr},
      // The folder the last back-up went to, offered for the next one.
      {QStringLiteral("backup_places"),
       QString(),
       true,
       {QStringLiteral("CREATE TABLE IF NOT EXISTS backup_places(FOLDER TEXT, "
                       "record INTEGER PRIMARY KEY AUTOINCREMENT)")},
       nullptr},
      // The mapping each set of sheet headings was last imported with.
      {QStringLiteral("import_mappings"), QString(), true, {ImportMappingsStatement()}, nullptr},
      {QLatin1String(kSearchIndexTable),
       QString(),
       false,
       {},
       [](Database& db, const BuildProgress& progress, IndexCheck check) {
         return EnsureSearchIndex(db, progress, check);
       }},
      // What the museum records of each object, and where each object went: rows of an asset go
      // with it. The location checks are only what start-up has still to look at, so a restore
      // does not carry them.
      {QLatin1String(kObjectRecordsTable), QStringLiteral("record"), true,
       MovementTableStatements(kObjectRecordsTable), nullptr},
      {QLatin1String(kMovementsTable), QString(), true, MovementTableStatements(kMovementsTable),
       nullptr},
      {QLatin1String(kMovementLinesTable), QStringLiteral("record"), true,
       MovementTableStatements(kMovementLinesTable), nullptr},
      {QLatin1String(kReferenceCountersTable), QString(), true,
       MovementTableStatements(kReferenceCountersTable), nullptr},
      {QLatin1String(kLocationChecksTable), QStringLiteral("record"), false,
       MovementTableStatements(kLocationChecksTable), nullptr},
      // Stocktakes: what each expected and found; an object's rows go with it.
      {QLatin1String(kStocktakesTable), QString(), true, StocktakeTableStatements(kStocktakesTable),
       nullptr},
      {QLatin1String(kStocktakeLocationsTable), QString(), true,
       StocktakeTableStatements(kStocktakeLocationsTable), nullptr},
      {QLatin1String(kStocktakeObjectsTable), QStringLiteral("record"), true,
       StocktakeTableStatements(kStocktakeObjectsTable), nullptr},
      {QLatin1String(kStocktakeScansTable), QStringLiteral("record"), true,
       StocktakeTableStatements(kStocktakeScansTable), nullptr},
      {QLatin1String(kStocktakeUnknownTable), QString(), true,
       StocktakeTableStatements(kStocktakeUnknownTable), nullptr},
      {QLatin1String(kObjectStocktakesTable), QStringLiteral("record"), true,
       StocktakeTableStatements(kObjectStocktakesTable), nullptr},
  };
  // The loans and what goes with them; a loan's objects, exit lines and condition checks are
  // an asset's rows.
  for (const QLatin1String table : LoanTables()) {
    const bool ofAsset = table == kLoanObjectsTable || table == kObjectExitLinesTable ||
                         table == kConditionChecksTable;
    tables.push_back({QLatin1String(table), ofAsset ? QStringLiteral("record") : QString(), true,
                      LoanTableStatements(table), nullptr});
  }
  // The pictures of the condition checks: an asset's rows, as its checks are.
  tables.push_back({QLatin1String(kConditionCheckPicturesTable), QStringLiteral("record"), true,
                    CheckPictureTableStatements(), nullptr});
  return tables;
}

std::vector<Upgrade> OwnUpgrades() {
  return {
      // The first numbered register: the tables earlier builds made as they needed them.
      {1,
       [](Database& db) {
         return MakeSideTable(db, QStringLiteral("imported_files")) &&
                MakeSideTable(db, QStringLiteral("backup_places"));
       }},
      // Object records and movements; start-up then begins each object's history.
      {2, [](Database& db) { return CreateMovementTables(db); }},
      // The mapping last used for each set of sheet headings.
      {3, [](Database& db) { return MakeSideTable(db, QStringLiteral("import_mappings")); }},
      // Stocktakes and each object's last stocktake.
      {4, [](Database& db) { return CreateStocktakeTables(db); }},
      // People and organisations, loans, object exits and condition checks.
      {5, [](Database& db) { return CreateLoanTables(db); }},
      // Which entry lines each exit gave back to their depositor.
      {6, [](Database& db) { return MakeSideTable(db, QLatin1String(kExitEntryLinesTable)); }},
      // The pictures of the condition checks, and the entry lines by the asset each became.
      {7, [](Database& db) { return CreateCheckPictureTables(db); }},
      // A running stocktake's counts follow an object deleted from the register.
      {8, [](Database& db) { return MakeSideTable(db, QLatin1String(kStocktakeObjectsTable)); }},
  };
}

std::vector<SideTable>& Registry() {
  static std::vector<SideTable> tables = OwnSideTables();
  return tables;
}

std::vector<Upgrade>& UpgradeList() {
  static std::vector<Upgrade> upgrades = OwnUpgrades();
  return upgrades;
}

// The table's name as SQL: the names are the program's own, the quotes only keep them names.
QString Quoted(const QString& name) {
  return QLatin1Char('"') + name + QLatin1Char('"');
}

}  // namespace

std::span<const SideTable> SideTables() {
  return Registry();
}

std::span<const Upgrade> Upgrades() {
  return UpgradeList();
}

int RegisterVersion() {
  return UpgradeList().empty() ? 0 : UpgradeList().back().version;
}

const SideTable* FindSideTable(const QString& name) {
  for (const SideTable& table : Registry()) {
    if (table.name == name) return &table;
  }
  return nullptr;
}

bool MakeSideTable(Database& db, const QString& name) {
  const SideTable* table = FindSideTable(name);
  if (!table) return false;
  for (const QString& statement : table->create) {
    if (!Update(db, statement).ok) return false;
  }
  return true;
}

void AddSideTable(SideTable table, std::function<bool(Database&)> upgrade) {
  if (!upgrade) {
    upgrade = [name = table.name](Database& db) { return MakeSideTable(db, name); };
  }
  Registry().push_back(std::move(table));
  UpgradeList().push_back({RegisterVersion() + 1, std::move(upgrade)});
}

void RemoveAddedSideTables() {
  Registry() = OwnSideTables();
  UpgradeList() = OwnUpgrades();
}

int ReadRegisterVersion(Database& db) {
  Query query(db, QStringLiteral("PRAGMA user_version"));
  if (!query.Next()) return -1;
  return int(query.Integer(0));
}

UpgradeResult UpgradeRegister(Database& db) {
  const int version = ReadRegisterVersion(db);
  if (version < 0) return UpgradeResult::Failed;
  if (version > RegisterVersion()) return UpgradeResult::Newer;
  if (version == RegisterVersion()) return UpgradeResult::Current;
  // All of them or none: a register is always of one version.
  const bool nested = InTransaction(db);
  if (!Update(db, nested ? QStringLiteral("SAVEPOINT upgrade") : QStringLiteral("BEGIN IMMEDIATE"))
           .ok) {
    return UpgradeResult::Failed;
  }
  bool ok = true;
  for (const Upgrade& upgrade : UpgradeList()) {
    if (ok && upgrade.version > version) ok = upgrade.run(db);
  }
  // The pragma takes no parameter; the number is the program's own.
  ok = ok && Update(db, QStringLiteral("PRAGMA user_version=%1").arg(RegisterVersion())).ok;
  ok = ok && Update(db, nested ? QStringLiteral("RELEASE upgrade") : QStringLiteral("COMMIT")).ok;
  if (!ok) {
    Update(db, nested ? QStringLiteral("ROLLBACK TO upgrade") : QStringLiteral("ROLLBACK"));
    if (nested) Update(db, QStringLiteral("RELEASE upgrade"));
    return UpgradeResult::Failed;
  }
  return UpgradeResult::Current;
}

void BuildSideTables(Database& db, const BuildProgress& progress, IndexCheck check) {
  for (const SideTable& table : Registry()) {
    if (table.build) table.build(db, progress, check);
  }
}

bool DeleteSideRows(Database& db, const QString& record) {
  for (const SideTable& table : Registry()) {
    if (table.key.isEmpty()) continue;
    if (!Update(db,
                QStringLiteral("DELETE FROM ") + Quoted(table.name) + QStringLiteral(" WHERE ") +
                    Quoted(table.key) + QStringLiteral("=?"),
                {record})
             .ok) {
      return false;
    }
  }
  return true;
}

bool ClearSideTables(Database& db) {
  // Numbering of every side table starts again at 1, as the assets' does.
  bool hasSequence = false;
  {
    Query query(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name='sqlite_sequence'"));
    hasSequence = query.Next();
  }
  for (const SideTable& table : Registry()) {
    if (table.create.isEmpty()) continue;  // built afresh from the emptied tables
    if (!Update(db, QStringLiteral("DELETE FROM ") + Quoted(table.name)).ok) return false;
    if (hasSequence &&
        !Update(db, QStringLiteral("DELETE FROM sqlite_sequence WHERE name=?"), {table.name}).ok) {
      return false;
    }
  }
  return true;
}

}  // namespace store
