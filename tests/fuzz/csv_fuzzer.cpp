// libFuzzer target: any bytes as a spreadsheet file, read as the import window reads it, then
// made into assets with the columns matched by their headings.

#include <cstdint>

#include "exchange/csv_reader.h"
#include "exchange/import_rows.h"
#include "records/sheet_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const exchange::CsvSheet sheet =
      exchange::ReadCsv(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (sheet.error != exchange::SheetError::None) return 0;
  if (sheet.rows.size() != sheet.rowNumbers.size()) abort();
  const exchange::ImportPlan plan = exchange::PrepareImport(
      sheet, {records::MatchColumns(sheet.header), QStringLiteral("GIFT")}, {}, 50);
  for (const QStringList& asset : plan.assets) {
    if (asset.size() != plan.columns.size()) abort();
  }
  return 0;
}
