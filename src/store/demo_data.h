#pragma once
// Removing demonstration data: the assets, categories and locations tables dropped and made
// again, every side table emptied, one category and one location seeded, the society name
// reset; colours and font stay.

#include "store/database.h"

namespace store {

inline constexpr const char kNoSocietyName[] = "[NO NAME] HISTORICAL/MUSEUM SOCIETY";

// All of it in one transaction, then the file compacted. False when anything failed: every table
// is then as it was.
bool RemoveDemoData(Database& db);

}  // namespace store
