#include "assets/asset_saving.h"

#include <QLineEdit>
#include <QPushButton>

#include "assets/asset_fields.h"
#include "assets/asset_picture.h"
#include "assets/asset_record.h"
#include "assets/asset_window.h"
#include "loans/check_pictures.h"
#include "movements/move_reason.h"
#include "records/condition_checks.h"
#include "records/movements.h"
#include "records/transaction.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "store/asset_rows.h"

namespace assets {
namespace {

bool NoAssets(AssetWindow& w) {
  if (store::AnyAssets(shell::App().DatabaseId)) return false;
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
  w.objectButton->setEnabled(existing);
  w.forwardButton->setEnabled(existing);
}

void SelectLastRecord() {
  shell::AppState& app = shell::App();
  const std::optional<QString> last = store::LastAssetRecord(app.DatabaseId);
  if (!last) {
    shell::ShowError(QStringLiteral("No Records in [Assets] Database"));
    app.SelectedRecord = QStringLiteral("0");
    return;
  }
  app.SelectedRecord = *last;
  app.NewRecordMode = shell::kFalse;
}

void NextRecordNumber(AssetWindow& w) {
  shell::AppState& app = shell::App();
  // A counter that cannot be read offers nothing rather than a number that may have been used:
  // the save then takes the number itself.
  const std::optional<qint64> next = store::NextAssetNumber(app.DatabaseId);
  app.SelectedRecord = next ? QString::number(*next) : QString();
  w.numberBox->setText(app.SelectedRecord);
  w.dateAcquiredBox->setFocus();
  SetButtonMode(w, kNewRecordButtons);
}

bool ShowNextAsset(AssetWindow& w) {
  shell::AppState& app = shell::App();
  if (NoAssets(w)) return false;
  const std::optional<QString> next = store::AssetRecordAfter(app.DatabaseId, app.SelectedRecord);
  if (!next) {
    shell::ShowMessage(QStringLiteral("Last Asset Record On File"));
    w.dateAcquiredBox->setFocus();
    return false;
  }
  app.SelectedRecord = *next;
  LoadAssetRecord(w);
  return true;
}

bool ShowPreviousAsset(AssetWindow& w) {
  shell::AppState& app = shell::App();
  if (NoAssets(w)) return false;
  if (app.NewRecordMode == shell::kTrue) {
    // From a new entry Back shows the last asset.
    const std::optional<QString> last = store::LastAssetRecord(app.DatabaseId);
    if (!last) return false;
    app.SelectedRecord = *last;
  } else if (app.NewRecordMode == shell::kFalse) {
    const std::optional<QString> previous =
        store::AssetRecordBefore(app.DatabaseId, app.SelectedRecord);
    if (!previous) {
      shell::ShowMessage(QStringLiteral("First Asset Record On File"));
      w.dateAcquiredBox->setFocus();
      SetButtonMode(w, kExistingRecordButtons);
      return false;
    }
    app.SelectedRecord = *previous;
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
  RestoreTypingLimits(w);
  ClearAssetPicture(w);
  w.dateAcquiredBox->setFocus();
}

void SaveAssetRecord(AssetWindow& w) {
  shell::AppState& app = shell::App();
  QList<store::ColumnValue> values = SavedValues(w);
  if (app.NewRecordMode == shell::kTrue) {
    // The number is taken inside the insert's transaction: when another program has used the
    // offered one meanwhile, the asset gets the next, and ASSETNO and record stay equal.
    values.removeIf(
        [](const store::ColumnValue& value) { return value.column == store::col::AssetNo; });
    // A new asset's history begins where it was entered, in the same transaction; so does what
    // a procedure that asked for the asset records of it.
    const bool forRequest = w.request && w.requested == 0;
    if (forRequest) values.append(w.request->alsoInserted);
    std::optional<qint64> number;
    if (!records::RunInTransaction(app.DatabaseId, [&] {
          number = records::InsertAssetWithHistory(app.DatabaseId, values, shell::WorkingDay());
          return number &&
                 (!forRequest || !w.request->withInsert || w.request->withInsert(*number));
        })) {
      number.reset();
    }
    if (!number) {
      shell::ShowMessage(
          QStringLiteral("New Asset Record Has Failed To Be Inserted Into Database"));
      w.dateAcquiredBox->setFocus();
      app.DataChanged = QString();
      return;
    }
    if (forRequest) w.requested = *number;
    app.SelectedRecord = QString::number(*number);
    w.numberBox->setText(app.SelectedRecord);
    w.stored.clear();
    for (const store::ColumnValue& value : values) w.stored.insert(value.column, value.value);
    w.stored.insert(store::col::AssetNo, app.SelectedRecord);
    shell::ShowMessage(QStringLiteral("New Asset Record Has Been Inserted Into Database"));
    app.DataChanged = shell::kClear;
    SetButtonMode(w, kExistingRecordButtons);
    w.dateAcquiredBox->setFocus();
    app.NewRecordMode = shell::kFalse;
    return;
  }
  if (app.NewRecordMode != shell::kFalse) return;
  // Only what the person changed is written: the rest stays byte for byte as stored.
  const QList<store::ColumnValue> changed = ChangedValues(w, values);
  // A changed location is a move: the person says why, and it is stored as a movement in the
  // same transaction as the rest of the save.
  records::Movement move{.movedOn = shell::WorkingDay(),
                         .reason = QString(records::kReasonCorrection)};
  for (const store::ColumnValue& value : changed) {
    if (value.column != store::col::Location) continue;
    move.reason = movements::AskMoveReason(w.assetNameBox->text(),
                                           w.stored.value(store::col::Location), value.value);
  }
  const store::ChangeResult result =
      records::UpdateAssetMoving(app.DatabaseId, app.SelectedRecord, changed, move);
  // An update that found no row (the asset was removed meanwhile) stored nothing.
  if (result.ok && result.changes > 0) {
    shell::ShowMessage(QStringLiteral("Existing Asset Record Has Been Updated In The Database"));
    app.DataChanged = shell::kClear;
    for (const store::ColumnValue& value : changed) w.stored.insert(value.column, value.value);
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
  const bool confirmed =
      shell::Confirm(QStringLiteral("Delete Asset/Item [ ") + w.assetNameBox->text() +
                     QStringLiteral(" ]\rAre You Sure?.")) == ui::kYes;
  w.dateAcquiredBox->setFocus();
  if (!confirmed) return false;
  // The pictures of the asset's condition checks: their rows go with the asset, and then
  // nothing points at the files, which the program made and nobody else names.
  const QStringList checkPictures =
      records::CheckPictureFilesOfAsset(app.DatabaseId, app.SelectedRecord.toLongLong());
  const store::ChangeResult result = store::DeleteAssetRow(app.DatabaseId, app.SelectedRecord);
  if (!result.ok || result.changes == 0) {
    shell::ShowMessage(QStringLiteral("Asset Has Failed To Be DELETED From The Database"));
    w.dateAcquiredBox->setFocus();
    return false;
  }
  loans::RemoveCheckPictureFiles(checkPictures);
  shell::ShowMessage(QStringLiteral("Asset Has Been DELETED"));
  return true;
}

}  // namespace assets
