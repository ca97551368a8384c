#pragma once
// The single settings row of table sundries (record 1): five colour names, the font type and
// the society name.

#include <QString>
#include <optional>

#include "store/database.h"

namespace store {

struct SettingsRow {
  QString windowColour;    // WINCOLOR
  QString inputBoxColour;  // SGCOLOR
  QString textItemColour;  // TGCOLOR
  QString listViewColour;  // LVCOLOR
  QString readOnlyColour;  // ROCOLOR
  QString fontType;        // FONT1, "NORMAL" or "BOLD"
  QString society;         // SOCIETY, "" while NULL
};

int CountSettingsRows(Database& db);

// The row with `recordId`; when several match, the last one read wins.
std::optional<SettingsRow> ReadSettingsRow(Database& db, const QString& recordId);

// Writes the colours and the font type; SOCIETY is left as it is (NULL on insert).
ChangeResult InsertSettingsRow(Database& db, const SettingsRow& row);
ChangeResult UpdateSettingsRow(Database& db, const QString& recordId, const SettingsRow& row);
// SOCIETY of the row `recordId`.
ChangeResult UpdateSocietyName(Database& db, const QString& recordId, const QString& society);

}  // namespace store
