/*
 * Turns rows read through records:: into a MovementReport that holds the same facts twice: lines
 * cut and padded for a fixed-pitch page, and sheet records with full values for CSV. Each builder
 * sets the layout and the sheet's header first, then adds lines, one record and one to rows for
 * each entry. The widths in the headings and in the row code are separate numbers, so a column
 * changed in one must be changed in the other. The builders neither print nor show messages; an
 * empty result is simply rows at zero.
 */
#include "reports/movement_reports.h"

#include "listings/listing_rows.h"
#include "records/movements.h"
#include "records/object_record.h"
#include "store/asset_rows.h"
#include "store/columns.h"

namespace reports {

namespace {

using listings::PadLeft;
using listings::PadRight;

QString Blanks(int n) {
  return QString(n, QLatin1Char(' '));
}

// The heading line of a grid of columns, each padded to its width.
struct Column {
  const char* heading;
  int width;
};
// Trimming drops the padding after the last column, so that column's width has no effect. It would
// also strip blanks in front, which is why callers add an indent outside this call.
QString HeadingLine(std::initializer_list<Column> columns) {
  QString line;
  for (const Column& column : columns)
    line += PadRight(QLatin1String(column.heading), column.width);
  return line.trimmed();
}

}  // namespace

MovementReport ObjectHistoryReport(store::Database& db, qint64 record) {
  MovementReport report;
  // The asset row may be absent. The record number then stands in for the asset number, and the
  // name and present location stay empty, but the movements are still listed.
  const std::optional<store::AssetRow> asset = store::ReadAssetRow(db, QString::number(record));
  const records::ObjectRecord object = records::ReadObjectRecord(db, record);
  const QString assetNumber = asset ? asset->value(store::col::AssetNo) : QString::number(record);
  const QString name = asset ? asset->value(store::col::AssetName) : QString();
  // The widths put From at column 24, To at 50 and Reason at 76. The second heading is indented by
  // 24 to sit under From, as the second line of an entry does.
  report.layout = {
      QStringLiteral("Tessary MovementHistory"),
      QStringLiteral("ASSET/ITEM MOVEMENT HISTORY REPORT >>>>"),
      {HeadingLine({{"Date", 12}, {"Reference", 12}, {"From", 26}, {"To", 26}, {"Reason", 20}}),
       Blanks(24) + QStringLiteral("Moved By / Authorised By / Note")},
      3.5f,
      4.0f};
  // These three lines, the last one blank, go in whether or not there are movements, and are not
  // counted in rows.
  report.lines.append(QStringLiteral("Asset# ") + assetNumber + QStringLiteral("   Object# ") +
                      (object.objectNumber.isEmpty() ? QStringLiteral("-") : object.objectNumber) +
                      QStringLiteral("   ") + name);
  report.lines.append(QStringLiteral("Now At: ") +
                      (asset ? asset->value(store::col::Location) : QString()) +
                      QStringLiteral("   Normal Location: ") + object.normalLocation);
  report.lines.append(QString());
  report.sheet.append({QStringLiteral("Asset No"), QStringLiteral("Object No"),
                       QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Reference"),
                       QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Reason"),
                       QStringLiteral("Moved By"), QStringLiteral("Authorised By"),
                       QStringLiteral("Note")});
  for (const records::HistoryEntry& entry : records::MovementHistory(db, record)) {
    // Locations are cut to 25 in a column of 26, so at least one blank parts them from the next.
    // The reason comes last and needs no padding.
    report.lines.append(PadRight(entry.movedOn, 12) + PadRight(entry.reference, 12) +
                        PadRight(entry.fromLocation.left(25), 26) +
                        PadRight(entry.toLocation.left(25), 26) + entry.reason.left(26));
    // Who moved it, who said so and why, each only where it was written.
    QStringList who;
    if (!entry.movedBy.isEmpty()) who << QStringLiteral("By ") + entry.movedBy;
    if (!entry.authorisedBy.isEmpty()) who << QStringLiteral("Authorised ") + entry.authorisedBy;
    if (!entry.note.isEmpty()) who << entry.note;
    // An entry moved by someone, with a note but no authoriser, gives "By ... / ..." on a line of
    // its own; one with none of the three takes a single line. The cut to 76 after the 24 blanks
    // keeps the line within 100 characters.
    if (!who.isEmpty()) report.lines.append(Blanks(24) + who.join(QStringLiteral(" / ")).left(76));
    // The asset, object and name are repeated in every record, so each can be sorted or filtered
    // in a spreadsheet without the lines above it.
    report.sheet.append({assetNumber, object.objectNumber, name, entry.movedOn, entry.reference,
                         entry.fromLocation, entry.toLocation, entry.reason, entry.movedBy,
                         entry.authorisedBy, entry.note});
    ++report.rows;
  }
  return report;
}

MovementReport MovementsBetweenReport(store::Database& db, const records::Date& from,
                                      const records::Date& to) {
  MovementReport report;
  report.layout = {
      QStringLiteral("Tessary MovementsBetween"),
      QStringLiteral("MOVEMENTS ") + from.Shown() + QStringLiteral(" TO ") + to.Shown() +
          QStringLiteral(" REPORT >>>>"),
      {HeadingLine(
           {{"Date", 12}, {"Reference", 12}, {"Asset#", 9}, {"Object#", 16}, {"Asset Name", 40}}),
       Blanks(12) + HeadingLine({{"From", 28}, {"To", 28}, {"Reason / Moved By", 20}})},
      3.5f,
      4.0f};
  report.sheet.append({QStringLiteral("Date"), QStringLiteral("Reference"),
                       QStringLiteral("Asset No"), QStringLiteral("Object No"),
                       QStringLiteral("Name"), QStringLiteral("From"), QStringLiteral("To"),
                       QStringLiteral("Reason"), QStringLiteral("Moved By")});
  // Each movement takes exactly two lines. With the first row at 4.0 a page holds 46, so 23
  // movements fit and no pair is split; another line here, or a move of the first row by one step,
  // would change that.
  for (const records::MovementLineRow& row : records::MovementsBetween(db, from, to)) {
    // The number is set right in 7 characters with 2 blanks after it, which together fill the
    // heading's width of 9. Object# then starts at column 33 and the name at 49.
    report.lines.append(PadRight(row.movedOn, 12) + PadRight(row.reference, 12) +
                        PadLeft(row.assetNumber, 7) + Blanks(2) +
                        PadRight(row.objectNumber.left(15), 16) + row.name.left(40));
    // The reason and the mover are joined before the cut, so a long reason can push the mover's
    // name off the printed line. The sheet keeps both whole, in fields of their own.
    report.lines.append(Blanks(12) + PadRight(row.fromLocation.left(27), 28) +
                        PadRight(row.toLocation.left(27), 28) +
                        QString(row.movedBy.isEmpty()
                                    ? row.reason
                                    : row.reason + QStringLiteral(" / ") + row.movedBy)
                            .left(36));
    report.sheet.append({row.movedOn, row.reference, row.assetNumber, row.objectNumber, row.name,
                         row.fromLocation, row.toLocation, row.reason, row.movedBy});
    ++report.rows;
  }
  return report;
}

namespace {

// Shared by the two reports of where objects are, which differ only in job name, title and the
// objects passed in. Objects are reported in the order given.
MovementReport PlacedObjectsReport(const QString& jobName, const QString& title,
                                   const QList<records::PlacedObject>& objects) {
  MovementReport report;
  report.layout = {
      jobName,
      title,
      {HeadingLine({{"Asset#", 9}, {"Object#", 16}, {"Asset Name", 42}, {"Location", 28}}),
       Blanks(25) + QStringLiteral("Normal Location")},
      3.5f,
      4.0f};
  report.sheet.append({QStringLiteral("Asset No"), QStringLiteral("Object No"),
                       QStringLiteral("Name"), QStringLiteral("Location"),
                       QStringLiteral("Normal Location"), QStringLiteral("Away")});
  for (const records::PlacedObject& object : objects) {
    // 7 + 2 + 16 puts the name at column 25, and the second line is indented by 25 to match. The
    // name's 42 then puts the location at column 67.
    report.lines.append(PadLeft(object.assetNumber, 7) + Blanks(2) +
                        PadRight(object.objectNumber.left(15), 16) +
                        PadRight(object.name.left(41), 42) + object.location.left(30));
    // A missing normal location prints as "-" but stays empty in the sheet. The away mark is added
    // after the cut to 40, so a long location name cannot remove it.
    report.lines.append(
        Blanks(25) +
        (object.normalLocation.isEmpty() ? QStringLiteral("-") : object.normalLocation.left(40)) +
        (object.away ? QStringLiteral("   ** AWAY FROM NORMAL LOCATION **") : QString()));
    report.sheet.append({object.assetNumber, object.objectNumber, object.name, object.location,
                         object.normalLocation,
                         object.away ? QStringLiteral("Y") : QStringLiteral("N")});
    ++report.rows;
  }
  return report;
}

}  // namespace

// The location's name serves both as the key of the query and as text in the title.
MovementReport ObjectsAtLocationReport(store::Database& db, const QString& location) {
  return PlacedObjectsReport(
      QStringLiteral("Tessary ObjectsAtLocation"),
      QStringLiteral("ASSET/ITEMS AT [") + location + QStringLiteral("] REPORT >>>>"),
      records::ObjectsAtLocation(db, location));
}

MovementReport AwayFromNormalLocationReport(store::Database& db) {
  return PlacedObjectsReport(QStringLiteral("Tessary ObjectsAway"),
                             QStringLiteral("ASSET/ITEMS AWAY FROM NORMAL LOCATION REPORT >>>>"),
                             records::ObjectsAwayFromNormalLocation(db));
}

// Only the layout and lines are used; the sheet plays no part in printing. Pages are filled by
// counting lines, not entries.
void PrintMovementReport(const MovementReport& report) {
  PrintLines(report.layout, report.lines);
}

}  // namespace reports
