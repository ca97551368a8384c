#pragma once
// Opening the register's database and the records check of the record commands.

#include "store/search_index.h"

namespace shell {

// Opens (creating when missing) Zovizavuro.db in ProgramFolder into DatabaseId and makes sure
// its four tables exist, and the full-text index beside them. A failure is shown and leaves
// DatabaseId closed.
void OpenDatabaseFile();

// Builds the full-text index when it is missing or not of this build's shape (the start-up has
// counted its entries already), with a progress window the person may cancel when that takes
// more than a moment.
store::BuildResult EnsureSearchIndex();

// RecordsExist <- "true" when there is at least one asset; otherwise shows "No Records in
// [Assets] Database" and sets RecordsExist "false", SelectedRecord "0", SearchText "".
void CheckRecordsExist();

}  // namespace shell
