// A stocktake through the real windows: the locations chosen and the stocktake started, a
// scanner's bursts (found, wrong place, unknown, a location label switching the location, a
// repeated scan counted once, an object without a label ticked in the list), the window closed
// and opened again on the same stocktake, and the close review writing exactly the confirmed
// movement and marking exactly the missing objects.

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "app/main_window.h"
#include "assets/object_record_window.h"
#include "listings/listing_fixture.h"
#include "records/movements.h"
#include "records/object_record.h"
#include "records/stocktake.h"
#include "support/printed_pdf.h"
#include "ui/dialogs.h"
#include "ui/window.h"

namespace {

using namespace testing_support;

// Fills a small museum database, then drives the stocktake window with scripted key presses and
// compares boxes, tables, prints and database rows with the values expected. Each test queues its
// steps in a ScriptedInput first, because they run while RunMainCommand holds the window open; the
// last step presses Alt+E to leave it. Scan and Choose act as the user, while Counts, Answer, Here
// and Text read back what the window shows, so they need that window open. What a step scans is
// checked in the step after it. The record numbers set in SetUp are shared by every step and by
// the database checks that follow the run.
class StocktakeWindowTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    AddLocation(QStringLiteral("Attic"));
    AddLocation(QStringLiteral("Store B"));
    AddLocation(QStringLiteral("Hall"));
    AddCategory(QStringLiteral("TOOLS"));
    // No LOCATION is given for the churn, the loom or the box; the tests below expect all three at
    // the Attic. With the quern at Store B and the lamp at the Hall, that makes 3, 1 and 1
    // objects.
    churn_ = AddAsset(QStringLiteral("CHURN"));
    loom_ = AddAsset(QStringLiteral("LOOM"));
    quern_ = AddAsset(QStringLiteral("QUERN"),
                      {{QStringLiteral("LOCATION"), QStringLiteral("Store B")}});
    lamp_ =
        AddAsset(QStringLiteral("LAMP"), {{QStringLiteral("LOCATION"), QStringLiteral("Hall")}});
    // The box gets no object number below, so no scan can find it and it has to be ticked in the
    // list.
    box_ = AddAsset(QStringLiteral("BOX"));
    // Taken once all five assets stand in their places, so that later moves have a history to
    // continue. It uses up the first movement, which is why the stocktake's own movement is
    // expected as number 2.
    ASSERT_TRUE(records::RecordBaseline(Db(), records::Date::Today()));
    SetNumber(churn_, QStringLiteral("1994.37.1"));
    SetNumber(loom_, QStringLiteral("1994.37.2"));
    SetNumber(quern_, QStringLiteral("2001.5"));
    SetNumber(lamp_, QStringLiteral("2010.1"));
  }
  void TearDown() override {
    // Checked after every test, and before the base class tears down, because it still reads the
    // database.
    EXPECT_TRUE(records::AssetsOutOfStep(Db()).isEmpty()) << "LOCATION ends every history";
    ListingTest::TearDown();
  }
  // Reads the whole record and saves it back with one field changed, so the other fields keep
  // their values.
  void SetNumber(const QString& record, const QString& number) {
    records::ObjectRecord object = records::ReadObjectRecord(Db(), record.toLongLong());
    object.objectNumber = number;
    ASSERT_EQ(records::SaveObjectRecord(Db(), object), records::ObjectRecordFault::None);
  }
  QString Location(const QString& record) {
    // An unknown record gives no rows, and value(0) then yields an empty string rather than
    // failing.
    return Rows(QStringLiteral("SELECT LOCATION FROM assets WHERE record=") + record).value(0);
  }
  QString Status(const QString& record) {
    return records::ReadObjectRecord(Db(), record.toLongLong()).status;
  }
  // Builds a reference from kind, this year and a running number: in 2030, Reference("ST", 1)
  // would give ST2030.1.
  static QString Reference(const char* kind, int n) {
    return QStringLiteral("%1%2.%3")
        .arg(QLatin1String(kind))
        .arg(records::Date::Today().year)
        .arg(n);
  }
  // A scanner types each code and Enter, one burst after another, faster than any person.
  static void Scan(std::initializer_list<const char*> codes) {
    QLineEdit* box = InWindow<QLineEdit>("stocktakeWindow", "scanBox");
    ASSERT_NE(box, nullptr);
    for (const char* code : codes) {
      // The codes are UTF-8 in the source, so they are decoded first; going byte by byte would
      // split é into two keys.
      for (const QChar ch : QString::fromUtf8(code)) {
        // keyClick with a char maps ASCII characters to keys; other characters need an event that
        // carries their text.
        if (ch.unicode() < 0x80) {
          QTest::keyClick(box, ch.toLatin1());
        } else {
          // A scanner set to the keyboard's layout types an accented letter as one key.
          QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
          // sendEvent delivers at once, which keeps the letter in its place between the others and
          // lets the event live on the stack.
          QApplication::sendEvent(box, &press);
        }
      }
      QTest::keyClick(box, Qt::Key_Return);
    }
  }
  static QString Text(const char* box) {
    return InWindow<QLineEdit>("stocktakeWindow", box)->text();
  }
  // Expected, found, elsewhere, not on register, missing, as the boxes show them.
  static QString Counts() {
    // The five numbers in one string let a single comparison check them together. Objects found
    // elsewhere count as expected only if their own location is part of the stocktake.
    return QStringList{Text("expectedBox"), Text("foundBox"), Text("elsewhereBox"),
                       Text("unknownBox"), Text("missingBox")}
        .join(QLatin1Char(' '));
  }
  static QString Answer() { return InWindow<QLabel>("stocktakeWindow", "answerLabel")->text(); }
  static bool AnswerIsAWarning() {
    // The style sheet's colour is the only sign of a warning read here, so this text must match
    // the colour the window sets.
    return InWindow<QLabel>("stocktakeWindow", "answerLabel")
        ->styleSheet()
        .contains(QStringLiteral("#b00000"));
  }
  // The rows of the current location's list: asset number, object number, name and where it was
  // found, the last empty until then.
  static QList<QStringList> Here() {
    return ui::ShownRows(InWindow<QTableView>("stocktakeWindow", "expectedTable"));
  }
  // Picks the location and presses Alt+A to add it. The name is read as Latin-1, so plain ASCII
  // names are what suits it.
  static void Choose(const char* location) {
    InWindow<QComboBox>("stocktakeWindow", "locationBox")->setCurrentText(QLatin1String(location));
    PressAlt(Qt::Key_A);
  }

  // Kept as text, as the tables show them and the SQL takes them; the records functions get them
  // through toLongLong.
  QString churn_, loom_, quern_, lamp_, box_;
};

TEST_F(StocktakeWindowTest, AWholeStocktakeFromStartThroughScansToTheConfirmedClose) {
  MessageResponder messages;
  // The messages in the order the steps below raise them. The close question comes twice with the
  // same text, answered No and then Yes, so the first answer can be shown to change nothing.
  messages.Expect(QStringLiteral("Must Select a Location From List"))
      .Expect(QStringLiteral("Close Stocktake [ ") + Reference("ST", 1) +
                  QStringLiteral(" ]\rMove  1  Asset/Items, Mark  1  Unlocated\rAre You Sure?."),
              ui::kNo)
      .Expect(QStringLiteral("Close Stocktake [ ") + Reference("ST", 1) +
                  QStringLiteral(" ]\rMove  1  Asset/Items, Mark  1  Unlocated\rAre You Sure?."),
              ui::kYes)
      .Expect(QStringLiteral("Stocktake [ ") + Reference("ST", 1) +
              QStringLiteral(" ] Is Closed\r") + QStringLiteral("Movement [ ") + Reference("M", 2) +
              QStringLiteral(" ] Moved  1  Asset/Items\r1  Asset/Items Marked Unlocated"));
  ScriptedInput script;
  script
      .Then([&] { PressAlt(Qt::Key_S); })  // no location chosen yet
      .Then([&] { Choose("Attic"); })
      .Then([&] { Choose("Store B"); })
      .Then([&] { Choose("Attic"); })
      .Then([&] {
        EXPECT_EQ(Text("locationsBox"), QStringLiteral("Attic, Store B")) << "each chosen once";
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        // Three objects at the Attic and one at Store B; the lamp's Hall was not chosen. With
        // nothing scanned yet, all 4 are missing.
        EXPECT_EQ(Counts(), QStringLiteral("4 0 0 0 4"));
        EXPECT_TRUE(InWindow<QLineEdit>("stocktakeWindow", "scanBox")->hasFocus());
        // The choice of locations is locked while the stocktake runs and opens again after the
        // close.
        EXPECT_FALSE(InWindow<QComboBox>("stocktakeWindow", "locationBox")->isEnabled());
        // With two locations chosen there is no current one yet, so this scan is refused and
        // leaves the counts alone.
        Scan({"1994.37.1"});
      })
      .Then([&] {
        EXPECT_EQ(Answer(), QStringLiteral("Scan A Location Label First"));
        EXPECT_TRUE(AnswerIsAWarning());
        EXPECT_EQ(Counts(), QStringLiteral("4 0 0 0 4"));
        // The attic's label, then its objects; one scanned twice; one from the hall; a code the
        // register does not know; all in one run of bursts.
        Scan({"L:Attic", "1994.37.1", "1994.37.1", "2010.1", "X-42 é", "1994.37.2"});
      })
      .Then([&] {
        EXPECT_EQ(Text("currentBox"), QStringLiteral("Attic"));
        // Found are the churn, counted once, and the loom; elsewhere is the lamp, unknown is X-42
        // é. The box and the quern are still missing: 4 = 2 + 2.
        EXPECT_EQ(Counts(), QStringLiteral("4 2 1 1 2"));
        // The label keeps only the answer to the last code of a run, which is why the repeats
        // below are scanned one to a step.
        EXPECT_EQ(Answer(), QStringLiteral("Found  1994.37.2  LOOM"));
        EXPECT_FALSE(AnswerIsAWarning());
        const QList<QStringList> here = Here();
        // Asserted because the rows are indexed next. The lamp is not among the 3, although it was
        // scanned here, since the register has it at the Hall.
        ASSERT_EQ(here.size(), 3);
        EXPECT_EQ(here[0],
                  (QStringList{churn_, QStringLiteral("1994.37.1"), QStringLiteral("CHURN"),
                               QStringLiteral("Found At Attic")}));
        EXPECT_EQ(here[1].value(3), QStringLiteral("Found At Attic"));
        EXPECT_EQ(here[2], (QStringList{box_, QString(), QStringLiteral("BOX"), QString()}));
        EXPECT_TRUE(InWindow<QLineEdit>("stocktakeWindow", "scanBox")->hasFocus());
        Scan({"2010.1"});
      })
      .Then([&] {
        EXPECT_EQ(Answer(), QStringLiteral("Wrong Place  2010.1  LAMP  (On Register At Hall)"))
            << "scanned again, still in the wrong place";
        EXPECT_TRUE(AnswerIsAWarning());
        Scan({"X-42 é"});
      })
      .Then([&] {
        EXPECT_EQ(Answer(), QString::fromUtf8("Not On Register [ X-42 é ]"));
        EXPECT_TRUE(AnswerIsAWarning());
        EXPECT_EQ(Counts(), QStringLiteral("4 2 1 1 2")) << "a repeated code is counted once";
        // The box has no label: chosen in the list and ticked.
        ui::ChooseRow(InWindow<QTableView>("stocktakeWindow", "expectedTable"), 2);
        PressAlt(Qt::Key_T);
      })
      .Then([&] {
        // The tick counts like a scan: found goes from 2 to 3 and missing from 2 to 1, leaving the
        // quern.
        EXPECT_EQ(Counts(), QStringLiteral("4 3 1 1 1"));
        EXPECT_EQ(Here().value(2).value(3), QStringLiteral("Found At Attic"));
        // Another location's label switches the list; the quern is never scanned.
        Scan({"L:Store B"});
      })
      .Then([&] {
        EXPECT_EQ(Text("currentBox"), QStringLiteral("Store B"));
        EXPECT_EQ(Here().size(), 1);
        EXPECT_EQ(Answer(), QStringLiteral("Now At  Store B"));
        // Alt+C here opens the review; the same key inside the review asks to close the stocktake.
        PressAlt(Qt::Key_C);
      })
      .Then([&] {
        QTableView* wrong = InWindow<QTableView>("stocktakeReviewWindow", "wrongPlaceTable");
        ASSERT_NE(wrong, nullptr);
        EXPECT_EQ(ui::ShownRows(wrong),
                  (QList<QStringList>{{lamp_, QStringLiteral("2010.1"), QStringLiteral("LAMP"),
                                       QStringLiteral("Hall"), QStringLiteral("Attic"),
                                       QStringLiteral("Move")}}));
        EXPECT_EQ(ui::ShownRows(InWindow<QTableView>("stocktakeReviewWindow", "missingTable")),
                  (QList<QStringList>{{quern_, QStringLiteral("2001.5"), QStringLiteral("QUERN"),
                                       QStringLiteral("Store B")}}));
        EXPECT_EQ(ui::ShownRows(InWindow<QTableView>("stocktakeReviewWindow", "unknownTable")),
                  (QList<QStringList>{{QString::fromUtf8("X-42 é"), QStringLiteral("Attic")}}));
        // Not moved, then moved after all.
        PressAlt(Qt::Key_O);
      })
      .Then([&] {
        // Column 5 is the decision for the row, which Alt+O switches between Move and Leave.
        // value() gives an empty string, not a crash, if the row is gone.
        EXPECT_EQ(ui::ShownRows(InWindow<QTableView>("stocktakeReviewWindow", "wrongPlaceTable"))
                      .value(0)
                      .value(5),
                  QStringLiteral("Leave"));
        // Switched back, as the close question is expected to count 1 object to move.
        PressAlt(Qt::Key_O);
      })
      .Then([&] {
        TypeInto(InWindow<QLineEdit>("stocktakeReviewWindow", "movedByBox"),
                 QStringLiteral("J. SMITH"));
        PressAlt(Qt::Key_C);  // answered No: nothing changes
      })
      .Then([&] {
        // After No, both the register and the status are as before, and the review stays open for
        // the second Alt+C.
        EXPECT_EQ(Location(lamp_), QStringLiteral("Hall"));
        EXPECT_EQ(Status(quern_), records::kStatusInCare);
        PressAlt(Qt::Key_C);  // Yes
      })
      .Then([&] {
        // A closed window is no longer found, so the lookup gives null.
        EXPECT_EQ(InWindow<QTableView>("stocktakeReviewWindow", "wrongPlaceTable"), nullptr);
        EXPECT_TRUE(InWindow<QComboBox>("stocktakeWindow", "locationBox")->isEnabled())
            << "ready for the next stocktake";
        EXPECT_EQ(Counts(), QStringLiteral("0 0 0 0 0"));
        PressAlt(Qt::Key_E);
      });
  app::RunMainCommand(app::kStocktake);
  EXPECT_EQ(Location(lamp_), QStringLiteral("Attic"));
  // Each row comes back with its columns joined by bars. A single row shows that the lamp alone
  // was moved; the missing quern gets a status and no movement.
  EXPECT_EQ(
      Rows(QStringLiteral("SELECT m.reason, m.moved_by, l.record, l.from_location, "
                          "l.to_location FROM movements m JOIN movement_lines l ON "
                          "l.movement = m.movement WHERE m.reference = '") +
           Reference("M", 2) + QStringLiteral("'")),
      (QStringList{QStringLiteral("Stocktake|J. SMITH|") + lamp_ + QStringLiteral("|Hall|Attic")}));
  // The baseline and the stocktake's movement; the close answered No added none.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM movements")),
            QStringList{QStringLiteral("2")});
  for (const QString& record : {churn_, loom_, lamp_, box_}) {
    EXPECT_EQ(Status(record), records::kStatusInCare) << record.toStdString();
  }
  // The quern is the one object neither scanned nor ticked, so it alone leaves the in-care status.
  EXPECT_EQ(Status(quern_), records::kStatusUnlocated);
  EXPECT_EQ(records::ReadObjectStocktakeDates(Db(), quern_.toLongLong()).unlocatedOn,
            records::Date::Today().Shown());
  EXPECT_EQ(records::ReadObjectStocktakeDates(Db(), box_.toLongLong()).lastStocktake,
            records::Date::Today().Shown());
  EXPECT_FALSE(records::RunningStocktake(Db()).has_value());
  // The object record shows both dates: the missing quern's mark, the churn's last check.
  for (const auto& [record, since] :
       {std::pair{quern_, records::Date::Today().Shown()}, std::pair{churn_, QString()}}) {
    // Being missing still counts as being checked: the quern shows today in both boxes, the churn
    // only as its last stocktake.
    assets::ObjectRecordWindow w;
    assets::OpenObjectRecordWindow(w, record.toLongLong());
    EXPECT_EQ(Find<QLineEdit>(w.window.frame, QStringLiteral("unlocatedSinceBox"))->text(), since);
    EXPECT_EQ(Find<QLineEdit>(w.window.frame, QStringLiteral("lastStocktakeBox"))->text(),
              records::Date::Today().Shown());
    ui::DestroyWindow(w.window);
  }
}

TEST_F(StocktakeWindowTest, AStocktakeLeftRunningGoesOnWhereItStopped) {
  MessageResponder messages;
  {
    // The braces end the first script before the second one is made for the reopened window.
    ScriptedInput script;
    script
        .Then([&] {
          PressAlt(Qt::Key_L);  // every location
        })
        .Then([&] {
          EXPECT_EQ(Text("locationsBox"), QStringLiteral("All Locations"));
          PressAlt(Qt::Key_S);
        })
        .Then([&] {
          Scan({"L:Store B", "2001.5", "1994.37.1", "NOPE"});
        })
        .Then([&] {
          // All 5 objects are expected now. The quern is found, the churn was scanned at Store B
          // instead of the Attic, and 3 remain. The churn is not missing as well: 5 = 1 + 1 + 3.
          EXPECT_EQ(Counts(), QStringLiteral("5 1 1 1 3"));
          // Leaving by Alt+E does not close the stocktake, so the next command finds it still
          // running.
          PressAlt(Qt::Key_E);
        });
    app::RunMainCommand(app::kStocktake);
  }
  ScriptedInput again;
  again
      .Then([&] {
        EXPECT_EQ(Answer(),
                  QStringLiteral("Stocktake ") + Reference("ST", 1) + QStringLiteral(" Resumed"));
        EXPECT_EQ(Counts(), QStringLiteral("5 1 1 1 3"));
        // The current location is restored too, so scanning could go on without its label being
        // scanned again.
        EXPECT_EQ(Text("currentBox"), QStringLiteral("Store B"));
        EXPECT_EQ(Text("locationsBox"), QStringLiteral("All Locations"));
        EXPECT_EQ(Here().value(0).value(3), QStringLiteral("Found At Store B"));
        EXPECT_TRUE(InWindow<QLineEdit>("stocktakeWindow", "scanBox")->hasFocus());
        // NOPE was first scanned at Store B; scanning it again at the Hall, in a new window, must
        // not count it twice.
        Scan({"L:Hall", "2010.1", "NOPE"});
      })
      .Then([&] {
        // Only the lamp changes the numbers, from missing to found; the loom and the box are left.
        EXPECT_EQ(Counts(), QStringLiteral("5 2 1 1 2"));
        PressAlt(Qt::Key_E);
      });
  app::RunMainCommand(app::kStocktake);
  // The second opening continued the same stocktake rather than starting another.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM stocktakes")),
            QStringList{QStringLiteral("1")});
}

TEST_F(StocktakeWindowTest, TheChecklistAndTheResultPrintAndTheResultSavesAsCsv) {
  PrintResponder printer(Folder());
  const QString csv = PathOf(QStringLiteral("result.csv"));
  // Answers the save dialog with the path. The hook holds csv by reference, so it is removed after
  // the run, before csv goes out of scope.
  ui::SetSaveFileDialogHook(
      [&](const QString&, const QString&, const QList<ui::FileFilter>&) { return QString(csv); });
  MessageResponder messages;
  messages.Expect(QStringLiteral("Report Saved As [ ") + csv + QStringLiteral(" ]"));
  ScriptedInput script;
  // After the scans, Alt+H prints the checklist, Alt+R prints the result and Alt+V saves the CSV.
  // The checks below rely on the two prints coming in that order.
  script.Then([&] { Choose("Attic"); })
      .Then([&] { PressAlt(Qt::Key_S); })
      .Then([&] {
        // No location label comes first: with a single location chosen, the scans are taken as
        // made at the Attic.
        Scan({"1994.37.1", "2010.1", "NOPE"});
      })
      .Then([&] { PressAlt(Qt::Key_H); })
      .Then([&] { PressAlt(Qt::Key_R); })
      .Then([&] { PressAlt(Qt::Key_V); })
      .Then([&] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kStocktake);
  ui::SetSaveFileDialogHook(nullptr);

  // Asserted because both prints are opened by index below.
  ASSERT_EQ(printer.Printed().size(), 2);
  EXPECT_EQ(printer.JobNames(), (QStringList{QStringLiteral("Tessary StocktakeChecklist"),
                                             QStringLiteral("Tessary StocktakeResult")}));
  const PrintedPdf checklist = ReadPrintedPdf(printer.Printed()[0]);
  ASSERT_TRUE(checklist.ok);
  // The first page's lines are joined into one text, so each expected line can be looked for
  // wherever it stands.
  const QString listed = checklist.Lines(1).join(QLatin1Char('\n'));
  EXPECT_TRUE(listed.contains(QStringLiteral("STOCKTAKE ") + Reference("ST", 1) +
                              QStringLiteral(" CHECKLIST >>>>")))
      << listed.toStdString();
  EXPECT_TRUE(listed.contains(QStringLiteral("LOCATION: Attic (3 Asset/Items)")))
      << listed.toStdString();
  // The churn was scanned: ticked; the box was not.
  EXPECT_TRUE(
      listed.contains(QStringLiteral("[ X ] ") + churn_ + QStringLiteral(" 1994.37.1 CHURN")))
      << listed.toStdString();
  // With no object number, the name follows the asset number directly.
  EXPECT_TRUE(listed.contains(QStringLiteral("[ ] ") + box_ + QStringLiteral(" BOX")))
      << listed.toStdString();

  const PrintedPdf result = ReadPrintedPdf(printer.Printed()[1]);
  ASSERT_TRUE(result.ok);
  const QString printed = result.Lines(1).join(QLatin1Char('\n'));
  // Of the 3 expected at the Attic the churn is found and the loom and box are missing; the lamp
  // counts only as elsewhere, because its Hall is not part of this stocktake. An unknown code
  // shows a dash for its place on the register.
  for (const QString& line : QStringList{
           QStringLiteral("Expected 3 Found 1 Found Elsewhere 1 Not On Register 1 Missing 2"),
           QStringLiteral("FOUND IN THE WRONG PLACE (1)"),
           QStringLiteral("2010.1 LAMP Hall / Attic"), QStringLiteral("MISSING (2)"),
           QStringLiteral("1994.37.2 LOOM Attic"), QStringLiteral("NOT ON REGISTER (1)"),
           QStringLiteral("NOPE - / Attic")}) {
    EXPECT_TRUE(printed.contains(line)) << line.toStdString() << "\n" << printed.toStdString();
  }

  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  // Empty columns keep their commas: the box has no object number and no place found, and NOPE has
  // no asset number, name or place on the register. The order of the rows is not checked.
  for (const QString& line : QStringList{
           QStringLiteral("Result,Asset No,Object No,Name,On Register At,Found At"),
           QStringLiteral("Wrong Place,") + lamp_ + QStringLiteral(",2010.1,LAMP,Hall,Attic"),
           QStringLiteral("Missing,") + box_ + QStringLiteral(",,BOX,Attic,"),
           QStringLiteral("Not On Register,,NOPE,,,Attic")}) {
    EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
  }
}

}  // namespace
