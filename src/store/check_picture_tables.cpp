/*
 * Builds the SQL for the pictures table with its two indexes and runs it one statement at a time,
 * adding an index on entry_lines.
 */
#include "store/check_picture_tables.h"

namespace store {

QStringList CheckPictureTableStatements() {
  return {QStringLiteral("CREATE TABLE IF NOT EXISTS condition_check_pictures ("
                         "picture INTEGER PRIMARY KEY, check_no INTEGER NOT NULL, "
                         "record INTEGER NOT NULL, file_name TEXT NOT NULL, "
                         "position INTEGER NOT NULL)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS condition_check_pictures_by_check "
                         "ON condition_check_pictures(check_no, position)"),
          QStringLiteral("CREATE INDEX IF NOT EXISTS condition_check_pictures_by_record "
                         "ON condition_check_pictures(record)")};
}

bool CreateCheckPictureTables(Database& db) {
  QStringList statements = CheckPictureTableStatements();
  // The entry_lines table must exist by now, since IF NOT EXISTS covers the index name only.
  statements << QStringLiteral(
      "CREATE INDEX IF NOT EXISTS entry_lines_by_record ON entry_lines(record)");
  for (const QString& statement : statements) {
    // Indexes come after their table, so the first failure ends the run.
    if (!Update(db, statement).ok) return false;
  }
  return true;
}

}  // namespace store
