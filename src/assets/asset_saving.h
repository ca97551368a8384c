#pragma once
// Storing, deleting and stepping through assets, and the buttons each state allows.

namespace assets {

struct AssetWindow;

// AssetButtonMode values.
inline constexpr int kExistingRecordButtons = 1;
inline constexpr int kNewRecordButtons = 2;

// Enables the buttons AssetButtonMode allows; any other value leaves them.
void ApplyButtonMode(AssetWindow& w);

// RecordNumbers <- the record numbers of all assets in table order, from entry 1.
void BuildSteppingList();
// StepPosition <- where SelectedRecord stands in the stepping list (unchanged when absent).
void LocateSelectedRecord();
// SelectedRecord <- the last asset, for opening the window on it.
void SelectLastRecord();

// Offers the number the next asset will get: SelectedRecord, the Number box, new-record buttons.
void NextRecordNumber(AssetWindow& w);

// These two return whether they loaded another asset into the window.
bool ShowNextAsset(AssetWindow& w);
bool ShowPreviousAsset(AssetWindow& w);

// Empties the data boxes and the picture.
void ClearAssetEntries(AssetWindow& w);

// Inserts (new-record mode) or updates (existing) the asset from the window's boxes.
void SaveAssetRecord(AssetWindow& w);

// Asks, then deletes SelectedRecord. True when the asset was removed and the window is to close.
bool DeleteAssetRecord(AssetWindow& w);

}  // namespace assets
