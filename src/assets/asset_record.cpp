/*
 * Fills the asset window from the row that SelectedRecord names, clearing the old picture first
 * and showing the new one last.
 */
#include "assets/asset_record.h"

#include <QLineEdit>

#include "assets/asset_fields.h"
#include "assets/asset_picture.h"
#include "assets/asset_saving.h"
#include "assets/asset_window.h"
#include "shell/app_state.h"
#include "store/asset_rows.h"

namespace assets {

void LoadAssetRecord(AssetWindow& w) {
  shell::AppState& app = shell::App();
  ClearAssetPicture(w);
  if (app.NewRecordMode == shell::kTrue) {
    app.AssetButtonMode = kNewRecordButtons;
  } else if (app.NewRecordMode == shell::kFalse) {
    app.AssetButtonMode = kExistingRecordButtons;
  }
  ApplyButtonMode(w);
  if (const auto row = store::ReadAssetRow(app.DatabaseId, app.SelectedRecord)) {
    // The boxes and stored are filled from the same row, so ChangedValues later finds only what
    // was edited since.
    w.stored = *row;
    for (const AssetField& field : AssetFields()) {
      ShowStoredValue(w.*field.box, BoxOptions(field), row->value(field.column));
    }
  }
  // Read after the boxes are filled, because ClearAssetPicture emptied PicturePath above.
  app.PicturePath = w.pictureFileBox->text();
  if (!app.PicturePath.isEmpty()) ShowAssetPicture(w);
  w.dateAcquiredBox->setFocus();
}

}  // namespace assets
