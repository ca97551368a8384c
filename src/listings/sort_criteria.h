#pragma once
// The sort criteria windows: the asset criteria (twenty fixed, four for every category) and the
// four location criteria. A confirmed row leaves its label in SortLabel and its number in
// SortIndex; closing the window leaves them as they were (the location window clears SortLabel
// when it opens).

#include <QStringList>

#include "ui/window.h"

class QListView;

namespace listings {

struct SortCriteriaWindow {
  ui::Window window;
  QListView* criteriaList = nullptr;
  QStringList rows;        // what the list shows
  QStringList categories;  // beside each row, the category it lists ("" for the fixed rows)
  bool locations = false;
};

// The asset criteria in list order: the twenty fixed labels, then four for every category by
// name. `categories`, when given, receives beside each row the category name as stored, which a
// label cannot carry whole (a name holding "]", or blanks at its ends).
QStringList FillSortCriteriaList(QStringList* categories = nullptr);
QStringList FillLocationSortCriteriaList();

// SortCategory <- the category named in SortLabel, for a label that comes without its row.
void DeriveSortCategory();

void OpenSortCriteriaWindow(SortCriteriaWindow& w);
void OpenLocationSortCriteriaWindow(SortCriteriaWindow& w);
// Reads nothing but the categories; writes SortLabel, SortIndex, SortCategory and NewRecordMode
// on a confirmed pick.
void RunSortCriteriaWindow(SortCriteriaWindow& w);
void RunLocationSortCriteriaWindow(SortCriteriaWindow& w);

// Open and run in one step, as the menu and the asset window do.
void ChooseSortCriterion();
void ChooseLocationSortCriterion();

}  // namespace listings
