#pragma once
// The asset listing: two fixed-width lines per asset of the criterion in force and a closing
// block, shown on screen and kept in ReportLines for the asset list report. The location
// listing is the same window with the assets of one location.

#include <QString>
#include <optional>

#include "listings/listing_queries.h"
#include "shell/window_conventions.h"
#include "ui/window.h"

class QListView;
class QPushButton;

namespace listings {

struct ListingWindow {
  ui::Window window;
  QListView* listing = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* exitButton = nullptr;
};

// ReportLines <- an empty line 0 and the row pairs of `statement` (none without one);
// ReportLineCount <- the lines held. Returns the number of assets listed.
int BuildRowPairs(const std::optional<ListingStatement>& statement);
// Appends one line to ReportLines and counts it.
void AddReportLine(const QString& line);

// The listing of the criterion in force, with its four closing lines.
void BuildAssetListing();

// Both listing windows: `title` and the first status field differ.
void OpenListingWindow(ListingWindow& w, const QString& title, const QString& prompt,
                       const QString& objectName);

// The Print and Exit buttons and keys of every listing window.
inline constexpr int kListingPrint = 1;
inline constexpr int kListingExit = 2;
template <typename W>
void AddPrintAndExit(W& w) {
  static const shell::ButtonSpec<W> kButtons[] = {
      {&W::printButton, "printButton", "&Print", {280, 530, 70, 25}, kListingPrint, "", Qt::Key_P},
      {&W::exitButton, "exitButton", "&Exit", {620, 530, 70, 25}, kListingExit, "", Qt::Key_E},
  };
  shell::AddButtons<W>(w, kButtons);
}
// Shows ReportLines in `list`, then runs Help, Print (`print`) and Exit until the window is left;
// destroys it.
void RunListingWindow(ui::Window& window, QListView* list, void (*print)());

void OpenAssetListingWindow(ListingWindow& w);
void RunAssetListingWindow(ListingWindow& w);

}  // namespace listings
