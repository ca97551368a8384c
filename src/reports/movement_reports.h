#pragma once
// The reports of where objects are and how they moved: one object's history, every movement
// between two dates, the objects at a location, and the objects away from their normal
// location. Each is printed on the listings' grid or saved as CSV for a spreadsheet.

#include <QList>
#include <QString>
#include <QStringList>

#include "records/date.h"
#include "reports/report_frame.h"
#include "store/database.h"

namespace reports {

struct MovementReport {
  ListingLayout layout;
  QStringList lines;         // as printed, under the layout's headings
  QList<QStringList> sheet;  // the CSV records, the first one a header
  int rows = 0;              // objects or movement lines reported
};

MovementReport ObjectHistoryReport(store::Database& db, qint64 record);
MovementReport MovementsBetweenReport(store::Database& db, const records::Date& from,
                                      const records::Date& to);
MovementReport ObjectsAtLocationReport(store::Database& db, const QString& location);
MovementReport AwayFromNormalLocationReport(store::Database& db);

// Through the print dialog, with progress that can stop a long one.
void PrintMovementReport(const MovementReport& report);

}  // namespace reports
