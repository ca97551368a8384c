#pragma once
// Writing assets out to a spreadsheet: CSV as spreadsheet programs read it (UTF-8 with a
// byte-order mark, commas, CRLF, RFC 4180 quoting, a header of captions, dates as yyyy-mm-dd
// unless asked for dd/mm/yyyy) or an XLSX workbook through libxlsxwriter (amounts and asset
// numbers as numbers, dates as dates, a bold frozen header with a filter). Either goes to a
// temporary name in the target folder and is renamed when complete.

#include <QString>
#include <QStringList>
#include <functional>

#include "store/database.h"

namespace exchange {

enum class SheetType { Csv, Xlsx };

// A value a spreadsheet would run as a formula (it begins with =, +, -, @, a tab or a carriage
// return) with an apostrophe before it, so it shows as the text it is.
QString GuardFormula(const QString& value);
// One CSV field: guarded, and quoted when it holds a comma, a quote, a line break or blanks at
// its ends.
QString CsvField(const QString& value);
// One CSV record with its CRLF.
QString CsvRecord(const QStringList& fields);

struct ExportRequest {
  QString sql;  // a "SELECT *" listing statement of the criterion table
  QStringList params;
  SheetType type = SheetType::Csv;
  QString path;
  QString societyName;   // and today's date, in the workbook's properties
  bool isoDates = true;  // CSV dates as yyyy-mm-dd, or as stored (dd/mm/yyyy)
  int expectedRows = 0;  // for the progress
};

struct ExportResult {
  bool ok = false;
  bool cancelled = false;
  int rows = 0;
};

// Writes the statement's assets; `progress(done)` is asked now and then and stops the export
// (leaving no file) when it returns false.
ExportResult ExportAssets(store::Database& db, const ExportRequest& request,
                          const std::function<bool(int done)>& progress);

// Writes `records` (the first one a header) as a CSV file through a temporary name.
bool WriteCsvFile(const QString& path, const QList<QStringList>& records);

}  // namespace exchange
