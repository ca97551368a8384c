#pragma once
// Opening the register's database and the records check of the record commands.

namespace shell {

// Opens (creating when missing) Zovizavuro.db in ProgramFolder into DatabaseId and makes sure
// its four tables exist. A failure is shown and leaves DatabaseId closed.
void OpenDatabaseFile();

// RecordsExist <- "true" when there is at least one asset; otherwise shows "No Records in
// [Assets] Database" and sets RecordsExist "false", SelectedRecord "0", SearchText "".
void CheckRecordsExist();

}  // namespace shell
