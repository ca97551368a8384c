#pragma once
// The asset window's side of the checks an asset passes before it is stored: the checks
// themselves are records/asset_entries.h; here their verdict is shown and the box focused.

namespace assets {

struct AssetWindow;

// The checks on the window's boxes: the first failure shows its message, puts the focus in its
// box and leaves RecordsExist "false" (else "true"); the verdict is returned too. The type boxes
// and the amounts that passed show their stored form.
bool CheckAssetEntries(AssetWindow& w);

// Checks AmountText; RecordsExist says whether it is an amount, and a valid one is replaced by
// its stored form.
void CheckAmount();

}  // namespace assets
