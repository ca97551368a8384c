/*
 * Maps table sundries to and from SettingsRow, with each statement built from the shared column
 * constants and run on the caller's Database. Insert and update take their columns from one list
 * and bind values by position in its order. The society name has its own update, so saving colours
 * cannot overwrite it.
 */
#include "store/settings_row.h"

#include <span>

#include "store/columns.h"

namespace store {
namespace {

// The columns the colours window writes, in their order: the five colours and the font type.
QStringList WrittenColumns() {
  // A column added here also needs a value in both writers and one more placeholder in the insert;
  // the update derives its placeholders from this list.
  return {col::WinColor, col::SgColor, col::TgColor, col::LvColor, col::RoColor, col::Font1};
}

}  // namespace

int CountSettingsRows(Database& db) {
  return CountRows(db, CountAllStatement(SundriesTable()));
}

std::optional<SettingsRow> ReadSettingsRow(Database& db, const QString& recordId) {
  Query query(db,
              QStringLiteral("SELECT * FROM sundries WHERE ") + col::Record + QStringLiteral("=?"),
              {recordId});
  // By name: the row's members in the catalogue's order, wherever the table has them.
  QString SettingsRow::*const members[] = {
      &SettingsRow::windowColour,   &SettingsRow::inputBoxColour, &SettingsRow::textItemColour,
      &SettingsRow::listViewColour, &SettingsRow::readOnlyColour, &SettingsRow::fontType,
      &SettingsRow::society};
  // members[i] is filled from columns[i], so the catalogue's first seven columns must keep the
  // order of members; the assertion checks only the number of members.
  const std::span<const Column> columns = SundriesTable().columns;
  static_assert(std::size(members) == 7);
  int positions[std::size(members)];
  for (std::size_t i = 0; i < std::size(members); ++i) {
    positions[i] = query.ColumnIndex(columns[i].Name());
  }
  // Stays empty when no row matches, which gives nullopt.
  std::optional<SettingsRow> found;
  while (query.Next()) {
    SettingsRow row;
    for (std::size_t i = 0; i < std::size(members); ++i) row.*members[i] = query.Text(positions[i]);
    found = row;
  }
  return found;
}

ChangeResult InsertSettingsRow(Database& db, const SettingsRow& row) {
  return Update(db,
                QStringLiteral("INSERT INTO sundries (") + WrittenColumns().join(QLatin1Char(',')) +
                    QStringLiteral(") VALUES(?,?,?,?,?,?)"),
                {row.windowColour, row.inputBoxColour, row.textItemColour, row.listViewColour,
                 row.readOnlyColour, row.fontType});
}

ChangeResult UpdateSettingsRow(Database& db, const QString& recordId, const SettingsRow& row) {
  // The join puts "=?," between names and the next literal completes the last one: A, B becomes
  // "A=?,B=?". Six columns take the first six values, so recordId must be bound seventh.
  return Update(db,
                QStringLiteral("UPDATE sundries SET ") +
                    WrittenColumns().join(QStringLiteral("=?,")) + QStringLiteral("=? Where ") +
                    col::Record + QStringLiteral(" = ?"),
                {row.windowColour, row.inputBoxColour, row.textItemColour, row.listViewColour,
                 row.readOnlyColour, row.fontType, recordId});
}

ChangeResult UpdateSocietyName(Database& db, const QString& recordId, const QString& society) {
  return Update(db,
                QStringLiteral("UPDATE sundries SET ") + col::Society +
                    QStringLiteral("=? WHERE ") + col::Record + QStringLiteral("=?"),
                {society, recordId});
}

}  // namespace store
