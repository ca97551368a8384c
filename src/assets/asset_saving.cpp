#include "assets/asset_saving.h"

#include <QLineEdit>
#include <QPushButton>

#include "assets/asset_fields.h"
#include "assets/asset_picture.h"
#include "assets/asset_record.h"
#include "assets/asset_window.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "store/asset_rows.h"

namespace assets {
namespace {

bool NoAssets(AssetWindow& w) {
  if (store::CountAssets(shell::App().DatabaseId) != 0) return false;
  shell::ShowError(QStringLiteral("No Records in [Assets] Database"));
  w.dateAcquiredBox->setFocus();
  return true;
}

void SetButtonMode(AssetWindow& w, int mode) {
  shell::App().AssetButtonMode = qint16(mode);
  ApplyButtonMode(w);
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
  // Entry 0 is not used.
  app.RecordNumbers = QStringList{QString()} + store::AssetRecordNumbers(app.DatabaseId);
}

void LocateSelectedRecord() {
  shell::AppState& app = shell::App();
  BuildSteppingList();
  const qsizetype found = app.RecordNumbers.indexOf(app.SelectedRecord, 1);
  if (found > 0) app.StepPosition = qint32(found);
}

void SelectLastRecord() {
  shell::AppState& app = shell::App();
  if (store::CountAssets(app.DatabaseId) == 0) {
    shell::ShowError(QStringLiteral("No Records in [Assets] Database"));
    app.SelectedRecord = QStringLiteral("0");
    return;
  }
  BuildSteppingList();
  app.StepPosition = qint32(app.RecordNumbers.size() - 1);
  app.SelectedRecord = app.RecordNumbers.last();
  app.NewRecordMode = shell::kFalse;
}

void NextRecordNumber(AssetWindow& w) {
  shell::AppState& app = shell::App();
  app.SelectedRecord = QString::number(store::NextAssetNumber(app.DatabaseId).value_or(1));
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
    shell::ShowMessage(QStringLiteral("Last Asset Record On File"));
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
  const bool isNew = app.NewRecordMode == shell::kTrue;
  const bool isExisting = app.NewRecordMode == shell::kFalse;
  if (isExisting && app.SelectedRecord == app.RecordNumbers.value(1)) {
    shell::ShowMessage(QStringLiteral("First Asset Record On File"));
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
  app.NewRecordMode = shell::kFalse;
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
  const QList<store::ColumnValue> values = SavedValues(w);
  if (app.NewRecordMode == shell::kTrue) {
    // `record` is bound to the offered number, so ASSETNO and record can never differ.
    const store::ChangeResult result = store::InsertAssetRow(
        app.DatabaseId, QList(values) << store::ColumnValue{QLatin1String(store::kAssetKeyColumn),
                                                            app.SelectedRecord});
    if (!result.ok) {
      shell::ShowMessage(
          QStringLiteral("New Asset Record Has Failed To Be Inserted Into Database"));
      w.dateAcquiredBox->setFocus();
      app.DataChanged = QString();
      return;
    }
    shell::ShowMessage(QStringLiteral("New Asset Record Has Been Inserted Into Database"));
    app.DataChanged = shell::kClear;
    SetButtonMode(w, kExistingRecordButtons);
    LocateSelectedRecord();
    w.dateAcquiredBox->setFocus();
    app.NewRecordMode = shell::kFalse;
    return;
  }
  if (app.NewRecordMode != shell::kFalse) return;
  const store::ChangeResult result =
      store::UpdateAssetRow(app.DatabaseId, app.SelectedRecord, values);
  // An update that found no row (the asset was removed meanwhile) stored nothing.
  if (result.ok && result.changes > 0) {
    shell::ShowMessage(QStringLiteral("Existing Asset Record Has Been Updated In The Database"));
    app.DataChanged = shell::kClear;
  } else {
    shell::ShowMessage(
        QStringLiteral("Existing Asset Record Failed To Be Updated In The Database"));
    app.DataChanged = QString();
  }
  w.dateAcquiredBox->setFocus();
  app.NewRecordMode = shell::kFalse;
}

bool DeleteAssetRecord(AssetWindow& w) {
  shell::AppState& app = shell::App();
  shell::Confirm(QStringLiteral("Delete Asset/Item [ ") + w.assetNameBox->text() +
                 QStringLiteral(" ]\rAre You Sure?."));
  w.dateAcquiredBox->setFocus();
  if (app.ReplyCode != ui::kYes) return false;
  const store::ChangeResult result = store::DeleteAssetRow(app.DatabaseId, app.SelectedRecord);
  if (!result.ok || result.changes == 0) {
    shell::ShowMessage(QStringLiteral("Asset Has Failed To Be DELETED From The Database"));
    w.dateAcquiredBox->setFocus();
    return false;
  }
  shell::ShowMessage(QStringLiteral("Asset Has Been DELETED"));
  return true;
}

}  // namespace assets
