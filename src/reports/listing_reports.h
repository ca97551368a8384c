#pragma once
// The three listing reports: the lines a listing window holds in ReportLines, printed under the
// heading of each.

namespace reports {

void PrintAssetListReport();
void PrintLocationListReport();
void PrintValuesReport();

}  // namespace reports
