#pragma once
// The values listing: number, name, the three values and the type of every asset of the
// criterion in force, a totals line and three closing lines, kept in ReportLines for the values
// report.

#include "ui/window.h"

class QListView;
class QPushButton;

namespace reports {

struct ValuesListingWindow {
  ui::Window window;
  QListView* valuesList = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* exitButton = nullptr;
};

// ReportLines, ReportLineCount <- the values rows, totals and closing lines of the criterion in
// force (SortIndex, SortCategory, SortLabel).
void BuildValuesListing();

void OpenValuesListingWindow(ValuesListingWindow& w);
void RunValuesListingWindow(ValuesListingWindow& w);

}  // namespace reports
