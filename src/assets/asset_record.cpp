#include "assets/asset_record.h"

#include <QLineEdit>

#include "assets/asset_fields.h"
#include "assets/asset_picture.h"
#include "assets/asset_saving.h"
#include "assets/asset_window.h"
#include "shell/app_state.h"
#include "store/asset_rows.h"

namespace assets {

QStringList& AssetRecord() {
  static QStringList record(qsizetype(AssetFields().size()));
  return record;
}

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
    QStringList& record = AssetRecord();
    w.stored.clear();
    qsizetype i = 0;
    for (const AssetField& field : AssetFields()) {
      const QString column = QLatin1String(field.column);
      const QString value = row->value(column);
      record[i++] = value;
      w.stored.insert(column, value);
      if (field.box) ShowStoredValue(w.*field.box, field, value);
    }
  }
  app.PicturePath = w.pictureFileBox->text();
  if (!app.PicturePath.isEmpty()) ShowAssetPicture(w);
  w.dateAcquiredBox->setFocus();
}

}  // namespace assets
