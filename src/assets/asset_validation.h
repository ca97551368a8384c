#pragma once
// The checks an asset passes before it is stored.

#include <QHash>
#include <QLatin1String>
#include <QString>
#include <optional>

namespace assets {

struct AssetWindow;

// The texts of an asset's boxes by column, ASSETNO to PICTURE.
using AssetEntries = QHash<QString, QString>;

// The first check an asset's entries fail: the column, its message, and whether its box is
// emptied.
struct EntryFailure {
  QLatin1String column;
  QString message;
  bool clearBox = false;
};

// The checks of a save in their fixed order, on `entries`; `newRecord` for an asset not yet
// stored. The type flags and the amounts that pass are rewritten into their stored form.
std::optional<EntryFailure> CheckEntries(AssetEntries& entries, bool newRecord);

// The same checks on the window's boxes: the first failure shows its message, puts the focus in
// its box and leaves RecordsExist "false" (else "true"); the verdict is returned too. The type
// boxes and the amounts that passed show their stored form.
bool CheckAssetEntries(AssetWindow& w);

// The stored form of an amount: two decimals, no leading zeros; a text beginning with "-" stays
// as it is. nullopt for a text that is no amount.
std::optional<QString> AmountAsStored(const QString& text);
// Checks AmountText; RecordsExist says whether it is an amount, and a valid one is replaced by
// its stored form.
void CheckAmount();

// Whether `date` is a real date written dd/mm/yyyy.
bool IsValidDate(const QString& date);
// Checks WorkingDate; ReplyCode 0 when valid, -1 when not.
void CheckDate();

}  // namespace assets
