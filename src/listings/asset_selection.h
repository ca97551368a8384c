#pragma once
// The asset selection list: one fixed-width row per asset of the criterion in force, or of the
// location chosen in the location search; a confirmed row leaves its number in SelectedRecord.

#include <QStringList>

#include "ui/window.h"

class QListView;

namespace listings {

struct AssetSelectionWindow {
  ui::Window window;
  QListView* assetList = nullptr;
  QStringList rows;
  QStringList records;  // the record of each row, which a pick opens
};

// The rows of the criterion in force (SortIndex, SortCategory) and of a location criterion;
// `records`, when given, receives the record of each row.
QStringList SelectionRowsByCriterion(QStringList* records = nullptr);
QStringList SelectionRowsByLocation(const QString& location, QStringList* records = nullptr);

void OpenAssetSelectionWindow(AssetSelectionWindow& w);
// Reads CallerContext, SortIndex, SortLabel, SortCategory, SearchText; writes SelectedRecord
// (the picked number, "" when closed), NewRecordMode.
void RunAssetSelectionWindow(AssetSelectionWindow& w);

// Open and run in one step.
void SelectAsset();

}  // namespace listings
