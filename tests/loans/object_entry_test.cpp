// Objects left with the museum, through the real windows: an entry written with its lines, one
// line acquired through the asset window, one given back to the depositor as an exit, one taken
// in on a loan in; both receipts printed and read back; refused saves and the leave question
// keep what was typed. After every path each asset's LOCATION is where its last movement ends.

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/main_window.h"
#include "loans/loan_documents.h"
#include "loans/procedure_fixture.h"
#include "records/loans.h"
#include "records/movements.h"
#include "records/object_entries.h"
#include "records/parties.h"
#include "shell/change_detection.h"
#include "support/printed_pdf.h"
#include "ui/window.h"

namespace {

using namespace testing_support;

// Fixture for driving the entry and asset windows by keyboard. A test first queues its expected
// messages and its steps, then calls RunMainCommand, which plays the steps against the open
// windows; what was stored or printed is checked after that call returns. Widgets are looked up by
// object name inside the step that uses them, as the asset window exists during just part of a
// run.
class ObjectEntryTest : public ProcedureTest {
 protected:
  // The base fixture goes first because the calls after it write to the database it prepares.
  // Attic and Store B are the places the lines are put, and TOOLS is the category SaveAssetSteps
  // enters. A failed ASSERT here makes googletest skip the test body, so no test runs with a party
  // missing.
  void SetUp() override {
    ProcedureTest::SetUp();
    AddLocation(QStringLiteral("Attic"));
    AddLocation(QStringLiteral("Store B"));
    AddCategory(QStringLiteral("TOOLS"));
    // Saved through the member because tests that write records directly need depositor_.party,
    // which is not set here and is there to use once SaveParty has run. The owner can stay local,
    // being picked by name in the window.
    depositor_ = {.name = QStringLiteral("Ann Lee"), .address = QStringLiteral("1 Mill Lane")};
    ASSERT_EQ(records::SaveParty(Db(), depositor_), records::PartyFault::None);
    records::Party owner{.name = QStringLiteral("Tom Lee"),
                         .address = QStringLiteral("9 Weir Road")};
    ASSERT_EQ(records::SaveParty(Db(), owner), records::PartyFault::None);
  }
  // Static, so that steps written as lambdas with an empty capture list can call it without
  // holding the fixture.
  template <typename T>
  static T* Entry(const char* child) {
    return InWindow<T>("objectEntryWindow", child);
  }
  template <typename T>
  static T* Asset(const char* child) {
    return InWindow<T>("assetWindow", child);
  }
  // Types one line into the line boxes and adds it. The Add runs when the step ends, so the next
  // line is typed in a step of its own.
  static void AddLine(const QString& number, const QString& description, const QString& count,
                      const QString& putAt) {
    // Number and count may be empty: the entry then stores a number of its own and a count of one,
    // as with the spinning wheel, which comes out as T1 and 1. A typed number such as L-7 is kept
    // as it stands.
    TypeInto(Entry<QLineEdit>("temporaryNumberBox"), number);
    TypeInto(Entry<QLineEdit>("descriptionBox"), description);
    TypeInto(Entry<QLineEdit>("countBox"), count);
    Entry<QComboBox>("putAtBox")->setCurrentText(putAt);
    PressAlt(Qt::Key_A);
  }
  // The asset window's step for a line: what it shows, then the curator picks a category and
  // saves, and leaves.
  static void SaveAssetSteps(ScriptedInput& script, MessageResponder& messages,
                             const QStringList& shown) {
    // Queued when the helper is called, not when its steps run, so a test calls the helper at the
    // point where this message falls among its others.
    messages.Expect(QStringLiteral("New Asset Record Has Been Inserted Into Database"));
    // The list is captured by value because this step runs long after the helper has returned,
    // when the caller's temporary list is gone.
    script
        .Then([shown] {
          // The order is name, location, date acquired, source, gift, loan, and callers must pass
          // their values in the same order. Name and source come over in capitals, so "Ann Lee" is
          // expected as "ANN LEE", while the location keeps its case.
          const QStringList boxes = {Asset<QLineEdit>("assetNameBox")->text(),
                                     Asset<QLineEdit>("locationBox")->text(),
                                     Asset<QLineEdit>("dateAcquiredBox")->text(),
                                     Asset<QLineEdit>("sourcedFromBox")->text(),
                                     Asset<QLineEdit>("giftBox")->text(),
                                     Asset<QLineEdit>("loanBox")->text()};
          EXPECT_EQ(boxes, shown);
          Asset<QLineEdit>("categoryBox")->setText(QStringLiteral("TOOLS"));  // as its list picks
          PressAlt(Qt::Key_S);
        })
        .Then([] { PressAlt(Qt::Key_E); });
  }
  // Rows gives one string per record with the columns joined by "|". The ifnull makes a line
  // without an asset read as 0, so a returned line ends in "|0" and an acquired one in its asset's
  // record number. Sorting by line keeps the order in which they were entered.
  QStringList LineRows() {
    return Rows(
        QStringLiteral("SELECT temporary_number, description, count, put_at, outcome, "
                       "outcome_on, ifnull(record, 0) FROM entry_lines ORDER BY line"));
  }
  // Pages count from 1. Lines are joined with a newline, so an expected phrase matches only when
  // it sits within one printed line.
  static QString PageText(const PrintedPdf& pdf, int page) {
    return pdf.Lines(page).join(QLatin1Char('\n'));
  }

  records::Party depositor_;
};

// One entry goes through its whole life: saved with two lines, the first acquired, the second
// given back, then both receipts printed. The first line is picked again after it was acquired, to
// show that a settled line is refused.
TEST_F(ObjectEntryTest, AnEntryIsSavedAndItsLinesAreAcquiredAndReturned) {
  PrintResponder printer(Folder());
  MessageResponder messages;
  ScriptedInput script;
  // Entries and exits are numbered in separate series, so the first exit is Ref("X", 1) although
  // an entry was saved before it.
  const QString e1 = Ref("E", 1);
  const QString today = Today().Shown();
  messages.Expect(QStringLiteral("Object Entry [ ") + e1 +
                  QStringLiteral(" ] Has Been Saved In The Database"));
  script
      .Then([] {
        Entry<QComboBox>("depositorBox")->setCurrentText(QStringLiteral("Ann Lee"));
        Entry<QComboBox>("ownerBox")->setCurrentText(QStringLiteral("Tom Lee"));
        Entry<QComboBox>("reasonBox")->setCurrentText(QStringLiteral("possible gift"));
        TypeInto(Entry<QLineEdit>("receivedByBox"), QStringLiteral("K. Ward"));
        Entry<QPlainTextEdit>("requirementsBox")
            ->setPlainText(QStringLiteral("Not to be cleaned or repaired."));
        // Far enough ahead to lie in the future, yet before the 2100 date used at the end to ask
        // for overdue entries.
        TypeInto(Entry<QLineEdit>("returnDueBox"), QStringLiteral("30/04/2099"));
        AddLine(QString(), QStringLiteral("Spinning wheel, oak"), QString(),
                QStringLiteral("Attic"));
      })
      .Then([] {
        AddLine(QStringLiteral("L-7"), QStringLiteral("Bundle of mill letters"),
                QStringLiteral("12"), QStringLiteral("Store B"));
        // Save is pressed in the same step as the Add and takes effect after it: the entry shown
        // next already counts two lines.
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        EXPECT_EQ(Entry<QLineEdit>("referenceBox")->text(), e1);
        EXPECT_EQ(ui::ShownRows(Entry<QTableView>("entryTable")),
                  (QList<QStringList>{{e1, today, QStringLiteral("Ann Lee"), QStringLiteral("2"),
                                       QStringLiteral("2")}}));
        EXPECT_FALSE(Entry<QPushButton>("addLineButton")->isEnabled()) << "lines are saved";
        ui::ChooseRow(Entry<QTableView>("lineTable"), 0);
        PressAlt(Qt::Key_Q);
      });
  // A possible gift is entered as a gift, from the depositor, where the line was put.
  SaveAssetSteps(script, messages,
                 {QStringLiteral("SPINNING WHEEL, OAK"), QStringLiteral("Attic"), today,
                  QStringLiteral("ANN LEE"), QStringLiteral("Y"), QString()});
  // These follow the SaveAssetSteps call because the asset's own message comes up before them. The
  // question names 1 line since just L-7 is chosen, and the last message answers the second
  // attempt on T1.
  messages.Expect(QStringLiteral("Give 1 Line(s) Back To [ Ann Lee ]\rAre You Sure?."), ui::kYes)
      .Expect(QStringLiteral("Object Exit [ ") + Ref("X", 1) +
              QStringLiteral(" ] Has Been Saved In The Database\tLines Returned  1"))
      .Expect(QStringLiteral("Line [ T1 ] Is Settled Already: acquired"));
  script
      .Then([] {
        // The size is asserted before rows[0] is read. mid(4) skips number, description, count and
        // place, leaving outcome, date and asset record: acquired, today, 1.
        const QList<QStringList> rows = ui::ShownRows(Entry<QTableView>("lineTable"));
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0].mid(4),
                  (QStringList{records::kEntryAcquired, Today().Shown(), QStringLiteral("1")}));
        ui::ChooseRow(Entry<QTableView>("lineTable"), 1);
        PressAlt(Qt::Key_U);
      })
      .Then([] {
        ui::ChooseRow(Entry<QTableView>("lineTable"), 0);
        PressAlt(Qt::Key_Q);  // settled already
      })
      .Then([] { PressAlt(Qt::Key_X); })
      .Then([] { PressAlt(Qt::Key_I); })
      .Then([] { PressAlt(Qt::Key_E); });  // everything is stored: no question
  // Up to here everything was merely queued. The lambdas that capture by reference are sound
  // because this call plays them while the test's locals are still alive.
  app::RunMainCommand(app::kObjectEntry);

  const QString iso = Today().Iso();
  EXPECT_EQ(LineRows(),
            (QStringList{QStringLiteral("T1|Spinning wheel, oak|1|Attic|acquired|") + iso +
                             QStringLiteral("|1"),
                         QStringLiteral("L-7|Bundle of mill letters|12|Store B|returned|") + iso +
                             QStringLiteral("|0")}));
  // LINE1 ties the asset back to where it came from, by entry reference and line number. LOCATION
  // is the line's own place, Attic.
  EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNAME, GIFT, LOCATION, LINE1 FROM assets")),
            QStringList{QStringLiteral("SPINNING WHEEL, OAK|Y|Attic|Object entry ") + e1 +
                        QStringLiteral(" line T1")});
  // An exit reaches entry lines through exit_entry_lines, apart from the object_exit_lines table
  // used for assets. The single row also shows that the acquired T1 was not taken along.
  EXPECT_EQ(Rows(QStringLiteral("SELECT e.reference, e.reason, e.recipient, l.temporary_number "
                                "FROM object_exits e JOIN exit_entry_lines x ON x.exit = e.exit "
                                "JOIN entry_lines l ON l.line = x.line")),
            QStringList{Ref("X", 1) + QStringLiteral("|Returned to depositor|Ann Lee|L-7")});
  EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM object_exit_lines")).isEmpty())
      << "an object left with the museum is no asset";
  // The return date, 30/04/2099, is past on 1 January 2100, so the entry would be listed if a line
  // were still held. An empty result therefore comes from both lines being settled, not from the
  // date.
  EXPECT_TRUE(records::EntriesPastReturn(Db(), records::Date{2100, 1, 1}).isEmpty())
      << "nothing is held any more";

  ASSERT_EQ(printer.Printed().size(), 2);
  // The exit receipt was asked for first, with Alt+X, and the entry receipt second, with Alt+I.
  // The indexes 0 and 1 used below rest on this order.
  EXPECT_EQ(printer.JobNames(), (QStringList{QLatin1String(loans::kExitReceiptJobName),
                                             QLatin1String(loans::kEntryReceiptJobName)}));
  const PrintedPdf exit = ReadPrintedPdf(printer.Printed()[0]);
  ASSERT_TRUE(exit.ok);
  const QString exitText = PageText(exit, 1);
  // The heading's count covers the lines of this exit, 1, not the entry's two. The 12 after the
  // description is the line's own count.
  for (const QString& expected : QStringList{
           QStringLiteral("OBJECT EXIT RECEIPT"),
           QStringLiteral("Reference: ") + Ref("X", 1) + QStringLiteral(" Date ") + today,
           QStringLiteral("Reason Returned to depositor"), QStringLiteral("Recipient Ann Lee"),
           QStringLiteral("Objects left with the museum (1)"),
           QStringLiteral("L-7 Bundle of mill letters 12")}) {
    EXPECT_TRUE(exitText.contains(expected)) << expected.toStdString() << "\n"
                                             << exitText.toStdString();
  }
  // The acquired line belongs to the same entry but stays with the museum, so it must not appear
  // on the depositor's exit receipt.
  EXPECT_FALSE(exitText.contains(QStringLiteral("Spinning"))) << exitText.toStdString();

  const PrintedPdf receipt = ReadPrintedPdf(printer.Printed()[1]);
  ASSERT_TRUE(receipt.ok);
  ASSERT_EQ(receipt.pages, 2) << "a copy for each side";
  // Both lines are expected although each was settled before printing: the entry receipt states
  // what was left, whatever became of it later. T1 is printed with the number and count that were
  // filled in for the empty boxes.
  const QStringList both = {QStringLiteral("OBJECT ENTRY RECEIPT"),
                            QStringLiteral("Reference: ") + e1 + QStringLiteral(" Date ") + today,
                            QStringLiteral("Depositor Ann Lee"),
                            QStringLiteral("1 Mill Lane"),
                            QStringLiteral("Owner Tom Lee"),
                            QStringLiteral("9 Weir Road"),
                            QStringLiteral("Reason possible gift"),
                            QStringLiteral("Received by K. Ward"),
                            QStringLiteral("Return due 30/04/2099"),
                            QStringLiteral("Not to be cleaned or repaired."),
                            QStringLiteral("T1 Spinning wheel, oak 1 Attic"),
                            QStringLiteral("L-7 Bundle of mill letters 12 Store B"),
                            QStringLiteral("For the depositor Signed"),
                            QStringLiteral("For the museum Signed")};
  for (int page = 1; page <= 2; ++page) {
    const QString text = PageText(receipt, page);
    for (const QString& expected : both) {
      EXPECT_TRUE(text.contains(expected)) << page << ": " << expected.toStdString() << "\n"
                                           << text.toStdString();
    }
  }
  EXPECT_TRUE(PageText(receipt, 1).contains(QStringLiteral("Copy for the depositor")));
  EXPECT_TRUE(PageText(receipt, 2).contains(QStringLiteral("Copy for the museum")));
}

// The same line is tried three ways: taken in without a loan chosen, which is refused; opened as
// an asset and abandoned; then taken in on the loan. The middle path must leave the line open, or
// the last could not succeed.
TEST_F(ObjectEntryTest, ALineTakenInOnALoanJoinsItAndAnAssetLeftUnsavedSettlesNothing) {
  // Loan and entry are written directly to the database, so the window meets them as existing
  // records. CreateLoan and RecordObjectEntry also complete the structs passed to them: the checks
  // below use loan.loan, loan.reference and entry.reference, none of which is set here.
  records::Loan loan{.direction = records::LoanDirection::In, .party = depositor_.party};
  ASSERT_EQ(records::CreateLoan(Db(), loan, Today()), records::LoanFault::None);
  records::ObjectEntry entry{
      .enteredOn = Today(), .depositor = depositor_.party, .reason = QStringLiteral("loan in")};
  // No count is given, and the line is stored with 1, as the LineRows check shows.
  QList<records::EntryLine> lines = {{.temporaryNumber = QStringLiteral("T1"),
                                      .description = QStringLiteral("Weaver's shuttle"),
                                      .putAt = QStringLiteral("Attic")}};
  ASSERT_EQ(records::RecordObjectEntry(Db(), entry, lines), records::EntryFault::None);

  MessageResponder messages;
  ScriptedInput script;
  messages.Expect(QStringLiteral("Must Select a Loan In From List"))
      .Expect(QLatin1String(shell::kSaveRecordQuestion), ui::kNo);
  script
      .Then([] {
        PressAlt(Qt::Key_O);  // the entry, from the list
      })
      .Then([] {
        ui::ChooseRow(Entry<QTableView>("lineTable"), 0);
        PressAlt(Qt::Key_L);  // no loan chosen yet
      })
      .Then([] { PressAlt(Qt::Key_Q); })
      .Then([] {
        EXPECT_EQ(Asset<QLineEdit>("assetNameBox")->text(), QStringLiteral("WEAVER'S SHUTTLE"));
        EXPECT_EQ(Asset<QLineEdit>("giftBox")->text(), QString()) << "left for the curator";
        PressAlt(Qt::Key_E);  // leaving unsaved asks, and No stores nothing
      })
      .Then([&] {
        // Column 4 is the outcome. It is still empty after the asset window was left with No, so
        // opening that window does not settle a line; saving the asset does.
        EXPECT_EQ(ui::ShownRows(Entry<QTableView>("lineTable")).value(0).value(4), QString());
        auto* loans = Entry<QComboBox>("loanInBox");
        // Index 0 is the entry that stands for no loan, which drew the refusal earlier, and index
        // 1 is the one loan in. The count is asserted first so that index 1 is sure to exist.
        ASSERT_EQ(loans->count(), 2);
        loans->setCurrentIndex(1);
        EXPECT_EQ(loans->currentText(), loan.reference + QStringLiteral("  Ann Lee"));
        PressAlt(Qt::Key_L);
      });
  // Taken in with Alt+L, the line arrives with loan set to Y and gift empty. The same line opened
  // with Alt+Q had its gift box empty too, unlike the line entered as a possible gift.
  SaveAssetSteps(script, messages,
                 {QStringLiteral("WEAVER'S SHUTTLE"), QStringLiteral("Attic"), Today().Shown(),
                  QStringLiteral("ANN LEE"), QString(), QStringLiteral("Y")});
  script.Then([] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kObjectEntry);

  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets")), QStringList{QStringLiteral("1")})
      << "the asset left unsaved was not stored";
  // Read back from the table so that the entry line and the loan object can both be compared with
  // the asset actually stored.
  const QString record = Rows(QStringLiteral("SELECT record FROM assets")).value(0);
  EXPECT_EQ(LineRows(), QStringList{QStringLiteral("T1|Weaver's shuttle|1|Attic|loan in|") +
                                    Today().Iso() + QStringLiteral("|") + record});
  // The asset has to be on the loan's own list as well as marked LOAN in its record; saving it
  // from the line does both.
  const QList<records::LoanObject> objects = records::LoanObjects(Db(), loan.loan);
  ASSERT_EQ(objects.size(), 1);
  EXPECT_EQ(QString::number(objects[0].record), record);
  EXPECT_EQ(objects[0].dispatchedOn, Today()) << "received today";
  EXPECT_EQ(Rows(QStringLiteral("SELECT LOAN, LINE1 FROM assets")),
            QStringList{QStringLiteral("Y|Object entry ") + entry.reference +
                        QStringLiteral(" line T1")});
}

TEST_F(ObjectEntryTest, ARefusedSaveAndTheLeaveQuestionKeepWhatWasTyped) {
  MessageResponder messages;
  ScriptedInput script;
  const QString requirements = QStringLiteral("Photograph before handling.");
  // Run after the later refusals. The first refusal can't use it, because received by and reason
  // are filled in only after that one.
  const auto typed = [&] {
    EXPECT_EQ(Entry<QPlainTextEdit>("requirementsBox")->toPlainText(), requirements);
    EXPECT_EQ(Entry<QLineEdit>("receivedByBox")->text(), QStringLiteral("K. Ward"));
    EXPECT_EQ(Entry<QComboBox>("reasonBox")->currentText(), QStringLiteral("identification"));
  };
  // Only the multi-line box is typed in: leaving asks, and Yes runs the save, which is refused.
  messages.Expect(QLatin1String(shell::kSaveRecordQuestion), ui::kYes)
      .Expect(QStringLiteral("Must Select a Depositor From List"))
      .Expect(QStringLiteral("Must Enter a Description"))
      .Expect(QStringLiteral("Must Select a Depositor From List"))
      .Expect(QStringLiteral("No Objects Listed For The Entry"))
      .Expect(QLatin1String(shell::kSaveRecordQuestion), ui::kNo);
  // Six messages come from five key presses. The first Alt+E gives two, the question and then the
  // refusal after Yes; the Add without a description, the save without a depositor, the save
  // without lines and the last Alt+E give one each.
  script
      .Then([&] {
        Entry<QPlainTextEdit>("requirementsBox")->setPlainText(requirements);
        PressAlt(Qt::Key_E);
      })
      .Then([&] {
        // Yes to the question did not close the window, because the save it started was refused.
        // Otherwise there would be no box left to read here.
        EXPECT_EQ(Entry<QPlainTextEdit>("requirementsBox")->toPlainText(), requirements);
        TypeInto(Entry<QLineEdit>("receivedByBox"), QStringLiteral("K. Ward"));
        Entry<QComboBox>("reasonBox")->setCurrentText(QStringLiteral("identification"));
        PressAlt(Qt::Key_A);  // no description
      })
      .Then([&] {
        AddLine(QStringLiteral("B1"), QStringLiteral("Clay pipe"), QStringLiteral("3"),
                QStringLiteral("Attic"));
        PressAlt(Qt::Key_S);  // no depositor
      })
      .Then([&] {
        typed();
        // The line is still in the table after the refused save. Its last three columns, outcome,
        // date and asset record, are empty as nothing has happened to it yet.
        EXPECT_EQ(ui::ShownRows(Entry<QTableView>("lineTable")),
                  (QList<QStringList>{{QStringLiteral("B1"), QStringLiteral("Clay pipe"),
                                       QStringLiteral("3"), QStringLiteral("Attic"), QString(),
                                       QString(), QString()}}));
        // With neither depositor nor lines, the first save complained of the depositor, so that
        // check comes first. The depositor must be set now for the coming save to get as far as
        // the missing lines.
        Entry<QComboBox>("depositorBox")->setCurrentText(QStringLiteral("Ann Lee"));
        ui::ChooseRow(Entry<QTableView>("lineTable"), 0);
        PressAlt(Qt::Key_G);  // back into the boxes
      })
      .Then([&] {
        // Alt+G moves the line rather than copying it: its values are back in the boxes and the
        // table is empty.
        EXPECT_EQ(Entry<QLineEdit>("descriptionBox")->text(), QStringLiteral("Clay pipe"));
        EXPECT_EQ(Entry<QLineEdit>("countBox")->text(), QStringLiteral("3"));
        EXPECT_TRUE(ui::ShownRows(Entry<QTableView>("lineTable")).isEmpty());
        // Text waiting in the line boxes does not count as a line. "Clay pipe" is typed there, yet
        // the save reports no objects, and the text must survive that refusal too.
        PressAlt(Qt::Key_S);  // no lines
      })
      .Then([&] {
        typed();
        EXPECT_EQ(Entry<QComboBox>("depositorBox")->currentText(), QStringLiteral("Ann Lee"));
        EXPECT_EQ(Entry<QLineEdit>("descriptionBox")->text(), QStringLiteral("Clay pipe"));
        PressAlt(Qt::Key_E);  // No: nothing stored
      });
  app::RunMainCommand(app::kObjectEntry);
  // Three saves were refused and the last question was answered No, so neither an entry nor a
  // stray line may be stored.
  EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM object_entries")).isEmpty());
  EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM entry_lines")).isEmpty());
}

// A new entry asked for over unsaved boxes asks first; No leaves them for a fresh entry, which is
// then left without a question.
TEST_F(ObjectEntryTest, ANewEntryOverUnsavedBoxesAsksFirst) {
  MessageResponder messages;
  messages.Expect(QLatin1String(shell::kSaveRecordQuestion), ui::kNo);
  ScriptedInput script;
  script
      .Then([] {
        TypeInto(Entry<QLineEdit>("receivedByBox"), QStringLiteral("K. Ward"));
        PressAlt(Qt::Key_N);
      })
      .Then([] {
        // An empty box shows that No dropped the typed name instead of carrying it into the fresh
        // entry.
        EXPECT_TRUE(Entry<QLineEdit>("receivedByBox")->text().isEmpty());
        PressAlt(Qt::Key_E);
      });
  app::RunMainCommand(app::kObjectEntry);
  // One call in all: the question at Alt+N. The Alt+E that follows finds nothing unsaved and must
  // not ask again.
  EXPECT_EQ(messages.Calls().size(), 1u);
}

// The line is open when the asset window is opened and settled by the time the asset is saved. The
// save has to go by the line's state in the database at that moment, not by what held when the
// window opened.
TEST_F(ObjectEntryTest, AnAssetForALineSettledMeanwhileIsNotInserted) {
  // RecordObjectEntry also fills in lines[0].line, which the step below needs to settle this very
  // line.
  records::ObjectEntry entry{.enteredOn = Today(), .depositor = depositor_.party};
  QList<records::EntryLine> lines = {{.temporaryNumber = QStringLiteral("T1"),
                                      .description = QStringLiteral("Flat iron"),
                                      .putAt = QStringLiteral("Attic")}};
  ASSERT_EQ(records::RecordObjectEntry(Db(), entry, lines), records::EntryFault::None);
  MessageResponder messages;
  // The refused asset remains unsaved in its window, so leaving that window brings up the
  // question. No then discards it.
  messages.Expect(QStringLiteral("New Asset Record Has Failed To Be Inserted Into Database"))
      .Expect(QLatin1String(shell::kSaveRecordQuestion), ui::kNo);
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_O); })
      .Then([] { PressAlt(Qt::Key_Q); })
      .Then([&] {
        // Given back from elsewhere while the asset window is open: the asset's save is refused
        // whole, the line keeps its outcome.
        ASSERT_EQ(records::SettleEntryLine(Db(), lines[0].line, records::kEntryReturned, Today()),
                  records::EntryFault::None);
        Asset<QLineEdit>("categoryBox")->setText(QStringLiteral("TOOLS"));
        Asset<QLineEdit>("usedBox")->setText(QStringLiteral("Y"));
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_E); })
      .Then([] {
        // The entry window shows the outcome written behind its back, so its table is read again
        // after the asset window closes. If the row were missing, value() would give an empty
        // string and the comparison would fail.
        EXPECT_EQ(ui::ShownRows(Entry<QTableView>("lineTable")).value(0).value(4),
                  records::kEntryReturned);
        PressAlt(Qt::Key_E);
      });
  app::RunMainCommand(app::kObjectEntry);
  // Neither half of the save may remain: no asset row, and a line that still reads returned with
  // record 0 rather than acquired with a record number.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets")), QStringList{QStringLiteral("0")});
  EXPECT_EQ(LineRows(), QStringList{QStringLiteral("T1|Flat iron|1|Attic|returned|") +
                                    Today().Iso() + QStringLiteral("|0")});
}

}  // namespace
