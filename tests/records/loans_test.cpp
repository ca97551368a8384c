/*
 * Runs the loan, party, condition check, exit, object entry and reminder rules against a register
 * database and reads the results back, partly through the rules' own readers and partly by plain
 * SQL. The fixture gives each test three objects with a recorded baseline and one party to lend
 * to. A loan is created, gets its objects, is agreed, is dispatched and comes back in one or more
 * returns, and that order matters because a dispatch is refused until the loan is agreed. Much of
 * the checking is that a refused or failed call leaves nothing behind, neither rows nor used-up
 * reference numbers.
 */
#include "records/loans.h"

#include <gtest/gtest.h>

#include "records/condition_checks.h"
#include "records/movements.h"
#include "records/object_entries.h"
#include "records/object_record.h"
#include "records/parties.h"
#include "records/reminders.h"
#include "register_fixture.h"
#include "store/asset_rows.h"
#include "store/side_tables.h"

namespace {

using records::Date;
using records::LoanFault;

// Takes dd/mm/yyyy and dereferences the result unchecked, so pass it real dates only.
Date D(const char* shown) {
  return *Date::FromShown(QString::fromLatin1(shown));
}

// The shared starting state: three objects in three different places, so that a return can be
// traced to the place it went to, and one saved party. The members hold record and party numbers,
// not copies of the rows; tests read the rows afresh.
class LoansTest : public records_testing::CoreRegisterTest {
 protected:
  void SetUp() override {
    // Must come first, as the inherited db_ is used by what follows.
    CoreRegisterTest::SetUp();
    churn_ = AddAsset(QStringLiteral("CHURN"), QStringLiteral("BARN"));
    loom_ = AddAsset(QStringLiteral("LOOM"), QStringLiteral("STORE 1"));
    quern_ = AddAsset(QStringLiteral("QUERN"), QStringLiteral("HALL"));
    // Recorded in 2026, so it takes no movement number from 2027 and the first dispatch of that
    // year can be M2027.1. It also accounts for the one movement row the failed dispatch test
    // still expects to find.
    ASSERT_TRUE(records::RecordBaseline(db_, D("01/12/2026")));
    // The churn normally lives in the hall; it stands in the barn for now.
    records::ObjectRecord churn = records::ReadObjectRecord(db_, churn_);
    // The churn alone gets a normal location that differs from where it stands. That lets the
    // return test tell the two rules apart: the churn goes to the HALL, not back to the BARN.
    churn.normalLocation = QStringLiteral("HALL");
    ASSERT_EQ(records::SaveObjectRecord(db_, churn), records::ObjectRecordFault::None);
    records::Party borrower{.name = QStringLiteral("Ann Lee"),
                            .organisation = QStringLiteral("Town Gallery")};
    ASSERT_EQ(records::SaveParty(db_, borrower), records::PartyFault::None);
    // SaveParty writes the new number into the struct it was given, so it can be read only after
    // the save.
    borrower_ = borrower.party;
  }
  // An agreed loan out of the three objects.
  qint64 AgreedLoan() {
    // No direction is given, which makes it a loan out, with an LO reference.
    records::Loan loan{.party = borrower_,
                       .purpose = QStringLiteral("Exhibition"),
                       .startOn = D("05/01/2027"),
                       .dueOn = D("30/04/2027")};
    // EXPECT rather than ASSERT in this helper, because ASSERT returns without a value and so
    // cannot be used in a function that returns one. A failure here is reported, but the test runs
    // on.
    EXPECT_EQ(records::CreateLoan(db_, loan, D("10/12/2026")), LoanFault::None);
    // The order of adding is the order in which LoanObjects lists them; tests rely on it when they
    // take the loom as objects[1] and the quern as objects[2].
    for (const qint64 record : {churn_, loom_, quern_}) {
      EXPECT_EQ(records::AddLoanObject(db_, loan.loan, record, QStringLiteral("100.00")),
                LoanFault::None);
    }
    // Without this step DispatchLoan answers NotAgreed.
    EXPECT_EQ(records::SetLoanStatus(db_, loan.loan, records::kLoanAgreed, D("15/12/2026")),
              LoanFault::None);
    return loan.loan;
  }
  QString StatusOf(qint64 record) { return records::ReadObjectRecord(db_, record).status; }
  // Called after refused as well as successful moves, since either could leave an asset's own row
  // and its recorded history disagreeing.
  void ExpectInStep() { EXPECT_TRUE(records::AssetsOutOfStep(db_).isEmpty()); }
  records::Dispatch On(const char* date) {
    return {.on = D(date), .movedBy = QStringLiteral("J. SMITH"), .method = QStringLiteral("van")};
  }

  qint64 churn_ = 0;
  qint64 loom_ = 0;
  qint64 quern_ = 0;
  qint64 borrower_ = 0;
};

// Follows a party through saving, changing and deleting. The deletion is tried on two parties, one
// named by a loan and one not, so the refusal is seen to come from the loan.
TEST_F(LoansTest, PartiesAreKeptByNameAndOneALoanNamesStays) {
  records::Party nameless{.organisation = QStringLiteral("Nobody")};
  // An organisation alone is not enough to save a party; the name is required.
  EXPECT_EQ(records::SaveParty(db_, nameless), records::PartyFault::NoName);
  // The blanks at both ends are dropped on saving and the small first letter is kept, as the list
  // below shows.
  records::Party other{.name = QStringLiteral("  bob Hart "), .phone = QStringLiteral("0123")};
  ASSERT_EQ(records::SaveParty(db_, other), records::PartyFault::None);
  QStringList names;
  for (const records::Party& party : records::ListParties(db_)) {
    // The organisation follows the name after a comma and is left out, comma included, when there
    // is none.
    names << records::PartyShown(party);
  }
  EXPECT_EQ(names,
            (QStringList{QStringLiteral("Ann Lee, Town Gallery"), QStringLiteral("bob Hart")}));
  other.email = QStringLiteral("bob@example.org");
  // The first save put the party's number into other, so this one changes that row instead of
  // adding a second.
  ASSERT_EQ(records::SaveParty(db_, other), records::PartyFault::None);
  EXPECT_EQ(records::ReadParty(db_, other.party)->email, QStringLiteral("bob@example.org"));

  // The returned number is not needed: the loan exists here so that something names borrower_.
  AgreedLoan();
  EXPECT_EQ(records::DeleteParty(db_, borrower_), records::PartyFault::InUse);
  EXPECT_EQ(records::DeleteParty(db_, other.party), records::PartyFault::None);
  EXPECT_FALSE(records::ReadParty(db_, other.party).has_value());
}

// Numbers run separately for each direction and year. The year comes from the date handed to
// CreateLoan, so the third loan, made on 02/01/2027, starts again at 1.
TEST_F(LoansTest, ALoanTakesTheNextReferenceOfItsKindAndChecksItsDetails) {
  records::Loan out{.party = borrower_};
  ASSERT_EQ(records::CreateLoan(db_, out, D("10/12/2026")), LoanFault::None);
  EXPECT_EQ(out.reference, QStringLiteral("LO2026.1"));
  records::Loan in{.direction = records::LoanDirection::In, .party = borrower_};
  ASSERT_EQ(records::CreateLoan(db_, in, D("11/12/2026")), LoanFault::None);
  EXPECT_EQ(in.reference, QStringLiteral("LI2026.1"));
  records::Loan second{.party = borrower_};
  ASSERT_EQ(records::CreateLoan(db_, second, D("02/01/2027")), LoanFault::None);
  EXPECT_EQ(second.reference, QStringLiteral("LO2027.1"));

  struct Case {
    const char* what;
    records::Loan loan;
    LoanFault fault;
  };
  // Each row has a single fault. A party number of 999 gets the same answer as no party, and the
  // due date is one day before the start, the nearest date that must be refused.
  const Case cases[] = {
      {"no party", records::Loan{}, LoanFault::NoParty},
      {"unknown party", records::Loan{.party = 999}, LoanFault::NoParty},
      {"due before start",
       records::Loan{.party = borrower_, .startOn = D("05/01/2027"), .dueOn = D("04/01/2027")},
       LoanFault::DueBeforeStart},
      {"unknown status", records::Loan{.party = borrower_, .status = QStringLiteral("lost")},
       LoanFault::BadStatus},
  };
  // Copied out of the const table because CreateLoan takes a loan it can write to.
  for (Case c : cases) {
    EXPECT_EQ(records::CreateLoan(db_, c.loan, D("10/12/2026")), c.fault) << c.what;
  }
  // The two good loans out remain: the refused cases added none, and the loan in belongs to the
  // other list.
  EXPECT_EQ(records::ListLoans(db_, records::LoanDirection::Out).size(), 2);

  // Every detail a person writes comes back as written.
  out.partyContact = QStringLiteral("Registrar");
  out.venue = QStringLiteral("Main hall");
  out.conditions = QStringLiteral("No flash photography.");
  out.coverKind = records::kCoverIndemnity;
  out.coverValue = QStringLiteral("3000.00");
  out.coverTo = D("31/05/2027");
  out.theirAuthorisedOn = D("12/12/2026");
  // Saves over the loan created above, so the reference given then must still be there when it is
  // read back.
  ASSERT_EQ(records::SaveLoan(db_, out), LoanFault::None);
  const records::Loan read = *records::ReadLoan(db_, out.loan);
  EXPECT_EQ(read.reference, out.reference);
  EXPECT_EQ(read.partyContact, out.partyContact);
  EXPECT_EQ(read.venue, out.venue);
  EXPECT_EQ(read.conditions, out.conditions);
  EXPECT_EQ(read.coverKind, out.coverKind);
  EXPECT_EQ(read.coverValue, out.coverValue);
  EXPECT_EQ(read.coverTo, out.coverTo);
  EXPECT_EQ(read.theirAuthorisedOn, out.theirAuthorisedOn);
  // No status was ever set on this loan, so requested is what a new loan starts with.
  EXPECT_EQ(read.status, records::kLoanRequested);
}

// Takes one loan through its whole life: a single dispatch of three objects, one object back
// early, then the other two. After each step the object statuses, places and loan status are read
// again, because one call changes them together.
TEST_F(LoansTest, ALoanOutGoesInOneDispatchAndComesBackInParts) {
  const qint64 loan = AgreedLoan();
  // The same object cannot be listed twice on one loan, even before anything is sent.
  EXPECT_EQ(records::AddLoanObject(db_, loan, churn_), LoanFault::AlreadyListed);

  // This one call writes the movement, the exit, the objects' new places and statuses, and the
  // loan's status, which the checks below take in turn.
  const records::DispatchResult sent = records::DispatchLoan(db_, loan, On("05/01/2027"));
  ASSERT_EQ(sent.fault, LoanFault::None);
  EXPECT_EQ(sent.movement, QStringLiteral("M2027.1"));
  EXPECT_EQ(sent.exit, QStringLiteral("X2027.1"));
  const QString place = QStringLiteral("On loan: Ann Lee, Town Gallery");
  // A long name is cut to a location's length, with no blank left at the end.
  EXPECT_EQ(records::LoanPlace(QStringLiteral("M. Adeyemi, Brook Lane Primary School")),
            QStringLiteral("On loan: M. Adeyemi, Brook Lane Primary"));
  for (const qint64 record : {churn_, loom_, quern_}) {
    // The place an object stands at while it is lent is a text made from the borrower, not one of
    // the museum's locations.
    EXPECT_EQ(LocationOf(record), place);
    EXPECT_EQ(StatusOf(record), records::kStatusOnLoanOut);
    // Also guards first() on the next line, which must not be called on an empty list.
    ASSERT_EQ(records::ExitsOf(db_, record).size(), 1);
    EXPECT_EQ(records::ExitsOf(db_, record).first().recipient,
              QStringLiteral("Ann Lee, Town Gallery"));
  }
  // The planned return is the loan's own due date in stored form, 30/04/2027 becoming 2027-04-30;
  // the dispatch was not given one. Rows joins a row's columns with a bar.
  EXPECT_EQ(Rows(QStringLiteral("SELECT reason, note, planned_return FROM movements WHERE "
                                "reference = 'M2027.1'")),
            QStringList{QStringLiteral("Loan|loan LO2026.1|2027-04-30")});
  EXPECT_EQ(records::ReadLoan(db_, loan)->status, records::kLoanActive);
  ExpectInStep();
  // Nothing more to send; a second dispatch writes nothing.
  EXPECT_EQ(records::DispatchLoan(db_, loan, On("06/01/2027")).fault, LoanFault::NothingToMove);
  // A sent object stays on the loan.
  EXPECT_EQ(records::RemoveLoanObject(db_, records::LoanObjects(db_, loan).first().line),
            LoanFault::AlreadySent);

  // The churn comes back first, to where it normally lives; the others are still out.
  const records::ReturnResult first =
      records::ReturnLoanObjects(db_, loan, {churn_}, On("01/04/2027"));
  ASSERT_EQ(first.fault, LoanFault::None);
  // One of three is back, so the loan stays active and the result says it is not finished.
  EXPECT_FALSE(first.loanReturned);
  // The churn was sent from the BARN, so arriving in the HALL shows that the normal location wins
  // over the place it left.
  EXPECT_EQ(LocationOf(churn_), QStringLiteral("HALL"));
  EXPECT_EQ(StatusOf(churn_), records::kStatusInCare);
  EXPECT_EQ(StatusOf(loom_), records::kStatusOnLoanOut);
  EXPECT_EQ(records::ReadLoan(db_, loan)->status, records::kLoanActive);
  ExpectInStep();
  // Asking again for one already back moves nothing.
  EXPECT_EQ(records::ReturnLoanObjects(db_, loan, {churn_}, On("02/04/2027")).fault,
            LoanFault::NothingToMove);

  // The rest come back; those without a normal location go back where they went out from.
  const records::ReturnResult rest =
      records::ReturnLoanObjects(db_, loan, {loom_, quern_}, On("30/04/2027"));
  ASSERT_EQ(rest.fault, LoanFault::None);
  EXPECT_TRUE(rest.loanReturned);
  // The loom has no normal location, so it returns to STORE 1, the place it held before the
  // dispatch.
  EXPECT_EQ(LocationOf(loom_), QStringLiteral("STORE 1"));
  EXPECT_EQ(LocationOf(quern_), QStringLiteral("HALL"));
  EXPECT_EQ(StatusOf(quern_), records::kStatusInCare);
  // Read again because the return changes the stored loan; the date it carries is that of the last
  // object back, not the first.
  const records::Loan back = *records::ReadLoan(db_, loan);
  EXPECT_EQ(back.status, records::kLoanReturned);
  EXPECT_EQ(back.returnedOn, D("30/04/2027"));
  QStringList dates;
  for (const records::LoanObject& object : records::LoanObjects(db_, loan)) {
    // Both dates are optional and are dereferenced here, which needs each object to have been sent
    // and returned, as these have by now.
    dates << object.dispatchedOn->Shown() + QLatin1Char('>') + object.returnedOn->Shown();
  }
  // The dates are kept per object: the churn shows its own earlier return, and the later one for
  // the rest did not overwrite it.
  EXPECT_EQ(dates, (QStringList{QStringLiteral("05/01/2027>01/04/2027"),
                                QStringLiteral("05/01/2027>30/04/2027"),
                                QStringLiteral("05/01/2027>30/04/2027")}));
  QStringList log;
  for (const records::StatusEntry& entry : records::LoanStatusLog(db_, loan)) {
    log << entry.status + QLatin1Char(' ') + entry.changedOn.Shown();
  }
  // One entry per change of status. The partial return on 01/04 left the loan active and so adds
  // no line.
  EXPECT_EQ(log, (QStringList{
                     QStringLiteral("requested 10/12/2026"), QStringLiteral("agreed 15/12/2026"),
                     QStringLiteral("active 05/01/2027"), QStringLiteral("returned 30/04/2027")}));
  ExpectInStep();
}

// Covers three ways a dispatch can stop: the loan is not agreed, a write fails halfway, or an
// object is already away. The middle one needs a database fault made on purpose, since ordinary
// input would be refused before anything is written.
TEST_F(LoansTest, ADispatchIsRefusedWholeOrWrittenWhole) {
  // Not yet agreed: nothing goes.
  records::Loan requested{.party = borrower_};
  ASSERT_EQ(records::CreateLoan(db_, requested, D("10/12/2026")), LoanFault::None);
  // The loan has an object to send, so the refusal can only be about its status.
  ASSERT_EQ(records::AddLoanObject(db_, requested.loan, churn_), LoanFault::None);
  EXPECT_EQ(records::DispatchLoan(db_, requested.loan, On("05/01/2027")).fault,
            LoanFault::NotAgreed);

  // The churn is now listed on this loan as well as on the requested one. Listing it twice is
  // allowed; being away twice is not, as the end of the test shows.
  const qint64 loan = AgreedLoan();
  // The exit's write fails after the movement was written: none of it stays.
  ASSERT_TRUE(store::Update(db_, QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON "
                                                "object_exit_lines WHEN new.record = %1 BEGIN "
                                                "SELECT RAISE(ABORT, 'refused'); END")
                                     .arg(quern_))
                  .ok);
  // The trigger stops the exit line of the quern alone. A good result for the other objects must
  // not survive it, so the lines below check each table the dispatch writes to.
  EXPECT_EQ(records::DispatchLoan(db_, loan, On("05/01/2027")).fault, LoanFault::WriteFailed);
  EXPECT_EQ(LocationOf(churn_), QStringLiteral("BARN"));
  EXPECT_EQ(StatusOf(churn_), records::kStatusInCare);
  // The one row left is the baseline from SetUp; a kept dispatch would make it two.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM movements")),
            QStringList{QStringLiteral("1")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM object_exits")),
            QStringList{QStringLiteral("0")});
  // A sending date left behind would make the next attempt find nothing to move.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM loan_objects WHERE dispatched_on <> ''")),
            QStringList{QStringLiteral("0")});
  // Still agreed, which is what lets the same loan be sent again once the trigger is dropped.
  EXPECT_EQ(records::ReadLoan(db_, loan)->status, records::kLoanAgreed);
  ExpectInStep();

  // With the fault gone it goes; an object out on one loan cannot go on another.
  ASSERT_TRUE(store::Update(db_, QStringLiteral("DROP TRIGGER refuse")).ok);
  ASSERT_EQ(records::DispatchLoan(db_, loan, On("05/01/2027")).fault, LoanFault::None);
  records::Loan other{.party = borrower_};
  ASSERT_EQ(records::CreateLoan(db_, other, D("06/01/2027")), LoanFault::None);
  // Adding the churn succeeds although it is out on the first loan. The check is made when the
  // second loan is dispatched, by which time the object might have been back.
  ASSERT_EQ(records::AddLoanObject(db_, other.loan, churn_), LoanFault::None);
  ASSERT_EQ(records::SetLoanStatus(db_, other.loan, records::kLoanAgreed, D("06/01/2027")),
            LoanFault::None);
  EXPECT_EQ(records::DispatchLoan(db_, other.loan, On("07/01/2027")).fault, LoanFault::ObjectAway);
  ExpectInStep();
}

// Shows the two ways a line leaves a loan: taken off while unsent, or removed along with its
// asset's other side rows.
TEST_F(LoansTest, AnObjectNotYetSentComesOffTheLoanAndADeletedAssetTakesItsRows) {
  const qint64 loan = AgreedLoan();
  const QList<records::LoanObject> objects = records::LoanObjects(db_, loan);
  // Stops the test before the indexed reads below if a line is missing.
  ASSERT_EQ(objects.size(), 3);
  EXPECT_EQ(objects[1].name, QStringLiteral("LOOM"));
  EXPECT_EQ(objects[1].agreedValue, QStringLiteral("100.00"));
  // Removal goes by the line's own number, not by the object's record number.
  EXPECT_EQ(records::RemoveLoanObject(db_, objects[2].line), LoanFault::None);
  // Changed through a copy of the line as read, so the fields not touched here are written back as
  // they were.
  records::LoanObject changed = objects[1];
  changed.agreedValue = QStringLiteral("250.00");
  changed.conditionOut = QStringLiteral("good");
  ASSERT_EQ(records::UpdateLoanObject(db_, changed), LoanFault::None);
  EXPECT_EQ(records::LoanObjects(db_, loan)[1].agreedValue, QStringLiteral("250.00"));
  EXPECT_EQ(records::LoanObjects(db_, loan)[1].conditionOut, QStringLiteral("good"));

  records::ConditionCheck check{
      .record = loom_, .checkedOn = D("20/12/2026"), .condition = QString(records::kConditionGood)};
  ASSERT_EQ(records::SaveConditionCheck(db_, check), records::CheckFault::None);
  // Takes the record number as text. It clears rows from more than one table: the loom's loan line
  // and its condition check both go.
  ASSERT_TRUE(store::DeleteSideRows(db_, QString::number(loom_)));
  // Three lines, less the quern taken off and the loom deleted, leave the churn's.
  EXPECT_EQ(records::LoanObjects(db_, loan).size(), 1);
  EXPECT_TRUE(records::ConditionChecksOf(db_, loom_).isEmpty());
}

TEST_F(LoansTest, StandardWordingIsKeptByTitle) {
  // A title made of blanks counts as no title and is refused.
  EXPECT_FALSE(records::SaveStandardWording(db_, QStringLiteral("  "), QStringLiteral("x")));
  ASSERT_TRUE(records::SaveStandardWording(db_, QStringLiteral("Photography"),
                                           QStringLiteral("No flash.")));
  ASSERT_TRUE(records::SaveStandardWording(db_, QStringLiteral("Display"),
                                           QStringLiteral("Behind glass.")));
  // The title is the key, so this replaces the text saved above instead of adding a second
  // Photography.
  ASSERT_TRUE(records::SaveStandardWording(db_, QStringLiteral("Photography"),
                                           QStringLiteral("No photography at all.")));
  QStringList wordings;
  for (const records::StandardWording& w : records::StandardWordings(db_)) {
    wordings << w.title + QLatin1Char('=') + w.text;
  }
  // The list comes back by title, not in the order of saving, where Photography was first.
  EXPECT_EQ(wordings, (QStringList{QStringLiteral("Display=Behind glass."),
                                   QStringLiteral("Photography=No photography at all.")}));
}

// Begins with the refusals, then gives three objects checks with different next dates. The point
// to keep is that an object's latest check alone decides when it is next due; older ones stay as
// history.
TEST_F(LoansTest, ConditionChecksAreCheckedAndTheLastOneSetsTheNextDate) {
  struct Case {
    const char* what;
    records::ConditionCheck check;
    records::CheckFault fault;
  };
  // The last case sets the next check one day before the check itself.
  const Case cases[] = {
      {"unknown condition",
       {.record = churn_, .checkedOn = D("01/12/2026"), .condition = QStringLiteral("fine")},
       records::CheckFault::BadCondition},
      {"no such object",
       {.record = 999, .checkedOn = D("01/12/2026"), .condition = QString(records::kConditionGood)},
       records::CheckFault::NoObject},
      {"next before checked",
       {.record = churn_,
        .checkedOn = D("01/12/2026"),
        .condition = QString(records::kConditionGood),
        .nextCheckOn = D("30/11/2026")},
       records::CheckFault::NextBeforeChecked},
  };
  // A copy, since SaveConditionCheck takes a check it can write to and the table is const.
  for (Case c : cases) {
    EXPECT_EQ(records::SaveConditionCheck(db_, c.check), c.fault) << c.what;
  }
  EXPECT_EQ(records::ConditionGrades().size(), 4);

  // This next date is later overtaken by the second check of the churn, while the hazard text must
  // stay readable in the history.
  records::ConditionCheck first{.record = churn_,
                                .checkedOn = D("01/06/2026"),
                                .checkedBy = QStringLiteral("K. Ward"),
                                .condition = QString(records::kConditionFair),
                                .hazards = QStringLiteral("lead paint"),
                                .nextCheckOn = D("01/12/2026")};
  ASSERT_EQ(records::SaveConditionCheck(db_, first), records::CheckFault::None);
  records::ConditionCheck loom{.record = loom_,
                               .checkedOn = D("01/06/2026"),
                               .condition = QString(records::kConditionPoor),
                               .nextCheckOn = D("20/12/2026")};
  ASSERT_EQ(records::SaveConditionCheck(db_, loom), records::CheckFault::None);
  // Due in June 2027, beyond the dates asked about below, so the quern must not appear in any of
  // the lists.
  records::ConditionCheck quern{.record = quern_,
                                .checkedOn = D("01/06/2026"),
                                .condition = QString(records::kConditionGood),
                                .nextCheckOn = D("01/06/2027")};
  ASSERT_EQ(records::SaveConditionCheck(db_, quern), records::CheckFault::None);

  // Turns what is due by a date into texts of name, next date and last grade, so one comparison
  // covers content and order.
  auto due = [&](const char* by) {
    QStringList shown;
    for (const records::CheckDue& d : records::ConditionChecksDue(db_, D(by))) {
      shown << d.name + QLatin1Char(' ') + d.nextCheckOn.Shown() + QLatin1Char(' ') +
                   d.lastCondition;
    }
    return shown;
  };
  // The earlier date comes first: 01/12 before 20/12.
  EXPECT_EQ(due("21/12/2026"),
            (QStringList{QStringLiteral("CHURN 01/12/2026 ") + records::kConditionFair,
                         QStringLiteral("LOOM 20/12/2026 ") + records::kConditionPoor}));
  // A new check of the churn moves its next date on.
  records::ConditionCheck again{.record = churn_,
                                .checkedOn = D("15/12/2026"),
                                .condition = QString(records::kConditionGood),
                                .nextCheckOn = D("15/12/2027")};
  ASSERT_EQ(records::SaveConditionCheck(db_, again), records::CheckFault::None);
  // The churn's first check still holds 01/12/2026 in its row, but a newer check exists, so it no
  // longer counts.
  EXPECT_EQ(due("21/12/2026"),
            (QStringList{QStringLiteral("LOOM 20/12/2026 ") + records::kConditionPoor}));
  // One day before the loom's date, so nothing is due yet.
  EXPECT_EQ(due("19/12/2026"), QStringList{});
  ASSERT_EQ(records::ConditionChecksOf(db_, churn_).size(), 2);
  // Newest first: the check of 15/12 leads and the one from June, with the hazards, is last.
  EXPECT_EQ(records::ConditionChecksOf(db_, churn_).first().checkedOn, D("15/12/2026"));
  EXPECT_EQ(records::ConditionChecksOf(db_, churn_).last().hazards, QStringLiteral("lead paint"));
  EXPECT_EQ(records::LastConditionCheck(db_, churn_)->condition, records::kConditionGood);
}

// A loan is listed when it is active, has a due date and that date has come. The loans below lack
// one of these in turn, and the count of objects still out falls as they return.
TEST_F(LoansTest, LoansDueAreTheActiveOnesByDueDate) {
  const qint64 loan = AgreedLoan();  // due 30/04/2027
  EXPECT_TRUE(records::LoansDueBy(db_, D("01/05/2027")).isEmpty()) << "not yet active";
  ASSERT_EQ(records::DispatchLoan(db_, loan, On("05/01/2027")).fault, LoanFault::None);
  // Created as active straight away, with no dispatch and no objects, which is why its count of
  // outstanding objects is 0 below.
  records::Loan later{
      .party = borrower_, .dueOn = D("10/05/2027"), .status = QString(records::kLoanActive)};
  ASSERT_EQ(records::CreateLoan(db_, later, D("01/01/2027")), LoanFault::None);
  // Has no due date, so it must stay out of the lists however late the date asked about.
  records::Loan undated{.party = borrower_, .status = QString(records::kLoanActive)};
  ASSERT_EQ(records::CreateLoan(db_, undated, D("01/01/2027")), LoanFault::None);

  auto due = [&](const char* by) {
    QStringList shown;
    for (const records::LoanDue& d : records::LoansDueBy(db_, D(by))) {
      shown << d.reference + QLatin1Char(' ') + d.dueOn.Shown() + QLatin1Char(' ') +
                   QString::number(d.outstanding);
    }
    return shown;
  };
  // The day before the first due date gives nothing.
  EXPECT_EQ(due("29/04/2027"), QStringList{});
  // The date asked about is included, since the second loan is due on 10/05 itself. Earlier due
  // dates come first.
  EXPECT_EQ(due("10/05/2027"), (QStringList{QStringLiteral("LO2026.1 30/04/2027 3"),
                                            QStringLiteral("LO2027.1 10/05/2027 0")}));
  ASSERT_EQ(records::ReturnLoanObjects(db_, loan, {churn_}, On("01/04/2027")).fault,
            LoanFault::None);
  // With the churn back, 2 of the 3 objects are outstanding.
  EXPECT_EQ(due("30/04/2027"), QStringList{QStringLiteral("LO2026.1 30/04/2027 2")});
  ASSERT_EQ(records::ReturnLoanObjects(db_, loan, {loom_, quern_}, On("02/04/2027")).fault,
            LoanFault::None);
  // The last return made the loan returned, so it leaves the list although its due date has been
  // reached.
  EXPECT_EQ(due("30/04/2027"), QStringList{});
}

// Sets up one loan already overdue, two due later in May and one condition check, then reads the
// reminders on chosen days. The days are passed in as arguments, so the result does not hang on
// the real date.
TEST_F(LoansTest, RemindersListOverdueAndSoonDueLoansAndChecksDueOnceADay) {
  const qint64 loan = AgreedLoan();  // due 30/04/2027
  ASSERT_EQ(records::DispatchLoan(db_, loan, On("05/01/2027")).fault, LoanFault::None);
  // Due four days after the edge of the 14-day window, so it shows up only when the window is
  // widened.
  records::Loan soon{
      .party = borrower_, .dueOn = D("20/05/2027"), .status = QString(records::kLoanActive)};
  ASSERT_EQ(records::CreateLoan(db_, soon, D("01/01/2027")), LoanFault::None);
  // Due on the edge itself: 02/05 plus 14 days is 16/05.
  records::Loan later{
      .party = borrower_, .dueOn = D("16/05/2027"), .status = QString(records::kLoanActive)};
  ASSERT_EQ(records::CreateLoan(db_, later, D("01/01/2027")), LoanFault::None);
  records::ConditionCheck check{.record = quern_,
                                .checkedOn = D("01/01/2027"),
                                .condition = records::kConditionPoor,
                                .nextCheckOn = D("01/05/2027")};
  ASSERT_EQ(records::SaveConditionCheck(db_, check), records::CheckFault::None);

  // Nothing has been stored yet, so this is the default.
  EXPECT_EQ(records::ReminderDays(db_), 14);
  const records::Reminders on2May = records::ReadReminders(db_, D("02/05/2027"), 14);
  // The loan due on 30/04 is two days late. Being overdue, it is not listed again among those due
  // soon.
  ASSERT_EQ(on2May.overdue.size(), 1);
  EXPECT_EQ(on2May.overdue[0].reference, QStringLiteral("LO2026.1"));
  ASSERT_EQ(on2May.dueSoon.size(), 1) << "16/05 is within 14 days, 20/05 is not";
  EXPECT_EQ(on2May.dueSoon[0].reference, later.reference);
  // The groups have a fixed order, each under its own heading. No entries of left objects exist
  // here, and no heading is printed for them.
  EXPECT_EQ(records::ReminderLines(on2May),
            (QStringList{QStringLiteral("Loans overdue:"),
                         QStringLiteral("  LO2026.1  to Ann Lee, Town Gallery  due 30/04/2027  3 "
                                        "object(s) not back"),
                         QStringLiteral("Loans due soon:"),
                         QStringLiteral("  ") + later.reference +
                             QStringLiteral("  to Ann Lee, Town Gallery  due 16/05/2027  0 "
                                            "object(s) not back"),
                         QStringLiteral("Condition checks due:"),
                         QStringLiteral("  %1  QUERN  due 01/05/2027  last found ").arg(quern_) +
                             records::kConditionPoor}));
  ASSERT_TRUE(records::SetReminderDays(db_, 30));
  EXPECT_EQ(records::ReminderDays(db_), 30);
  // 02/05 plus 30 days is 01/06, so the loans due on 16/05 and 20/05 are both inside.
  EXPECT_EQ(records::ReadReminders(db_, D("02/05/2027"), 30).dueSoon.size(), 2);
  // From 01/01 the window ends on 15/01, before the first of the dates set above.
  EXPECT_TRUE(records::ReadReminders(db_, D("01/01/2027"), 14).Empty());

  EXPECT_TRUE(records::RemindersWanted(db_, D("02/05/2027")));
  // The note holds the day shown, not just that they were shown: later the same day the answer is
  // no, and on 03/05 it is yes again.
  ASSERT_TRUE(records::NoteRemindersShown(db_, D("02/05/2027")));
  EXPECT_FALSE(records::RemindersWanted(db_, D("02/05/2027")));
  EXPECT_TRUE(records::RemindersWanted(db_, D("03/05/2027")));
}

// The other direction: the museum receives objects instead of sending them, and giving them back
// is an exit. Only assets flagged as loans can be received, so the two new ones are marked before
// the first call.
TEST_F(LoansTest, ALoanInTakesObjectsWithTheLoanFlagAndGivesThemBackAsExits) {
  records::Loan in{.direction = records::LoanDirection::In, .party = borrower_};
  ASSERT_EQ(records::CreateLoan(db_, in, D("01/02/2027")), LoanFault::None);
  const qint64 spinning = AddAsset(QStringLiteral("SPINNING WHEEL"), QStringLiteral("HALL"));
  const qint64 clock = AddAsset(QStringLiteral("CLOCK"), QStringLiteral("HALL"));
  // Sets the flag straight in the table. ReceiveLoanObject turns down the churn, which was not
  // given it.
  ASSERT_TRUE(store::Update(db_, QStringLiteral("UPDATE assets SET LOAN = 'Y' WHERE record IN "
                                                "(%1, %2)")
                                     .arg(spinning)
                                     .arg(clock))
                  .ok);
  // The two new objects' history begins where they were entered.
  ASSERT_EQ(records::RecordLocationDrift(db_, D("01/02/2027"), false), 2);
  EXPECT_EQ(records::ReceiveLoanObject(db_, in.loan, churn_, QString(), D("02/02/2027")),
            LoanFault::NotBorrowed)
      << "the museum's own object";
  ASSERT_EQ(
      records::ReceiveLoanObject(db_, in.loan, spinning, QStringLiteral("800.00"), D("02/02/2027")),
      LoanFault::None);
  // An empty value is accepted, so a lender's object can be taken without an agreed one.
  ASSERT_EQ(records::ReceiveLoanObject(db_, in.loan, clock, QString(), D("02/02/2027")),
            LoanFault::None);
  EXPECT_EQ(records::ReceiveLoanObject(db_, in.loan, clock, QString(), D("02/02/2027")),
            LoanFault::AlreadyListed);
  // A loan in is made active by hand, because DispatchLoan, which does it for a loan out, refuses
  // this direction.
  ASSERT_EQ(records::SetLoanStatus(db_, in.loan, records::kLoanActive, D("02/02/2027")),
            LoanFault::None);
  EXPECT_EQ(records::DispatchLoan(db_, in.loan, On("03/02/2027")).fault, LoanFault::WrongDirection);

  // The same call as for a loan out, but here it sends the object away, so it writes an exit and
  // takes a number for it.
  const records::ReturnResult first =
      records::ReturnLoanObjects(db_, in.loan, {spinning}, On("01/06/2027"));
  ASSERT_EQ(first.fault, LoanFault::None);
  EXPECT_FALSE(first.loanReturned);
  EXPECT_EQ(first.exit, QStringLiteral("X2027.1"));
  // Exited rather than in care: for a borrowed object the return is the end of its stay. The
  // clock, not named in the call, is untouched.
  EXPECT_EQ(StatusOf(spinning), records::kStatusExited);
  EXPECT_EQ(StatusOf(clock), records::kStatusInCare);
  EXPECT_EQ(LocationOf(spinning), QStringLiteral("Returned: Ann Lee, Town Gallery"));
  ExpectInStep();
  // The spinning wheel has already gone back and is passed over; the clock is enough for the call
  // to succeed. With nothing left to move, the answer would be NothingToMove, as in the loan out
  // test.
  const records::ReturnResult rest =
      records::ReturnLoanObjects(db_, in.loan, {spinning, clock}, On("02/06/2027"));
  ASSERT_EQ(rest.fault, LoanFault::None);
  EXPECT_TRUE(rest.loanReturned);
  // Each return writes its own exit, so this is the second number of the year.
  EXPECT_EQ(rest.exit, QStringLiteral("X2027.2"));
  EXPECT_EQ(records::ReadLoan(db_, in.loan)->status, records::kLoanReturned);
  // Their records stay.
  EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNAME FROM assets WHERE record = %1").arg(clock)),
            QStringList{QStringLiteral("CLOCK")});
  ASSERT_EQ(records::ExitsOf(db_, clock).size(), 1);
  EXPECT_EQ(records::ExitsOf(db_, clock).first().recipient,
            QStringLiteral("Ann Lee, Town Gallery"));
  ExpectInStep();
}

// An exit without a loan behind it. The call has to change the status, the location and the exit
// rows of its objects together, and refuse the whole list if one of them is already gone.
TEST_F(LoansTest, AnExitOnItsOwnMovesMarksAndRecordsItsObjectsTogether) {
  records::ObjectExit exit{.exitedOn = D("10/01/2027"),
                           .reason = QStringLiteral("Returned to owner"),
                           .method = QStringLiteral("collected"),
                           .recipient = QStringLiteral("E. Thorne"),
                           .authorisedBy = QStringLiteral("CURATOR"),
                           .signedBy = QStringLiteral("E. Thorne"),
                           .signedOn = D("10/01/2027")};
  // An exit of no objects is refused and uses no number: the next one is still X2027.1.
  EXPECT_FALSE(records::ExitObjects(db_, exit, {}));
  ASSERT_TRUE(records::ExitObjects(db_, exit, {churn_, loom_}));
  EXPECT_EQ(exit.reference, QStringLiteral("X2027.1"));
  for (const qint64 record : {churn_, loom_}) {
    EXPECT_EQ(StatusOf(record), records::kStatusExited);
    // The place is made from the recipient, in the same way as for a loan but starting with
    // Exited.
    EXPECT_EQ(LocationOf(record), QStringLiteral("Exited: E. Thorne"));
    ASSERT_EQ(records::ExitsOf(db_, record).size(), 1);
    EXPECT_EQ(records::ExitsOf(db_, record).first().signedOn, D("10/01/2027"));
  }
  EXPECT_EQ(StatusOf(quern_), records::kStatusInCare);
  ExpectInStep();
  // Gone already: nothing more is written.
  qint64 away = 0;
  // A copy, so that a call that writes to its exit cannot disturb the first one.
  records::ObjectExit again = exit;
  // The quern comes first and could go, yet it must stay because the loom behind it has gone. The
  // last argument receives the record that stopped the call.
  EXPECT_FALSE(records::ExitObjects(db_, again, {quern_, loom_}, &away));
  EXPECT_EQ(away, loom_);
  EXPECT_EQ(StatusOf(quern_), records::kStatusInCare);
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM object_exits")),
            QStringList{QStringLiteral("1")});
  ExpectInStep();
}

// The SQL is written out again here, so a change to the reminders' statements or to these indexes
// has to be made in this test as well. A plan that scans a table would not mention the index names
// looked for.
TEST_F(LoansTest, TheRemindersReadRangesOfTheirIndexesNotEveryRow) {
  // The statements the reminders run, as SQLite plans them: neither walks a whole table.
  const QString loans =
      Rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT l.loan FROM loans l WHERE l.status = "
                          "'active' AND l.due_on <> '' AND l.due_on <= '2027-01-01'"))
          .join(QLatin1Char('\n'));
  EXPECT_TRUE(loans.contains(QStringLiteral("loans_by_status_due"))) << loans.toStdString();
  const QString checks =
      Rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT c.record FROM condition_checks c WHERE "
                          "c.next_check_on <> '' AND c.next_check_on <= '2027-01-01' AND NOT "
                          "EXISTS (SELECT 1 FROM condition_checks d WHERE d.record = c.record "
                          "AND d.check_no > c.check_no)"))
          .join(QLatin1Char('\n'));
  // Two indexes are needed: one finds the checks whose next date has come, the other looks up
  // whether the same object has a newer check.
  EXPECT_TRUE(checks.contains(QStringLiteral("condition_checks_by_next"))) << checks.toStdString();
  EXPECT_TRUE(checks.contains(QStringLiteral("condition_checks_by_record")))
      << checks.toStdString();
  const QString shown = Rows(QStringLiteral("EXPLAIN QUERY PLAN SELECT value FROM procedure_notes "
                                            "WHERE name = 'reminders_shown_on'"))
                            .join(QLatin1Char('\n'));
  // Accepts whichever index SQLite picks for the name, one made for a key included.
  EXPECT_TRUE(shown.contains(QStringLiteral("USING INDEX"))) << shown.toStdString();
}

// Follows one deposit from refusal to settlement. The entry is tried without a depositor, without
// lines and with a bad count before it is accepted, then its lines are settled one by one while
// the reminder is watched.
TEST_F(LoansTest, ObjectsLeftWithTheMuseumAreNumberedSettledAndRemindedOf) {
  records::ObjectEntry entry{.enteredOn = D("05/01/2027"),
                             .reason = QStringLiteral("identification"),
                             .receivedBy = QStringLiteral("A. HARGREAVES"),
                             .returnDue = D("05/02/2027")};
  // The lamp leaves its count to the default and the pipes give 6, which matters for the held
  // number below.
  QList<records::EntryLine> lines{
      {.temporaryNumber = QStringLiteral("T1"), .description = QStringLiteral("Brass lamp")},
      {.temporaryNumber = QStringLiteral("T2"),
       .description = QStringLiteral("Clay pipes"),
       .count = 6,
       .putAt = QStringLiteral("HALL")}};
  EXPECT_EQ(records::RecordObjectEntry(db_, entry, lines), records::EntryFault::NoDepositor);
  entry.depositor = borrower_;
  QList<records::EntryLine> none;
  EXPECT_EQ(records::RecordObjectEntry(db_, entry, none), records::EntryFault::NoLines);
  // A count of 0 is refused; a line has to stand for at least one thing.
  QList<records::EntryLine> badCount{{.description = QStringLiteral("x"), .count = 0}};
  EXPECT_EQ(records::RecordObjectEntry(db_, entry, badCount), records::EntryFault::BadCount);
  ASSERT_EQ(records::RecordObjectEntry(db_, entry, lines), records::EntryFault::None);
  // The three refusals before used no number, so the first accepted entry is E2027.1.
  EXPECT_EQ(entry.reference, QStringLiteral("E2027.1"));
  const QList<records::EntryLine> stored = records::EntryLines(db_, entry.entry);
  ASSERT_EQ(stored.size(), 2);
  EXPECT_EQ(stored[1].count, 6);
  EXPECT_EQ(stored[1].putAt, QStringLiteral("HALL"));
  EXPECT_EQ(records::ReadObjectEntry(db_, entry.entry)->returnDue, D("05/02/2027"));

  // The return date itself is not yet past. Loans differ: LoansDueBy includes the day asked about.
  EXPECT_TRUE(records::EntriesPastReturn(db_, D("05/02/2027")).isEmpty()) << "due that day";
  ASSERT_EQ(records::EntriesPastReturn(db_, D("06/02/2027")).size(), 1);
  // Counts lines, not pieces: the lamp and the six pipes make 2, not 7.
  EXPECT_EQ(records::EntriesPastReturn(db_, D("06/02/2027"))[0].held, 2);
  EXPECT_EQ(records::ReminderLines(records::ReadReminders(db_, D("06/02/2027"), 14)),
            (QStringList{QStringLiteral("Objects left past their return date:"),
                         QStringLiteral("  E2027.1  from Ann Lee, Town Gallery  due back "
                                        "05/02/2027  2 object(s) held")}));

  // One goes back, the other becomes an asset; then nothing is held.
  EXPECT_EQ(records::SettleEntryLine(db_, stored[0].line, records::kEntryReturned, D("01/02/2027")),
            records::EntryFault::None);
  // A settled line keeps its first outcome; a different one does not replace it.
  EXPECT_EQ(records::SettleEntryLine(db_, stored[0].line, records::kEntryAcquired, D("01/02/2027")),
            records::EntryFault::AlreadySettled);
  // One line is settled and one is still held, so the entry remains on the list with a smaller
  // number.
  EXPECT_EQ(records::EntriesPastReturn(db_, D("06/02/2027"))[0].held, 1);
  // The extra argument is the asset the line became, and it is stored on the line as the next
  // check shows.
  EXPECT_EQ(records::SettleEntryLine(db_, stored[1].line, records::kEntryAcquired, D("02/02/2027"),
                                     churn_),
            records::EntryFault::None);
  EXPECT_EQ(records::EntryLines(db_, entry.entry)[1].record, churn_);
  // The return date is still past, but with no line held there is nothing to remind of.
  EXPECT_TRUE(records::EntriesPastReturn(db_, D("06/02/2027")).isEmpty());
}

// Giving back is all or nothing: a settled line or one from another entry stops the call before an
// exit is written. The successful return then shows that these exits carry entry lines rather than
// assets.
TEST_F(LoansTest, LinesGoBackToTheDepositorAsOneExitOrNotAtAll) {
  records::ObjectEntry entry{.enteredOn = D("05/01/2027"), .depositor = borrower_};
  QList<records::EntryLine> lines{
      {.temporaryNumber = QStringLiteral("T1"), .description = QStringLiteral("Brass lamp")},
      {.temporaryNumber = QStringLiteral("T2"),
       .description = QStringLiteral("Clay pipes"),
       .count = 6}};
  ASSERT_EQ(records::RecordObjectEntry(db_, entry, lines), records::EntryFault::None);
  // RecordObjectEntry fills the line numbers into the list it was given, so they can be read from
  // here after the call.
  const qint64 lamp = lines[0].line;
  const qint64 pipes = lines[1].line;
  // Asks the table again each time it is called, so it can be used before and after an attempt.
  const auto exits = [&] { return Rows(QStringLiteral("SELECT count(*) FROM object_exits")); };

  // A line settled already spoils the whole return: no exit, no line given back.
  ASSERT_EQ(records::SettleEntryLine(db_, lamp, records::kEntryAcquired, D("06/01/2027"), churn_),
            records::EntryFault::None);
  // The pipes are still held and come first in the list, yet the settled lamp behind them stops
  // both.
  EXPECT_EQ(records::ReturnEntryLines(db_, entry.entry, {pipes, lamp}, D("07/01/2027")).fault,
            records::EntryFault::AlreadySettled);
  EXPECT_EQ(exits(), QStringList{QStringLiteral("0")});
  // An empty outcome means the pipes are still held and can be returned later in the test.
  EXPECT_EQ(records::EntryLines(db_, entry.entry)[1].outcome, QString());
  // A line of another entry is not this entry's to give back.
  records::ObjectEntry other{.enteredOn = D("05/01/2027"), .depositor = borrower_};
  // Has the same depositor as the first entry, so sharing a depositor is not enough to return the
  // line with it.
  QList<records::EntryLine> otherLines{{.description = QStringLiteral("Flat iron")}};
  ASSERT_EQ(records::RecordObjectEntry(db_, other, otherLines), records::EntryFault::None);
  EXPECT_EQ(
      records::ReturnEntryLines(db_, entry.entry, {otherLines[0].line}, D("07/01/2027")).fault,
      records::EntryFault::AlreadySettled);
  EXPECT_EQ(exits(), QStringList{QStringLiteral("0")});

  const records::EntryReturn back =
      records::ReturnEntryLines(db_, entry.entry, {pipes}, D("07/01/2027"));
  ASSERT_EQ(back.fault, records::EntryFault::None);
  // The two refused returns took no exit number.
  EXPECT_EQ(back.reference, QStringLiteral("X2027.1"));
  const std::optional<records::ObjectExit> exit = records::ReadObjectExit(db_, back.exit);
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->reason, records::kReasonReturnedToDepositor);
  EXPECT_EQ(exit->recipient, QStringLiteral("Ann Lee, Town Gallery"));
  // The lines given back had not become assets, so they are found through ExitEntryLines and not
  // here.
  EXPECT_TRUE(records::ExitLines(db_, back.exit).isEmpty()) << "no asset left";
  const QList<records::EntryLine> given = records::ExitEntryLines(db_, back.exit);
  ASSERT_EQ(given.size(), 1);
  EXPECT_EQ(given[0].description, QStringLiteral("Clay pipes"));
  EXPECT_EQ(given[0].outcome, records::kEntryReturned);
  EXPECT_EQ(given[0].outcomeOn, D("07/01/2027"));

  // A party only an entry names, as depositor or as owner, stays among the parties.
  for (const bool asOwner : {false, true}) {
    records::Party named{.name = asOwner ? QStringLiteral("Owner") : QStringLiteral("Depositor")};
    ASSERT_EQ(records::SaveParty(db_, named), records::PartyFault::None);
    // The new party takes one role per pass. In the owner pass the depositor is borrower_, so the
    // owner field alone must keep the party from being deleted; in the other pass the owner is 0,
    // meaning none.
    records::ObjectEntry left{.enteredOn = D("05/01/2027"),
                              .depositor = asOwner ? borrower_ : named.party,
                              .owner = asOwner ? named.party : 0};
    QList<records::EntryLine> one{{.description = QStringLiteral("Flat iron")}};
    ASSERT_EQ(records::RecordObjectEntry(db_, left, one), records::EntryFault::None);
    // The flag is printed on failure to tell which of the two roles was overlooked.
    EXPECT_EQ(records::DeleteParty(db_, named.party), records::PartyFault::InUse) << asOwner;
  }
}

}  // namespace
