/*
 * Runs a count of objects against the places the register gives them. StartStocktake stores the
 * locations covered and a row for each object expected there; TakeScan and TakeObject then mark
 * objects found, log the scan and keep the counts up to date; CloseStocktake turns the outcome
 * into movements, statuses and dates. The caller's Stocktake carries the current location and the
 * counts that the stocktakes row also holds, so a scan has to renew both. An object can be marked
 * found only once a current location is set. An empty closed_on means the stocktake is running.
 */
#include "records/stocktake.h"

#include "records/movements.h"
#include "records/object_record.h"
#include "records/transaction.h"
#include "store/columns.h"
#include "store/statement.h"

namespace records {

namespace {

using store::Database;

QString Key(qint64 value) {
  return QString::number(value);
}

// A stocktake without a row gives the counts as StocktakeCounts starts them. The columns are read
// by position in the order of the struct's members.
StocktakeCounts ReadCounts(Database& db, qint64 id) {
  StocktakeCounts counts;
  store::Query query(db,
                     QStringLiteral("SELECT expected, found, elsewhere, unknown, missing "
                                    "FROM stocktakes WHERE stocktake = ?"),
                     {Key(id)});
  if (query.Next()) {
    counts = {int(query.Integer(0)), int(query.Integer(1)), int(query.Integer(2)),
              int(query.Integer(3)), int(query.Integer(4))};
  }
  return counts;
}

// The condition is joined into the SQL as it is, so it must be fixed text with its values passed
// in `params`. If several rows match, the first one read is taken.
std::optional<Stocktake> ReadWhere(Database& db, const QString& where, const QStringList& params) {
  store::Query query(db,
                     QStringLiteral("SELECT stocktake, reference, started_on, every_location, "
                                    "current_location FROM stocktakes WHERE ") +
                         where,
                     params);
  if (!query.Next()) return std::nullopt;
  Stocktake stocktake;
  stocktake.id = query.Integer(0);
  stocktake.reference = query.Text(1);
  // A date that cannot be read gives a default Date, and the stocktake is still returned.
  stocktake.startedOn = Date::FromIso(query.Text(2)).value_or(Date{});
  stocktake.everyLocation = query.Integer(3) != 0;
  stocktake.currentLocation = query.Text(4);
  store::Query locations(
      db,
      QStringLiteral("SELECT location FROM stocktake_locations WHERE stocktake = ? ORDER BY "
                     "location"),
      {Key(stocktake.id)});
  while (locations.Next()) stocktake.locations.append(locations.Text(0));
  stocktake.counts = ReadCounts(db, stocktake.id);
  return stocktake;
}

bool LocationOnRegister(Database& db, const QString& name) {
  store::Query query(db,
                     QStringLiteral("SELECT 1 FROM ") + store::LocationsTable().Name() +
                         QStringLiteral(" WHERE ") + store::col::LocationName +
                         QStringLiteral(" = ? LIMIT 1"),
                     {name});
  if (query.Next()) return true;
  // A location some asset stands at counts, even when the list lacks it.
  store::Query used(db,
                    QStringLiteral("SELECT 1 FROM assets WHERE ") + store::col::Location +
                        QStringLiteral(" = ? LIMIT 1"),
                    {name});
  return used.Next();
}

// The name is compared exactly as stored, so a scanned label must spell the location as the
// stocktake does.
bool Covers(Database& db, qint64 id, const QString& location) {
  store::Query query(
      db, QStringLiteral("SELECT 1 FROM stocktake_locations WHERE stocktake = ? AND location = ?"),
      {Key(id), location});
  return query.Next();
}

// A `record` of 0 means no object and is stored as NULL through NULLIF, so the log never points to
// a record 0.
bool LogScan(Database& db, qint64 id, const QString& scanned, const QString& location,
             qint64 record, const QString& outcome) {
  return store::Update(db,
                       QStringLiteral("INSERT INTO stocktake_scans(stocktake, scanned, location, "
                                      "record, outcome) VALUES (?, ?, ?, NULLIF(?, '0'), ?)"),
                       {Key(id), scanned, location, Key(record), outcome})
      .ok;
}

// These words are stored in the scan log, so changing one would make new rows differ from those
// already kept. An ignored scan is not logged, and a failed one gets its outcome after the
// transaction, so both have no word.
QLatin1String OutcomeName(ScanOutcome outcome) {
  switch (outcome) {
    case ScanOutcome::Location:
      return QLatin1String("location");
    case ScanOutcome::OtherLocation:
      return QLatin1String("other location");
    case ScanOutcome::UnknownLocation:
      return QLatin1String("unknown location");
    case ScanOutcome::NoLocation:
      return QLatin1String("no location");
    case ScanOutcome::Found:
      return QLatin1String("found");
    case ScanOutcome::AlreadyFound:
      return QLatin1String("already found");
    case ScanOutcome::Elsewhere:
      return QLatin1String("elsewhere");
    case ScanOutcome::Unknown:
      return QLatin1String("unknown");
    case ScanOutcome::Ignored:
    case ScanOutcome::Failed:
      break;
  }
  return QLatin1String("");
}

// Where an object stands in the counts: not found, found where expected, or found elsewhere.
enum class Place { NotFound, Found, Elsewhere };
// An object nobody expected is Elsewhere wherever it turns up. One expected at "Store A" is Found
// there and Elsewhere at "Store B".
Place PlaceOf(const QString& expectedAt, bool expected, const QString& foundAt, bool found) {
  if (!found) return Place::NotFound;
  return expected && expectedAt == foundAt ? Place::Found : Place::Elsewhere;
}

// Marks `record` found at the current location and moves the counts; inside a transaction.
bool MarkFound(Database& db, const Stocktake& stocktake, ScanResult& result) {
  const QString id = Key(stocktake.id);
  const QString record = Key(result.record);
  bool expected = false;
  bool found = false;
  QString expectedAt;
  QString foundAt;
  {
    // Whether each place is NULL is asked beside its text, so that "not expected" and "not found"
    // cannot be confused with an empty name.
    store::Query row(db,
                     QStringLiteral("SELECT expected_at IS NOT NULL, expected_at, found_at IS NOT "
                                    "NULL, found_at FROM stocktake_objects WHERE stocktake = ? "
                                    "AND record = ?"),
                     {id, record});
    if (row.Next()) {
      expected = row.Integer(0) != 0;
      expectedAt = row.Text(1);
      found = row.Integer(2) != 0;
      foundAt = row.Text(3);
    } else if (row.Failed()) {
      // A failed read must stop here; taken for "no row", it would count an expected object as an
      // unexpected one.
      return false;
    }
  }
  const QString here = stocktake.currentLocation;
  // The row is judged as it stands and as it will stand, and the counts move by the difference
  // between the two.
  const Place before = PlaceOf(expectedAt, expected, foundAt, found);
  const Place after = PlaceOf(expectedAt, expected, here, true);
  if (found && foundAt == here) {
    // Counted once; an object in the wrong place is still said to be so.
    result.repeated = true;
    // Nothing is written for the object in this case, neither its row nor the counts; the caller
    // still logs the scan.
    result.outcome = before == Place::Found ? ScanOutcome::AlreadyFound : ScanOutcome::Elsewhere;
    return true;
  }
  result.outcome = after == Place::Found ? ScanOutcome::Found : ScanOutcome::Elsewhere;
  // A new row has NULL for expected_at, which marks the object as not expected. For an existing
  // row only found_at changes, so where it was expected is kept, and a later scan elsewhere
  // replaces the earlier place.
  if (!store::Update(db,
                     QStringLiteral("INSERT INTO stocktake_objects(stocktake, record, expected_at, "
                                    "found_at) VALUES (?, ?, NULL, ?) ON CONFLICT(stocktake, "
                                    "record) DO UPDATE SET found_at = excluded.found_at"),
                     {id, record, here})
           .ok) {
    return false;
  }
  // An object carried from one wrong place to another has its new place stored above, but the
  // counts stay as they are.
  if (before == after) return true;
  int found_ = 0;
  int elsewhere = 0;
  int missing = 0;
  // Take an object expected at A and first scanned at B: missing falls by 1 and elsewhere rises by
  // 1. Scanned at A afterwards, elsewhere falls by 1 and found rises by 1. An unexpected object
  // was never counted missing, so its first scan only adds to elsewhere.
  const auto count = [&](Place place, int sign) {
    if (place == Place::Found) found_ += sign;
    if (place == Place::Elsewhere) elsewhere += sign;
    if (place == Place::NotFound && expected) missing += sign;
  };
  count(before, -1);
  count(after, 1);
  return store::Update(db,
                       QStringLiteral("UPDATE stocktakes SET found = found + ?, elsewhere = "
                                      "elsewhere + ?, missing = missing + ? WHERE stocktake = ?"),
                       {Key(found_), Key(elsewhere), Key(missing), id})
      .ok;
}

// Fills in what the register says of the object.
bool ReadObject(Database& db, ScanResult& result) {
  // The left join keeps assets that have no object record, so false means that the asset row could
  // not be read.
  const QString a = QStringLiteral("a.");
  store::Query query(db,
                     QStringLiteral("SELECT ") + a + store::col::AssetNo + QStringLiteral(", ") +
                         a + store::col::AssetName + QStringLiteral(", ") + a +
                         store::col::Location +
                         QStringLiteral(", o.object_number FROM assets a LEFT JOIN "
                                        "object_records o ON o.record = ") +
                         a + store::col::Record + QStringLiteral(" WHERE ") + a +
                         store::col::Record + QStringLiteral(" = CAST(? AS INTEGER)"),
                     {Key(result.record)});
  if (!query.Next()) return false;
  result.assetNumber = query.Text(0);
  result.name = query.Text(1);
  result.registerLocation = query.Text(2);
  result.objectNumber = query.Text(3);
  return true;
}

// The common end of a scan that names an object, and of any number scanned before a location is
// set. `result` is a copy, filled by the caller with the scanned text and, where one was found,
// the object.
ScanResult TakeFound(Database& db, Stocktake& stocktake, ScanResult result) {
  if (stocktake.currentLocation.isEmpty()) {
    result.outcome = ScanOutcome::NoLocation;
  }
  // The mark, the counts and the log line stand or fall together, so the log never tells of a find
  // that was not counted. Without a location nothing is marked, but the scan is still logged.
  const bool ok = RunInTransaction(db, [&] {
    if (result.outcome != ScanOutcome::NoLocation && !MarkFound(db, stocktake, result)) {
      return false;
    }
    return LogScan(db, stocktake.id, result.scanned, stocktake.currentLocation, result.record,
                   OutcomeName(result.outcome));
  });
  if (!ok) result.outcome = ScanOutcome::Failed;
  // Read back from the table rather than added up here, so the caller's counts are the stored ones
  // after a failure too.
  result.counts = ReadCounts(db, stocktake.id);
  stocktake.counts = result.counts;
  return result;
}

// The selected columns are in the order in which ReadLines fills a StocktakeLine, so both must
// change together. Assets are joined inner and object records left: a line needs its asset row,
// but not an object record. `where` and `order` become part of the SQL, so values belong in
// placeholders.
QString LineSql(const QString& where, const QString& order) {
  const QString a = QStringLiteral("a.");
  return QStringLiteral("SELECT s.record, ") + a + store::col::AssetNo +
         QStringLiteral(", o.object_number, ") + a + store::col::AssetName + QStringLiteral(", ") +
         a + store::col::Location +
         QStringLiteral(
             ", s.expected_at, s.found_at, o.normal_location FROM stocktake_objects s "
             "JOIN assets a ON ") +
         a + store::col::Record +
         QStringLiteral(" = s.record LEFT JOIN object_records o ON o.record = s.record WHERE ") +
         where + QStringLiteral(" ORDER BY ") + order;
}

QList<StocktakeLine> ReadLines(Database& db, const QString& sql, const QStringList& params) {
  QList<StocktakeLine> lines;
  store::Query query(db, sql, params);
  while (query.Next()) {
    lines.append({query.Integer(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4),
                  query.Text(5), query.Text(6), query.Text(7)});
  }
  return lines;
}

// The asset number is sorted as a number, so 9 comes before 10; the record settles ties and keeps
// the order steady.
QString ByAssetNumber() {
  return QStringLiteral("CAST(a.") + store::col::AssetNo + QStringLiteral(" AS INTEGER), s.record");
}

}  // namespace

std::optional<Stocktake> RunningStocktake(Database& db) {
  return ReadWhere(db, QStringLiteral("closed_on = ''"), {});
}

std::optional<Stocktake> ReadStocktake(Database& db, qint64 id) {
  return ReadWhere(db, QStringLiteral("stocktake = ?"), {Key(id)});
}

StartResult StartStocktake(Database& db, const QStringList& locations, bool everyLocation,
                           const Date& on) {
  StartResult result;
  // One stocktake runs at a time, whatever locations it covers.
  if (RunningStocktake(db)) {
    result.fault = StartFault::AlreadyRunning;
    return result;
  }
  if (!everyLocation && locations.isEmpty()) {
    result.fault = StartFault::NoLocation;
    return result;
  }
  qint64 id = 0;
  const bool ok = RunInTransaction(db, [&] {
    // The reference is drawn in the same transaction as the row that uses it, so a failed start
    // does not leave a stocktake half made.
    const std::optional<QString> reference =
        FreshReference(db, kStocktakeKind, on.year, QStringLiteral("stocktakes"));
    if (!reference) return false;
    store::Statement insert(db, QStringLiteral("INSERT INTO stocktakes(reference, started_on, "
                                               "every_location, current_location) "
                                               "VALUES (?, ?, ?, ?)"));
    // With a single location there is nothing to choose, so it is current from the start and
    // objects can be scanned at once. Otherwise a location label has to be scanned first.
    const QString first = !everyLocation && locations.size() == 1 ? locations.first() : QString();
    if (!insert
             .Run({*reference, on.Iso(), everyLocation ? QStringLiteral("1") : QStringLiteral("0"),
                   first})
             .ok) {
      return false;
    }
    id = insert.LastInsertedKey();
    const QString key = Key(id);
    if (everyLocation) {
      // Every location on the list and every one an asset stands at.
      if (!store::Update(db,
                         QStringLiteral("INSERT OR IGNORE INTO stocktake_locations(stocktake, "
                                        "location) SELECT ?, ") +
                             store::col::LocationName + QStringLiteral(" FROM ") +
                             store::LocationsTable().Name() + QStringLiteral(" WHERE ") +
                             store::col::LocationName + QStringLiteral(" <> '' UNION SELECT ?, ") +
                             store::col::Location + QStringLiteral(" FROM assets WHERE ") +
                             store::col::Location + QStringLiteral(" <> ''"),
                         {key, key})
               .ok) {
        return false;
      }
    } else {
      // A name given twice makes one row, as OR IGNORE passes over the second.
      store::Statement location(db, QStringLiteral("INSERT OR IGNORE INTO stocktake_locations("
                                                   "stocktake, location) VALUES (?, ?)"));
      for (const QString& name : locations) {
        if (!location.Run({key, name}).ok) return false;
      }
    }
    // The objects expected: one statement, whatever the register's size.
    const QString a = QStringLiteral("a.");
    // Each object's present location is copied into expected_at, so later moves in the register do
    // not change what was expected. Objects that have left or are out on loan are not looked for.
    // The test for NULL keeps assets without an object record, because NULL NOT IN (...) is not
    // true and would drop them. The key is bound twice, first for the new rows and then for the
    // join.
    const store::ChangeResult taken = store::Update(
        db,
        QStringLiteral("INSERT INTO stocktake_objects(stocktake, record, expected_at) SELECT ?, ") +
            a + store::col::Record + QStringLiteral(", ") + a + store::col::Location +
            QStringLiteral(" FROM assets a JOIN stocktake_locations l ON l.stocktake = ? AND "
                           "l.location = ") +
            a + store::col::Location +
            QStringLiteral(" LEFT JOIN object_records o ON o.record = ") + a + store::col::Record +
            QStringLiteral(" WHERE o.status IS NULL OR o.status NOT IN (?, ?)"),
        {key, key, kStatusExited, kStatusOnLoanOut});
    if (!taken.ok) return false;
    const QString expected = Key(CountRows(
        db, QStringLiteral("SELECT count(*) FROM stocktake_objects WHERE stocktake = ") + key));
    // Nothing has been found yet, so all that is expected is missing: 120 expected objects start
    // as expected 120 and missing 120. MarkFound lowers the second as objects turn up.
    return store::Update(db,
                         QStringLiteral("UPDATE stocktakes SET expected = ?, missing = ? "
                                        "WHERE stocktake = ?"),
                         {expected, expected, key})
        .ok;
  });
  // The fault keeps the value StartResult gives it, and is set to None only once the new stocktake
  // has been read back.
  if (!ok) return result;
  if (const std::optional<Stocktake> started = ReadStocktake(db, id)) {
    result.fault = StartFault::None;
    result.stocktake = *started;
  }
  return result;
}

// Decides what was scanned in a fixed order: nothing, a location label, a known object, an unknown
// number. Apart from blank input each case leaves a line in the log, and the caller's `stocktake`
// is renewed along with the tables.
ScanResult TakeScan(Database& db, Stocktake& stocktake, const QString& scanned) {
  ScanResult result;
  result.scanned = scanned.trimmed();
  // A blank scan touches no table, so the counts the caller already has are still right.
  if (result.scanned.isEmpty()) {
    result.outcome = ScanOutcome::Ignored;
    result.counts = stocktake.counts;
    return result;
  }
  // Tested before the number look-up, so a label that begins with the prefix is never taken for an
  // object number.
  if (result.scanned.startsWith(kLocationLabelPrefix, Qt::CaseInsensitive)) {
    const QString name = result.scanned.mid(kLocationLabelPrefix.size()).trimmed();
    result.registerLocation = name;
    // A place unknown to the register is told apart from a known one that this stocktake does not
    // cover. Neither changes the current location, so scanning goes on where it was.
    if (!LocationOnRegister(db, name)) {
      result.outcome = ScanOutcome::UnknownLocation;
    } else if (!Covers(db, stocktake.id, name)) {
      result.outcome = ScanOutcome::OtherLocation;
    } else {
      result.outcome = ScanOutcome::Location;
    }
    // All three outcomes are logged, but the row's current location changes for a covered one
    // alone.
    const bool ok = RunInTransaction(db, [&] {
      if (result.outcome == ScanOutcome::Location &&
          !store::Update(db,
                         QStringLiteral("UPDATE stocktakes SET current_location = ? "
                                        "WHERE stocktake = ?"),
                         {name, Key(stocktake.id)})
               .ok) {
        return false;
      }
      return LogScan(db, stocktake.id, result.scanned, name, 0, OutcomeName(result.outcome));
    });
    if (!ok) {
      result.outcome = ScanOutcome::Failed;
    } else if (result.outcome == ScanOutcome::Location) {
      // Changed only after the transaction succeeded; set earlier, a failed write would leave the
      // caller scanning at a place the table does not have.
      stocktake.currentLocation = name;
    }
    result.counts = stocktake.counts;
    return result;
  }
  const std::optional<qint64> record = RecordOfTypedNumber(db, result.scanned);
  if (record) {
    result.record = *record;
    if (ReadObject(db, result)) return TakeFound(db, stocktake, result);
    // The number led to a record whose asset could not be read, so it is cleared and the scan goes
    // on as an unknown number.
    result.record = 0;
  }
  // An unknown number is kept with the place it was scanned at, so without a location it is only
  // logged, as no location with no object.
  if (stocktake.currentLocation.isEmpty()) return TakeFound(db, stocktake, result);
  result.outcome = ScanOutcome::Unknown;
  const bool ok = RunInTransaction(db, [&] {
    const store::ChangeResult kept =
        store::Update(db,
                      QStringLiteral("INSERT OR IGNORE INTO stocktake_unknown(stocktake, scanned, "
                                     "location) VALUES (?, ?, ?)"),
                      {Key(stocktake.id), result.scanned, stocktake.currentLocation});
    if (!kept.ok) return false;
    // OR IGNORE changes no row when the number is already kept. Scanned twice in one place, it
    // raises the unknown count once but is logged twice.
    result.repeated = kept.changes == 0;
    if (!result.repeated && !store::Update(db,
                                           QStringLiteral("UPDATE stocktakes SET unknown = "
                                                          "unknown + 1 WHERE stocktake = ?"),
                                           {Key(stocktake.id)})
                                 .ok) {
      return false;
    }
    return LogScan(db, stocktake.id, result.scanned, stocktake.currentLocation, 0,
                   OutcomeName(result.outcome));
  });
  if (!ok) result.outcome = ScanOutcome::Failed;
  result.counts = ReadCounts(db, stocktake.id);
  stocktake.counts = result.counts;
  return result;
}

// Marks an object picked by its record instead of by a scan, and otherwise takes the same path. A
// record without a readable asset is ignored and not logged.
ScanResult TakeObject(Database& db, Stocktake& stocktake, qint64 record) {
  ScanResult result;
  result.record = record;
  if (!ReadObject(db, result)) {
    result.outcome = ScanOutcome::Ignored;
    result.counts = stocktake.counts;
    return result;
  }
  // The log needs a text for what was scanned, so the object number stands in for it, or the asset
  // number where there is none.
  result.scanned = result.objectNumber.isEmpty() ? result.assetNumber : result.objectNumber;
  return TakeFound(db, stocktake, result);
}

// Lists objects already found as well as those still awaited; the line's found place tells them
// apart.
QList<StocktakeLine> ExpectedAt(Database& db, qint64 stocktake, const QString& location) {
  return ReadLines(
      db, LineSql(QStringLiteral("s.stocktake = ? AND s.expected_at = ?"), ByAssetNumber()),
      {Key(stocktake), location});
}

StocktakeReview ReviewStocktake(Database& db, qint64 stocktake) {
  StocktakeReview review;
  const QString key = Key(stocktake);
  // The found place is compared with where the register has the asset now, not with expected_at.
  // An object expected at A and found at B leaves this list once the register is changed to B,
  // though the elsewhere count still includes it. IS NOT also holds when the register's location
  // is NULL, where <> would not.
  review.wrongPlace = ReadLines(
      db,
      LineSql(
          QStringLiteral("s.stocktake = ? AND s.found_at IS NOT NULL AND s.found_at IS NOT a.") +
              store::col::Location,
          QStringLiteral("s.found_at, ") + ByAssetNumber()),
      {key});
  // Unexpected objects cannot appear here, since their expected_at is NULL.
  review.missing = ReadLines(
      db,
      LineSql(
          QStringLiteral("s.stocktake = ? AND s.expected_at IS NOT NULL AND s.found_at IS NULL"),
          QStringLiteral("s.expected_at, ") + ByAssetNumber()),
      {key});
  store::Query unknown(db,
                       QStringLiteral("SELECT scanned, location FROM stocktake_unknown WHERE "
                                      "stocktake = ? ORDER BY location, scanned"),
                       {key});
  while (unknown.Next()) review.unknown.append({unknown.Text(0), unknown.Text(1)});
  review.counts = ReadCounts(db, stocktake);
  return review;
}

// `moves` names the records whose register location is to follow the stocktake; other objects in
// the wrong place keep the location they have. Apart from the first read, all steps share one
// transaction, and the result is ok only when the last of them succeeded.
CloseResult CloseStocktake(Database& db, qint64 stocktake, const QList<qint64>& moves,
                           const QString& movedBy, const Date& on) {
  CloseResult result;
  const QString key = Key(stocktake);
  const std::optional<Stocktake> open = ReadStocktake(db, stocktake);
  if (!open) return result;
  const bool ok = RunInTransaction(db, [&] {
    {
      // Asked again inside the transaction, because ReadStocktake also returns closed ones. A
      // second close stops here and cannot set statuses and dates again.
      store::Query running(db,
                           QStringLiteral("SELECT 1 FROM stocktakes WHERE stocktake = ? AND "
                                          "closed_on = ''"),
                           {key});
      if (!running.Next()) return false;
    }
    QList<MoveLine> lines;
    // Starting from the review drops records in `moves` that are not in the wrong place, and the
    // target is the place where the object was found.
    for (const StocktakeLine& line : ReviewStocktake(db, stocktake).wrongPlace) {
      if (moves.contains(line.record)) lines.append({line.record, line.foundAt});
    }
    // With nothing to move no movement is recorded, and the result's reference stays empty.
    if (!lines.isEmpty()) {
      const Movement movement{.movedOn = on,
                              .reason = kReasonStocktake,
                              .note = QStringLiteral("found in stocktake ") + open->reference,
                              .movedBy = movedBy};
      const MoveResult moved = RecordMovement(db, movement, lines);
      if (!moved.ok) return false;
      result.movementReference = moved.reference;
      result.moved = moved.moved;
    }
    // These two endings pick disjoint sets of objects, the missing and the found. Each holds one
    // placeholder for the stocktake, and it is the last in every statement they join, so the key
    // is bound last there.
    const QString missing = QStringLiteral(
        " FROM stocktake_objects WHERE stocktake = ? AND expected_at IS NOT NULL "
        "AND found_at IS NULL");
    const QString found =
        QStringLiteral(" FROM stocktake_objects WHERE stocktake = ? AND found_at IS NOT NULL");
    // An object without an object record gets one here, and an existing status is replaced. The
    // WHERE in the select also keeps SQLite from reading ON CONFLICT as a join condition.
    const store::ChangeResult unlocated = store::Update(
        db,
        QStringLiteral("INSERT INTO object_records(record, status) SELECT record, ?") + missing +
            QStringLiteral(" ON CONFLICT(record) DO UPDATE SET status = "
                           "excluded.status"),
        {kStatusUnlocated, key});
    if (!unlocated.ok) return false;
    result.unlocated = unlocated.changes;
    const QString date = on.Iso();
    // Found objects return to "in care" only from "unlocated", so any other status is kept. The
    // steps joined by && stop at the first that fails. The next two stamp the date on found
    // objects, clearing unlocated_on, and on missing ones, setting it; closing the row comes last.
    return store::Update(db,
                         QStringLiteral("UPDATE object_records SET status = ? WHERE status = ? AND "
                                        "record IN (SELECT record") +
                             found + QLatin1Char(')'),
                         {kStatusInCare, kStatusUnlocated, key})
               .ok &&
           store::Update(db,
                         QStringLiteral("INSERT INTO object_stocktakes(record, last_stocktake, "
                                        "unlocated_on) SELECT record, ?, ''") +
                             found +
                             QStringLiteral(" ON CONFLICT(record) DO UPDATE SET last_stocktake = "
                                            "excluded.last_stocktake, unlocated_on = ''"),
                         {date, key})
               .ok &&
           store::Update(db,
                         QStringLiteral("INSERT INTO object_stocktakes(record, last_stocktake, "
                                        "unlocated_on) SELECT record, ?, ?") +
                             missing +
                             QStringLiteral(" ON CONFLICT(record) DO UPDATE SET last_stocktake = "
                                            "excluded.last_stocktake, unlocated_on = "
                                            "excluded.unlocated_on"),
                         {date, date, key})
               .ok &&
           store::Update(db,
                         QStringLiteral("UPDATE stocktakes SET closed_on = ? WHERE stocktake = ?"),
                         {date, key})
               .ok;
  });
  result.ok = ok;
  // These were filled in while the transaction ran, so after a failure they would report moves and
  // statuses that were not kept.
  if (!ok) {
    result.movementReference.clear();
    result.moved = 0;
    result.unlocated = 0;
  }
  return result;
}

// An object that no closed stocktake has dated has no row, and its dates stay as
// ObjectStocktakeDates starts them. Stored ISO dates are turned into the shown form here.
ObjectStocktakeDates ReadObjectStocktakeDates(Database& db, qint64 record) {
  ObjectStocktakeDates dates;
  store::Query query(db,
                     QStringLiteral("SELECT last_stocktake, unlocated_on FROM object_stocktakes "
                                    "WHERE record = ?"),
                     {Key(record)});
  if (query.Next()) {
    dates.lastStocktake = IsoToShown(query.Text(0));
    dates.unlocatedOn = IsoToShown(query.Text(1));
  }
  return dates;
}

}  // namespace records
