/*
 * Turns the assets of the chosen sort and category into text lines in the shared ReportLines, then
 * shows them in a window that can print them. Rows are read one at a time from a ListingSource,
 * and their values are summed on the way for the totals line. The window has to be opened before
 * it is run, because the run step writes to its status prompt; the run step also builds the lines
 * afresh before it enters the shared listing loop.
 */
#include "reports/values_listing.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

#include "listings/asset_listing.h"
#include "listings/listing_rows.h"
#include "listings/listing_source.h"
#include "reports/listing_reports.h"
#include "shell/app_state.h"
#include "shell/window_conventions.h"

namespace reports {

void BuildValuesListing() {
  using namespace listings;
  shell::AppState& app = shell::App();
  // The blank text takes index 0, since reports print from ReportLines 1; the count starts at 0
  // because it leaves that entry out.
  app.ReportLines = QStringList{QString()};
  app.ReportLineCount = 0;
  ListingSource source(
      AssetCriterionStatement(ListingKind::Values, app.SortIndex, app.SortCategory));
  ListingRow row;
  QString held;
  double totals[3] = {0, 0, 0};
  while (source.Next(row)) {
    const QString word = TypeWord({row.isNew, row.used, row.gift, row.loan}, held);
    const QString values[3] = {row.initialCost, row.replacementCost, row.insuredValue};
    AddReportLine(ValuesRow(row.assetNo, row.name, values[0], values[1], values[2], word));
    for (int i = 0; i < 3; ++i) totals[i] += LeadingNumber(values[i]);
  }
  AddReportLine(ValuesTotalsLine(totals[0], totals[1], totals[2]));
  // The totals line is already counted here, so one is taken off: three assets make a count of 4
  // and the line says 3. Another line added above this one would make the figure too high.
  AddReportLine(QStringLiteral("Number Asset/Items Listed --->  ") +
                QString::number(app.ReportLineCount - 1));
  AddReportLine(QStringLiteral("LIST SORTED USING --> ") + app.SortLabel);
  AddReportLine(QStringLiteral("End Asset/Items Values Listing Report"));
}

void OpenValuesListingWindow(ValuesListingWindow& w) {
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  VIEW/PRINT ASSET/ITEMS VALUES LISTING [SORTED]>>>"),
       .width = 940,
       .height = 615,
       .help = true,
       .prompt = QStringLiteral("---> Asset/Items Values Listing"),
       .objectName = QStringLiteral("valuesListingWindow")});
  const auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
  shell::TextLabel(w.window, {10, 10, 920, 20},
                   QStringLiteral("Asset#") + blanks(9) + QStringLiteral("Asset Name") +
                       blanks(90) + QStringLiteral("InitalCost") + blanks(10) +
                       QStringLiteral("ReplaceCost") + blanks(10) + QStringLiteral("InsuredValue") +
                       blanks(5) + QStringLiteral("Type"));
  w.valuesList = shell::LineList(w.window, {10, 40, 920, 480});
  w.valuesList->setObjectName(QStringLiteral("valuesList"));
  listings::AddPrintAndExit(w);
  ui::ShowWindow(w.window);
  w.valuesList->setFocus();
}

void RunValuesListingWindow(ValuesListingWindow& w) {
  shell::AppState& app = shell::App();
  BuildValuesListing();
  w.window.statusPrompt->setText(QStringLiteral("LISTING SORTED USING -->") + app.SortLabel);
  listings::RunListingWindow(w.window, w.valuesList, PrintValuesReport);
}

}  // namespace reports
