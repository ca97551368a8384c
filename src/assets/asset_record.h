#pragma once
// One row of the assets table: its columns in table order, and reading it into the asset window.

#include <QStringList>

namespace assets {

struct AssetWindow;

inline constexpr int kAssetColumnCount = 39;

// The column names in table order, DELETED to record.
const QStringList& AssetColumns();

// The asset last read, one text per column: a transfer area, nothing decides from it.
QStringList& AssetRecord();

// Reads the asset SelectedRecord into the window's boxes, sets the button state from
// NewRecordMode and shows the asset's picture. Boxes keep their texts when there is no such row.
void LoadAssetRecord(AssetWindow& w);

}  // namespace assets
