#pragma once
// The four tables. The statements are part of the file format: a register written by any build
// holds exactly these.

#include <QString>

#include "store/database.h"
#include "store/search_index.h"

namespace store {

QString AssetsTableStatement();
QString SundriesTableStatement();
QString CategoriesTableStatement();
QString LocationsTableStatement();

// Runs the four creation statements in the order assets, sundries, categories, locations, then
// makes the indexes the listings and stepping use and the full-text index (built from the assets
// when `check` finds it missing or out of step, telling `progress` how far it got). An existing
// table is never altered; results are ignored.
void CreateTables(Database& db, const BuildProgress& progress = {},
                  IndexCheck check = IndexCheck::Entries);

}  // namespace store
