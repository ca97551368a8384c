#include "store/schema.h"

#include <iterator>

namespace store {
namespace {

// The indexes of assets that only the listings read, then those a look for a number, a
// category or a name goes through.
constexpr const char* kAssetIndexes[] = {"assets_location", "assets_deleted", "assets_category",
                                         "assets_assetno"};
constexpr int kListingIndexes = 2;

}  // namespace

QString AssetsTableStatement() {
  return QStringLiteral("CREATE TABLE IF NOT EXISTS assets(") +
         QStringLiteral(
             "DELETED TEXT, ASSETNO TEXT, DATEIN TEXT, NEW TEXT, USED TEXT, GIFT TEXT, LOAN "
             "TEXT,ASSETNAME TEXT, ") +
         QStringLiteral(
             "SOURCED TEXT, ADDRESS TEXT, TOWNCITY TEXT, PCODE TEXT, CONTACT TEXT , PHONE TEXT, "
             "MOBILE TEXT, CATEGORY TEXT, ") +
         QStringLiteral(
             "MODELNO TEXT, SERIALNO TEXT, LOCATION TEXT, INITCOST TEXT, REPCOST TEXT, INSVALUE "
             "TEXT, ") +
         QStringLiteral(
             "INSURER TEXT, POLICYNO TEXT, DISPOSAL TEXT, PICTURE TEXT, LINE1 TEXT, LINE2 TEXT, "
             "LINE3 TEXT, ") +
         QStringLiteral(
             "LINE4 TEXT, LINE5 TEXT, LINE6 TEXT, LINE7 TEXT, LINE8 TEXT, LINE9 TEXT, LINE10 "
             "TEXT, LINE11 TEXT, ") +
         QStringLiteral("LINE12 TEXT, ") +
         QStringLiteral("record INTEGER PRIMARY KEY AUTOINCREMENT)");
}

QString SundriesTableStatement() {
  return QStringLiteral("CREATE TABLE IF NOT EXISTS sundries(") +
         QStringLiteral("WINCOLOR TEXT, SGCOLOR TEXT, TGCOLOR TEXT, LVCOLOR TEXT, ROCOLOR TEXT, ") +
         QStringLiteral("FONT1 TEXT, SOCIETY TEXT, ") +
         QStringLiteral("record INTEGER PRIMARY KEY AUTOINCREMENT)");
}

QString CategoriesTableStatement() {
  return QStringLiteral("CREATE TABLE IF NOT EXISTS categories(") +
         QStringLiteral("CATEGORYNAME TEXT CONSTRAINT CATEGORYNAME UNIQUE, ") +
         QStringLiteral("record INTEGER PRIMARY KEY AUTOINCREMENT)");
}

QString LocationsTableStatement() {
  return QStringLiteral("CREATE TABLE IF NOT EXISTS locations(") +
         QStringLiteral("LOCATIONNAME TEXT CONSTRAINT LOCATIONNAME UNIQUE, ") +
         QStringLiteral("record INTEGER PRIMARY KEY AUTOINCREMENT)");
}

void CreateSpecifiedTables(Database& db) {
  Update(db, AssetsTableStatement());
  Update(db, SundriesTableStatement());
  Update(db, CategoriesTableStatement());
  Update(db, LocationsTableStatement());
  // Indexes change nothing a register holds: the category and location listings read through the
  // first two, and counting the assets takes the small third instead of the whole table.
  Update(db, QStringLiteral("CREATE INDEX IF NOT EXISTS assets_category ON assets(CATEGORY, "
                            "ASSETNAME)"));
  Update(db, QStringLiteral("CREATE INDEX IF NOT EXISTS assets_location ON assets(LOCATION, "
                            "ASSETNAME)"));
  Update(db, QStringLiteral("CREATE INDEX IF NOT EXISTS assets_deleted ON assets(DELETED)"));
}

QStringList DropAssetIndexes(Database& db, AssetIndexes which) {
  QStringList statements;
  if (!InTransaction(db)) return statements;
  const int count = which == AssetIndexes::All ? int(std::size(kAssetIndexes)) : kListingIndexes;
  for (int i = 0; i < count; ++i) {
    const char* const name = kAssetIndexes[i];
    QString statement;
    {
      Query stored(db,
                   QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                                  "tbl_name = 'assets' AND name = ?1"),
                   {QLatin1String(name)});
      if (stored.Next()) statement = stored.Text(0);
    }
    if (statement.isEmpty()) continue;
    if (!Update(db, QStringLiteral("DROP INDEX ") + QLatin1String(name)).ok) break;
    statements << statement;
  }
  return statements;
}

bool RemakeIndexes(Database& db, const QStringList& statements) {
  for (const QString& statement : statements) {
    if (!Update(db, statement).ok) return false;
  }
  return true;
}

UpgradeResult CreateTables(Database& db, const BuildProgress& progress, IndexCheck check) {
  // Nothing at all is written into a register of a later version, not even a missing table.
  if (ReadRegisterVersion(db) > RegisterVersion()) return UpgradeResult::Newer;
  CreateSpecifiedTables(db);
  const UpgradeResult result = UpgradeRegister(db);
  // A register written before the full-text index existed gets it here, once.
  BuildSideTables(db, progress, check);
  return result;
}

}  // namespace store
