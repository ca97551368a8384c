/*
 * Lists the assets of one location. The search window obtains the location, and the listing then
 * reads it from SearchText in the shared AppState, along with the criterion in SortIndex and
 * SortLabel, so these must be set before the listing is built. The report lines are gathered
 * first, and the listing window then runs over them.
 */
#include "listings/location_listing.h"

#include <QLabel>
#include <QLineEdit>

#include "lookups/lookup_lists.h"
#include "reports/listing_reports.h"
#include "shell/app_state.h"
#include "shell/window_conventions.h"

namespace listings {
namespace {

// The button trims nothing, the shortcut the blanks at the ends.
const SearchWindowSpec& LocationSearch() {
  static const SearchWindowSpec spec{
      .title = QStringLiteral("  LIST ASSET/ITEMS BY LOCATION >>>"),
      .width = 600,
      .prompt = QStringLiteral(">>> Select a Location To Search For"),
      .objectName = QStringLiteral("locationSearchWindow"),
      .boxName = QStringLiteral("locationBox"),
      .boxWidth = 440,
      .boxOptions = {.readOnly = true},
      .listButton = true,
      .exitX = 400,
      .helpSubject = QStringLiteral("LOCATION"),
      .emptyMessage = QStringLiteral("Cannot Accept Empty Location Search"),
      .buttonTrims = false,
      .list = [](SearchWindow& w) { w.box->setText(lookups::PickLocation()); }};
  return spec;
}

}  // namespace

void OpenLocationSearchWindow(LocationSearchWindow& w) {
  OpenSearchWindow(w, LocationSearch());
}

void CheckLocationSearch(LocationSearchWindow& w) {
  CheckSearchText(w, LocationSearch().emptyMessage);
}

void RunLocationSearchWindow(LocationSearchWindow& w) {
  RunSearchWindow(w, LocationSearch());
}

void SearchLocation() {
  LocationSearchWindow w;
  OpenLocationSearchWindow(w);
  RunLocationSearchWindow(w);
}

void BuildLocationListing(ListingWindow& w) {
  shell::AppState& app = shell::App();
  std::optional<ListingStatement> statement;
  // An index outside 0 to 3 leaves the statement empty and the status prompt unchanged; the
  // closing lines are still added.
  if (app.SortIndex >= 0 && app.SortIndex < kLocationCriteria) {
    w.window.statusPrompt->setText(QStringLiteral("LISTING SORTED USING -->  ") + app.SortLabel);
    statement = LocationCriterionStatement(ListingKind::Full, app.SortIndex, app.SearchText);
  }
  BuildRowPairs(statement);
  AddReportLine(QString());
  // Each asset takes two lines, so three assets make six. Counting the blank line above gives
  // seven, and the whole-number division still yields 3; one more line before this point would
  // make it 4.
  AddReportLine(QStringLiteral("Number Asset/Items Listed --->  ") +
                QString::number(app.ReportLineCount / 2));
  AddReportLine(QStringLiteral("LISTING SORTED USING --> ") + app.SortLabel);
  AddReportLine(QStringLiteral("WHERE LOCATION =  ") + app.SearchText);
  AddReportLine(QStringLiteral("End Asset/Items Listing Report"));
}

void OpenLocationListingWindow(ListingWindow& w) {
  OpenListingWindow(w, QStringLiteral("  VIEW/PRINT ASSET/ITEMS LOCATION LISTING [SORTED]>>>"),
                    QStringLiteral("---> Asset/Items Sorted Location Listing"),
                    QStringLiteral("locationListingWindow"));
}

void RunLocationListingWindow(ListingWindow& w) {
  // Must come before the window runs, so that the lines exist when they are shown or printed.
  BuildLocationListing(w);
  RunListingWindow(w.window, w.listing, reports::PrintLocationListReport);
}

}  // namespace listings
