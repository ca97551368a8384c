/*
 * Runs the movement history against a database file made afresh for each test: assets are added
 * through the fixture, a baseline gives them their opening lines, and then moves, edits or saves
 * follow. Results are read back both through the records functions and through plain SQL, so what
 * is stored is checked as well as what is returned. The state shared by the steps of a test is
 * db_, where an asset's LOCATION, its movement lines and the yearly reference counter have to
 * change together or not at all. Order matters: a baseline covers the assets already present and
 * takes the first reference of its year.
 */
#include "records/movements.h"

#include <gtest/gtest.h>

#include "records/object_record.h"
#include "register_fixture.h"
#include "store/columns.h"
#include "store/movement_tables.h"

namespace {

using records::Date;
using records::MoveLine;
using records::Movement;

// Dereferences the result unchecked, so it is meant for literal dates known to be valid, written
// day/month/year.
Date D(const char* shown) {
  return *Date::FromShown(QString::fromLatin1(shown));
}

// GoogleTest builds a new fixture object for every test, so records, history and reference
// counters from one test cannot be seen by the next.
class MovementsTest : public records_testing::CoreRegisterTest {
 protected:
  // The default date falls after the baselines of 01/12/2026 but in the same year, so such a move
  // goes on with the same run of references. The authoriser and note keep their defaults unless a
  // test sets them.
  Movement Move(const char* date = "21/12/2026") {
    return Movement{.movedOn = D(date),
                    .reason = QStringLiteral("Storage"),
                    .movedBy = QStringLiteral("J. SMITH")};
  }
  // An empty list means no asset's location disagrees with its history. The check is not fatal, so
  // the rest of a test still runs after a mismatch.
  void ExpectInStep() { EXPECT_TRUE(records::AssetsOutOfStep(db_).isEmpty()); }
};

TEST_F(MovementsTest, ABulkMoveWritesOneMovementWithEveryLineAndEachLocation) {
  const qint64 a = AddAsset(QStringLiteral("CHURN"), QStringLiteral("BARN"));
  const qint64 b = AddAsset(QStringLiteral("LOOM"), QStringLiteral("STORE 1"));
  const qint64 c = AddAsset(QStringLiteral("QUERN"), QStringLiteral("STORE 2"));
  // AddAsset writes no history, so the baseline has to come after the assets it is to cover.
  ASSERT_TRUE(records::RecordBaseline(db_, D("01/12/2026")));

  const QString store2 = QStringLiteral("STORE 2");
  // Five lines go in and two movements come out: a is named twice, c already stands in STORE 2,
  // and 9999 is not a record, which leaves a and b.
  const records::MoveResult moved = records::RecordMovement(
      db_, Move(), {{a, store2}, {b, store2}, {a, store2}, {c, store2}, {9999, store2}});
  ASSERT_TRUE(moved.ok);
  // Listed twice moves once; already there or unknown gets no line.
  EXPECT_EQ(moved.moved, 2);
  // The baseline took M2026.1, so the first move after it is number 2.
  EXPECT_EQ(moved.reference, QStringLiteral("M2026.2"));
  // Choosing by reference keeps the baseline's own lines out of the result, and ordering by line
  // shows that a and b were written in the order they were asked for.
  EXPECT_EQ(Rows(QStringLiteral("SELECT record, from_location, to_location FROM movement_lines "
                                "l JOIN movements m ON m.movement = l.movement WHERE "
                                "m.reference = ? ORDER BY line"),
                 {moved.reference}),
            (QStringList{QStringLiteral("%1|BARN|STORE 2").arg(a),
                         QStringLiteral("%1|STORE 1|STORE 2").arg(b)}));
  EXPECT_EQ(LocationOf(a), store2);
  EXPECT_EQ(LocationOf(b), store2);
  ExpectInStep();

  // A move that moves nothing writes nothing and takes no reference.
  const records::MoveResult none = records::RecordMovement(db_, Move(), {{a, store2}});
  EXPECT_TRUE(none.ok);
  EXPECT_EQ(none.moved, 0);
  EXPECT_EQ(none.reference, QString());
  // The reference after M2026.2 is M2026.3, which proves that the empty move before it did not use
  // up a number.
  EXPECT_EQ(records::RecordMovement(db_, Move(), {{a, QStringLiteral("BARN")}}).reference,
            QStringLiteral("M2026.3"));
  // Each year counts from 1.
  EXPECT_EQ(records::RecordMovement(db_, Move("02/01/2027"), {{a, store2}}).reference,
            QStringLiteral("M2027.1"));
}

TEST_F(MovementsTest, AMoveThatFailsPartWayLeavesEverythingAsItWas) {
  const qint64 a = AddAsset(QStringLiteral("CHURN"), QStringLiteral("BARN"));
  const qint64 b = AddAsset(QStringLiteral("LOOM"), QStringLiteral("BARN"));
  ASSERT_TRUE(records::RecordBaseline(db_, D("01/12/2026")));
  // The second line's write fails after the first object was moved.
  ASSERT_TRUE(store::Update(db_, QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON "
                                                "movement_lines WHEN new.record = %1 BEGIN "
                                                "SELECT RAISE(ABORT, 'refused'); END")
                                     .arg(b))
                  .ok);
  // SQLite's RAISE(ABORT) undoes only the statement that fired the trigger, so whatever was
  // written before it for this move would stay unless the whole move is rolled back. The checks
  // below look at each of those places. The trigger is TEMP and so belongs to this connection
  // alone.
  const records::MoveResult moved = records::RecordMovement(
      db_, Move(), {{a, QStringLiteral("HALL")}, {b, QStringLiteral("HALL")}});
  EXPECT_FALSE(moved.ok);
  // Object a comes first in the list and its line is not refused, so BARN here means a change
  // already made was taken back.
  EXPECT_EQ(LocationOf(a), QStringLiteral("BARN"));
  // The one movement left is the baseline.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM movements")),
            QStringList{QStringLiteral("1")});
  // The counter is back at the baseline's 1, so a failed move leaves no gap in the references.
  EXPECT_EQ(Rows(QStringLiteral("SELECT last FROM reference_counters")),
            QStringList{QStringLiteral("1")});
  ExpectInStep();
}

TEST_F(MovementsTest, HistoryIsNewestFirstAndKeyedByTheAsset) {
  const qint64 a = AddAsset(QStringLiteral("CHURN"), QStringLiteral("BARN"));
  const qint64 other = AddAsset(QStringLiteral("LOOM"), QStringLiteral("BARN"));
  ASSERT_TRUE(records::RecordBaseline(db_, D("01/12/2026")));
  Movement toHall = Move("05/12/2026");
  // A reason and an authoriser unlike the defaults let the checks below tell this movement from
  // the others.
  toHall.reason = QStringLiteral("Display");
  toHall.authorisedBy = QStringLiteral("CURATOR");
  ASSERT_TRUE(records::RecordMovement(db_, toHall, {{a, QStringLiteral("HALL")}}).ok);
  ASSERT_TRUE(
      records::RecordMovement(db_, Move("09/12/2026"), {{other, QStringLiteral("HALL")}}).ok);
  ASSERT_TRUE(records::RecordMovement(db_, Move("10/12/2026"), {{a, QStringLiteral("BARN")}}).ok);

  const QList<records::HistoryEntry> history = records::MovementHistory(db_, a);
  // Fatal, because the checks below index the list and would read past its end if it were shorter.
  ASSERT_EQ(history.size(), 3);
  // The baseline is 1, the move to HALL is 2 and the other asset's move is 3, so the latest move
  // of a is 4. That 3 is missing from this history shows the list is kept to one asset.
  EXPECT_EQ(history[0].reference, QStringLiteral("M2026.4"));
  EXPECT_EQ(history[0].movedOn, QStringLiteral("10/12/2026"));
  EXPECT_EQ(history[1].fromLocation, QStringLiteral("BARN"));
  EXPECT_EQ(history[1].toLocation, QStringLiteral("HALL"));
  EXPECT_EQ(history[1].reason, QStringLiteral("Display"));
  EXPECT_EQ(history[1].authorisedBy, QStringLiteral("CURATOR"));
  EXPECT_EQ(history[2].note, records::kBaselineNote);
  // An opening line has no place to come from. QString compares null and empty as equal, so either
  // would pass.
  EXPECT_EQ(history[2].fromLocation, QString());
}

TEST_F(MovementsTest, LocationsWrittenOutsideAMovementAreCorrectedOnce) {
  const qint64 a = AddAsset(QStringLiteral("CHURN"), QStringLiteral("BARN"));
  const qint64 b = AddAsset(QStringLiteral("LOOM"), QStringLiteral("BARN"));
  // This asset has no location and never gets one, so it stays without history and yet counts as
  // in step throughout.
  const qint64 none = AddAsset(QStringLiteral("SPOON"), QString());
  ASSERT_TRUE(records::RecordBaseline(db_, D("01/12/2026")));
  // The last argument chooses how differences are looked for: false relies on what the triggers
  // noted, true compares every asset, as the end of this test shows.
  EXPECT_EQ(records::RecordLocationDrift(db_, D("02/12/2026"), false), 0);

  // Another tool moves one asset and adds another, past every window.
  ASSERT_TRUE(store::Update(db_, QStringLiteral("UPDATE assets SET LOCATION = 'ATTIC' WHERE "
                                                "record = %1")
                                     .arg(a))
                  .ok);
  // A change of name alone must not count as a move, so b is expected to be missing from the list
  // below.
  ASSERT_TRUE(store::Update(db_, QStringLiteral("UPDATE assets SET ASSETNAME = 'LOOMS' WHERE "
                                                "record = %1")
                                     .arg(b))
                  .ok);
  const qint64 added = AddAsset(QStringLiteral("CHAIR"), QStringLiteral("HALL"));
  // Asset a differs from its last recorded place, and the new one has a place but no history at
  // all.
  EXPECT_EQ(records::AssetsOutOfStep(db_), (QList<qint64>{a, added}));

  // Two assets are corrected, the moved one and the added one.
  EXPECT_EQ(records::RecordLocationDrift(db_, D("03/12/2026"), false), 2);
  ExpectInStep();
  const QList<records::HistoryEntry> history = records::MovementHistory(db_, a);
  ASSERT_FALSE(history.isEmpty());
  EXPECT_EQ(history[0].reason, records::kReasonCorrection);
  EXPECT_EQ(history[0].movedOn, QStringLiteral("03/12/2026"));
  // The correction starts from the last place the history knew, BARN, and ends at the place found
  // in the table, ATTIC.
  EXPECT_EQ(history[0].fromLocation, QStringLiteral("BARN"));
  EXPECT_EQ(history[0].toLocation, QStringLiteral("ATTIC"));
  EXPECT_TRUE(records::MovementHistory(db_, none).isEmpty());
  // The run before brought the history level, so a second one finds nothing and writes no second
  // correction.
  EXPECT_EQ(records::RecordLocationDrift(db_, D("04/12/2026"), false), 0);

  // With the triggers gone (the table made again by an older build) only a look at every asset
  // finds the difference.
  ASSERT_TRUE(store::Update(db_, QStringLiteral("DROP TRIGGER location_checks_on_update")).ok);
  // Dropping the one trigger is enough to make this answer false, which tells a caller that the
  // quick look cannot be relied on.
  EXPECT_FALSE(store::LocationTriggersPresent(db_));
  ASSERT_TRUE(store::Update(db_, QStringLiteral("UPDATE assets SET LOCATION = 'CELLAR' WHERE "
                                                "record = %1")
                                     .arg(b))
                  .ok);
  // Nothing noted b's move to CELLAR, so the quick look reports 0 while the full one on the next
  // line finds it.
  EXPECT_EQ(records::RecordLocationDrift(db_, D("05/12/2026"), false), 0);
  EXPECT_EQ(records::RecordLocationDrift(db_, D("05/12/2026"), true), 1);
  ExpectInStep();
}

TEST_F(MovementsTest, ObjectNumbersAreUniqueAsAPersonReadsThem) {
  const qint64 a = AddAsset(QStringLiteral("CHURN"), QStringLiteral("BARN"));
  const qint64 b = AddAsset(QStringLiteral("LOOM"), QStringLiteral("BARN"));
  const qint64 c = AddAsset(QStringLiteral("QUERN"), QStringLiteral("BARN"));
  using records::ObjectRecordFault;
  // Reads the object first and changes only the number and the parts, so its other fields are
  // written back as they stood.
  auto save = [&](qint64 record, const QString& number, int parts = 1) {
    records::ObjectRecord object = records::ReadObjectRecord(db_, record);
    object.objectNumber = number;
    object.parts = parts;
    return records::SaveObjectRecord(db_, object);
  };
  // The blanks at both ends are dropped before storing, as the read further down confirms.
  EXPECT_EQ(save(a, QStringLiteral(" LOAN.2026.4 ")), ObjectRecordFault::None);
  // The same number in small letters is still a clash, since the comparison ignores case.
  EXPECT_EQ(save(b, QStringLiteral("loan.2026.4")), ObjectRecordFault::NumberTaken);
  // This is 41 characters, one more than the limit of 40 that the import field for object numbers
  // carries.
  EXPECT_EQ(save(b, QString(41, QLatin1Char('1'))), ObjectRecordFault::NumberTooLong);
  // The number itself is free and short, so the refusal can only come from a part count of 0.
  EXPECT_EQ(save(b, QStringLiteral("1994.37.3"), 0), ObjectRecordFault::BadParts);
  // Many objects have no number at all.
  EXPECT_EQ(save(b, QString()), ObjectRecordFault::None);
  EXPECT_EQ(save(c, QString()), ObjectRecordFault::None);
  EXPECT_EQ(save(a, QStringLiteral("LOAN.2026.4"), 3), ObjectRecordFault::None);  // its own

  EXPECT_EQ(records::ReadObjectRecord(db_, a).objectNumber, QStringLiteral("LOAN.2026.4"));
  EXPECT_EQ(records::ReadObjectRecord(db_, a).parts, 3);
  // No status was ever set for c, so this is the one an object starts with.
  EXPECT_EQ(records::ReadObjectRecord(db_, c).status, records::kStatusInCare);
  EXPECT_EQ(records::RecordOfTypedNumber(db_, QStringLiteral("Loan.2026.4")), a);
  // Object c has no object number, so the typed digits are found as its record number.
  EXPECT_EQ(records::RecordOfTypedNumber(db_, QString::number(c)), c);
  EXPECT_EQ(records::RecordOfTypedNumber(db_, QStringLiteral("1994.99.9")), std::nullopt);
  // Empty text finds nothing, even though b and c were both saved with an empty number.
  EXPECT_EQ(records::RecordOfTypedNumber(db_, QString()), std::nullopt);
}

}  // namespace

namespace {

// Adds no members; it gives these tests a suite name of their own while sharing the helpers above.
// AssetSavesTest does the same.
class PlacesTest : public MovementsTest {};

TEST_F(PlacesTest, StartUpBeginsTheHistoryOnceThenOnlyCorrects) {
  const qint64 a = AddAsset(QStringLiteral("CHURN"), QStringLiteral("BARN"));
  AddAsset(QStringLiteral("SPOON"), QString());
  // With no history yet this writes the baseline and still returns 0, because only corrections are
  // counted.
  EXPECT_EQ(records::BringHistoryUpToDate(db_, D("01/12/2026"), true), 0);
  EXPECT_EQ(Rows(QStringLiteral("SELECT reason, note FROM movements")),
            QStringList{QStringLiteral("Other|") + records::kBaselineNote});
  // Two assets but one line: SPOON has no location, so the baseline leaves it out.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM movement_lines")),
            QStringList{QStringLiteral("1")});
  ASSERT_TRUE(store::Update(db_, QStringLiteral("UPDATE assets SET LOCATION = 'HALL' WHERE "
                                                "record = %1")
                                     .arg(a))
                  .ok);
  EXPECT_EQ(records::BringHistoryUpToDate(db_, D("02/12/2026"), true), 1);
  EXPECT_EQ(records::BringHistoryUpToDate(db_, D("03/12/2026"), true), 0);
  // The baseline and one correction. The third call found nothing to correct and added no
  // movement.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM movements")),
            QStringList{QStringLiteral("2")});
  ExpectInStep();
}

TEST_F(PlacesTest, LocationReportsFlagObjectsAwayFromTheirNormalPlace) {
  const qint64 home = AddAsset(QStringLiteral("CHURN"), QStringLiteral("BARN"));
  const qint64 away = AddAsset(QStringLiteral("LOOM"), QStringLiteral("BARN"));
  const qint64 loose = AddAsset(QStringLiteral("QUERN"), QStringLiteral("HALL"));
  ASSERT_TRUE(records::RecordBaseline(db_, D("01/12/2026")));
  // Three cases: home stands in its normal place, away stands in BARN but belongs in HALL, and
  // loose has no normal place at all.
  for (const auto& [record, normal, number] :
       {std::tuple{home, "BARN", "1994.1"}, std::tuple{away, "HALL", "1994.2"},
        std::tuple{loose, "", ""}}) {
    records::ObjectRecord object = records::ReadObjectRecord(db_, record);
    object.normalLocation = QString::fromLatin1(normal);
    object.objectNumber = QString::fromLatin1(number);
    ASSERT_EQ(records::SaveObjectRecord(db_, object), records::ObjectRecordFault::None);
  }
  const QList<records::PlacedObject> barn = records::ObjectsAtLocation(db_, QStringLiteral("BARN"));
  ASSERT_EQ(barn.size(), 2);
  EXPECT_FALSE(barn[0].away);
  EXPECT_EQ(barn[0].objectNumber, QStringLiteral("1994.1"));
  EXPECT_TRUE(barn[1].away);
  // Only the second object is listed. Loose stands in HALL without a normal place, and an object
  // without one cannot be away from it.
  const QList<records::PlacedObject> awayList = records::ObjectsAwayFromNormalLocation(db_);
  ASSERT_EQ(awayList.size(), 1);
  EXPECT_EQ(awayList[0].record, away);

  ASSERT_TRUE(
      records::RecordMovement(db_, Move("05/12/2026"), {{away, QStringLiteral("HALL")}}).ok);
  // HALL is the object's normal place, so the move there ends its being away.
  EXPECT_TRUE(records::ObjectsAwayFromNormalLocation(db_).isEmpty());
  // The range starts the day after the baseline, so only the later move falls inside it.
  const QList<records::MovementLineRow> december =
      records::MovementsBetween(db_, D("02/12/2026"), D("31/12/2026"));
  ASSERT_EQ(december.size(), 1);
  EXPECT_EQ(december[0].name, QStringLiteral("LOOM"));
  EXPECT_EQ(december[0].objectNumber, QStringLiteral("1994.2"));
  EXPECT_EQ(december[0].toLocation, QStringLiteral("HALL"));
  // Both ends of the range count: a span of the single day 01/12/2026 still finds the baseline's
  // three lines, one for each asset.
  EXPECT_EQ(records::MovementsBetween(db_, D("01/12/2026"), D("01/12/2026")).size(), 3);
}

}  // namespace

namespace {

class AssetSavesTest : public MovementsTest {};

TEST_F(AssetSavesTest, EnteringAndEditingAnAssetKeepItsHistoryInStep) {
  using store::ColumnValue;
  // Unlike AddAsset, this writes the asset's opening history line along with it, so no baseline is
  // needed here.
  const std::optional<qint64> placed =
      records::InsertAssetWithHistory(db_,
                                      {{store::col::AssetName, QStringLiteral("CHURN")},
                                       {store::col::Location, QStringLiteral("BARN")}},
                                      D("01/12/2026"));
  const std::optional<qint64> nowhere = records::InsertAssetWithHistory(
      db_, {{store::col::AssetName, QStringLiteral("SPOON")}}, D("01/12/2026"));
  // Fatal, because both optionals are dereferenced from here on.
  ASSERT_TRUE(placed && nowhere);
  ASSERT_EQ(records::MovementHistory(db_, *placed).size(), 1);
  EXPECT_EQ(records::MovementHistory(db_, *placed)[0].note, records::kEnteredNote);
  EXPECT_TRUE(records::MovementHistory(db_, *nowhere).isEmpty());
  // Nothing is left waiting in the table of location checks, so a later drift run has no cause to
  // correct an entry that already has its history.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM location_checks")),
            QStringList{QStringLiteral("0")});

  Movement correction = Move("02/12/2026");
  correction.reason = records::kReasonCorrection;
  const QString record = QString::number(*placed);
  store::ChangeResult result =
      records::UpdateAssetMoving(db_, record,
                                 {{store::col::AssetName, QStringLiteral("BUTTER CHURN")},
                                  {store::col::Location, QStringLiteral("HALL")}},
                                 correction);
  EXPECT_TRUE(result.ok);
  // The name, the place and a movement were all written, yet the count is 1: it counts the asset,
  // not the columns or the history rows.
  EXPECT_EQ(result.changes, 1);
  EXPECT_EQ(LocationOf(*placed), QStringLiteral("HALL"));
  EXPECT_EQ(store::ReadAssetRow(db_, record)->value(store::col::AssetName),
            QStringLiteral("BUTTER CHURN"));
  EXPECT_EQ(records::MovementHistory(db_, *placed)[0].reason, records::kReasonCorrection);
  ExpectInStep();

  // Other columns alone write no movement.
  result = records::UpdateAssetMoving(
      db_, record, {{store::col::AssetName, QStringLiteral("CHURN")}}, correction);
  EXPECT_TRUE(result.ok && result.changes == 1);
  // Still the entry line and the one correction, although a movement was passed in: without a
  // Location among the values it is not used.
  EXPECT_EQ(records::MovementHistory(db_, *placed).size(), 2);

  // A failed write of the other columns takes the move back with it.
  ASSERT_TRUE(store::Update(db_, QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE OF "
                                                "ASSETNAME ON assets BEGIN SELECT RAISE(ABORT, "
                                                "'refused'); END"))
                  .ok);
  // The trigger refuses only the name, so the move to ATTIC could have succeeded by itself. HALL
  // and two history lines afterwards show that both writes stand or fall together.
  result = records::UpdateAssetMoving(db_, record,
                                      {{store::col::AssetName, QStringLiteral("CHURNS")},
                                       {store::col::Location, QStringLiteral("ATTIC")}},
                                      correction);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(LocationOf(*placed), QStringLiteral("HALL"));
  EXPECT_EQ(records::MovementHistory(db_, *placed).size(), 2);
  ExpectInStep();

  // An asset removed meanwhile changes nothing.
  result = records::UpdateAssetMoving(
      db_, QStringLiteral("999"), {{store::col::Location, QStringLiteral("ATTIC")}}, correction);
  EXPECT_EQ(result.changes, 0);
}

}  // namespace
