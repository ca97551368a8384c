#include "assets/asset_saving.h"

#include <QLineEdit>
#include <QPushButton>

#include "assets/asset_picture.h"
#include "assets/asset_record.h"
#include "assets/asset_window.h"
#include "shell/app_state.h"
#include "store/database.h"
#include "ui/dialogs.h"

namespace assets {
namespace {

const QString kCountAssets = QStringLiteral("SELECT COUNT(record) AS totalrecs FROM assets");

void Say(const QString& text, const QString& title = QStringLiteral("MESSAGE >>>")) {
  ui::Message(title, text, ui::Buttons::Ok, ui::Icon::Warning);
}

bool NoAssets(AssetWindow& w) {
  if (store::CountRows(shell::App().DatabaseId, kCountAssets) != 0) return false;
  Say(QStringLiteral("No Records in [Assets] Database"), QStringLiteral("ERROR >>>"));
  w.dateAcquiredBox->setFocus();
  return true;
}

void SetButtonMode(AssetWindow& w, int mode) {
  shell::App().AssetButtonMode = qint16(mode);
  ApplyButtonMode(w);
}

// The 26 stored values, DELETED to PICTURE, from the window.
QStringList SavedValues(const AssetWindow& w) {
  QStringList values;
  values << (w.disposalDetailsBox->text().isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"));
  for (int position = 1; position <= 25; ++position) values << w.BoxForColumn(position)->text();
  return values;
}

}  // namespace

void ApplyButtonMode(AssetWindow& w) {
  const int mode = shell::App().AssetButtonMode;
  if (mode != kExistingRecordButtons && mode != kNewRecordButtons) return;
  const bool existing = mode == kExistingRecordButtons;
  w.saveButton->setEnabled(true);
  w.printButton->setEnabled(existing);
  w.clearButton->setEnabled(!existing);
  w.newButton->setEnabled(existing);
  w.deleteButton->setEnabled(existing);
  w.memoButton->setEnabled(existing);
  w.forwardButton->setEnabled(existing);
}

void BuildSteppingList() {
  shell::AppState& app = shell::App();
  const int count = store::CountRows(app.DatabaseId, kCountAssets);
  app.RecordNumbers = QStringList(count + 1);
  store::Query query(app.DatabaseId, QStringLiteral("SELECT record FROM assets ORDER BY record"));
  for (int i = 1; query.Next(); ++i) {
    if (i < app.RecordNumbers.size()) {
      app.RecordNumbers[i] = query.Text(0);
    } else {
      app.RecordNumbers << query.Text(0);  // a row added since the count
    }
  }
}

void LocateSelectedRecord() {
  shell::AppState& app = shell::App();
  BuildSteppingList();
  const qsizetype found = app.RecordNumbers.indexOf(app.SelectedRecord, 1);
  if (found > 0) app.StepPosition = qint32(found);
}

void SelectLastRecord() {
  shell::AppState& app = shell::App();
  if (store::CountRows(app.DatabaseId, kCountAssets) == 0) {
    Say(QStringLiteral("No Records in [Assets] Database"), QStringLiteral("ERROR >>>"));
    app.SelectedRecord = QStringLiteral("0");
    return;
  }
  BuildSteppingList();
  app.StepPosition = qint32(app.RecordNumbers.size() - 1);
  app.SelectedRecord = app.RecordNumbers.last();
  app.NewRecordMode = QStringLiteral("false");
}

void NextRecordNumber(AssetWindow& w) {
  shell::AppState& app = shell::App();
  qint64 next = 1;
  store::Query query(app.DatabaseId,
                     QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name='assets'"));
  while (query.Next()) next = query.Text(0).toLongLong() + 1;
  app.SelectedRecord = QString::number(next);
  w.numberBox->setText(app.SelectedRecord);
  w.dateAcquiredBox->setFocus();
  SetButtonMode(w, kNewRecordButtons);
}

bool ShowNextAsset(AssetWindow& w) {
  shell::AppState& app = shell::App();
  if (NoAssets(w)) return false;
  BuildSteppingList();
  const qsizetype last = app.RecordNumbers.size() - 1;
  if (app.SelectedRecord == app.RecordNumbers.last()) {
    Say(QStringLiteral("Last Asset Record On File"));
    w.dateAcquiredBox->setFocus();
    return false;
  }
  if (app.StepPosition >= last) return false;
  ++app.StepPosition;
  app.SelectedRecord = app.RecordNumbers[app.StepPosition];
  LoadAssetRecord(w);
  return true;
}

bool ShowPreviousAsset(AssetWindow& w) {
  shell::AppState& app = shell::App();
  if (NoAssets(w)) return false;
  BuildSteppingList();
  const bool isNew = app.NewRecordMode == QLatin1String("true");
  const bool isExisting = app.NewRecordMode == QLatin1String("false");
  if (isExisting && app.SelectedRecord == app.RecordNumbers.value(1)) {
    Say(QStringLiteral("First Asset Record On File"));
    w.dateAcquiredBox->setFocus();
    SetButtonMode(w, kExistingRecordButtons);
    return false;
  }
  if (isNew) {
    app.StepPosition = qint32(app.RecordNumbers.size() - 1);
    app.SelectedRecord = app.RecordNumbers.last();
  } else if (isExisting && app.StepPosition > 1) {
    --app.StepPosition;
    app.SelectedRecord = app.RecordNumbers[app.StepPosition];
  } else {
    w.dateAcquiredBox->setFocus();
    return false;
  }
  LoadAssetRecord(w);
  app.NewRecordMode = QStringLiteral("false");
  SetButtonMode(w, kExistingRecordButtons);
  w.dateAcquiredBox->setFocus();
  return true;
}

void ClearAssetEntries(AssetWindow& w) {
  for (QLineEdit* box : w.DataBoxes()) box->clear();
  ClearAssetPicture(w);
  w.dateAcquiredBox->setFocus();
}

void SaveAssetRecord(AssetWindow& w) {
  shell::AppState& app = shell::App();
  const QStringList values = SavedValues(w);
  const QStringList columns = AssetColumns().mid(0, 26);
  if (app.NewRecordMode == QLatin1String("true")) {
    // `record` is bound to the offered number, so ASSETNO and record can never differ.
    QStringList marks(27, QStringLiteral("?"));
    const store::ChangeResult result = store::Update(
        app.DatabaseId,
        QStringLiteral("INSERT INTO assets (") + columns.join(QLatin1Char(',')) +
            QStringLiteral(",record) VALUES(") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
        QStringList(values) << app.SelectedRecord);
    if (!result.ok) {
      Say(QStringLiteral("New Asset Record Has Failed To Be Inserted Into Database"));
      w.dateAcquiredBox->setFocus();
      app.DataChanged = QString();
      return;
    }
    Say(QStringLiteral("New Asset Record Has Been Inserted Into Database"));
    app.DataChanged = QStringLiteral("clear");
    SetButtonMode(w, kExistingRecordButtons);
    LocateSelectedRecord();
    w.dateAcquiredBox->setFocus();
    app.NewRecordMode = QStringLiteral("false");
    return;
  }
  if (app.NewRecordMode != QLatin1String("false")) return;
  const store::ChangeResult result =
      store::Update(app.DatabaseId,
                    QStringLiteral("UPDATE assets SET ") + columns.join(QStringLiteral("=?,")) +
                        QStringLiteral("=? WHERE record=?"),
                    QStringList(values) << app.SelectedRecord);
  // An update that found no row (the asset was removed meanwhile) stored nothing.
  if (result.ok && result.changes > 0) {
    Say(QStringLiteral("Existing Asset Record Has Been Updated In The Database"));
    app.DataChanged = QStringLiteral("clear");
  } else {
    Say(QStringLiteral("Existing Asset Record Failed To Be Updated In The Database"));
    app.DataChanged = QString();
  }
  w.dateAcquiredBox->setFocus();
  app.NewRecordMode = QStringLiteral("false");
}

bool DeleteAssetRecord(AssetWindow& w) {
  shell::AppState& app = shell::App();
  app.ReplyCode = ui::Message(QStringLiteral("CONFIRM >>>"),
                              QStringLiteral("Delete Asset/Item [ ") + w.assetNameBox->text() +
                                  QStringLiteral(" ]\rAre You Sure?."),
                              ui::Buttons::YesNo, ui::Icon::Warning);
  w.dateAcquiredBox->setFocus();
  if (app.ReplyCode != ui::kYes) return false;
  const store::ChangeResult result = store::Update(
      app.DatabaseId, QStringLiteral("DELETE FROM assets WHERE record=?"), {app.SelectedRecord});
  if (!result.ok || result.changes == 0) {
    Say(QStringLiteral("Asset Has Failed To Be DELETED From The Database"));
    w.dateAcquiredBox->setFocus();
    return false;
  }
  Say(QStringLiteral("Asset Has Been DELETED"));
  return true;
}

}  // namespace assets
