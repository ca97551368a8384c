#pragma once
// The SQL of the two name lists, categories and locations: counting, reading the names in a
// listed order, adding one. Names are read by their column's name, so a table another tool
// widened still gives its names.

#include <QString>
#include <QStringList>

#include "store/columns.h"
#include "store/database.h"

namespace store {

// CATEGORYNAME of categories, LOCATIONNAME of locations.
QLatin1String NameColumn(const Table& list);

// "SELECT COUNT(record) AS totalrecs FROM <list>"; 0 when the count fails.
int CountNames(Database& db, const Table& list);
// The names `sql` lists (a SELECT over the list's table), in its order.
QStringList ReadNames(Database& db, const Table& list, const QString& sql);
// The names of categories by name, as the criteria list shows them.
QStringList CategoryNames(Database& db);
// Adds `name`; a duplicate fails with a UNIQUE violation.
ChangeResult InsertName(Database& db, const Table& list, const QString& name);

}  // namespace store
