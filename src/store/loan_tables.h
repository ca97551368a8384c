#pragma once
// The tables of the loans and what goes with them: the people and organisations the museum deals
// with, the loans out and in with their status log and objects, the standard wording of their
// conditions, the object exits with their lines, the condition checks, and the few register-wide
// notes the reminders keep. Rows that belong to one asset (a loan's object, an exit's line, a
// condition check) are keyed by its record, so they go when the asset goes.

#include <QLatin1String>
#include <QStringList>

#include "store/database.h"

namespace store {

inline constexpr QLatin1String kPartiesTable("parties");
inline constexpr QLatin1String kLoansTable("loans");
inline constexpr QLatin1String kLoanStatusLogTable("loan_status_log");
inline constexpr QLatin1String kLoanObjectsTable("loan_objects");
inline constexpr QLatin1String kStandardWordingsTable("standard_wordings");
inline constexpr QLatin1String kObjectExitsTable("object_exits");
inline constexpr QLatin1String kObjectExitLinesTable("object_exit_lines");
inline constexpr QLatin1String kConditionChecksTable("condition_checks");
inline constexpr QLatin1String kProcedureNotesTable("procedure_notes");
inline constexpr QLatin1String kObjectEntriesTable("object_entries");
inline constexpr QLatin1String kEntryLinesTable("entry_lines");
// Which entry lines an object exit gave back to their depositor (an exit's own lines are assets).
inline constexpr QLatin1String kExitEntryLinesTable("exit_entry_lines");

// The statements (IF NOT EXISTS) of one of the tables with its indexes; empty for another name.
QStringList LoanTableStatements(QLatin1String table);
// The tables in the order they are made.
const QList<QLatin1String>& LoanTables();
// Makes them all; false when one failed.
bool CreateLoanTables(Database& db);

}  // namespace store
