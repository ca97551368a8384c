/*
 * The tests drive a stocktake through its whole life against the fixture's database: it is started
 * over some locations, fed scans, reviewed and closed, and after each stage both the returned
 * values and the stored rows are checked. A scan changes the caller's Stocktake and the database
 * together, so a test passes the same object to scan after scan. Location labels set where the
 * following objects count as seen, which makes the order of scans part of each expectation. Asset
 * locations and statuses stay as they were until the close, which writes the confirmed moves and
 * marks the objects that were not seen.
 */
#include "records/stocktake.h"

#include <gtest/gtest.h>

#include "records/movements.h"
#include "records/object_record.h"
#include "register_fixture.h"
#include "store/asset_rows.h"
#include "store/database.h"

namespace {

using records::Date;
using records::ScanOutcome;
using records::StocktakeCounts;

// The result is dereferenced unchecked, so the text must be a valid date with the day first, as in
// 21/12/2026.
Date D(const char* shown) {
  return *Date::FromShown(QString::fromLatin1(shown));
}

// Two objects stand in STORE 1, one in STORE 2 and one in HALL. A stocktake of both stores
// therefore expects three objects, and the lamp is there to turn up as one that nobody expected.
class StocktakeTest : public records_testing::CoreRegisterTest {
 protected:
  void SetUp() override {
    CoreRegisterTest::SetUp();
    for (const char* name : {"STORE 1", "STORE 2", "HALL"}) {
      ASSERT_TRUE(store::Update(db_,
                                QStringLiteral("INSERT INTO locations(LOCATIONNAME) VALUES (?)"),
                                {QString::fromLatin1(name)})
                      .ok);
    }
    churn_ = AddAsset(QStringLiteral("CHURN"), QStringLiteral("STORE 1"));
    loom_ = AddAsset(QStringLiteral("LOOM"), QStringLiteral("STORE 1"));
    quern_ = AddAsset(QStringLiteral("QUERN"), QStringLiteral("STORE 2"));
    lamp_ = AddAsset(QStringLiteral("LAMP"), QStringLiteral("HALL"));
    // The baseline is dated earlier than every stocktake and movement made in the tests, so those
    // come after it in date order.
    ASSERT_TRUE(records::RecordBaseline(db_, D("01/12/2026")));
    SetNumber(churn_, "1994.37.1");
    SetNumber(loom_, "1994.37.2");
    SetNumber(quern_, "2001.5");
    SetNumber(lamp_, "2010.1");
  }
  // The whole record is read, one field changed and the whole saved, so that the other fields keep
  // their stored values. A failed assertion here leaves only this helper; the calling test runs
  // on.
  void SetNumber(qint64 record, const char* number) {
    records::ObjectRecord object = records::ReadObjectRecord(db_, record);
    object.objectNumber = QString::fromLatin1(number);
    ASSERT_EQ(records::SaveObjectRecord(db_, object), records::ObjectRecordFault::None);
  }
  // The fault is checked with EXPECT because the fatal ASSERT form returns without a value and
  // cannot be used in a function that returns one. The fixed start date is what gives references
  // of the form ST2026.n.
  records::Stocktake Start(const QStringList& locations, bool every = false) {
    const records::StartResult started =
        records::StartStocktake(db_, locations, every, D("21/12/2026"));
    EXPECT_EQ(started.fault, records::StartFault::None);
    return started.stocktake;
  }
  // The record is read afresh on each call, so a status written by a close or a movement is seen
  // at once.
  QString Status(qint64 record) { return records::ReadObjectRecord(db_, record).status; }

  qint64 churn_ = 0;
  qint64 loom_ = 0;
  qint64 quern_ = 0;
  qint64 lamp_ = 0;
};

TEST_F(StocktakeTest, StartingTakesTheObjectsExpectedAndOnlyOneRuns) {
  records::ObjectRecord lent = records::ReadObjectRecord(db_, loom_);
  lent.status = records::kStatusOnLoanOut;
  ASSERT_EQ(records::SaveObjectRecord(db_, lent), records::ObjectRecordFault::None);

  const records::Stocktake stocktake =
      Start({QStringLiteral("STORE 1"), QStringLiteral("STORE 2")});
  EXPECT_EQ(stocktake.reference, QStringLiteral("ST2026.1"));
  EXPECT_EQ(stocktake.locations,
            (QStringList{QStringLiteral("STORE 1"), QStringLiteral("STORE 2")}));
  EXPECT_EQ(stocktake.currentLocation, QString()) << "two locations: the first label says which";
  // The loom is out on loan and the lamp elsewhere: neither is expected.
  EXPECT_EQ(stocktake.counts, (StocktakeCounts{2, 0, 0, 0, 2}));
  // Each expected object has a row with the place it was expected at. Ordering by record puts the
  // churn first because SetUp adds it before the quern.
  EXPECT_EQ(
      Rows(QStringLiteral("SELECT record, expected_at FROM stocktake_objects ORDER BY record")),
      (QStringList{QStringLiteral("%1|STORE 1").arg(churn_),
                   QStringLiteral("%1|STORE 2").arg(quern_)}));

  // HALL is not among the locations of the running stocktake, yet the start is refused: the limit
  // is one for the whole register, not one for each location.
  EXPECT_EQ(records::StartStocktake(db_, {QStringLiteral("HALL")}, false, D("21/12/2026")).fault,
            records::StartFault::AlreadyRunning);
  // Even written past the check, the register keeps to one running stocktake.
  EXPECT_FALSE(store::Update(db_, QStringLiteral("INSERT INTO stocktakes(reference, started_on) "
                                                 "VALUES ('X', '2026-12-21')"))
                   .ok);
  const std::optional<records::Stocktake> running = records::RunningStocktake(db_);
  ASSERT_TRUE(running.has_value());
  EXPECT_EQ(running->id, stocktake.id);
}

TEST_F(StocktakeTest, StartingEveryLocationAndWithNoneChosen) {
  // An empty list is refused only while the every-location flag is off. The refusal leaves nothing
  // running, or the Start that follows would fail with AlreadyRunning.
  EXPECT_EQ(records::StartStocktake(db_, {}, false, D("21/12/2026")).fault,
            records::StartFault::NoLocation);
  const records::Stocktake every = Start({}, true);
  EXPECT_TRUE(every.everyLocation);
  // The locations come back in name order: HALL is first although SetUp inserts it last.
  EXPECT_EQ(every.locations, (QStringList{QStringLiteral("HALL"), QStringLiteral("STORE 1"),
                                          QStringLiteral("STORE 2")}));
  EXPECT_EQ(every.counts.expected, 4);
}

TEST_F(StocktakeTest, EachScanAnswersAndMovesTheCounts) {
  // Not const: TakeScan updates the current location and the counts in this object, and the next
  // scan depends on them.
  records::Stocktake stocktake = Start({QStringLiteral("STORE 1"), QStringLiteral("STORE 2")});
  struct Case {
    const char* scanned;
    ScanOutcome outcome;
    StocktakeCounts counts;  // expected, found, elsewhere, unknown, missing
    const char* current;
  };
  // The rows form one sequence, each starting from the state the previous one left, so they cannot
  // be reordered. Missing counts expected objects not yet seen anywhere: the quern, expected in
  // STORE 2 and seen in STORE 1, takes it from 1 to 0, while the unexpected lamp raises elsewhere
  // alone. Found and elsewhere can thus add up to more than expected, here 2 + 2 against 3. A
  // later scan replaces an earlier one for the same object, moving it between found and elsewhere
  // without touching missing.
  const Case cases[] = {
      {"1994.37.1", ScanOutcome::NoLocation, {3, 0, 0, 0, 3}, ""},
      {"L:NOWHERE", ScanOutcome::UnknownLocation, {3, 0, 0, 0, 3}, ""},
      {"L:HALL", ScanOutcome::OtherLocation, {3, 0, 0, 0, 3}, ""},
      {"  L:STORE 1 ", ScanOutcome::Location, {3, 0, 0, 0, 3}, "STORE 1"},
      {"1994.37.1", ScanOutcome::Found, {3, 1, 0, 0, 2}, "STORE 1"},
      {"1994.37.1", ScanOutcome::AlreadyFound, {3, 1, 0, 0, 2}, "STORE 1"},
      // Object numbers as a person reads them: case aside.
      {"1994.37.2", ScanOutcome::Found, {3, 2, 0, 0, 1}, "STORE 1"},
      // Expected in the other store, found here.
      {"2001.5", ScanOutcome::Elsewhere, {3, 2, 1, 0, 0}, "STORE 1"},
      // Not expected at all: on the register in the hall.
      {"2010.1", ScanOutcome::Elsewhere, {3, 2, 2, 0, 0}, "STORE 1"},
      // Again: counted once, and still in the wrong place.
      {"2010.1", ScanOutcome::Elsewhere, {3, 2, 2, 0, 0}, "STORE 1"},
      {"ZZ-99 é", ScanOutcome::Unknown, {3, 2, 2, 1, 0}, "STORE 1"},
      {"ZZ-99 é", ScanOutcome::Unknown, {3, 2, 2, 1, 0}, "STORE 1"},
      {"   ", ScanOutcome::Ignored, {3, 2, 2, 1, 0}, "STORE 1"},
      {"L:STORE 2", ScanOutcome::Location, {3, 2, 2, 1, 0}, "STORE 2"},
      // Found again where it belongs: no longer elsewhere.
      {"2001.5", ScanOutcome::Found, {3, 3, 1, 0 + 1, 0}, "STORE 2"},
      // Found again in the wrong store.
      {"1994.37.2", ScanOutcome::Elsewhere, {3, 2, 2, 1, 0}, "STORE 2"},
  };
  for (const Case& c : cases) {
    // The scanned text is decoded as UTF-8 because one row holds an accented letter; read as
    // Latin-1 it would become two wrong characters.
    const records::ScanResult result =
        records::TakeScan(db_, stocktake, QString::fromUtf8(c.scanned));
    EXPECT_EQ(result.outcome, c.outcome) << c.scanned;
    EXPECT_EQ(result.counts, c.counts) << c.scanned;
    EXPECT_EQ(stocktake.currentLocation, QString::fromLatin1(c.current)) << c.scanned;
  }
  // The asset number serves when typed.
  const records::ScanResult byAsset = records::TakeScan(
      db_, stocktake, QString::number(records::ReadObjectRecord(db_, lamp_).record));
  // This scan brings the stored total to sixteen: the table has sixteen rows, the blank one is not
  // kept, and this one is added to the remaining fifteen.
  EXPECT_EQ(byAsset.record, lamp_);
  // Every scan but the blank one is kept, in order, with its answer.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM stocktake_scans")),
            QStringList{QStringLiteral("16")});
  // The same unknown text was scanned twice but is listed once, in step with the unknown count of
  // 1.
  EXPECT_EQ(Rows(QStringLiteral("SELECT scanned FROM stocktake_unknown")),
            QStringList{QString::fromUtf8("ZZ-99 é")});

  // What a scan wrote survives: read back as a resumed window reads it.
  const std::optional<records::Stocktake> resumed = records::RunningStocktake(db_);
  ASSERT_TRUE(resumed.has_value());
  EXPECT_EQ(resumed->currentLocation, QStringLiteral("STORE 2"));
  EXPECT_EQ(resumed->counts, stocktake.counts);
}

// An asset deleted while the stocktake runs takes out of the counts what it counted in, whatever
// it stood for; a closed stocktake keeps the counts it closed with.
TEST_F(StocktakeTest, AnAssetDeletedWhileTheStocktakeRunsLeavesTheCounts) {
  records::Stocktake stocktake = Start({QStringLiteral("STORE 1"), QStringLiteral("STORE 2")});
  // With STORE 1 current, the churn is found, the quern and the lamp are elsewhere and the loom
  // stays missing, which gives 3, 1, 2, 0, 1.
  for (const char* scanned : {"L:STORE 1", "1994.37.1", "2001.5", "2010.1"}) {
    records::TakeScan(db_, stocktake, QString::fromLatin1(scanned));
  }
  // Reads from the database on each call, since a deletion does not go through the Stocktake held
  // in memory.
  const auto counts = [&] { return records::ReadStocktake(db_, stocktake.id)->counts; };
  ASSERT_EQ(counts(), (StocktakeCounts{3, 1, 2, 0, 1}));
  struct Case {
    qint64 record;
    StocktakeCounts after;  // expected, found, elsewhere, unknown, missing
  };
  // The deletions add up from row to row. Losing the loom lowers expected and missing, losing the
  // quern lowers expected and elsewhere, and losing the lamp lowers elsewhere alone because it was
  // never expected.
  const Case cases[] = {
      {loom_, {2, 1, 2, 0, 0}},   // expected, not found
      {quern_, {1, 1, 1, 0, 0}},  // expected in the other store, found here
      {lamp_, {1, 1, 0, 0, 0}},   // not expected, found here
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(store::DeleteAssetRow(db_, QString::number(c.record)).ok);
    EXPECT_EQ(counts(), c.after) << c.record;
  }
  ASSERT_TRUE(records::CloseStocktake(db_, stocktake.id, {}, QString(), D("22/12/2026")).ok);
  // The churn is the one object still counted. Deleting it after the close must leave expected and
  // found at 1.
  ASSERT_TRUE(store::DeleteAssetRow(db_, QString::number(churn_)).ok);
  EXPECT_EQ(counts(), (StocktakeCounts{1, 1, 0, 0, 0}));
}

TEST_F(StocktakeTest, TheReviewListsAndTheCloseWritesOnlyWhatWasConfirmed) {
  // The box is added after SetUp's baseline and has no object number yet, so it joins the drift
  // recorded next and is later taken by its record instead of by a scan.
  const qint64 box = AddAsset(QStringLiteral("BOX"), QStringLiteral("STORE 1"));
  ASSERT_TRUE(records::RecordLocationDrift(db_, D("02/12/2026"), true).has_value());
  records::Stocktake stocktake = Start({QStringLiteral("STORE 1"), QStringLiteral("STORE 2")});
  // With STORE 2 current, the churn and the lamp are in the wrong place, the quern is where it
  // belongs and NOPE matches nothing. The loom is never scanned and ends up missing.
  for (const char* scan : {"L:STORE 2", "1994.37.1", "2010.1", "2001.5", "NOPE"}) {
    records::TakeScan(db_, stocktake, QString::fromLatin1(scan));
  }
  // The box has no label: ticked in the list.
  EXPECT_EQ(records::TakeObject(db_, stocktake, box).outcome, ScanOutcome::Elsewhere);
  // The list goes by where objects were expected, not where they were seen: churn, loom and box
  // count, though two of them have just been taken in STORE 2.
  EXPECT_EQ(records::ExpectedAt(db_, stocktake.id, QStringLiteral("STORE 1")).size(), 3);

  const records::StocktakeReview review = records::ReviewStocktake(db_, stocktake.id);
  QList<qint64> wrong;
  for (const records::StocktakeLine& line : review.wrongPlace) wrong << line.record;
  EXPECT_EQ(wrong, (QList<qint64>{churn_, lamp_, box}));
  ASSERT_EQ(review.missing.size(), 1);
  EXPECT_EQ(review.missing.first().record, loom_);
  ASSERT_EQ(review.unknown.size(), 1);
  EXPECT_EQ(review.unknown.first().scanned, QStringLiteral("NOPE"));
  EXPECT_EQ(review.unknown.first().location, QStringLiteral("STORE 2"));
  // Nothing changed yet.
  EXPECT_EQ(LocationOf(churn_), QStringLiteral("STORE 1"));
  EXPECT_EQ(Status(loom_), records::kStatusInCare);

  // Only the churn and the lamp are confirmed.
  const records::CloseResult closed = records::CloseStocktake(
      db_, stocktake.id, {churn_, lamp_}, QStringLiteral("J. SMITH"), D("22/12/2026"));
  ASSERT_TRUE(closed.ok);
  // Three objects were in the wrong place but only the two confirmed ones move. The single
  // unlocated object is the loom; the box was seen, so it is not counted there.
  EXPECT_EQ(closed.moved, 2);
  EXPECT_EQ(closed.unlocated, 1);
  // Both moves are lines of one movement. Each goes from the place on the register to the place of
  // the scan, so the lamp leaves HALL even though HALL was not part of the stocktake.
  EXPECT_EQ(Rows(QStringLiteral("SELECT m.reason, m.moved_by, l.record, l.from_location, "
                                "l.to_location FROM movements m JOIN movement_lines l ON "
                                "l.movement = m.movement WHERE m.reference = ? ORDER BY l.line"),
                 {closed.movementReference}),
            (QStringList{QStringLiteral("Stocktake|J. SMITH|%1|STORE 1|STORE 2").arg(churn_),
                         QStringLiteral("Stocktake|J. SMITH|%1|HALL|STORE 2").arg(lamp_)}));
  // The unconfirmed box keeps its registered place, although it was seen in STORE 2.
  EXPECT_EQ(LocationOf(box), QStringLiteral("STORE 1"));
  EXPECT_TRUE(records::AssetsOutOfStep(db_).isEmpty());
  EXPECT_EQ(Status(loom_), records::kStatusUnlocated);
  EXPECT_EQ(Status(churn_), records::kStatusInCare);
  EXPECT_EQ(records::ReadObjectStocktakeDates(db_, loom_).unlocatedOn,
            QStringLiteral("22/12/2026"));
  // The date kept for the object is that of the close, 22/12/2026, not that of the start a day
  // earlier.
  EXPECT_EQ(records::ReadObjectStocktakeDates(db_, churn_).lastStocktake,
            QStringLiteral("22/12/2026"));
  EXPECT_EQ(records::ReadObjectStocktakeDates(db_, churn_).unlocatedOn, QString());
  EXPECT_FALSE(records::RunningStocktake(db_).has_value());
  EXPECT_FALSE(records::CloseStocktake(db_, stocktake.id, {}, QString(), D("22/12/2026")).ok)
      << "a closed stocktake closes once";

  // A move of the missing loom locates it again.
  ASSERT_TRUE(records::RecordMovement(
                  db_, {.movedOn = D("23/12/2026"), .reason = QStringLiteral("Storage")},
                  {{loom_, QStringLiteral("HALL")}})
                  .ok);
  EXPECT_EQ(Status(loom_), records::kStatusInCare);
  EXPECT_EQ(records::ReadObjectStocktakeDates(db_, loom_).unlocatedOn, QString());
  // The movement clears the unlocated mark and its date but leaves the stocktake date, which the
  // loom received although it was not seen.
  EXPECT_EQ(records::ReadObjectStocktakeDates(db_, loom_).lastStocktake,
            QStringLiteral("22/12/2026"));

  // A later stocktake that finds an object marked missing clears the mark.
  SetNumber(box, "BOX.1");
  // Closed without one scan, this stocktake leaves everything it expected missing, the box
  // included.
  records::Stocktake second = Start({QStringLiteral("STORE 1")});
  records::CloseStocktake(db_, second.id, {}, QString(), D("24/12/2026"));
  EXPECT_EQ(Status(box), records::kStatusUnlocated);
  records::Stocktake third = Start({QStringLiteral("STORE 1")});
  EXPECT_EQ(third.reference, QStringLiteral("ST2026.3"));
  // No location label is needed first: with a single location chosen, that one is current from the
  // start. The lower-case text still matches BOX.1, and an object marked unlocated is still
  // expected at its registered place.
  EXPECT_EQ(records::TakeScan(db_, third, QStringLiteral("box.1")).outcome, ScanOutcome::Found);
  ASSERT_TRUE(records::CloseStocktake(db_, third.id, {}, QString(), D("28/12/2026")).ok);
  EXPECT_EQ(Status(box), records::kStatusInCare);
  EXPECT_EQ(records::ReadObjectStocktakeDates(db_, box).lastStocktake,
            QStringLiteral("28/12/2026"));
}

TEST_F(StocktakeTest, ACloseThatFailsChangesNothing) {
  records::Stocktake stocktake = Start({QStringLiteral("STORE 1")});
  records::TakeScan(db_, stocktake, QStringLiteral("2001.5"));
  // The trigger refuses only an update of closed_on and lets the close's other writes through.
  // Those must then be undone together with it, which the checks below look for.
  ASSERT_TRUE(store::Update(db_, QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE OF "
                                                "closed_on ON stocktakes BEGIN "
                                                "SELECT RAISE(ABORT, 'refused'); END"))
                  .ok);
  // The quern is confirmed so that the failing close has a move to undo, and the unscanned churn
  // would have been marked unlocated.
  EXPECT_FALSE(records::CloseStocktake(db_, stocktake.id, {quern_}, QString(), D("22/12/2026")).ok);
  EXPECT_EQ(LocationOf(quern_), QStringLiteral("STORE 2"));
  EXPECT_EQ(Status(churn_), records::kStatusInCare);
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM object_stocktakes")),
            QStringList{QStringLiteral("0")});
  // The stocktake is still running, so it can be closed again once the cause is gone.
  EXPECT_TRUE(records::RunningStocktake(db_).has_value());
}

}  // namespace
