#pragma once
// The checks an asset passes before it is stored.

namespace assets {

struct AssetWindow;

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
