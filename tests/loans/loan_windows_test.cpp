// A loan out through the real windows: the borrower added in People And Organisations, the loan
// written, its objects scanned, agreed, dispatched, taken back in two parts with a condition check
// of each object each way, and its agreement printed. After every path each asset's LOCATION is
// where its last movement ends.

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/main_window.h"
#include "assets/object_record_window.h"
#include "loans/loan_documents.h"
#include "loans/loan_reminders.h"
#include "loans/procedure_fixture.h"
#include "records/condition_checks.h"
#include "records/loans.h"
#include "records/movements.h"
#include "records/object_record.h"
#include "records/parties.h"
#include "records/reminders.h"
#include "shell/change_detection.h"
#include "support/printed_pdf.h"
#include "ui/window.h"

namespace {

using namespace testing_support;

// Fixture with three assets and two locations. The baseline is movement 1, so the first movement a
// test makes is M 2. The churn alone has a normal location, which lets one loan show both ways of
// choosing where a returned object goes.
class LoanWindowsTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    AddLocation(QStringLiteral("Attic"));
    AddLocation(QStringLiteral("Store B"));
    AddCategory(QStringLiteral("TOOLS"));
    churn_ = AddAsset(QStringLiteral("CHURN"));
    loom_ = AddAsset(QStringLiteral("LOOM"));
    quern_ = AddAsset(QStringLiteral("QUERN"));
    // The churn lives in Store B and stands in the attic for now.
    records::ObjectRecord churn = records::ReadObjectRecord(Db(), churn_.toLongLong());
    churn.normalLocation = QStringLiteral("Store B");
    ASSERT_EQ(records::SaveObjectRecord(Db(), churn), records::ObjectRecordFault::None);
    ASSERT_TRUE(records::RecordBaseline(Db(), Today()));
  }
  static QString Window(bool out = true) {
    return out ? QStringLiteral("loansOutWindow") : QStringLiteral("loansInWindow");
  }
  // Looks a child widget up in the window of loans out. It is called afresh in each step, since
  // the widgets do not exist until the command opens the window.
  template <typename T>
  static T* Loans(const char* child) {
    return InWindow<T>("loansOutWindow", child);
  }
  // Read straight from the assets table, so the test sees what is stored and not what a window
  // shows. If there is no such asset, value(0) gives an empty string.
  QString Location(const QString& record) {
    return Rows(QStringLiteral("SELECT LOCATION FROM assets WHERE record=") + record).value(0);
  }
  // Taken through ReadObjectRecord, the program's own way of telling an object's status.
  QString Status(const QString& record) {
    return records::ReadObjectRecord(Db(), record.toLongLong()).status;
  }
  // One condition check in its window: the condition chosen, saved, and the window left.
  static void CheckSteps(ScriptedInput& script, MessageResponder& messages,
                         const QString& condition) {
    // Adds one message and two steps to queues that run later. It must be called once for each
    // check window that will open, in the order the windows come, or messages and steps fall out
    // of line.
    messages.Expect(QStringLiteral("Condition Check Has Been Saved In The Database"));
    script
        .Then([condition] {
          // The condition is captured by value: the step runs long after CheckSteps has returned,
          // when a reference to its argument could be dangling.
          auto* box = InWindow<QComboBox>("conditionCheckWindow", "conditionBox");
          ASSERT_NE(box, nullptr);
          box->setCurrentText(condition);
          TypeInto(InWindow<QLineEdit>("conditionCheckWindow", "checkedByBox"),
                   QStringLiteral("K. WARD"));
          PressAlt(Qt::Key_S);
        })
        .Then([] { PressAlt(Qt::Key_E); });
  }

  QString churn_;
  QString loom_;
  QString quern_;
};

// Steps and messages are queued side by side as the story goes, but nothing of the loan runs until
// the command is run near the end. The two queues are then used up independently, so a step added
// in the middle needs its message added at the matching place.
TEST_F(LoanWindowsTest, ALoanOutGoesFromRequestToReturnInTwoParts) {
  const QString fair = records::kConditionFair;
  const QString good = records::kConditionGood;
  const QString poor = records::kConditionPoor;
  {
    // The block ends the first responder and script before the loan's own are created, so each
    // window has its own.
    MessageResponder messages;
    messages.Expect(QStringLiteral("Must Enter a Name"))
        .Expect(QStringLiteral(
            "Person Or Organisation [ Ann Lee, Town Gallery ] Has Been Saved In The Database"));
    ScriptedInput script;
    // Saving with the boxes empty is refused for want of a name; the window stays open for the
    // next step to fill them in.
    script.Then([] { PressAlt(Qt::Key_S); })
        .Then([] {
          TypeInto(InWindow<QLineEdit>("partiesWindow", "nameBox"), QStringLiteral("Ann Lee"));
          TypeInto(InWindow<QLineEdit>("partiesWindow", "organisationBox"),
                   QStringLiteral("Town Gallery"));
          // The address is printed on the agreement, where it is looked for at the end.
          TypeInto(InWindow<QLineEdit>("partiesWindow", "addressBox"),
                   QStringLiteral("1 High Street, Larkmoor"));
          PressAlt(Qt::Key_S);
        })
        .Then([] {
          // value() gives an empty default when the row or column is missing, so a failed save
          // shows as a failed comparison and not as a crash.
          EXPECT_EQ(
              ui::ShownRows(InWindow<QTableView>("partiesWindow", "partyTable")).value(0).value(1),
              QStringLiteral("Town Gallery"));
          PressAlt(Qt::Key_E);
        });
    app::RunMainCommand(app::kPeopleAndOrganisations);
  }

  PrintResponder printer(Folder());
  MessageResponder messages;
  ScriptedInput script;
  // The first loan of a fresh register; the loan's number, 1, is used in the same way when its
  // status log is read below.
  const QString lo = Ref("LO", 1);
  messages.Expect(QStringLiteral("Must Select a Party From List"))
      .Expect(QStringLiteral("Standard Wording [ Photography ] Has Been Saved In The Database"))
      .Expect(QStringLiteral("Loan [ ") + lo + QStringLiteral(" ] Has Been Saved In The Database"));
  script
      .Then([] {
        // Typed before the save that is refused and not typed again. The agreement still prints
        // this purpose at the end, so a refusal must leave the boxes as they are.
        TypeInto(Loans<QLineEdit>("purposeBox"), QStringLiteral("Mills of the valley"));
        PressAlt(Qt::Key_S);  // no borrower yet
      })
      .Then([] {
        // Entry 0 of the list stands for no party, as the refusal just before shows; entry 1 is
        // the one party on file.
        Loans<QComboBox>("partyBox")->setCurrentIndex(1);
        TypeInto(Loans<QLineEdit>("venueBox"), QStringLiteral("Main hall"));
        TypeInto(Loans<QLineEdit>("dueOnBox"), QStringLiteral("30/04/2099"));
        TypeInto(Loans<QLineEdit>("theirAuthorityBox"), QStringLiteral("B. Hart"));
        TypeInto(Loans<QLineEdit>("creditLineBox"), QStringLiteral("Lent by the Larkmoor Mill"));
        Loans<QPlainTextEdit>("conditionsBox")
            ->setPlainText(QStringLiteral("No flash photography."));
        // The name under which Alt+K keeps the text now in the conditions box as a standard
        // wording.
        Loans<QComboBox>("wordingBox")->setCurrentText(QStringLiteral("Photography"));
        PressAlt(Qt::Key_K);
      })
      .Then([] {
        // The wording kept goes in again from the list.
        Loans<QPlainTextEdit>("conditionsBox")->setPlainText(QStringLiteral("Kept upright."));
        PressAlt(Qt::Key_I);
      })
      .Then([] {
        EXPECT_EQ(Loans<QPlainTextEdit>("conditionsBox")->toPlainText(),
                  QStringLiteral("Kept upright.\nNo flash photography."));
        PressAlt(Qt::Key_S);
      });
  // Queued here because it belongs to the scans in the next step; the messages about the loan's
  // saving come before it.
  messages.Expect(QStringLiteral("Asset/Item Or Object Number [ 99 ] Is Not On File"));
  script.Then([&] {
    EXPECT_EQ(Loans<QLineEdit>("referenceBox")->text(), lo);
    auto* scan = Loans<QLineEdit>("scanBox");
    // Typed once, before the scans, and it counts for every object scanned after it: the loom and
    // the quern show 100.00 although the box is not filled in again.
    TypeInto(Loans<QLineEdit>("agreedValueBox"), QStringLiteral("100"));
    // Works as a hand scanner does, the digits and then Return. The unknown 99 comes before the
    // quern, so the three rows expected next show that a refused number does not hold up the scans
    // after it.
    for (const QString& number : {churn_, loom_, QStringLiteral("99"), quern_}) {
      QTest::keyClicks(scan, number);
      QTest::keyClick(scan, Qt::Key_Return);
    }
  });
  messages.Expect(QStringLiteral("Only An Agreed Loan Can Be Dispatched"));
  script
      .Then([&] {
        const QList<QStringList> rows = ui::ShownRows(Loans<QTableView>("objectTable"));
        ASSERT_EQ(rows.size(), 3);
        // The first four cells: record, object number, name and agreed value. The object number is
        // empty because none was given, and the typed 100 is shown as 100.00.
        EXPECT_EQ(rows[1].mid(0, 4), (QStringList{loom_, QString(), QStringLiteral("LOOM"),
                                                  QStringLiteral("100.00")}));
        PressAlt(Qt::Key_D);  // still only requested
      })
      .Then([] {
        // The status is chosen from the list and set with Alt+T. After that the same Alt+D that
        // was refused a moment ago goes through.
        Loans<QComboBox>("newStatusBox")->setCurrentText(records::kLoanAgreed);
        PressAlt(Qt::Key_T);
      })
      .Then([] { PressAlt(Qt::Key_D); });
  // The three objects leave together in one movement and one object exit, both named in the
  // message. The Yes to the question is what opens a check window for each of them.
  messages
      .Expect(QStringLiteral("Loan [ ") + lo +
              QStringLiteral(" ] Dispatched\tMoved  3  Asset/Items\rMovement [ ") + Ref("M", 2) +
              QStringLiteral(" ]  Object Exit [ ") + Ref("X", 1) + QStringLiteral(" ]"))
      .Expect(QStringLiteral("Record A Condition Check Of Each Asset/Item Now?"), ui::kYes);
  // One check for each object in the order of the table: churn good, loom good, quern fair. The
  // conditions differ so that mixed-up rows would show in the table and on the papers.
  CheckSteps(script, messages, good);
  CheckSteps(script, messages, good);
  CheckSteps(script, messages, fair);
  // Part one: the churn comes back.
  script.Then([&] {
    EXPECT_EQ(Loans<QLineEdit>("statusBox")->text(), records::kLoanActive);
    EXPECT_EQ(Location(churn_), QStringLiteral("On loan: Ann Lee, Town Gallery"));
    EXPECT_EQ(Status(quern_), records::kStatusOnLoanOut);
    // With row 0 chosen, Alt+U takes back the churn and leaves the other two out.
    ui::ChooseRow(Loans<QTableView>("objectTable"), 0);
    PressAlt(Qt::Key_U);
  });
  // The message names a movement but no exit, since the object is coming in, and says nothing of
  // the loan being returned, because two objects are still out.
  messages
      .Expect(QStringLiteral("Returned  1  Asset/Items\tMovement [ ") + Ref("M", 3) +
              QStringLiteral(" ]"))
      .Expect(QStringLiteral("Record A Condition Check Of Each Asset/Item Now?"), ui::kYes);
  CheckSteps(script, messages, fair);
  // Part two: the rest.
  script.Then([&] {
    // The churn left from the attic but comes back to its normal location. The loan stays active
    // as long as an object is out.
    EXPECT_EQ(Location(churn_), QStringLiteral("Store B"));
    EXPECT_EQ(Status(churn_), records::kStatusInCare);
    EXPECT_EQ(Status(loom_), records::kStatusOnLoanOut);
    EXPECT_EQ(Loans<QLineEdit>("statusBox")->text(), records::kLoanActive);
    // Alt+L takes back whatever is still out, here two objects, without a row being chosen.
    PressAlt(Qt::Key_L);
  });
  // With the last objects in, the message gains a second line saying that the loan is returned; no
  // step sets that status by hand.
  messages
      .Expect(QStringLiteral("Returned  2  Asset/Items\tMovement [ ") + Ref("M", 4) +
              QStringLiteral(" ]\rLoan [ ") + lo + QStringLiteral(" ] Is Returned"))
      .Expect(QStringLiteral("Record A Condition Check Of Each Asset/Item Now?"), ui::kYes);
  CheckSteps(script, messages, good);
  CheckSteps(script, messages, poor);
  script
      .Then([&] {
        EXPECT_EQ(Loans<QLineEdit>("statusBox")->text(), records::kLoanReturned);
        const QList<QStringList> rows = ui::ShownRows(Loans<QTableView>("objectTable"));
        ASSERT_EQ(rows.size(), 3);
        // Cells 4 and 5 hold the condition going out and coming back. The churn went from good to
        // fair and the quern from fair to poor, so swapped columns would be noticed.
        EXPECT_EQ(rows[0].mid(4, 2), (QStringList{good, fair}));
        EXPECT_EQ(rows[2].mid(4, 2), (QStringList{fair, poor}));
        // Alt+G prints the agreement, Alt+H the dispatch note and Alt+C the return receipt. The
        // printed files are read by index in this order further down.
        PressAlt(Qt::Key_G);
      })
      .Then([] { PressAlt(Qt::Key_H); })
      .Then([] { PressAlt(Qt::Key_C); })
      .Then([] { PressAlt(Qt::Key_E); });
  // Everything queued above runs inside this call, which returns when the last step has left the
  // window.
  app::RunMainCommand(app::kLoansOut);

  EXPECT_EQ(Location(loom_), QStringLiteral("Attic")) << "no normal location: back where it was";
  EXPECT_EQ(Location(quern_), QStringLiteral("Attic"));
  for (const QString& record : {churn_, loom_, quern_}) {
    EXPECT_EQ(Status(record), records::kStatusInCare);
  }
  // The baseline, movement 1, is left out. The counts of 3, 1 and 2 are the dispatch and the two
  // returns, so each action made one movement holding just the objects it moved.
  EXPECT_EQ(
      Rows(QStringLiteral("SELECT m.reference, m.reason, count(*) FROM movements m JOIN "
                          "movement_lines l ON l.movement = m.movement WHERE m.movement "
                          "> 1 GROUP BY m.movement ORDER BY m.movement")),
      (QStringList{Ref("M", 2) + QStringLiteral("|Loan|3"), Ref("M", 3) + QStringLiteral("|Loan|1"),
                   Ref("M", 4) + QStringLiteral("|Loan|2")}));
  // A single exit with three lines: the dispatch made it, and the returns added none.
  EXPECT_EQ(Rows(QStringLiteral("SELECT e.reference, e.recipient, count(*) FROM object_exits e "
                                "JOIN object_exit_lines l ON l.exit = e.exit GROUP BY e.exit")),
            QStringList{Ref("X", 1) + QStringLiteral("|Ann Lee, Town Gallery|3")});
  // CheckSteps enters no reason, so "Loan out" and "Loan return" must have been filled in by the
  // program when it opened the check windows.
  EXPECT_EQ(
      Rows(QStringLiteral("SELECT record, reason, condition, checked_by FROM "
                          "condition_checks ORDER BY check_no")),
      (QStringList{churn_ + QStringLiteral("|Loan out|") + good + QStringLiteral("|K. WARD"),
                   loom_ + QStringLiteral("|Loan out|") + good + QStringLiteral("|K. WARD"),
                   quern_ + QStringLiteral("|Loan out|") + fair + QStringLiteral("|K. WARD"),
                   churn_ + QStringLiteral("|Loan return|") + fair + QStringLiteral("|K. WARD"),
                   loom_ + QStringLiteral("|Loan return|") + good + QStringLiteral("|K. WARD"),
                   quern_ + QStringLiteral("|Loan return|") + poor + QStringLiteral("|K. WARD")}));
  QStringList log;
  for (const records::StatusEntry& entry : records::LoanStatusLog(Db(), 1)) log << entry.status;
  // Four entries and no more: the return of the churn alone did not change the status and so left
  // no entry.
  EXPECT_EQ(log, (QStringList{records::kLoanRequested, records::kLoanAgreed, records::kLoanActive,
                              records::kLoanReturned}));

  // Fatal, as the files are read by index below.
  ASSERT_EQ(printer.Printed().size(), 3);
  EXPECT_EQ(printer.JobNames(), (QStringList{QLatin1String(loans::kAgreementJobName),
                                             QLatin1String(loans::kDispatchNoteJobName),
                                             QLatin1String(loans::kReturnReceiptJobName)}));
  // Uses EXPECT because it returns a value: GoogleTest's ASSERT macros can be used only in
  // functions that return void. A file that cannot be read still fails the test.
  const auto printedText = [&](int n) {
    const PrintedPdf printed = ReadPrintedPdf(printer.Printed()[n]);
    EXPECT_TRUE(printed.ok);
    return printed.Lines(1).join(QLatin1Char('\n'));
  };
  const QString note = printedText(1);
  EXPECT_TRUE(note.contains(QStringLiteral("LOAN DISPATCH NOTE"))) << note.toStdString();
  EXPECT_TRUE(note.contains(QStringLiteral("Borrower Ann Lee, Town Gallery")))
      << note.toStdString();
  // The quern's row on the dispatch note carries the condition it went out in, fair, although by
  // the time of printing it had come back poor. The receipt below must show poor in the same
  // place.
  EXPECT_TRUE(note.contains(quern_ + QStringLiteral(" QUERN ") + Today().Shown() +
                            QStringLiteral(" 100.00 ") + fair))
      << note.toStdString();
  EXPECT_TRUE(note.contains(QStringLiteral("Objects 3"))) << note.toStdString();
  const QString receipt = printedText(2);
  EXPECT_TRUE(receipt.contains(QStringLiteral("LOAN RETURN RECEIPT"))) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains(quern_ + QStringLiteral(" QUERN ") + Today().Shown() +
                               QStringLiteral(" 100.00 ") + poor))
      << receipt.toStdString();
  // Two signatures, as on the agreement.
  EXPECT_EQ(receipt.count(QStringLiteral("Signed")), 2) << receipt.toStdString();
  const PrintedPdf pdf = ReadPrintedPdf(printer.Printed()[0]);
  ASSERT_TRUE(pdf.ok);
  EXPECT_EQ(pdf.pages, 1);
  const QString text = pdf.Lines(1).join(QLatin1Char('\n'));
  // Looked for as pieces of the page's text and not in sequence, so the layout may change around
  // them. The agreement was printed after the return, yet its rows must give the outgoing
  // conditions: good for the churn and fair for the quern, not fair and poor.
  const QStringList expectedLines = {QStringLiteral("LOAN AGREEMENT"),
                                     QStringLiteral("Reference: ") + lo,
                                     QStringLiteral("Borrower Ann Lee, Town Gallery"),
                                     QStringLiteral("1 High Street, Larkmoor"),
                                     QStringLiteral("Due back 30/04/2099"),
                                     QStringLiteral("Purpose Mills of the valley"),
                                     QStringLiteral("Venue Main hall"),
                                     churn_ + QStringLiteral(" CHURN 100.00 ") + good,
                                     quern_ + QStringLiteral(" QUERN 100.00 ") + fair,
                                     QStringLiteral("Kept upright."),
                                     QStringLiteral("No flash photography."),
                                     QStringLiteral("Credit line Lent by the Larkmoor Mill"),
                                     QStringLiteral("For the lender:"),
                                     QStringLiteral("For the borrower: B. Hart")};
  for (const QString& expected : expectedLines) {
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
  }
  EXPECT_EQ(text.count(QStringLiteral("Signed")), 2) << text.toStdString();
}

TEST_F(LoanWindowsTest, TheObjectRecordOpensAConditionCheckThatPrintsBlankAndFilledIn) {
  PrintResponder printer(Folder());
  MessageResponder messages;
  messages.Expect(QStringLiteral("Condition Check Has Been Saved In The Database"));
  ScriptedInput script;
  // Alt+K opens a new check from the object record. The blank form is printed before any box is
  // filled, which also shows that printing does not need a saved check.
  script.Then([] { PressAlt(Qt::Key_K); })
      .Then([] { PressAlt(Qt::Key_P); })  // the blank form, before anything is saved
      .Then([] {
        // Filled in after the blank was printed, so the two prints come from the same window
        // before and after saving.
        InWindow<QComboBox>("conditionCheckWindow", "conditionBox")
            ->setCurrentText(records::kConditionInDanger);
        TypeInto(InWindow<QLineEdit>("conditionCheckWindow", "hazardsBox"),
                 QStringLiteral("flaking lead paint"));
        InWindow<QPlainTextEdit>("conditionCheckWindow", "recommendationsBox")
            ->setPlainText(QStringLiteral("Keep it off display."));
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_P); })
      .Then([] { PressAlt(Qt::Key_E); })
      .Then([] { PressAlt(Qt::Key_E); });
  assets::ShowObjectRecord(loom_.toLongLong());
  const std::optional<records::ConditionCheck> last =
      records::LastConditionCheck(Db(), loom_.toLongLong());
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->condition, records::kConditionInDanger);
  // The test enters no date, so the window itself must have put in today.
  EXPECT_EQ(last->checkedOn, Today());

  ASSERT_EQ(printer.Printed().size(), 2);
  EXPECT_EQ(printer.JobNames().value(0), QLatin1String(loans::kConditionReportJobName));
  const auto text = [&](int n) {
    const PrintedPdf pdf = ReadPrintedPdf(printer.Printed()[n]);
    EXPECT_TRUE(pdf.ok);
    return pdf.Lines(1).join(QLatin1Char('\n'));
  };
  const QString blank = text(0);
  const QString filled = text(1);
  // What does not depend on the check being filled in: the title, the asset and a line to sign on
  // by hand.
  const QStringList inBoth = {QStringLiteral("CONDITION REPORT"),
                              QStringLiteral("Asset# ") + loom_ + QStringLiteral(" LOOM"),
                              QStringLiteral("Signed ____")};
  for (const QString& both : inBoth) {
    EXPECT_TRUE(blank.contains(both)) << blank.toStdString();
    EXPECT_TRUE(filled.contains(both)) << filled.toStdString();
  }
  // On the blank form every condition is offered with an empty box to tick; the next line makes
  // sure that none is marked.
  EXPECT_TRUE(blank.contains(QStringLiteral("[ ] ") + records::kConditionInDanger));
  EXPECT_FALSE(blank.contains(QStringLiteral("[X]"))) << blank.toStdString();
  // An empty box is printed as a rule to write on; on the filled form the text stands in its
  // place.
  EXPECT_TRUE(blank.contains(QStringLiteral("Hazards ____"))) << blank.toStdString();
  // The chosen condition is marked and another one is checked to be still empty, so marking them
  // all would fail.
  EXPECT_TRUE(filled.contains(QStringLiteral("[X] ") + records::kConditionInDanger))
      << filled.toStdString();
  EXPECT_TRUE(filled.contains(QStringLiteral("[ ] ") + records::kConditionGood));
  EXPECT_TRUE(filled.contains(QStringLiteral("Date checked ") + Today().Shown()));
  EXPECT_TRUE(filled.contains(QStringLiteral("Hazards flaking lead paint")))
      << filled.toStdString();
  EXPECT_TRUE(filled.contains(QStringLiteral("Keep it off display."))) << filled.toStdString();
}

TEST_F(LoanWindowsTest, TheRemindersComeOnceADayAndPrintAsAReport) {
  // The working date stands in for the clock. It is set two days after the due date of 30/04/2027,
  // so the loan is overdue whatever day the test is run.
  shell::App().WorkingDate = QStringLiteral("02/05/2027");
  records::Party borrower{.name = QStringLiteral("Ann Lee")};
  ASSERT_EQ(records::SaveParty(Db(), borrower), records::PartyFault::None);
  records::Loan loan{.party = borrower.party,
                     .dueOn = records::Date::FromShown(QStringLiteral("30/04/2027"))};
  ASSERT_EQ(records::CreateLoan(Db(), loan, Today()), records::LoanFault::None);
  ASSERT_EQ(records::AddLoanObject(Db(), loan.loan, churn_.toLongLong()), records::LoanFault::None);
  ASSERT_EQ(records::SetLoanStatus(Db(), loan.loan, records::kLoanAgreed, Today()),
            records::LoanFault::None);
  // The loan has to be out for its object to count as not back, so it is taken through agreement
  // and dispatch first.
  ASSERT_EQ(records::DispatchLoan(Db(), loan.loan, {.on = Today()}).fault,
            records::LoanFault::None);
  // Built from the loan's own reference. The one object added and not returned gives the count of
  // 1.
  const QString line = QStringLiteral("  ") + loan.reference +
                       QStringLiteral("  to Ann Lee  due 30/04/2027  1 object(s) not back");
  {
    MessageResponder messages;
    messages.Expect(QStringLiteral("Reminders For 02/05/2027\rLoans overdue:\r") + line);
    loans::RemindAtStart();
    // The second start of the day says nothing (the responder fails on any message).
    loans::RemindAtStart();
    // Exactly one message for two calls: the first start showed it, the second on the same day
    // kept quiet.
    EXPECT_EQ(messages.Calls().size(), 1u);
  }
  // A new day makes the reminder due again. The loan is unchanged, so the text differs only in its
  // date.
  shell::App().WorkingDate = QStringLiteral("03/05/2027");
  {
    MessageResponder messages;
    messages.Expect(QStringLiteral("Reminders For 03/05/2027\rLoans overdue:\r") + line);
    loans::RemindAtStart();
  }
  PrintResponder printer(Folder());
  // The report prints although the day's reminder has already been shown; being reminded once does
  // not use up the report.
  app::RunMainCommand(app::kLoansDueReport);
  ASSERT_EQ(printer.Printed().size(), 1);
  EXPECT_EQ(printer.JobNames().value(0), QLatin1String(loans::kRemindersJobName));
  const PrintedPdf pdf = ReadPrintedPdf(printer.Printed()[0]);
  ASSERT_TRUE(pdf.ok);
  const QString text = pdf.Lines(1).join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral("LOANS AND CONDITION CHECKS DUE REPORT")))
      << text.toStdString();
  // The same facts as in the message, but with single spaces, because this is the text read back
  // from the printed page.
  EXPECT_TRUE(text.contains(loan.reference + QStringLiteral(" to Ann Lee due 30/04/2027")))
      << text.toStdString();
}

// Every box of a loan is watched, its party and cover lists and its conditions too: a change is
// asked about before the window is left or another loan takes the boxes, and a loan only looked
// at is left without a question (the responder fails on any message it was not told of).
TEST_F(LoanWindowsTest, AChangeInAnyBoxIsAskedAboutBeforeTheLoanIsLeftOrReplaced) {
  records::Party ann{.name = QStringLiteral("Ann Lee")};
  records::Party ben{.name = QStringLiteral("Ben Hart")};
  ASSERT_EQ(records::SaveParty(Db(), ann), records::PartyFault::None);
  ASSERT_EQ(records::SaveParty(Db(), ben), records::PartyFault::None);
  // The starting point for all three cases below: the first party and the conditions "Kept
  // upright.".
  records::Loan loan{.party = ann.party, .conditions = QStringLiteral("Kept upright.")};
  ASSERT_EQ(records::CreateLoan(Db(), loan, Today()), records::LoanFault::None);
  const QString question = QLatin1String(shell::kSaveRecordQuestion);
  // Opening the loan is a step of its own, so that its values are in the boxes before the next
  // step changes or leaves them. There is one loan on file, so row 0 is that loan.
  const auto openFirst = [] {
    Loans<QTableView>("loanTable")->selectRow(0);
    PressAlt(Qt::Key_O);
  };
  {
    MessageResponder messages;
    // First case: a change in the conditions answered with No. The window closes and the register
    // must keep the old text.
    messages.Expect(question, ui::kNo);
    ScriptedInput script;
    script.Then(openFirst).Then([] {
      Loans<QPlainTextEdit>("conditionsBox")->setPlainText(QStringLiteral("Kept flat."));
      PressAlt(Qt::Key_E);
    });
    app::RunMainCommand(app::kLoansOut);
    EXPECT_EQ(messages.Calls().size(), 1u);
  }
  EXPECT_EQ(records::ReadLoan(Db(), loan.loan)->conditions, QStringLiteral("Kept upright."));
  {
    MessageResponder messages;
    // Second case: Yes saves first, with the usual message, and then goes on to what was asked
    // for, here a new loan.
    messages.Expect(question, ui::kYes)
        .Expect(QStringLiteral("Loan [ ") + loan.reference +
                QStringLiteral(" ] Has Been Saved In The Database"));
    ScriptedInput script;
    script.Then(openFirst)
        .Then([] {
          auto* party = Loans<QComboBox>("partyBox");
          // Found by name, so the test does not depend on the order in which the list shows the
          // parties.
          party->setCurrentIndex(party->findText(QStringLiteral("Ben Hart")));
          PressAlt(Qt::Key_N);
        })
        .Then([] {
          // The boxes now hold a fresh loan. Leaving it untouched brings no third message, which
          // the count of 2 below confirms.
          EXPECT_EQ(Loans<QLineEdit>("referenceBox")->text(), QStringLiteral("(new)"));
          PressAlt(Qt::Key_E);
        });
    app::RunMainCommand(app::kLoansOut);
    EXPECT_EQ(messages.Calls().size(), 2u);
  }
  // The changed party reached the loan that was open, not the new one that took its place in the
  // boxes.
  EXPECT_EQ(records::ReadLoan(Db(), loan.loan)->party, ben.party);
  {
    // Third case: opening a loan fills the boxes, and that alone must not count as a change.
    MessageResponder messages;
    ScriptedInput script;
    script.Then(openFirst).Then([] { PressAlt(Qt::Key_E); });
    app::RunMainCommand(app::kLoansOut);
    EXPECT_TRUE(messages.Calls().empty());
  }
}

// The days ahead of the reminders, set from the Sundry menu: a number out of range is refused
// with the box kept, a kept number is what the reminders read, and a change left is asked about.
TEST_F(LoanWindowsTest, TheDaysAheadOfTheRemindersAreKeptInTheRegister) {
  // Nothing has been kept yet, so the default is what is read; the window then shows it as 14.
  ASSERT_EQ(records::ReminderDays(Db()), records::kDefaultReminderDays);
  {
    MessageResponder messages;
    messages.Expect(QStringLiteral("Days Ahead Must Be A Whole Number From 0 To 366"));
    ScriptedInput script;
    script
        .Then([] {
          auto* days = InWindow<QLineEdit>("reminderDaysWindow", "daysBox");
          EXPECT_EQ(days->text(), QStringLiteral("14"));
          // The text is selected so that the typed figures replace it; otherwise they would be
          // added to the 14 already there.
          days->selectAll();
          QTest::keyClicks(days, QStringLiteral("400"));
          PressAlt(Qt::Key_A);
        })
        .Then([] {
          auto* days = InWindow<QLineEdit>("reminderDaysWindow", "daysBox");
          // The refused 400 is still in the box, so the user can correct it and need not start
          // again.
          EXPECT_EQ(days->text(), QStringLiteral("400"));
          days->selectAll();
          // Within the range of 0 to 366, so Alt+A keeps it. No message is expected, and the
          // script has no Alt+E because the window closes by itself.
          QTest::keyClicks(days, QStringLiteral("30"));
          PressAlt(Qt::Key_A);
        });
    app::RunMainCommand(app::kReminderDays);
  }
  EXPECT_EQ(records::ReminderDays(Db()), 30);
  {
    MessageResponder messages;
    // The change to 7 is left with Alt+E and the question answered No, so the 30 kept before must
    // still stand at the end.
    messages.Expect(QStringLiteral("Days Changed..Keep New Days Ahead?\rAre You Sure?."), ui::kNo);
    ScriptedInput script;
    script.Then([] {
      TypeInto(InWindow<QLineEdit>("reminderDaysWindow", "daysBox"), QStringLiteral("7"));
      PressAlt(Qt::Key_E);
    });
    app::RunMainCommand(app::kReminderDays);
    EXPECT_EQ(messages.Calls().size(), 1u);
  }
  EXPECT_EQ(records::ReminderDays(Db()), 30);
}

// A loan's papers never cut a name or a number to fit its column: a long one runs on to the next
// lines of its row, and every word of it is there.
TEST_F(LoanWindowsTest, TheAgreementAndNotesCarryLongNamesAndNumbersWhole) {
  // The name has spaces at which a line can be broken. The number has none, so fitting it into a
  // narrow column means breaking it in the middle; the two are checked differently below for that
  // reason.
  const QString name = QStringLiteral("OAK SPINNING WHEEL WITH TREADLE, DISTAFF");
  const QString number = QStringLiteral("LOAN.2026.4/PART-A");
  const QString wheel = AddAsset(name);
  records::ObjectRecord object = records::ReadObjectRecord(Db(), wheel.toLongLong());
  object.objectNumber = number;
  ASSERT_EQ(records::SaveObjectRecord(Db(), object), records::ObjectRecordFault::None);
  records::Party borrower{.name = QStringLiteral("Ann Lee")};
  ASSERT_EQ(records::SaveParty(Db(), borrower), records::PartyFault::None);
  records::Loan loan{.party = borrower.party};
  ASSERT_EQ(records::CreateLoan(Db(), loan, Today()), records::LoanFault::None);
  // The agreed value is given here directly, where the window would take it from its box.
  ASSERT_EQ(records::AddLoanObject(Db(), loan.loan, wheel.toLongLong(), QStringLiteral("75.00")),
            records::LoanFault::None);
  ASSERT_EQ(records::SetLoanStatus(Db(), loan.loan, records::kLoanAgreed, Today()),
            records::LoanFault::None);
  ASSERT_EQ(records::DispatchLoan(Db(), loan.loan, {.on = Today()}).fault,
            records::LoanFault::None);
  // The texts of each column, read down the rows, as a person reads a wrapped cell.
  const auto column = [](const QList<loans::PrintedLine>& lines, float x) {
    QStringList texts;
    for (const loans::PrintedLine& line : lines) {
      for (const loans::PrintedCell& cell : line.cells) {
        if (cell.x == x && !line.heading) texts << cell.text;
      }
    }
    return texts.join(QLatin1Char(' '));
  };
  const QList<loans::PrintedLine> agreement =
      loans::AgreementLines(Db(), loan.loan, QStringLiteral("LARKMOOR"));
  EXPECT_TRUE(column(agreement, 4.4f).contains(name)) << column(agreement, 4.4f).toStdString();
  // The joining space falls inside a number that was broken across lines, so the spaces are taken
  // out before the comparison. The number has none of its own to lose.
  EXPECT_TRUE(column(agreement, 1.8f).remove(QLatin1Char(' ')).contains(number))
      << column(agreement, 1.8f).toStdString();
  // The note sets its names at 1.8, where the agreement has its numbers, so the same lambda is
  // asked for another position.
  const QList<loans::PrintedLine> note = loans::LoanNoteLines(Db(), loan.loan, false);
  EXPECT_TRUE(column(note, 1.8f).contains(name)) << column(note, 1.8f).toStdString();
}

TEST_F(LoanWindowsTest, ALoanInTakesBorrowedObjectsAndGivesThemBackAsExits) {
  // The extra field enters the asset as on loan. Without it an object cannot be put on a loan in,
  // as the churn shows below.
  const QString borrowed =
      AddAsset(QStringLiteral("LOOM WEIGHTS"), {{QStringLiteral("LOAN"), QStringLiteral("Y")}});
  // Its history begins where it was entered (movement 2).
  ASSERT_EQ(records::RecordLocationDrift(Db(), Today(), false), 1);
  records::Party lender{.name = QStringLiteral("E. Thorne")};
  ASSERT_EQ(records::SaveParty(Db(), lender), records::PartyFault::None);
  const QString li = Ref("LI", 1);
  MessageResponder messages;
  // Giving a borrowed object back makes a movement and an exit at once, as it leaves the building.
  // It is also the last one, so the loan is returned. The No at the end means that no check
  // windows open and no steps are needed for them.
  messages
      .Expect(QStringLiteral("Loan [ ") + li + QStringLiteral(" ] Has Been Saved In The Database"))
      .Expect(QStringLiteral("Asset/Item [ ") + churn_ +
              QStringLiteral(" ] Is Not Entered As On Loan"))
      .Expect(QStringLiteral("Returned  1  Asset/Items\tMovement [ ") + Ref("M", 3) +
              QStringLiteral(" ]  Object Exit [ ") + Ref("X", 1) + QStringLiteral(" ]\rLoan [ ") +
              li + QStringLiteral(" ] Is Returned"))
      .Expect(QStringLiteral("Record A Condition Check Of Each Asset/Item Now?"), ui::kNo);
  ScriptedInput script;
  script
      .Then([] {
        auto* party = InWindow<QComboBox>("loansInWindow", "partyBox");
        ASSERT_NE(party, nullptr);
        party->setCurrentIndex(1);
        // A loan in has nothing to send out, so dispatching is not offered in this window.
        EXPECT_FALSE(InWindow<QPushButton>("loansInWindow", "dispatchButton")->isEnabled());
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        auto* scan = InWindow<QLineEdit>("loansInWindow", "scanBox");
        // The churn, which is not entered as on loan, is refused with a message and the borrowed
        // object is taken; one row is therefore expected next.
        for (const QString& number : {churn_, borrowed}) {
          QTest::keyClicks(scan, number);
          QTest::keyClick(scan, Qt::Key_Return);
        }
      })
      .Then([&] {
        const QList<QStringList> rows =
            ui::ShownRows(InWindow<QTableView>("loansInWindow", "objectTable"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].value(2), QStringLiteral("LOOM WEIGHTS"));
        // The object counts as received on the day it is scanned, with no step like the dispatch
        // of a loan out.
        EXPECT_EQ(rows[0].value(6), Today().Shown()) << "received today";
        // Alt+L hands back every object of the loan, as it takes every one back in the window of
        // loans out.
        PressAlt(Qt::Key_L);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kLoansIn);
  // Where an object back from a loan out is in care again, a borrowed one given back has left for
  // good, and its location names the lender.
  EXPECT_EQ(Status(borrowed), records::kStatusExited);
  EXPECT_EQ(Location(borrowed), QStringLiteral("Returned: E. Thorne"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNAME, DELETED FROM assets WHERE record=") + borrowed),
            QStringList{QStringLiteral("LOOM WEIGHTS|N")})
      << "its record stays";
  // The exit is made out to the loan's lender, although nobody typed a recipient.
  EXPECT_EQ(Rows(QStringLiteral("SELECT e.recipient, l.record FROM object_exits e JOIN "
                                "object_exit_lines l ON l.exit = e.exit")),
            QStringList{QStringLiteral("E. Thorne|") + borrowed});
}

TEST_F(LoanWindowsTest, AnExitOnItsOwnRecordsItsObjectsAndPrintsItsReceipt) {
  PrintResponder printer(Folder());
  MessageResponder messages;
  // The second message counts 2 objects although three scans were made.
  messages.Expect(QStringLiteral("Must Enter The Recipient"))
      .Expect(QStringLiteral("Object Exit [ ") + Ref("X", 1) +
              QStringLiteral(" ] Has Been Saved In The Database\tAsset/Items  2"));
  ScriptedInput script;
  script
      .Then([&] {
        auto* scan = InWindow<QLineEdit>("objectExitWindow", "scanBox");
        ASSERT_NE(scan, nullptr);
        // The loom is scanned twice. The second scan adds no row and brings no message, so an
        // object cannot be on one exit twice.
        for (const QString& number : {loom_, quern_, loom_}) {
          QTest::keyClicks(scan, number);
          QTest::keyClick(scan, Qt::Key_Return);
        }
      })
      .Then([] {
        EXPECT_EQ(ui::ShownRows(InWindow<QTableView>("objectExitWindow", "objectTable")).size(), 2);
        // Refused for want of a recipient. The scanned objects must stay in the table, since they
        // are not scanned again before the save that succeeds.
        PressAlt(Qt::Key_S);  // no recipient yet
      })
      .Then([] {
        TypeInto(InWindow<QLineEdit>("objectExitWindow", "reasonBox"),
                 QStringLiteral("Returned to its owner"));
        TypeInto(InWindow<QLineEdit>("objectExitWindow", "recipientBox"),
                 QStringLiteral("E. Thorne"));
        TypeInto(InWindow<QLineEdit>("objectExitWindow", "signedByBox"),
                 QStringLiteral("E. Thorne"));
        PressAlt(Qt::Key_S);
      })
      .Then([] {
        // Saving empties the table for the next exit. Alt+C must still print the receipt of the
        // exit just saved, although its objects are no longer on show.
        EXPECT_TRUE(
            ui::ShownRows(InWindow<QTableView>("objectExitWindow", "objectTable")).isEmpty());
        PressAlt(Qt::Key_C);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kObjectExit);
  for (const QString& record : {loom_, quern_}) {
    EXPECT_EQ(Status(record), records::kStatusExited);
    // An exit on its own puts "Exited:" before the recipient, where a loan given back puts
    // "Returned:".
    EXPECT_EQ(Location(record), QStringLiteral("Exited: E. Thorne"));
  }
  // The churn was not scanned and must be untouched.
  EXPECT_EQ(Status(churn_), records::kStatusInCare);
  ASSERT_EQ(printer.Printed().size(), 1);
  EXPECT_EQ(printer.JobNames().value(0), QLatin1String(loans::kExitReceiptJobName));
  const PrintedPdf pdf = ReadPrintedPdf(printer.Printed()[0]);
  ASSERT_TRUE(pdf.ok);
  const QString text = pdf.Lines(1).join(QLatin1Char('\n'));
  // The reference and date share a line, and the name typed as signed by stands beside the space
  // for the signature. The two objects are looked for by record and name together.
  const QStringList expectedLines = {
      QStringLiteral("OBJECT EXIT RECEIPT"),
      QStringLiteral("Reference: ") + Ref("X", 1) + QStringLiteral(" Date ") + Today().Shown(),
      QStringLiteral("Reason Returned to its owner"),
      QStringLiteral("Recipient E. Thorne"),
      loom_ + QStringLiteral(" LOOM"),
      quern_ + QStringLiteral(" QUERN"),
      QStringLiteral("Received by: E. Thorne Signed")};
  for (const QString& expected : expectedLines) {
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
  }
}

}  // namespace
