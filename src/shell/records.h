#pragma once
// Opening the register's database and the records check of the record commands.

#include "store/search_index.h"

namespace shell {

// Opens (creating when missing) Zovizavuro.db in ProgramFolder into DatabaseId and makes sure
// its four tables exist, and the full-text index beside them in this build's shape (its entries
// are counted before the first search: EnsureSearchIndex). A failure is shown and leaves
// DatabaseId closed; so is a file that is not a register, which is never written. A register
// found damaged, now or later in the run, is reported once and written no more
// (store::MarkDamaged). A register written by a later version is said so and opened for reading
// only (store::SetReadOnly).
void OpenDatabaseFile();
// Begins each object's history in a register that has none, or records as a correction every
// LOCATION written outside a movement (`notedOutsideWrites`: the register's triggers noted them;
// else every asset is looked at), with one message saying how many.
void BringHistoryUpToDate(bool notedOutsideWrites);

// Checks the whole register (PRAGMA quick_check) and counts the full-text index's entries off
// the interface thread, so that start-up takes no longer with a large register; the check's
// verdict is reported on the interface thread as its event loop runs, the count's taken by
// EnsureSearchIndex. Called once the main window has painted.
void StartRegisterCheck();

// Builds the full-text index when it is missing, not of this build's shape, or its entries (as
// counted once after the register opened) differ from the assets, with a progress window the
// person may cancel when that takes more than a moment. Run before every search.
store::BuildResult EnsureSearchIndex();

// RecordsExist <- "true" when there is at least one asset; otherwise shows "No Records in
// [Assets] Database" and sets RecordsExist "false", SelectedRecord "0", SearchText "".
void CheckRecordsExist();

}  // namespace shell
