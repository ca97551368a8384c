#pragma once
// The four tables. The statements are part of the file format: a register written by any build
// holds exactly these.

#include <QString>
#include <QStringList>

#include "store/database.h"
#include "store/search_index.h"
#include "store/side_tables.h"

namespace store {

QString AssetsTableStatement();
QString SundriesTableStatement();
QString CategoriesTableStatement();
QString LocationsTableStatement();

// Runs the four creation statements in the order assets, sundries, categories, locations and
// makes the indexes the listings and stepping use; results are ignored.
void CreateSpecifiedTables(Database& db);

// Inside the caller's transaction, drops indexes of assets: a sheet of many assets is written
// quicker without them, and they are built again in one sort each. Listings: those only the
// listings read (by location, by deletion); All: those too that a look for a number, a category
// or a name goes through, for a writer that looks at nothing in the meantime. Their statements
// as the register keeps them, for RemakeIndexes before the commit; a rollback brings them back
// by itself.
enum class AssetIndexes { Listings, All };
QStringList DropAssetIndexes(Database& db, AssetIndexes which);
bool RemakeIndexes(Database& db, const QStringList& statements);

// What start-up does to a register: the four tables (CreateSpecifiedTables), the upgrades it has
// not been through (UpgradeRegister), then the side tables built from the four, such as the
// full-text index, when `check` finds them missing or out of step (telling `progress` how far it
// got). An existing table is never altered. A register of a later version is left exactly as it
// is: Newer.
UpgradeResult CreateTables(Database& db, const BuildProgress& progress = {},
                           IndexCheck check = IndexCheck::Entries);

}  // namespace store
