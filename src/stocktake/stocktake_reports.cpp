/*
 * Composes the two stocktake reports, each as fixed-width text lines for paper and as rows of
 * cells for a sheet. Both functions fill the same three parts of a MovementReport side by side:
 * lines, sheet and a count of data rows. The text is cut to fit its columns, while the sheet keeps
 * the full values under a heading row of six cells. The checklist reads one location at a time,
 * and the result takes all its figures and lists from a single review.
 */
#include "stocktake/stocktake_reports.h"

#include "listings/listing_rows.h"

namespace stocktake {

namespace {

using listings::PadLeft;
using listings::PadRight;

// Pads the headings so that they stand over their columns: "Asset Name" is 10 characters and 27
// blanks make the 37 that the checklist gives a name.
QString Blanks(int n) {
  return QString(n, QLatin1Char(' '));
}

// The object number comes first and the asset number stands in when it is empty, as on the labels.
QString NumberOf(const records::StocktakeLine& line) {
  return line.objectNumber.isEmpty() ? line.assetNumber : line.objectNumber;
}

}  // namespace

reports::MovementReport StocktakeChecklist(store::Database& db,
                                           const records::Stocktake& stocktake) {
  reports::MovementReport report;
  report.layout = {
      QStringLiteral("Tessary StocktakeChecklist"),
      QStringLiteral("STOCKTAKE ") + stocktake.reference + QStringLiteral(" CHECKLIST >>>>"),
      {QStringLiteral("Found  Asset#  Object#          Asset Name") + Blanks(27) +
       QStringLiteral("Normal Location")},
      3.0f,
      3.5f};
  // The heading row sets the order of cells that each later row must follow.
  report.sheet.append({QStringLiteral("Location"), QStringLiteral("Asset No"),
                       QStringLiteral("Object No"), QStringLiteral("Name"),
                       QStringLiteral("Normal Location"), QStringLiteral("Found")});
  for (const QString& location : stocktake.locations) {
    const QList<records::StocktakeLine> lines = records::ExpectedAt(db, stocktake.id, location);
    // A location where nothing is expected gets no heading, so it does not show on the checklist
    // at all.
    if (lines.isEmpty()) continue;
    // The blank line goes between locations, not before the first.
    if (!report.lines.isEmpty()) report.lines.append(QString());
    report.lines.append(QStringLiteral("LOCATION: ") + location + QStringLiteral("   (") +
                        QString::number(lines.size()) + QStringLiteral(" Asset/Items)"));
    // Each text is cut one character short of its column, as with 16 in 17 or 36 in 37, so a space
    // always parts it from the next. The box takes 7 characters in both forms, which keeps ticked
    // and open lines level.
    for (const records::StocktakeLine& line : lines) {
      // The box is ticked on paper; one found already by a scan is ticked here.
      report.lines.append(
          (line.foundAt.isEmpty() ? QStringLiteral("[   ]  ") : QStringLiteral("[ X ]  ")) +
          PadLeft(line.assetNumber, 6) + Blanks(2) + PadRight(line.objectNumber.left(16), 17) +
          PadRight(line.name.left(36), 37) + line.normalLocation.left(30));
      report.sheet.append({location, line.assetNumber, line.objectNumber, line.name,
                           line.normalLocation,
                           line.foundAt.isEmpty() ? QString() : QStringLiteral("Y")});
      ++report.rows;
    }
  }
  return report;
}

reports::MovementReport StocktakeResult(store::Database& db, const records::Stocktake& stocktake) {
  // One review supplies the counts and the three lists.
  const records::StocktakeReview review = records::ReviewStocktake(db, stocktake.id);
  const records::StocktakeCounts& c = review.counts;
  reports::MovementReport report;
  report.layout = {
      QStringLiteral("Tessary StocktakeResult"),
      QStringLiteral("STOCKTAKE ") + stocktake.reference + QStringLiteral(" RESULT >>>>"),
      {QStringLiteral("Number") + Blanks(20) + QStringLiteral("Asset Name") + Blanks(28) +
       QStringLiteral("On Register At / Found At")},
      3.0f,
      3.5f};
  report.lines.append(QStringLiteral("Started ") + stocktake.startedOn.Shown() +
                      QStringLiteral("   Locations: ") +
                      (stocktake.everyLocation ? QStringLiteral("All")
                                               : stocktake.locations.join(QStringLiteral(", "))));
  // The numbers are filled in from %1 upwards, so the order of the calls must match the wording.
  report.lines.append(QStringLiteral("Expected %1   Found %2   Found Elsewhere %3   "
                                     "Not On Register %4   Missing %5")
                          .arg(c.expected)
                          .arg(c.found)
                          .arg(c.elsewhere)
                          .arg(c.unknown)
                          .arg(c.missing));
  report.sheet.append({QStringLiteral("Result"), QStringLiteral("Asset No"),
                       QStringLiteral("Object No"), QStringLiteral("Name"),
                       QStringLiteral("On Register At"), QStringLiteral("Found At")});
  // A section's heading is written even when its list is empty, as in "MISSING  (0)", so a reader
  // can tell that nothing was found from a section left out. Headings do not add to the row count.
  const auto section = [&report](const QString& heading, int count) {
    report.lines.append(QString());
    report.lines.append(heading + QStringLiteral("  (") + QString::number(count) +
                        QLatin1Char(')'));
  };
  section(QStringLiteral("FOUND IN THE WRONG PLACE"), int(review.wrongPlace.size()));
  for (const records::StocktakeLine& line : review.wrongPlace) {
    // The last column holds two places, each cut to 16 characters, so with the slash between them
    // it takes 35 at most.
    report.lines.append(PadRight(NumberOf(line).left(25), 26) + PadRight(line.name.left(37), 38) +
                        line.registerLocation.left(16) + QStringLiteral(" / ") +
                        line.foundAt.left(16));
    report.sheet.append({QStringLiteral("Wrong Place"), line.assetNumber, line.objectNumber,
                         line.name, line.registerLocation, line.foundAt});
    ++report.rows;
  }
  section(QStringLiteral("MISSING"), int(review.missing.size()));
  for (const records::StocktakeLine& line : review.missing) {
    report.lines.append(PadRight(NumberOf(line).left(25), 26) + PadRight(line.name.left(37), 38) +
                        line.expectedAt.left(36));
    report.sheet.append({QStringLiteral("Missing"), line.assetNumber, line.objectNumber, line.name,
                         line.expectedAt, QString()});
    ++report.rows;
  }
  section(QStringLiteral("NOT ON REGISTER"), int(review.unknown.size()));
  // A scanned code has no asset number or name to show, so it takes the 26 + 38 = 64 characters of
  // both columns, and a dash stands for the register's place. In the sheet the code goes under
  // Object No.
  for (const records::UnknownCode& code : review.unknown) {
    report.lines.append(PadRight(code.scanned.left(63), 64) + QStringLiteral("- / ") +
                        code.location.left(30));
    report.sheet.append({QStringLiteral("Not On Register"), QString(), code.scanned, QString(),
                         QString(), code.location});
    ++report.rows;
  }
  return report;
}

}  // namespace stocktake
