#pragma once
// The tables of a stocktake: the stocktake itself (its reference, when it began and ended, the
// location being checked now and its running counts), the locations it covers, every object it
// expects or found, the scans in the order they came with what each answered, the codes it did
// not know, and each object's last stocktake date and the date it was found missing.

#include <QLatin1String>
#include <QStringList>

#include "store/database.h"

namespace store {

inline constexpr QLatin1String kStocktakesTable("stocktakes");
inline constexpr QLatin1String kStocktakeLocationsTable("stocktake_locations");
inline constexpr QLatin1String kStocktakeObjectsTable("stocktake_objects");
inline constexpr QLatin1String kStocktakeScansTable("stocktake_scans");
inline constexpr QLatin1String kStocktakeUnknownTable("stocktake_unknown");
inline constexpr QLatin1String kObjectStocktakesTable("object_stocktakes");

// The CREATE statements (IF NOT EXISTS) of every table with its indexes, in order.
QStringList StocktakeTableStatements();
// Those of one of the tables with its indexes; empty for another
// name.
QStringList StocktakeTableStatements(QLatin1String table);
// Runs those of every table; false when one failed.
bool CreateStocktakeTables(Database& db);

}  // namespace store
