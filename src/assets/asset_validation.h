#pragma once
// The checks an asset passes before it is stored.

#include <QHash>
#include <QList>
#include <QString>

namespace assets {

struct AssetWindow;

struct CheckFailure {
  QString column;
  QString message;
};

// The same checks over an asset's values by column (the window's 24 boxes), for rows that do
// not come through the window: the type flags and amounts are rewritten into their stored form,
// a post code of zeros emptied. With `all` false it stops at the first failure, as the window
// does; with `all` true every failure is listed. Writes WorkingDate and AmountText as the
// window's check does; shows nothing.
QList<CheckFailure> CheckAssetValues(QHash<QString, QString>& values, bool newRecord, bool all);

// Checks the window's boxes in their fixed order; the first failure shows its message, puts the
// focus in its box and leaves RecordsExist "false". Rewrites the type boxes and the amounts into
// their stored form as it goes.
void CheckAssetEntries(AssetWindow& w);

// Checks AmountText; RecordsExist says whether it is an amount. A valid text not beginning with
// "-" is replaced by its normal form (two decimals, no leading zeros).
void CheckAmount();

// Checks WorkingDate as dd/mm/yyyy; ReplyCode 0 when valid, -1 when not.
void CheckDate();

}  // namespace assets
