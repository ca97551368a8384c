#pragma once
// The pictures taken at a condition check: several a check, each a file the program named in the
// register folder's Images/, in the order they were added. A row belongs to the asset the check
// is of (keyed by its record as well as the check), so it goes when the asset goes.
//
// The same upgrade gives the object entries' lines an index on the asset each became, so that an
// object's record reads the entries it came by with a keyed query.

#include <QLatin1String>
#include <QStringList>

#include "store/database.h"

namespace store {

inline constexpr QLatin1String kConditionCheckPicturesTable("condition_check_pictures");

// The statements (IF NOT EXISTS) of the pictures table with its indexes.
QStringList CheckPictureTableStatements();
// The pictures table and the entry lines' index by record; false when one failed.
bool CreateCheckPictureTables(Database& db);

}  // namespace store
