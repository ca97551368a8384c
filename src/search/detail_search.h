#pragma once
// Searching every field and memo line of every asset: the search window takes words and quoted
// phrases, the results window lists the assets holding them all, best matches first, each with
// the field the words were found in and a few words around them. Find stays as it is; this is a
// second way in, through the full-text index beside the assets table.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "listings/search_window.h"
#include "ui/window.h"

class QListView;

namespace search {

inline constexpr const char kDetailSearchHelp[] = "SEARCH ALL ASSET/ITEM DETAILS";

using DetailSearchWindow = listings::SearchWindow;

void OpenDetailSearchWindow(DetailSearchWindow& w);
// Leaves the accepted text in SearchText ("" when left without one); SelectedRecord <- "0".
void RunDetailSearchWindow(DetailSearchWindow& w);

// The matches of one search, read a screenful at a time: two lines an asset, the first as a
// find result shows it (number, name, location, disposal), the second where the words were
// found and the words around them.
struct DetailResults {
  QString expression;     // the typed text as a full-text query
  QList<qint64> records;  // best first
  QHash<qint64, QStringList> lines;
};
// The matches of SearchText; RecordsExist "false" and the no-match message when there are none.
DetailResults FillDetailResults();
// Line `row` of the list (two an asset).
QString DetailResultLine(DetailResults& results, int row);

struct DetailResultsWindow {
  ui::Window window;
  QListView* resultsList = nullptr;
  DetailResults results;
};

void OpenDetailResultsWindow(DetailResultsWindow& w);
// Leaves the picked asset's record in SelectedRecord, or "0"; NewRecordMode "false" on a pick.
void RunDetailResultsWindow(DetailResultsWindow& w);

// The whole search, both windows, as the menu runs it: SelectedRecord ends as the asset to
// open, or "0".
void SearchAllDetails();

}  // namespace search
