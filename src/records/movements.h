#pragma once
// Where every object is, was and normally lives. A movement is one step a person confirms: a
// reference numbered by the program, a date, a reason and who did it, and one line for each
// object moved. Each object's current location stays in assets.LOCATION, written in the same
// transaction as the line that moves it, so every listing and search sees it unchanged; the last
// line of an object always ends where its LOCATION says.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "records/date.h"
#include "store/database.h"

namespace records {

// The reasons a person picks from, in the order the list shows them.
const QStringList& MovementReasons();
inline constexpr QLatin1String kReasonCorrection("Correction");
inline constexpr QLatin1String kReasonStocktake("Stocktake");
inline constexpr QLatin1String kReasonLoan("Loan");
inline constexpr QLatin1String kReasonReturnToNormal("Return to normal location");
inline constexpr QLatin1String kReasonOther("Other");
// The note of the movement that starts an object's history where it stood.
inline constexpr QLatin1String kBaselineNote("recorded when the history began");

struct Movement {
  Date movedOn;
  QString reason;
  QString note;
  QString method;
  QString movedBy;
  QString authorisedBy;
  std::optional<Date> plannedReturn;
};

// One object of a movement and where it goes; where it comes from is read from the register as
// the movement is written.
struct MoveLine {
  qint64 record = 0;
  QString toLocation;
};

struct MoveResult {
  bool ok = false;
  QString reference;  // "" when nothing was written
  int moved = 0;      // lines written; an object already at its destination gets none
};

// The next reference of `kind` ("M", "LO", ...) in `year`: kind + year + "." + n, n counting
// from 1 each year. Must run inside the transaction that uses it.
std::optional<QString> NextReference(store::Database& db, const QString& kind, int year);
// The next reference of `kind` that no row of `table` (the program's own table, with a
// `reference` column) has yet: a counter behind what another tool wrote moves on past it rather
// than refusing every step. Inside the transaction that uses it.
std::optional<QString> FreshReference(store::Database& db, const QString& kind, int year,
                                      const QString& table);

// Writes the movement, its lines and each object's LOCATION in one transaction (or inside the
// caller's). Nothing is written when no line moves anything, or when any write fails.
MoveResult RecordMovement(store::Database& db, const Movement& movement,
                          const QList<MoveLine>& lines);

// One line of an object's history, newest first.
struct HistoryEntry {
  QString reference;
  QString movedOn;  // dd/mm/yyyy
  QString fromLocation;
  QString toLocation;
  QString reason;
  QString note;
  QString movedBy;
  QString authorisedBy;
};
QList<HistoryEntry> MovementHistory(store::Database& db, qint64 record);

// Starts the history: one movement dated `today` whose lines put every asset with a location
// where it stands. For a register that has no movement yet; false when a write failed.
bool RecordBaseline(store::Database& db, const Date& today);

// Starts the history of assets just written in bulk (a spreadsheet import): one movement dated
// `today` with `note` whose lines put each asset of the runs of records (first, last) that has a
// location where it stands, written with one statement a run, and their notes of an outside
// write cleared. Inside the caller's transaction when there is one; nothing is written when no
// asset of the runs has a location. False when a write failed.
bool RecordArrivals(store::Database& db, const QList<std::pair<qint64, qint64>>& runs,
                    const Date& today, const QString& note);

// Finds the assets whose LOCATION was written outside a movement since the last look (or, when
// `everyAsset`, checks them all) and records the difference as one Correction movement dated
// `today`. The number of assets corrected, or nullopt when a write failed.
std::optional<int> RecordLocationDrift(store::Database& db, const Date& today, bool everyAsset);

// Assets whose LOCATION differs from the end of their last movement (an asset with no movement
// and no location agrees). A check over every asset, for tests and repairs.
QList<qint64> AssetsOutOfStep(store::Database& db);

}  // namespace records

namespace records {

// Brings the history up to the register at start-up (and after a restore): a register with no
// movement yet gets its baseline; otherwise LOCATIONs written outside a movement are recorded as
// a correction. `triggersWereThere` says whether the triggers that note such writes were in the
// register before this run made them; without them every asset is looked at. The number of
// assets corrected (0 for a baseline), or nullopt when a write failed.
std::optional<int> BringHistoryUpToDate(store::Database& db, const Date& today,
                                        bool triggersWereThere);

// One object as the location reports list it.
struct PlacedObject {
  qint64 record = 0;
  QString assetNumber;
  QString objectNumber;
  QString name;
  QString location;
  QString normalLocation;
  bool away = false;  // it has a normal location and is not there
};
// The objects whose current location is `location`, by asset number.
QList<PlacedObject> ObjectsAtLocation(store::Database& db, const QString& location);
// The objects with a normal location that are elsewhere, by current location then asset number.
QList<PlacedObject> ObjectsAwayFromNormalLocation(store::Database& db);

// One line of a movement, as the movements report lists it.
struct MovementLineRow {
  QString reference;
  QString movedOn;  // dd/mm/yyyy
  QString assetNumber;
  QString objectNumber;
  QString name;
  QString fromLocation;
  QString toLocation;
  QString reason;
  QString movedBy;
};
// Every line of the movements dated `from` to `to` (both included), by date and reference.
QList<MovementLineRow> MovementsBetween(store::Database& db, const Date& from, const Date& to);

}  // namespace records

#include "store/asset_rows.h"

namespace records {

// The note of the line that starts the history of an asset entered by hand.
inline constexpr QLatin1String kEnteredNote("entered in the register");

// Inserts a new asset as store::InsertNewAsset does and, when it has a location, starts its
// history there with a movement dated `on`, in the same transaction. The number taken, or
// nullopt when nothing was stored.
std::optional<qint64> InsertAssetWithHistory(store::Database& db,
                                             const QList<store::ColumnValue>& values,
                                             const Date& on);

// Writes `changed` into the asset `record`; a changed LOCATION among them is written by
// `movement` (one line, from where the asset stood) in the same transaction. `changes` is 0 when
// there is no such asset.
store::ChangeResult UpdateAssetMoving(store::Database& db, const QString& record,
                                      const QList<store::ColumnValue>& changed,
                                      const Movement& movement);

}  // namespace records
