#pragma once
// The register's columns as a spreadsheet sees them: the caption each has in a sheet's header,
// the usual words sheets head them with, and what kind of value each holds; all of it the
// catalogue's (store/columns.h), with the one pseudo-column a sheet has beside them.

#include <QList>
#include <QString>
#include <QStringList>

#include "store/columns.h"

namespace records {

// The pseudo-column of a sheet that says in one word how an asset was acquired.
inline constexpr QLatin1String kAcquiredAs("ACQUIREDAS");
// The pseudo-column of the museum's own object number, kept in the object record beside the
// asset row.
inline constexpr QLatin1String kObjectNumber("OBJECTNUMBER");

struct SheetField {
  QString column;   // an assets column, or kAcquiredAs
  QString caption;  // heading in an exported sheet, label in the mapping window
  store::ColumnKind kind;
  int limit = 0;       // the typing limit, 0 for none
  bool upper = false;  // typing makes capitals
  QStringList words;   // other headings that mean this field, already in MatchKey form
};

// The columns a sheet's columns can be mapped to, in table order: the asset number (kept where it
// is free) and the object number after it, every column the asset window or the memo window
// edits, the acquisition word after the four flags, and DELETED last (checked against the
// disposal details).
const QList<SheetField>& ImportFields();

// The columns an export writes, in table order: all of them but record, which ASSETNO equals,
// with the object number after the asset number.
const QList<SheetField>& ExportFields();

// A heading reduced to what matching looks at: lower-case letters and digits.
QString MatchKey(const QString& heading);

// For each of ImportFields, the index in `header` of the column matched to it, or -1: first by
// caption or column name, then by the usual words in their order of preference. A column is
// matched to one field at most.
QList<int> MatchColumns(const QStringList& header);

}  // namespace records
