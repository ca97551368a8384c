#pragma once
// The tables where the register keeps what it knows of an object beyond its asset row: the
// object record (the museum's own number, the normal location, the parts, the status), the
// movements with their lines, and the counters the program's reference numbers come from. They
// sit beside the four tables; assets.LOCATION stays the current location and is written in the
// same transaction as the movement that changes it.

#include <QLatin1String>
#include <QStringList>

#include "store/database.h"

namespace store {

inline constexpr QLatin1String kObjectRecordsTable("object_records");
inline constexpr QLatin1String kMovementsTable("movements");
inline constexpr QLatin1String kMovementLinesTable("movement_lines");
inline constexpr QLatin1String kReferenceCountersTable("reference_counters");
// Assets whose LOCATION was written by something other than a movement (another tool, an older
// build): filled by triggers on assets, emptied by every movement, read at start-up.
inline constexpr QLatin1String kLocationChecksTable("location_checks");

// The CREATE statements (IF NOT EXISTS) of the tables, their indexes and the triggers that note
// a LOCATION written outside a movement, all of them in order.
QStringList MovementTableStatements();
// Those of one of the tables (with its indexes and triggers); empty for another name.
QStringList MovementTableStatements(QLatin1String table);
// Runs them all; false when one failed.
bool CreateMovementTables(Database& db);
// Whether the triggers that note outside writes are there (a table dropped and made again by an
// older build loses them; then every asset must be checked once).
bool LocationTriggersPresent(Database& db);

// For a bulk write inside the caller's transaction that records the new assets' arrivals itself
// (records::RecordArrivals empties their notes): the insert trigger dropped, so each asset
// insert is one row's write and not a statement with a trigger beneath it. False, and nothing
// dropped, when the trigger is not there. ResumeLocationNotes makes it again; a rollback does too.
bool SuspendLocationNotes(Database& db);
bool ResumeLocationNotes(Database& db);

}  // namespace store
