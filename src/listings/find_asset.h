#pragma once
// Finding assets by number or by part of the name: the find window takes the text, the results
// window lists every asset whose number equals it or whose name contains it, in name order.

#include <QStringList>

#include "listings/search_window.h"
#include "ui/window.h"

class QLineEdit;
class QListView;
class QPushButton;

namespace listings {

using FindAssetWindow = SearchWindow;

struct FindResultsWindow {
  ui::Window window;
  QListView* resultsList = nullptr;
  QStringList rows;
  QStringList records;  // the record of each row, which a pick opens
};

void OpenFindAssetWindow(FindAssetWindow& w);
// Leaves the accepted text in SearchText ("" when left without one); SelectedRecord <- "0".
void RunFindAssetWindow(FindAssetWindow& w);
void CheckFindText(FindAssetWindow& w);

// The results rows for SearchText; RecordsExist "false" and the message when none match.
// `records`, when given, receives the record of each row.
QStringList FillFindResults(QStringList* records = nullptr);

void OpenFindResultsWindow(FindResultsWindow& w);
// The results window find and the detail search share: its instructions, column headings and
// list of results (returned), under `title`.
QListView* OpenResultsWindow(ui::Window& window, const QString& title, const QString& objectName);
// Leaves the picked number in SelectedRecord, or "0".
void RunFindResultsWindow(FindResultsWindow& w);

// The whole find: both windows, as the menu runs them.
void FindAsset();

}  // namespace listings
