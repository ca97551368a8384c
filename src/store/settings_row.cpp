#include "store/settings_row.h"

namespace store {

int CountSettingsRows(Database& db) {
  return CountRows(db, QStringLiteral("SELECT COUNT(record) AS totalrecs FROM sundries"));
}

std::optional<SettingsRow> ReadSettingsRow(Database& db, const QString& recordId) {
  Query query(db, QStringLiteral("SELECT * FROM sundries WHERE record=?"), {recordId});
  std::optional<SettingsRow> found;
  while (query.Next()) {
    found = SettingsRow{query.Text(0), query.Text(1), query.Text(2), query.Text(3),
                        query.Text(4), query.Text(5), query.Text(6)};
  }
  return found;
}

ChangeResult InsertSettingsRow(Database& db, const SettingsRow& row) {
  return Update(db,
                QStringLiteral("INSERT INTO sundries (WINCOLOR,SGCOLOR,TGCOLOR,LVCOLOR,ROCOLOR,") +
                    QStringLiteral("FONT1) VALUES(?,?,?,?,?,?)"),
                {row.windowColour, row.inputBoxColour, row.textItemColour, row.listViewColour,
                 row.readOnlyColour, row.fontType});
}

ChangeResult UpdateSettingsRow(Database& db, const QString& recordId, const SettingsRow& row) {
  return Update(db,
                QStringLiteral("UPDATE sundries SET WINCOLOR=?,SGCOLOR=?,TGCOLOR=?,LVCOLOR=?,"
                               "ROCOLOR=?,FONT1=? Where Record = ?"),
                {row.windowColour, row.inputBoxColour, row.textItemColour, row.listViewColour,
                 row.readOnlyColour, row.fontType, recordId});
}

ChangeResult UpdateSocietyName(Database& db, const QString& recordId, const QString& society) {
  return Update(db, QStringLiteral("UPDATE sundries SET SOCIETY=? WHERE record=?"),
                {society, recordId});
}

}  // namespace store
