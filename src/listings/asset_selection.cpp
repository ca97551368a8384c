/*
 * Lets the user pick one asset from a list and leaves its record in the shared SelectedRecord. A
 * listing statement is turned into display rows and a parallel list of records, so the index of
 * the picked row finds the record. Which assets are listed depends on CallerContext, SortIndex,
 * SearchText and the other sort fields of the application state, which the caller sets before
 * SelectAsset and whose SelectedRecord it reads afterwards.
 */
#include "listings/asset_selection.h"

#include <QLabel>
#include <QListView>

#include "assets/asset_saving.h"
#include "listings/line_pick.h"
#include "listings/listing_rows.h"
#include "listings/listing_source.h"
#include "shell/app_state.h"
#include "shell/window_conventions.h"

namespace listings {
namespace {

// `records` may be null when only the rows are wanted. Otherwise it receives one entry per row in
// the same order; skipping a row in one list but not in the other would make a pick return the
// wrong asset.
QStringList SelectionRows(const std::optional<ListingStatement>& statement, QStringList* records) {
  QStringList rows;
  // Cleared before anything is read, so records of an earlier call do not remain when the
  // statement yields no assets.
  if (records) records->clear();
  ListingSource source(statement);
  ListingRow row;
  QString held;
  while (source.Next(row)) {
    const QString word = TypeWord({row.isNew, row.used, row.gift, row.loan}, held);
    rows << SelectionRow(row.assetNo, row.name, row.category, word, row.deleted);
    if (records) *records << row.record;
  }
  return rows;
}

}  // namespace

QStringList SelectionRowsByCriterion(QStringList* records) {
  const shell::AppState& app = shell::App();
  return SelectionRows(
      AssetCriterionStatement(ListingKind::Selection, app.SortIndex, app.SortCategory), records);
}

// The location comes from the argument, but the order still comes from the shared SortIndex.
QStringList SelectionRowsByLocation(const QString& location, QStringList* records) {
  return SelectionRows(
      LocationCriterionStatement(ListingKind::Selection, shell::App().SortIndex, location),
      records);
}

void OpenAssetSelectionWindow(AssetSelectionWindow& w) {
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  SELECT HISTORICAL/MUSEUM ASSET/ITEM >>>"),
       .width = 850,
       .height = 560,
       .help = true,
       .prompt = QStringLiteral("---> Select an Asset/Item From List or Exit"),
       .objectName = QStringLiteral("assetSelectionWindow")});
  shell::TextLabel(w.window, {10, 10, 470, 20},
                   QStringLiteral("Single Click an Asset/Item (or Arrow Keys Then Press ENTER)."));
  shell::TextLabel(
      w.window, {10, 40, 490, 20},
      QStringLiteral("Click [X] Close Box or ALT+F4 to Return With NO Asset/Item Selection."));
  shell::TextLabel(w.window, {10, 70, 800, 20},
                   QStringLiteral("Number") + QString(15, QLatin1Char(' ')) +
                       QStringLiteral("Asset/Item Name") + QString(65, QLatin1Char(' ')) +
                       QStringLiteral("Category") + QString(38, QLatin1Char(' ')) +
                       QStringLiteral("Type   Disp."));
  w.assetList = shell::LineList(w.window, {10, 90, 830, 410});
  w.assetList->setObjectName(QStringLiteral("assetList"));
  AddPickInput(w.window, w.assetList);
  ui::ShowWindow(w.window);
  w.assetList->setFocus();
}

// Needs a window already opened by OpenAssetSelectionWindow, and destroys it before returning.
void RunAssetSelectionWindow(AssetSelectionWindow& w) {
  shell::AppState& app = shell::App();
  if (app.CallerContext == QLatin1String("Location")) {
    // With an index outside the location criteria nothing is loaded: the prompt keeps its opening
    // text and the list is empty for a new window.
    if (app.SortIndex >= 0 && app.SortIndex < kLocationCriteria) {
      // Even criteria include disposed assets and odd ones leave them out, so SortIndex 2 shows
      // "Including Disposals" and 3 "Excluding Disposals". The label has to follow the numbering
      // that LocationCriterionStatement uses.
      w.window.statusPrompt->setText(
          QStringLiteral("LISTING SORTED USING --> [LOCATION] ") + app.SearchText +
          (app.SortIndex % 2 == 0 ? QStringLiteral("  {Including Disposals}")
                                  : QStringLiteral("  {Excluding Disposals}")));
      w.rows = SelectionRowsByLocation(app.SearchText, &w.records);
    }
  } else {
    w.window.statusPrompt->setText(QStringLiteral("LISTING SORTED USING --> ") + app.SortLabel);
    w.rows = SelectionRowsByCriterion(&w.records);
  }
  // The list is given the address of w.rows, which is why the rows are a member of the window's
  // structure and are filled before this call.
  ui::ShowLines(w.assetList, &w.rows);
  // Filled, the list opens on its first row, chosen.
  shell::FocusFirst(w.assetList);
  // The function passed last words the question from the text of the row. Afterwards the record is
  // looked up with value(), which gives an empty string for an index outside the list, where
  // operator[] must not be used.
  const LinePick pick = RunLinePick(
      w.window, w.assetList, QStringLiteral("ASSET SELECTION"), [](const QString& row) -> QString {
        return QStringLiteral("Asset/Item [ ") + row + QStringLiteral(" ] Selected ?.");
      });
  // The row's own record, not its shown number: a register written by another tool may number
  // its assets otherwise. "" when nothing was picked, or Yes was given with no row selected.
  app.SelectedRecord = pick.picked ? w.records.value(pick.row) : QString();
  // Changed only by a pick: leaving without one empties SelectedRecord, so no earlier choice
  // lingers, but keeps the mode as it was.
  if (pick.picked) app.NewRecordMode = shell::kFalse;
  ui::DestroyWindow(w.window);
}

// The window and its lists end with this call; the outcome remains in the application state, where
// an empty SelectedRecord means that nothing was chosen.
void SelectAsset() {
  AssetSelectionWindow w;
  OpenAssetSelectionWindow(w);
  RunAssetSelectionWindow(w);
}

}  // namespace listings
