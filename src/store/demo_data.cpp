#include "store/demo_data.h"

#include "store/columns.h"
#include "store/schema.h"
#include "store/search_index.h"
#include "store/side_tables.h"

namespace store {

bool RemoveDemoData(Database& db) {
  if (!Update(db, QStringLiteral("BEGIN IMMEDIATE")).ok) return false;
  const QString steps[] = {
      QStringLiteral("DROP TABLE IF EXISTS assets"),
      QStringLiteral("DROP TABLE IF EXISTS categories"),
      QStringLiteral("DROP TABLE IF EXISTS locations"),
      AssetsTableStatement(),
      CategoriesTableStatement(),
      LocationsTableStatement(),
      QStringLiteral("INSERT INTO categories (") + col::CategoryName +
          QStringLiteral(") VALUES('SUNDRY')"),
      QStringLiteral("INSERT INTO locations (") + col::LocationName +
          QStringLiteral(") VALUES('AnyWhere')"),
  };
  bool ok = true;
  for (const QString& step : steps) ok = ok && Update(db, step).ok;
  // Numbers start again at 1: a side row kept for a demonstration asset would belong to the
  // real asset that gets its number next.
  ok = ok && ClearSideTables(db);
  // The search triggers went with the assets table; the index, emptied, comes back with them.
  // Like the other structural steps its result does not stop the removal: an index that could
  // not be made is made at the next start, or by the search itself.
  if (ok) BuildSideTables(db);
  ok = ok && Update(db,
                    QStringLiteral("UPDATE sundries SET ") + col::Society +
                        QStringLiteral("=? WHERE ") + col::Record + QStringLiteral("='1'"),
                    {QLatin1String(kNoSocietyName)})
                 .ok;
  if (!ok || !Update(db, QStringLiteral("COMMIT")).ok) {
    Update(db, QStringLiteral("ROLLBACK"));
    return false;
  }
  // The indexes went with the table; the space the rows held goes back to the disk.
  CreateTables(db);
  Update(db, QStringLiteral("VACUUM"));
  return true;
}

}  // namespace store
