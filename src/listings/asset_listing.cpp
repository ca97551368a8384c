/*
 * Builds the asset listing in the shared ReportLines and shows it in a window from which it can be
 * printed. BuildRowPairs starts the lines afresh, BuildAssetListing adds the closing block, and
 * RunListingWindow shows the result. The sort fields of the application state have to be set
 * beforehand, and the lines must be complete before RunListingWindow is called, since it takes
 * their number at its start.
 */
#include "listings/asset_listing.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

#include "help/help_view.h"
#include "listings/listing_rows.h"
#include "listings/listing_source.h"
#include "reports/listing_reports.h"
#include "shell/app_state.h"
#include "shell/window_conventions.h"
#include "ui/events.h"

namespace listings {

void AddReportLine(const QString& line) {
  shell::AppState& app = shell::App();
  app.ReportLines << line;
  ++app.ReportLineCount;
}

int BuildRowPairs(const std::optional<ListingStatement>& statement) {
  shell::AppState& app = shell::App();
  // Index 0 is not used; the lines that follow are the very ones the list shows and the report
  // prints.
  app.ReportLines = QStringList{QString()};
  app.ReportLineCount = 0;
  ListingSource source(statement);
  ListingRow row;
  // Declared outside the loop so that the same string is handed to TypeWord for every asset;
  // inside, it would start empty each time.
  QString held;
  int assets = 0;
  while (source.Next(row)) {
    const QString word = TypeWord({row.isNew, row.used, row.gift, row.loan}, held);
    const QStringList pair = ListingRowPair({row.assetNo, row.name, row.dateIn, row.category,
                                             row.sourced, row.location, row.picture, row.deleted},
                                            word);
    AddReportLine(pair[0]);
    AddReportLine(pair[1]);
    ++assets;
  }
  // At this point ReportLineCount is twice this number, a relation BuildAssetListing builds on.
  return assets;
}

void BuildAssetListing() {
  shell::AppState& app = shell::App();
  BuildRowPairs(AssetCriterionStatement(ListingKind::Full, app.SortIndex, app.SortCategory));
  AddReportLine(QString());
  // The count is taken before this line is added. Three assets make 6 lines, the blank one makes
  // 7, and 7 / 2 gives 3; with no assets 1 / 2 gives 0. A second extra line above this one would
  // make the figure one too high.
  AddReportLine(QStringLiteral("Number Asset/Items Listed --->  ") +
                QString::number(app.ReportLineCount / 2));
  AddReportLine(QStringLiteral("LIST SORTED USING --> ") + app.SortLabel);
  AddReportLine(QStringLiteral("End Asset/Items Listing Report"));
}

void OpenListingWindow(ListingWindow& w, const QString& title, const QString& prompt,
                       const QString& objectName) {
  w.window = shell::OpenStandardWindow({.title = title,
                                        .width = 860,
                                        .height = 615,
                                        .help = true,
                                        .prompt = prompt,
                                        .objectName = objectName});
  const QString blanks9(9, QLatin1Char(' '));
  shell::TextLabel(w.window, {10, 10, 830, 20},
                   QStringLiteral("Asset#") + blanks9 + QStringLiteral("Asset Name") +
                       QString(80, QLatin1Char(' ')) + QStringLiteral("Date Acquired") +
                       QString(3, QLatin1Char(' ')) + QStringLiteral("Type") +
                       QString(7, QLatin1Char(' ')) + QStringLiteral("Category"));
  shell::TextLabel(w.window, {10, 35, 830, 20},
                   QStringLiteral("Sourced From") + QString(68, QLatin1Char(' ')) +
                       QStringLiteral("Location") + QString(68, QLatin1Char(' ')) +
                       QStringLiteral("PictureID/Deleted"));
  w.listing = shell::LineList(w.window, {10, 60, 840, 460});
  w.listing->setObjectName(QStringLiteral("listing"));
  // Fills printButton and exitButton of `w` and gives them the ids that RunListingWindow tests
  // for.
  AddPrintAndExit(w);
  ui::ShowWindow(w.window);
  w.listing->setFocus();
}

// `print` is a plain function without arguments, so it has to find what it prints in shared state,
// not in the window.
void RunListingWindow(ui::Window& window, QListView* list, void (*print)()) {
  shell::AppState& app = shell::App();
  ui::ShowLines(list, &app.ReportLines, 1, app.ReportLineCount);
  list->setFocus();
  shell::RunWindowLoop(window, kListingExit, [&](const ui::Event& e) {
    if (e.id == shell::kHelpCommand) {
      help::RunHelpCommand(QStringLiteral("REPORTS"));
    } else if (e.id == kListingPrint) {
      print();
    }
    // Help and printing may have moved the keyboard focus, and RunHelpCommand leaves it to its
    // caller to restore, so it goes back to the list after every event handled here.
    list->setFocus();
    return false;
  });
}

void OpenAssetListingWindow(ListingWindow& w) {
  OpenListingWindow(w, QStringLiteral("  VIEW/PRINT ASSET/ITEMS LISTING [SORTED]>>>"),
                    QStringLiteral("---> Asset/Items Listing"),
                    QStringLiteral("assetListingWindow"));
}

// Expects a window already opened by OpenAssetListingWindow, since it writes to the status prompt
// and the list. SortLabel appears both there and in the closing block, so screen and report name
// the same order.
void RunAssetListingWindow(ListingWindow& w) {
  BuildAssetListing();
  w.window.statusPrompt->setText(QStringLiteral("LISTING SORTED USING -->") +
                                 shell::App().SortLabel);
  RunListingWindow(w.window, w.listing, reports::PrintAssetListReport);
}

}  // namespace listings
