#include "listings/location_listing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "help/help_view.h"
#include "lookups/lookup_lists.h"
#include "reports/listing_reports.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "store/text.h"
#include "ui/events.h"

namespace listings {
namespace {

enum { kList = 1, kSearch, kExit };

}  // namespace

bool OpenLocationSearchWindow(LocationSearchWindow& w) {
  w.window =
      shell::OpenStandardWindow({.title = QStringLiteral("  LIST ASSET/ITEMS BY LOCATION >>>"),
                                 .width = 600,
                                 .height = 150,
                                 .help = true,
                                 .prompt = QStringLiteral(">>> Select a Location To Search For")});
  w.window.frame->setObjectName(QStringLiteral("locationSearchWindow"));
  shell::TextLabel(w.window, {10, 15, 120, 20}, QStringLiteral("Find Using"));
  w.locationBox = shell::InputBox(w.window, {130, 10, 440, 25}, {.readOnly = true});
  w.locationBox->setObjectName(QStringLiteral("locationBox"));
  w.listButton = ui::AddButton(w.window, {570, 10, 25, 25}, QStringLiteral("&L"), kList,
                               QStringLiteral("List of Locations"));
  w.listButton->setObjectName(QStringLiteral("listButton"));
  w.searchButton = ui::AddButton(w.window, {160, 60, 80, 25}, QStringLiteral("&Search"), kSearch,
                                 QStringLiteral("Start Searching"));
  w.searchButton->setObjectName(QStringLiteral("searchButton"));
  w.exitButton = ui::AddButton(w.window, {400, 60, 70, 25}, QStringLiteral("&Exit"), kExit,
                               QStringLiteral("Exit/Close Window"));
  w.exitButton->setObjectName(QStringLiteral("exitButton"));
  shell::AltShortcut(w.window, Qt::Key_L, kList);
  shell::AltShortcut(w.window, Qt::Key_S, kSearch);
  shell::AltShortcut(w.window, Qt::Key_E, kExit);
  shell::ShowStandardWindow(w.window, w.locationBox);
  return w.window.frame != nullptr;
}

void CheckLocationSearch(LocationSearchWindow& w) {
  shell::AppState& app = shell::App();
  app.RecordsExist = shell::kTrue;
  if (!app.SearchText.isEmpty()) return;
  shell::ShowMessage(QStringLiteral("Cannot Accept Empty Location Search"));
  app.RecordsExist = shell::kFalse;
  w.locationBox->setFocus();
}

void RunLocationSearchWindow(LocationSearchWindow& w) {
  shell::AppState& app = shell::App();
  w.locationBox->setFocus();
  app.SearchText = QString();
  app.RecordsExist = shell::kTrue;
  for (;;) {
    const ui::Event e = ui::WaitEvent();
    if (e.kind == ui::EventKind::Close) break;
    if (e.window != w.window.frame) continue;
    if (e.id == kExit) break;
    if (e.id == shell::kHelpCommand) {
      help::RunHelpCommand(QStringLiteral("LOCATION"));
      w.locationBox->setFocus();
    } else if (e.id == kList) {
      w.locationBox->setText(lookups::PickLocation());
      w.locationBox->setFocus();
    } else if (e.id == kSearch) {
      // The shortcut trims the blanks at the ends, the button takes the box as it is.
      const bool fromButton = e.kind == ui::EventKind::Control;
      app.SearchText =
          fromButton ? w.locationBox->text() : store::TrimBlanks(w.locationBox->text());
      CheckLocationSearch(w);
      if (app.RecordsExist == shell::kTrue) break;
    }
  }
  ui::DestroyWindow(w.window);
}

void SearchLocation() {
  LocationSearchWindow w;
  if (OpenLocationSearchWindow(w)) RunLocationSearchWindow(w);
}

void BuildLocationListing(ListingWindow& w) {
  shell::AppState& app = shell::App();
  std::optional<ListingStatement> statement;
  if (app.SortIndex >= 0 && app.SortIndex < kLocationCriteria) {
    w.window.statusPrompt->setText(QStringLiteral("LISTING SORTED USING -->  ") + app.SortLabel);
    statement = LocationCriterionStatement(ListingKind::Full, app.SortIndex, app.SearchText);
  }
  BuildRowPairs(statement);
  AddReportLine(QString());
  AddReportLine(QStringLiteral("Number Asset/Items Listed --->  ") +
                QString::number(app.ReportLineCount / 2));
  AddReportLine(QStringLiteral("LISTING SORTED USING --> ") + app.SortLabel);
  AddReportLine(QStringLiteral("WHERE LOCATION =  ") + app.SearchText);
  AddReportLine(QStringLiteral("End Asset/Items Listing Report"));
}

bool OpenLocationListingWindow(ListingWindow& w) {
  const bool opened =
      OpenListingWindow(w, QStringLiteral("  VIEW/PRINT ASSET/ITEMS LOCATION LISTING [SORTED]>>>"),
                        QStringLiteral("---> Asset/Items Sorted Location Listing"));
  w.window.frame->setObjectName(QStringLiteral("locationListingWindow"));
  return opened;
}

void RunLocationListingWindow(ListingWindow& w) {
  BuildLocationListing(w);
  RunListingWindow(w.window, w.listing, reports::PrintLocationListReport);
}

}  // namespace listings
