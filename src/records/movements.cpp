/*
 * Keeps where assets stand in step with the history of how they got there, writing both in
 * transactions. A movement row under a fresh reference carries lines, each with an object's
 * from-place and to-place, and the rule kept is that an object's latest line ends at its LOCATION.
 * The writers share InsertMovement for that row. Real moves then go through LineWriter, which also
 * sets LOCATION, while the baseline, arrival and drift writers add lines for a LOCATION that
 * already stands. Notes in location_checks mark assets still to be compared, and the writers clear
 * the ones they settle. BringHistoryUpToDate chooses between a first baseline and a drift check.
 */
#include "records/movements.h"

#include <QHash>

#include "records/transaction.h"
#include "store/columns.h"
#include "store/statement.h"

namespace records {

namespace {

using store::Database;

// Records travel as bound texts; compared as integers, the key's lookup costs no conversion.
QString AssetLocationSql() {
  return QStringLiteral("SELECT ") + store::col::Location + QStringLiteral(" FROM assets WHERE ") +
         store::col::Record + QStringLiteral(" = CAST(? AS INTEGER)");
}

// Writes the movement row under a new reference; its key, or nullopt.
std::optional<qint64> InsertMovement(Database& db, const Movement& movement, QString* reference) {
  // The number comes from the year of the move's own date, not from the day of entry: a move dated
  // in 2025 but entered in 2026 gets an M2025 reference.
  const std::optional<QString> next =
      FreshReference(db, QStringLiteral("M"), movement.movedOn.year, QStringLiteral("movements"));
  if (!next) return std::nullopt;
  store::Statement insert(
      db,
      QStringLiteral("INSERT INTO movements(reference, moved_on, reason, note, method, "
                     "moved_by, authorised_by, planned_return) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
  // A movement with no planned return stores an empty text in that column, not a null.
  if (!insert
           .Run({*next, movement.movedOn.Iso(), movement.reason, movement.note, movement.method,
                 movement.movedBy, movement.authorisedBy,
                 movement.plannedReturn ? movement.plannedReturn->Iso() : QString()})
           .ok) {
    return std::nullopt;
  }
  *reference = *next;
  return insert.LastInsertedKey();
}

// Prepared once for all the lines of a movement.
struct LineWriter {
  explicit LineWriter(Database& db)
      : line(db, QStringLiteral("INSERT INTO movement_lines(movement, record, from_location, "
                                "to_location) VALUES (?, ?, ?, ?)")),
        location(db, QStringLiteral("UPDATE assets SET ") + store::col::Location +
                         QStringLiteral(" = ? WHERE ") + store::col::Record +
                         QStringLiteral(" = CAST(? AS INTEGER)")),
        checked(db,
                QStringLiteral("DELETE FROM location_checks WHERE record = CAST(? AS INTEGER)")),
        // A move says where the object is: one a stocktake found missing is located again.
        located(db, QStringLiteral("UPDATE object_records SET status = 'in care' WHERE record = "
                                   "CAST(? AS INTEGER) AND status = 'unlocated'")),
        unlocatedOn(db, QStringLiteral("UPDATE object_stocktakes SET unlocated_on = '' WHERE "
                                       "record = CAST(? AS INTEGER) AND unlocated_on <> ''")) {}
  // One statement that failed to prepare makes the whole writer unusable; callers ask this before
  // the first Write.
  bool Ok() const {
    return line.Ok() && location.Ok() && checked.Ok() && located.Ok() && unlocatedOn.Ok();
  }
  // Writes one object's move: its line, its new LOCATION, then the clearing of marks the move
  // settles. The check note is deleted after LOCATION is set, so that a note a trigger makes for
  // this very update goes too. The chain stops at the first failure and leaves the earlier
  // statements done, so it must run in a transaction that the caller fails on false.
  bool Write(const QString& movement, const QString& record, const QString& from,
             const QString& to) {
    return line.Run({movement, record, from, to}).ok && location.Run({to, record}).ok &&
           checked.Run({record}).ok && located.Run({record}).ok && unlocatedOn.Run({record}).ok;
  }
  store::Statement line;
  store::Statement location;
  store::Statement checked;
  store::Statement located;
  store::Statement unlocatedOn;
};

}  // namespace

const QStringList& MovementReasons() {
  static const QStringList reasons = {
      QStringLiteral("Display"),
      QStringLiteral("Storage"),
      kReasonCorrection,
      QStringLiteral("Conservation"),
      kReasonLoan,
      kReasonStocktake,
      QStringLiteral("Photography"),
      QStringLiteral("Research"),
      kReasonReturnToNormal,
      kReasonOther,
  };
  return reasons;
}

// Counts up separately for each kind and year. The first call for M and 2026 inserts a counter at
// 1 and gives M2026.1; the next finds the row, raises it to 2 and gives M2026.2. The number is
// taken even if the caller never uses it, unless the surrounding transaction is undone. The update
// and the read-back are two statements, so they belong in one transaction.
std::optional<QString> NextReference(Database& db, const QString& kind, int year) {
  const QString yearText = QString::number(year);
  if (!store::Update(db,
                     QStringLiteral("INSERT INTO reference_counters(kind, year, last) "
                                    "VALUES (?, ?, 1) ON CONFLICT(kind, year) "
                                    "DO UPDATE SET last = last + 1"),
                     {kind, yearText})
           .ok) {
    return std::nullopt;
  }
  store::Query last(
      db, QStringLiteral("SELECT last FROM reference_counters WHERE kind = ? AND year = ?"),
      {kind, yearText});
  if (!last.Next()) return std::nullopt;
  return kind + yearText + QLatin1Char('.') + QString::number(last.Integer(0));
}

// Skips numbers the table already holds, as when references were written without the counter. With
// the counter at 4 and M2026.5 already present, the first try yields 5, which is taken, and the
// second returns M2026.6. Each try moves the counter on for good, so a later call does not repeat
// the search. After 1000 taken numbers in a row it gives up with nullopt.
std::optional<QString> FreshReference(Database& db, const QString& kind, int year,
                                      const QString& table) {
  for (int tries = 0; tries < 1000; ++tries) {
    const std::optional<QString> next = NextReference(db, kind, year);
    if (!next) return std::nullopt;
    // The table name is the program's own.
    store::Query taken(
        db, QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE reference = ?"),
        {*next});
    // No row means either a free reference or a failed query; only the first may be handed out.
    if (!taken.Next()) return taken.Failed() ? std::nullopt : next;
  }
  return std::nullopt;
}

// Works in two passes: it first settles which objects really move and from where, then writes the
// movement and its lines. Given 7 to Store A, 7 to Store B and 9 to Store A, with 7 in Case 1 and
// 9 already in Store A, it writes one line, 7 from Case 1 to Store A, and reports one moved. For
// an object listed twice the first destination wins.
MoveResult RecordMovement(Database& db, const Movement& movement, const QList<MoveLine>& lines) {
  struct Step {
    QString record;
    QString from;
    QString to;
  };
  MoveResult result;
  QString reference;
  QList<Step> steps;
  const bool ok = RunInTransaction(db, [&] {
    // Where each object stands now, read inside the transaction that moves it. An object listed
    // twice moves once; one already at its destination, or deleted meanwhile, gets no line.
    QHash<qint64, bool> seen;
    store::Statement where(db, AssetLocationSql());
    if (!where.Ok()) return false;
    for (const MoveLine& line : lines) {
      if (seen.contains(line.record)) continue;
      seen.insert(line.record, true);
      const QString record = QString::number(line.record);
      const std::optional<QString> from = where.FirstText({record});
      if (from && *from != line.toLocation) steps.append({record, *from, line.toLocation});
    }
    // With nothing to move the call still succeeds, with no movement row, no reference number used
    // up and an empty reference in the result.
    if (steps.isEmpty()) return true;
    const std::optional<qint64> key = InsertMovement(db, movement, &reference);
    if (!key) return false;
    LineWriter writer(db);
    if (!writer.Ok()) return false;
    const QString movementKey = QString::number(*key);
    for (const Step& step : steps) {
      if (!writer.Write(movementKey, step.record, step.from, step.to)) return false;
    }
    return true;
  });
  // The reference and count are handed over only after the transaction has succeeded, so a caller
  // never gets the reference of a movement that was undone.
  if (ok) {
    result.ok = true;
    result.reference = reference;
    result.moved = int(steps.size());
  }
  return result;
}

// Newest first by line key, which is the order of recording. A move entered today but dated last
// month therefore comes before one entered yesterday.
QList<HistoryEntry> MovementHistory(Database& db, qint64 record) {
  QList<HistoryEntry> history;
  store::Query query(
      db,
      QStringLiteral("SELECT m.reference, m.moved_on, l.from_location, l.to_location, m.reason, "
                     "m.note, m.moved_by, m.authorised_by FROM movement_lines l "
                     "JOIN movements m ON m.movement = l.movement "
                     "WHERE l.record = ? ORDER BY l.line DESC"),
      {QString::number(record)});
  while (query.Next()) {
    history.append({query.Text(0), IsoToShown(query.Text(1)), query.Text(2), query.Text(3),
                    query.Text(4), query.Text(5), query.Text(6), query.Text(7)});
  }
  return history;
}

// Starts the history of a register that has none: one movement with a line from nowhere to its
// present LOCATION for each asset that has one. LOCATION itself is only read. Pending check notes
// are dropped, since the new lines now end where the assets stand. It does not look for earlier
// lines, so it is meant for an empty history; run again, it would add a second set.
bool RecordBaseline(Database& db, const Date& today) {
  return RunInTransaction(db, [&] {
    // A register with no asset anywhere has no history to begin.
    store::Query anywhere(db, QStringLiteral("SELECT 1 FROM assets WHERE ") + store::col::Location +
                                  QStringLiteral(" <> '' LIMIT 1"));
    // No row can also mean the query failed, and then the notes must stay and the transaction
    // fail.
    if (!anywhere.Next()) {
      return !anywhere.Failed() &&
             store::Update(db, QStringLiteral("DELETE FROM location_checks")).ok;
    }
    Movement baseline{.movedOn = today, .reason = kReasonOther, .note = kBaselineNote};
    QString reference;
    const std::optional<qint64> key = InsertMovement(db, baseline, &reference);
    if (!key) return false;
    const QString loc = store::col::Location;
    // A single insert from a select covers the whole register, and the order by record makes the
    // line keys follow the record numbers.
    return store::Update(db,
                         QStringLiteral("INSERT INTO movement_lines(movement, record, "
                                        "from_location, to_location) SELECT ?, ") +
                             store::col::Record + QStringLiteral(", '', ") + loc +
                             QStringLiteral(" FROM assets WHERE ") + loc +
                             QStringLiteral(" <> '' ORDER BY ") + store::col::Record,
                         {QString::number(*key)})
               .ok &&
           store::Update(db, QStringLiteral("DELETE FROM location_checks")).ok;
  });
}

// Gives newly added assets their first line, from nowhere to the LOCATION they came with. Each run
// is a first and last record number, both included, and all runs share one movement, made when the
// first placed asset turns up. With runs 10 to 12 and 20 to 25 where only 21 has a place, the
// first run writes nothing and the second creates the movement with one line. Runs must not
// overlap, or an asset in both would get two lines from nowhere.
bool RecordArrivals(Database& db, const QList<std::pair<qint64, qint64>>& runs, const Date& today,
                    const QString& note) {
  return RunInTransaction(db, [&] {
    const QString rec = store::col::Record;
    const QString loc = store::col::Location;
    const QString inRun =
        rec + QStringLiteral(" BETWEEN CAST(?1 AS INTEGER) AND CAST(?2 AS INTEGER)");
    std::optional<qint64> key;
    for (const auto& [first, last] : runs) {
      const QStringList range{QString::number(first), QString::number(last)};
      bool placed = false;
      // Once the movement exists the probe is skipped: a later run without placed assets simply
      // inserts no lines.
      if (!key) {
        store::Query any(db,
                         QStringLiteral("SELECT 1 FROM assets WHERE ") + inRun +
                             QStringLiteral(" AND ") + loc + QStringLiteral(" <> '' LIMIT 1"),
                         range);
        placed = any.Next();
        if (any.Failed()) return false;
      }
      if (placed) {
        Movement arrival{.movedOn = today, .reason = kReasonOther, .note = note};
        QString reference;
        key = InsertMovement(db, arrival, &reference);
        if (!key) return false;
      }
      // The movement's key is written into the SQL as a number, because the two numbered
      // parameters are taken by the ends of the run.
      if (key &&
          !store::Update(
               db,
               QStringLiteral("INSERT INTO movement_lines(movement, record, "
                              "from_location, to_location) SELECT ") +
                   QString::number(*key) + QStringLiteral(", ") + rec + QStringLiteral(", '', ") +
                   loc + QStringLiteral(" FROM assets WHERE ") + inRun + QStringLiteral(" AND ") +
                   loc + QStringLiteral(" <> '' ORDER BY ") + rec,
               range)
               .ok) {
        return false;
      }
      // Done for runs without placed assets too, as an asset that stands nowhere has nothing to
      // correct.
      if (!store::Update(db,
                         QStringLiteral("DELETE FROM location_checks WHERE record BETWEEN "
                                        "CAST(?1 AS INTEGER) AND CAST(?2 AS INTEGER)"),
                         range)
               .ok) {
        return false;
      }
    }
    return true;
  });
}

namespace {

// The assets (among those noted by the triggers, or all) whose LOCATION is not where their last
// line ends, with both places.
struct Drift {
  QString record;
  QString last;
  QString location;
};
// Compares each asset's LOCATION with the end of its latest line, found as the one with the
// highest line key. Unless all assets are asked for, the join narrows the work to those noted in
// location_checks, and a note whose asset is gone drops out with it.
QList<Drift> FindDrift(Database& db, bool everyAsset) {
  const QString rec = QStringLiteral("a.") + store::col::Record;
  const QString loc = QStringLiteral("a.") + store::col::Location;
  const QString sql =
      QStringLiteral("SELECT ") + rec + QStringLiteral(", ") + loc +
      QStringLiteral(", (SELECT l.to_location FROM movement_lines l WHERE l.record = ") + rec +
      QStringLiteral(" ORDER BY l.line DESC LIMIT 1) FROM assets a") +
      (everyAsset ? QString() : QStringLiteral(" JOIN location_checks c ON c.record = ") + rec) +
      QStringLiteral(" ORDER BY ") + rec;
  QList<Drift> drift;
  store::Query query(db, sql);
  while (query.Next()) {
    // The query gives LOCATION before the last line's end, while Drift holds them the other way
    // round, in the from and to order of the line to be written.
    if (query.Text(1) != query.Text(2)) drift.append({query.Text(0), query.Text(2), query.Text(1)});
  }
  return drift;
}

}  // namespace

// Takes LOCATION as the truth and makes the history follow it. If the last line ends at Store A
// and LOCATION says Case 3, it adds a line from Store A to Case 3. All corrections share one
// movement, and without drift none is written. The result is the number of corrected assets, 0
// included; nullopt means the transaction failed.
std::optional<int> RecordLocationDrift(Database& db, const Date& today, bool everyAsset) {
  int corrected = 0;
  const bool ok = RunInTransaction(db, [&] {
    const QList<Drift> drift = FindDrift(db, everyAsset);
    if (!drift.isEmpty()) {
      Movement correction{.movedOn = today,
                          .reason = kReasonCorrection,
                          .note = QStringLiteral("location found changed outside a movement")};
      QString reference;
      const std::optional<qint64> key = InsertMovement(db, correction, &reference);
      if (!key) return false;
      // LineWriter is not used here: LOCATION is already right, and a correction of the books
      // should not mark an unlocated object as back in care.
      store::Statement line(db, QStringLiteral("INSERT INTO movement_lines(movement, record, "
                                               "from_location, to_location) VALUES (?, ?, ?, ?)"));
      const QString movementKey = QString::number(*key);
      for (const Drift& d : drift) {
        if (!line.Run({movementKey, d.record, d.last, d.location}).ok) return false;
      }
    }
    corrected = int(drift.size());
    // The notes are cleared even when no drift was found, since the noted assets have now been
    // compared.
    return store::Update(db, QStringLiteral("DELETE FROM location_checks")).ok;
  });
  if (!ok) return std::nullopt;
  return corrected;
}

// Only reads, and looks at all assets rather than the noted ones, so it also finds a drift for
// which no note was made.
QList<qint64> AssetsOutOfStep(Database& db) {
  QList<qint64> records;
  for (const Drift& d : FindDrift(db, true)) records.append(d.record.toLongLong());
  return records;
}

}  // namespace records

namespace records {

// A history without movements gets a baseline, which counts as 0 corrections. Otherwise drift is
// recorded, and if the triggers were absent the notes cannot be relied on, so all assets are
// compared. The inner limit stops the count at one row, so a long history costs no more than a
// short one.
std::optional<int> BringHistoryUpToDate(store::Database& db, const Date& today,
                                        bool triggersWereThere) {
  if (store::CountRows(
          db, QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM movements LIMIT 1)")) == 0) {
    if (!RecordBaseline(db, today)) return std::nullopt;
    return 0;
  }
  return RecordLocationDrift(db, today, !triggersWereThere);
}

namespace {

// The columns must stay in the order ReadPlacedObjects reads them by number. The left join keeps
// assets that have no object record. Both arguments become part of the SQL, so values belong in
// bound parameters.
QString PlacedObjectSql(const QString& where, const QString& order) {
  const QString a = QStringLiteral("a.");
  return QStringLiteral("SELECT ") + a + store::col::Record + QStringLiteral(", ") + a +
         store::col::AssetNo + QStringLiteral(", o.object_number, ") + a + store::col::AssetName +
         QStringLiteral(", ") + a + store::col::Location +
         QStringLiteral(
             ", o.normal_location FROM assets a LEFT JOIN object_records o ON "
             "o.record = ") +
         a + store::col::Record + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY ") +
         order;
}

QList<PlacedObject> ReadPlacedObjects(store::Database& db, const QString& sql,
                                      const QStringList& params) {
  QList<PlacedObject> objects;
  store::Query query(db, sql, params);
  while (query.Next()) {
    PlacedObject object{query.Integer(0), query.Text(1), query.Text(2),
                        query.Text(3),    query.Text(4), query.Text(5)};
    // An object with no normal location is never away. One whose normal place is Store A and which
    // stands in Case 3 is.
    object.away = !object.normalLocation.isEmpty() && object.normalLocation != object.location;
    objects.append(object);
  }
  return objects;
}

}  // namespace

// Asset numbers are sorted as integers, so 9 comes before 10, and the record number settles ties.
QList<PlacedObject> ObjectsAtLocation(store::Database& db, const QString& location) {
  const QString a = QStringLiteral("a.");
  return ReadPlacedObjects(
      db,
      PlacedObjectSql(a + store::col::Location + QStringLiteral(" = ?"),
                      QStringLiteral("CAST(") + a + store::col::AssetNo +
                          QStringLiteral(" AS INTEGER), ") + a + store::col::Record),
      {location});
}

// IS NOT also holds when LOCATION is null, where a plain comparison would drop the row. Assets
// without an object record fall out at the first condition, because their normal location is null.
QList<PlacedObject> ObjectsAwayFromNormalLocation(store::Database& db) {
  const QString a = QStringLiteral("a.");
  return ReadPlacedObjects(
      db,
      PlacedObjectSql(QStringLiteral("o.normal_location <> '' AND o.normal_location IS NOT ") + a +
                          store::col::Location,
                      a + store::col::Location + QStringLiteral(", CAST(") + a +
                          store::col::AssetNo + QStringLiteral(" AS INTEGER), ") + a +
                          store::col::Record),
      {});
}

// Both end dates are included, so the same date twice gives that one day. Lines of an asset since
// deleted stay in the list, without its number and name, thanks to the left joins.
QList<MovementLineRow> MovementsBetween(store::Database& db, const Date& from, const Date& to) {
  const QString a = QStringLiteral("a.");
  QList<MovementLineRow> rows;
  store::Query query(
      db,
      QStringLiteral("SELECT m.reference, m.moved_on, ") + a + store::col::AssetNo +
          QStringLiteral(", o.object_number, ") + a + store::col::AssetName +
          QStringLiteral(", l.from_location, l.to_location, m.reason, m.moved_by "
                         "FROM movements m JOIN movement_lines l ON l.movement = m.movement "
                         "LEFT JOIN assets a ON ") +
          a + store::col::Record +
          QStringLiteral(
              " = l.record LEFT JOIN object_records o ON o.record = l.record "
              "WHERE m.moved_on BETWEEN ? AND ? ORDER BY m.moved_on, m.movement, l.line"),
      {from.Iso(), to.Iso()});
  while (query.Next()) {
    rows.append({query.Text(0), IsoToShown(query.Text(1)), query.Text(2), query.Text(3),
                 query.Text(4), query.Text(5), query.Text(6), query.Text(7), query.Text(8)});
  }
  return rows;
}

}  // namespace records

namespace records {

// Adds the asset and, if it was entered with a place, its first line from nowhere to there, so
// that neither is kept without the other. Without a place there is no movement, and only a check
// note for the new record is removed.
std::optional<qint64> InsertAssetWithHistory(store::Database& db,
                                             const QList<store::ColumnValue>& values,
                                             const Date& on) {
  std::optional<qint64> number;
  const bool ok = RunInTransaction(db, [&] {
    number = store::InsertNewAsset(db, values);
    if (!number) return false;
    const auto location = std::find_if(
        values.cbegin(), values.cend(),
        [](const store::ColumnValue& value) { return value.column == store::col::Location; });
    if (location == values.cend() || location->value.isEmpty()) {
      return store::Update(db, QStringLiteral("DELETE FROM location_checks WHERE record = ?"),
                           {QString::number(*number)})
          .ok;
    }
    // The asset stands nowhere until this line puts it where it was entered.
    const Movement entered{.movedOn = on, .reason = QString(kReasonOther), .note = kEnteredNote};
    QString reference;
    const std::optional<qint64> key = InsertMovement(db, entered, &reference);
    if (!key) return false;
    LineWriter writer(db);
    return writer.Ok() && writer.Write(QString::number(*key), QString::number(*number), QString(),
                                       location->value);
  });
  // The number may already be set when a later step fails, so it is returned only if the whole
  // transaction succeeded.
  if (!ok) return std::nullopt;
  return number;
}

// Splits the changes so that LOCATION is changed only through RecordMovement; written with the
// other columns it would change without a line. The move runs inside this transaction, so it and
// the other columns are kept or undone together.
store::ChangeResult UpdateAssetMoving(store::Database& db, const QString& record,
                                      const QList<store::ColumnValue>& changed,
                                      const Movement& movement) {
  QList<store::ColumnValue> rest;
  std::optional<QString> destination;
  for (const store::ColumnValue& value : changed) {
    if (value.column == store::col::Location) {
      destination = value.value;
    } else {
      rest.append(value);
    }
  }
  store::ChangeResult result;
  const bool ok = RunInTransaction(db, [&] {
    if (destination) {
      // RecordMovement skips a missing asset and still reports success, so its existence has to be
      // asked first.
      store::Query exists(db, AssetLocationSql(), {record});
      if (!exists.Next()) {
        // No such asset (removed meanwhile): nothing changes, and the caller says so.
        result.ok = !exists.Failed();
        return result.ok;
      }
      if (!RecordMovement(db, movement, {{record.toLongLong(), *destination}}).ok) return false;
      // Reports one changed row even if the object already stood at the destination and no
      // movement was written: here it tells the caller that the asset was found.
      if (rest.isEmpty()) {
        result.ok = true;
        result.changes = 1;
        return true;
      }
    }
    result = store::UpdateAssetRow(db, record, rest);
    return result.ok;
  });
  // The steps may have set the result to ok before the transaction itself failed, so its outcome
  // has the last word.
  if (!ok) result.ok = false;
  return result;
}

}  // namespace records
