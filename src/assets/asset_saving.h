#pragma once
// Storing, deleting and stepping through assets, and the buttons each state allows. Stepping
// goes by keyed queries on record, so a step costs the same in a register of any size.

namespace assets {

struct AssetWindow;

// AssetButtonMode values.
inline constexpr int kExistingRecordButtons = 1;
inline constexpr int kNewRecordButtons = 2;

// Enables the buttons AssetButtonMode allows; any other value leaves them.
void ApplyButtonMode(AssetWindow& w);

// SelectedRecord <- the last asset, for opening the window on it; NewRecordMode
// <- "false". With no assets: the message, and SelectedRecord "0".
void SelectLastRecord();

// Offers the number the next asset will get: SelectedRecord and the Number box (both empty when
// the counter cannot be read), new-record buttons.
void NextRecordNumber(AssetWindow& w);

// These two return whether they loaded another asset into the window. They read and write
// SelectedRecord; Back also NewRecordMode and AssetButtonMode.
bool ShowNextAsset(AssetWindow& w);
bool ShowPreviousAsset(AssetWindow& w);

// Empties the data boxes and the picture.
void ClearAssetEntries(AssetWindow& w);

// Inserts (new-record mode) or updates (existing) the asset from the window's boxes. An insert
// takes the next number inside its transaction and shows it; writes DataChanged ("clear" on
// success), NewRecordMode, SelectedRecord, AssetButtonMode.
void SaveAssetRecord(AssetWindow& w);

// Asks, then deletes SelectedRecord. True when the asset was removed and the window is to close.
bool DeleteAssetRecord(AssetWindow& w);

}  // namespace assets
