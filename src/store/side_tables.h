#pragma once
// The program's side tables: every table it keeps beside the four specified ones (the search
// index, the imported files, the back-up places, and what later procedures add), listed once.
// Start-up, back-up and restore, demo removal and asset delete read this list, so that a new side
// table is one row here (AddSideTable for a test) and one upgrade step.
//
// A register carries its shape in PRAGMA user_version: the number of the last upgrade it has
// been through. Start-up runs the upgrades it has not, in order and in one transaction. A register
// of a higher number was written by a later version of the program: it is never downgraded, and
// nothing is written to it.
//
// Adding a side table:
//   1. its row in the registry of side_tables.cpp: name, the key that ties a row to an asset
//      ("record", or none), whether a back-up carries its rows, the statements that make it
//      empty, and (for one built from the four tables) how it is built;
//   2. one upgrade step at the end of the upgrade list that makes it (MakeSideTable).
// Asset delete then removes the asset's rows, demo removal empties it, and a restore of an older
// back-up without it starts it empty (or builds it).

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

#include "store/database.h"
#include "store/search_index.h"

namespace store {

struct SideTable {
  QString name;
  // The column that holds the asset's record for a row that belongs to one asset; "" when the
  // rows belong to no asset (or, for the search index, follow the assets by triggers).
  QString key;
  // A back-up carries its rows and a restore copies them; otherwise a restore leaves the table
  // to be made or built afresh.
  bool carried = true;
  // Statements that make the table empty when it is missing (IF NOT EXISTS): they never alter a
  // table already there. Empty for a table that only `build` makes.
  QStringList create;
  // Builds the table from the four tables when it is missing or out of step; null for a table
  // that starts empty. Run at every start, after demo removal and after a restore.
  std::function<BuildResult(Database&, const BuildProgress&, IndexCheck)> build;
};

// One step from a register of version `version - 1` to `version`; false when it failed.
struct Upgrade {
  int version = 0;
  std::function<bool(Database&)> run;
};

// Every side table, in the order they are made.
std::span<const SideTable> SideTables();
// The upgrades, in order of version; the last one's version is the register version.
std::span<const Upgrade> Upgrades();
// The version of register this build writes.
int RegisterVersion();
// The side table called `name`; nullptr when there is none.
const SideTable* FindSideTable(const QString& name);

// Runs the creation statements of side table `name`; false when one failed.
bool MakeSideTable(Database& db, const QString& name);

// Adds a side table and the upgrade that makes it (numbered after the last one; by default
// MakeSideTable), as a later procedure's row would; RemoveAddedSideTables goes back to the
// program's own list. For tests.
void AddSideTable(SideTable table, std::function<bool(Database&)> upgrade = {});
void RemoveAddedSideTables();

// The version a register says it is (PRAGMA user_version); -1 when it cannot be read.
int ReadRegisterVersion(Database& db);

enum class UpgradeResult {
  Current,  // nothing to do, or every upgrade it lacked has run
  Newer,    // written by a later version: left as it is
  Failed,   // an upgrade failed: rolled back, the register is as it was
};
// Runs the upgrades a register has not been through, in one transaction (BEGIN IMMEDIATE), and
// sets its version; a register of a higher version is not touched.
UpgradeResult UpgradeRegister(Database& db);

// Builds every side table built from the four tables that `check` finds missing or out of step.
void BuildSideTables(Database& db, const BuildProgress& progress = {},
                     IndexCheck check = IndexCheck::Entries);

// Removes the side rows of the asset `record` from every side table keyed by record; inside the
// caller's transaction. False when a delete failed.
bool DeleteSideRows(Database& db, const QString& record);

// Empties every side table and restarts its numbering; those built from the four tables are
// built again. Inside the caller's transaction. False when one could not be emptied.
bool ClearSideTables(Database& db);

}  // namespace store
