/*
 * Gathers the texts of the asset window's boxes by column, has the record checks judge them and
 * carries the outcome back to the boxes, the focus and RecordsExist. A single amount goes through
 * the application state instead: AmountText is read, and RecordsExist tells the caller how it
 * went.
 */
#include "assets/asset_validation.h"

#include <QLineEdit>

#include "assets/asset_fields.h"
#include "assets/asset_window.h"
#include "records/amount.h"
#include "records/asset_entries.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "store/columns.h"

namespace assets {

// An AmountText that is no amount stays as it was typed; only RecordsExist changes then.
void CheckAmount() {
  shell::AppState& app = shell::App();
  const std::optional<QString> stored = records::AmountAsStored(app.AmountText);
  app.RecordsExist = stored ? shell::kTrue : shell::kFalse;
  if (stored) app.AmountText = *stored;
}

bool CheckAssetEntries(AssetWindow& w) {
  shell::AppState& app = shell::App();
  records::AssetEntries entries;
  for (const AssetField& field : AssetFields()) {
    entries.insert(QLatin1String(field.column), (w.*field.box)->text());
  }
  const std::optional<records::EntryFailure> failure =
      records::CheckEntries(entries, app.NewRecordMode == shell::kTrue);
  // What the checks passed is shown in its stored form: the type flags and the amounts.
  const QLatin1String passedDate = store::col::DateIn, passedTypes = store::col::New;
  // A failure on the date or type column means the type flags have not passed, so their boxes keep
  // what was typed. A failure elsewhere, say on an amount, still lets them be rewritten.
  const bool typesPassed =
      !failure || (failure->column != passedDate && failure->column != passedTypes);
  for (const AssetField& field : AssetFields()) {
    const QLatin1String column(field.column);
    const store::ColumnKind kind =
        store::AssetsTable().columns[std::size_t(store::AssetsTable().IndexOf(column))].kind;
    // An amount box already in stored form is skipped, as setText would move its cursor and drop
    // its undo history.
    const bool rewritten =
        (kind == store::ColumnKind::Flag && typesPassed) ||
        (kind == store::ColumnKind::Amount && entries.value(column) != (w.*field.box)->text());
    if (rewritten) (w.*field.box)->setText(entries.value(column));
    // The box whose "Y" passed takes the focus, as the person sees which type was kept.
    if (kind == store::ColumnKind::Flag && typesPassed &&
        entries.value(column) == QLatin1String("Y")) {
      (w.*field.box)->setFocus();
    }
  }
  app.RecordsExist = failure ? shell::kFalse : shell::kTrue;
  if (!failure) return true;
  shell::ShowMessage(failure->message);
  // Comes after the loop above, so the failed box takes the focus back from a type box holding
  // "Y".
  for (const AssetField& field : AssetFields()) {
    if (failure->column != QLatin1String(field.column)) continue;
    if (failure->clearBox) (w.*field.box)->clear();
    (w.*field.box)->setFocus();
  }
  return false;
}

}  // namespace assets
