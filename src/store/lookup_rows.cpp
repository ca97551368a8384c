/*
 * Builds the SQL of the two name lists around the table object the caller passes. NameColumn picks
 * the column, which ReadNames then finds in the result by name and InsertName writes to.
 */
#include "store/lookup_rows.h"

namespace store {

// Compares addresses, not contents: a copy of the categories table, like any other table, would
// get the location column.
QLatin1String NameColumn(const Table& list) {
  return &list == &CategoriesTable() ? col::CategoryName : col::LocationName;
}

int CountNames(Database& db, const Table& list) {
  return CountRows(db, CountAllStatement(list));
}

QStringList ReadNames(Database& db, const Table& list, const QString& sql) {
  Query query(db, sql);
  const int column = query.ColumnIndex(NameColumn(list));
  QStringList names;
  while (query.Next()) names << query.Text(column);
  return names;
}

QStringList CategoryNames(Database& db) {
  return ReadNames(db, CategoriesTable(),
                   QStringLiteral("SELECT * FROM categories ORDER BY ") + col::CategoryName +
                       QStringLiteral(" ASC"));
}

ChangeResult InsertName(Database& db, const Table& list, const QString& name) {
  return Update(db,
                QStringLiteral("INSERT INTO ") + list.Name() + QStringLiteral(" (") +
                    NameColumn(list) + QStringLiteral(") VALUES(?)"),
                {name});
}

}  // namespace store
