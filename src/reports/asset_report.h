#pragma once
// The two one-page reports of the asset the asset window shows: every field with its caption,
// the picture and the stored memo; and the picture alone, large.

namespace assets {
struct AssetWindow;
}

namespace reports {

// Job "Tessary Asset". The fields as the boxes show them (unsaved edits included), the memo as
// stored. Writes PicturePath, ReportLines (emptied at the end), PageNumber; focuses the Date
// Acquired box.
void PrintSingleAssetReport(assets::AssetWindow& w);

// Job "Tessary ImageFile": the picture of the Asset/Item File box under the asset's name.
void PrintAssetPicture(assets::AssetWindow& w);

}  // namespace reports
