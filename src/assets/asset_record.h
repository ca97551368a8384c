#pragma once
// One row of the assets table in memory, and reading it into the asset window.

#include <QStringList>

namespace assets {

struct AssetWindow;

// Reads the asset SelectedRecord into the window's boxes, sets the button state from
// NewRecordMode and shows the asset's picture. Boxes keep their texts when there is no such row.
// Reads SelectedRecord, NewRecordMode; writes PicturePath, AssetButtonMode.
void LoadAssetRecord(AssetWindow& w);

}  // namespace assets
