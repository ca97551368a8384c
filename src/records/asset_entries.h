#pragma once
// The checks an asset's entries pass before it is stored, whatever shows them: in their fixed
// order, the first failure named with its column and its message.

#include <QHash>
#include <QLatin1String>
#include <QString>
#include <optional>

namespace records {

// The texts of an asset's entries by column, ASSETNO to PICTURE.
using AssetEntries = QHash<QString, QString>;

// The first check an asset's entries fail: the column, its message, and whether its entry is
// emptied.
struct EntryFailure {
  QLatin1String column;
  QString message;
  bool clearBox = false;
};

// The checks of a save in their fixed order, on `entries`; `newRecord` for an asset not yet
// stored. The type flags and the amounts that pass are rewritten into their stored form.
std::optional<EntryFailure> CheckEntries(AssetEntries& entries, bool newRecord);

}  // namespace records
