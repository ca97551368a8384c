#include "assets/asset_record.h"

#include <QLineEdit>

#include "assets/asset_picture.h"
#include "assets/asset_saving.h"
#include "assets/asset_window.h"
#include "shell/app_state.h"
#include "store/database.h"

namespace assets {

const QStringList& AssetColumns() {
  static const QStringList columns = {
      QStringLiteral("DELETED"),  QStringLiteral("ASSETNO"),   QStringLiteral("DATEIN"),
      QStringLiteral("NEW"),      QStringLiteral("USED"),      QStringLiteral("GIFT"),
      QStringLiteral("LOAN"),     QStringLiteral("ASSETNAME"), QStringLiteral("SOURCED"),
      QStringLiteral("ADDRESS"),  QStringLiteral("TOWNCITY"),  QStringLiteral("PCODE"),
      QStringLiteral("CONTACT"),  QStringLiteral("PHONE"),     QStringLiteral("MOBILE"),
      QStringLiteral("CATEGORY"), QStringLiteral("MODELNO"),   QStringLiteral("SERIALNO"),
      QStringLiteral("LOCATION"), QStringLiteral("INITCOST"),  QStringLiteral("REPCOST"),
      QStringLiteral("INSVALUE"), QStringLiteral("INSURER"),   QStringLiteral("POLICYNO"),
      QStringLiteral("DISPOSAL"), QStringLiteral("PICTURE"),   QStringLiteral("LINE1"),
      QStringLiteral("LINE2"),    QStringLiteral("LINE3"),     QStringLiteral("LINE4"),
      QStringLiteral("LINE5"),    QStringLiteral("LINE6"),     QStringLiteral("LINE7"),
      QStringLiteral("LINE8"),    QStringLiteral("LINE9"),     QStringLiteral("LINE10"),
      QStringLiteral("LINE11"),   QStringLiteral("LINE12"),    QStringLiteral("record"),
  };
  return columns;
}

QStringList& AssetRecord() {
  static QStringList record(kAssetColumnCount);
  return record;
}

void LoadAssetRecord(AssetWindow& w) {
  shell::AppState& app = shell::App();
  ClearAssetPicture(w);
  if (app.NewRecordMode == QLatin1String("true")) {
    app.AssetButtonMode = kNewRecordButtons;
  } else if (app.NewRecordMode == QLatin1String("false")) {
    app.AssetButtonMode = kExistingRecordButtons;
  }
  ApplyButtonMode(w);
  {
    store::Query query(app.DatabaseId, QStringLiteral("SELECT * FROM assets WHERE record=?"),
                       {app.SelectedRecord});
    while (query.Next()) {
      QStringList& record = AssetRecord();
      for (int i = 0; i < kAssetColumnCount; ++i) record[i] = query.Text(i);
      for (int position = 1; position <= 25; ++position) {
        w.BoxForColumn(position)->setText(record[position]);
      }
    }
  }
  app.PicturePath = w.pictureFileBox->text();
  if (!app.PicturePath.isEmpty()) ShowAssetPicture(w);
  if (app.NewRecordMode == QLatin1String("true")) LocateSelectedRecord();
  w.dateAcquiredBox->setFocus();
}

}  // namespace assets
