#pragma once
// A stocktake: the check, location by location, that every object is where the register says.
// Starting one takes the list of objects expected at its locations at that moment; each scan (a
// location label "L:<name>", or an object's number) is written as it comes, so a stocktake
// survives closing the program or a power cut and goes on where it stopped. One runs at a time.
// Closing it changes the register only as the person confirms: the wrong-place finds as one
// movement, the missing objects marked unlocated, and each object's last stocktake date.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "records/date.h"
#include "store/database.h"

namespace records {

// What a location label holds before the location's name.
inline constexpr QLatin1String kLocationLabelPrefix("L:");
// The kind of the stocktakes' references: ST2026.1, ST2026.2...
inline constexpr QLatin1String kStocktakeKind("ST");

struct StocktakeCounts {
  int expected = 0;   // on the register at the stocktake's locations when it began
  int found = 0;      // expected and found where expected
  int elsewhere = 0;  // found, but on the register at another location
  int unknown = 0;    // codes the register does not know, each counted once
  int missing = 0;    // expected and not found anywhere yet
  bool operator==(const StocktakeCounts&) const = default;
};

struct Stocktake {
  qint64 id = 0;
  QString reference;
  Date startedOn;
  bool everyLocation = false;
  QStringList locations;
  QString currentLocation;  // "" until a location label is scanned (when it covers several)
  StocktakeCounts counts;
};

// The stocktake that runs now, if one does.
std::optional<Stocktake> RunningStocktake(store::Database& db);
// Reads the stocktake `id` (running or closed).
std::optional<Stocktake> ReadStocktake(store::Database& db, qint64 id);

enum class StartFault { None, AlreadyRunning, NoLocation, WriteFailed };
struct StartResult {
  StartFault fault = StartFault::WriteFailed;
  Stocktake stocktake;
};
// Starts a stocktake of `locations` (every location when `everyLocation`) dated `on`, taking
// the objects expected there (all but those exited or on loan out) by one INSERT ... SELECT.
StartResult StartStocktake(store::Database& db, const QStringList& locations, bool everyLocation,
                           const Date& on);

enum class ScanOutcome {
  Ignored,          // nothing but blanks
  Location,         // a location label: it is the current location now
  OtherLocation,    // a label of a location this stocktake does not cover
  UnknownLocation,  // a label of a location not on the register
  NoLocation,       // an object scanned before any location label
  Found,            // expected here, found here
  AlreadyFound,     // scanned here before: counted once
  Elsewhere,        // on the register at another location
  Unknown,          // not on the register (kept as typed)
  Failed,           // the register could not be written: nothing was taken
};
struct ScanResult {
  ScanOutcome outcome = ScanOutcome::Failed;
  QString scanned;    // as typed, blanks at either end removed
  qint64 record = 0;  // the object found, 0 for none
  QString assetNumber;
  QString objectNumber;
  QString name;
  QString registerLocation;  // where the register has the object
  bool repeated = false;     // scanned here before, so not counted again
  StocktakeCounts counts;    // after the scan
};
// Takes one scan at the stocktake's current location, in one transaction.
ScanResult TakeScan(store::Database& db, Stocktake& stocktake, const QString& scanned);
// Marks the object `record` found at the current location, as a scan of its number would (for
// an object without a label, ticked in the list).
ScanResult TakeObject(store::Database& db, Stocktake& stocktake, qint64 record);

// One object of the stocktake as its lists show it.
struct StocktakeLine {
  qint64 record = 0;
  QString assetNumber;
  QString objectNumber;
  QString name;
  QString registerLocation;  // the asset's LOCATION now
  QString expectedAt;        // "" for one not expected
  QString foundAt;           // "" while not found
  QString normalLocation;
};
// The objects expected at `location`, by asset number, found or not.
QList<StocktakeLine> ExpectedAt(store::Database& db, qint64 stocktake, const QString& location);

struct UnknownCode {
  QString scanned;
  QString location;
};
struct StocktakeReview {
  QList<StocktakeLine> wrongPlace;  // found where the register does not have them
  QList<StocktakeLine> missing;     // expected and not found
  QList<UnknownCode> unknown;
  StocktakeCounts counts;
};
StocktakeReview ReviewStocktake(store::Database& db, qint64 stocktake);

struct CloseResult {
  bool ok = false;
  QString movementReference;  // "" when nothing was moved
  int moved = 0;
  int unlocated = 0;
};
// Closes the stocktake dated `on`, in one transaction: the wrong-place objects among `moves`
// moved to where they were found by one movement (reason Stocktake, the rest of it from
// `movedBy`), every missing object marked unlocated since `on`, every object it covered given
// `on` as its last stocktake, and a found object's unlocated mark cleared.
CloseResult CloseStocktake(store::Database& db, qint64 stocktake, const QList<qint64>& moves,
                           const QString& movedBy, const Date& on);

// An object's last stocktake and the date it was marked unlocated (dd/mm/yyyy, "" for none).
struct ObjectStocktakeDates {
  QString lastStocktake;
  QString unlocatedOn;
};
ObjectStocktakeDates ReadObjectStocktakeDates(store::Database& db, qint64 record);

}  // namespace records
