/*
 * Prints the lines AppState already holds in ReportLines, by handing PrintListing a job name,
 * title, headings and two heights. Nothing here gathers rows, so ReportLines and ReportLineCount
 * must be set before a call.
 */
#include "reports/listing_reports.h"

#include "reports/report_frame.h"

namespace reports {
namespace {

// The blanks set the columns by count: Date Acquired starts at column 54, after 7 + 2 + 10 + 35
// characters. The two headings are drawn at 2.5 and 3.0 cm, hence the rule at 3.5 and the first
// row at 4.0.
QStringList AssetListHeadings() {
  const auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
  return {QStringLiteral("Number#") + blanks(2) + QStringLiteral("Asset Name") + blanks(35) +
              QStringLiteral("Date Acquired") + blanks(1) + QStringLiteral("Type") + blanks(3) +
              QStringLiteral("Category"),
          QStringLiteral("Sourced From") + blanks(29) + QStringLiteral("Location") + blanks(25) +
              QStringLiteral("PictureID/Deleted")};
}

}  // namespace

void PrintAssetListReport() {
  PrintListing({QStringLiteral("Tessary AssetItemList"),
                QStringLiteral("HISTORICAL/MUSEUM ASSET/ITEMS LISTING REPORT >>>>"),
                AssetListHeadings(), 3.5f, 4.0f});
}

void PrintLocationListReport() {
  PrintListing({QStringLiteral("Tessary AssetLocationList"),
                QStringLiteral("HISTORICAL/MUSEUM ASSET/ITEMS LOCATION LISTING REPORT >>>>"),
                AssetListHeadings(), 3.5f, 4.0f});
}

void PrintValuesReport() {
  const auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
  // With one heading line, the rule and first row sit one 0.5 cm step higher, which gives 47 rows
  // a page, not 46.
  PrintListing({QStringLiteral("Tessary AssetValuesList"),
                QStringLiteral("[SORTED] ASSET/ITEMS VALUES REPORT >>>>"),
                {QStringLiteral("Asset#") + blanks(2) + QStringLiteral("Asset Name") + blanks(37) +
                 QStringLiteral("InitialCost") + blanks(1) + QStringLiteral("ReplaceCost") +
                 blanks(1) + QStringLiteral("InsuredValue") + blanks(1) + QStringLiteral("Type")},
                3.0f,
                3.5f});
}

}  // namespace reports
