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
};

// The rows of the criterion in force (SortIndex, SortCategory) and of a location criterion.
QStringList SelectionRowsByCriterion();
QStringList SelectionRowsByLocation(const QString& location);

bool OpenAssetSelectionWindow(AssetSelectionWindow& w);
// Reads CallerContext, SortIndex, SortLabel, SortCategory, SearchText; writes SelectedRecord
// (the picked number, "" when closed), NewRecordMode, ReplyCode.
void RunAssetSelectionWindow(AssetSelectionWindow& w);

// Open and run in one step.
void SelectAsset();

}  // namespace listings
