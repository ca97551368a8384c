// Moving objects through the real windows: a scanner's bursts in the Move window, Return To
// Normal Location, a changed location saved in the asset window, the object record, the
// history begun and corrected at start-up, and the reports printed and saved. After every path
// each asset's LOCATION is where its last movement ends.

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "app/main_window.h"
#include "listings/listing_fixture.h"
#include "listings/listing_rows.h"
#include "records/movements.h"
#include "records/object_record.h"
#include "shell/records.h"
#include "support/printed_pdf.h"
#include "ui/window.h"

namespace {

using namespace testing_support;

// Gives each test two locations and a category, and helpers that reach the windows' widgets by
// name. An asset added without a LOCATION stands in the Attic, which the expected rows rely on.
class MovementWindowsTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    AddLocation(QStringLiteral("Attic"));
    AddLocation(QStringLiteral("Store B"));
    AddCategory(QStringLiteral("TOOLS"));
  }
  // The check runs before the base class tears down, while the register can still be read.
  void TearDown() override {
    EXPECT_TRUE(records::AssetsOutOfStep(Db()).isEmpty()) << "LOCATION ends every history";
    ListingTest::TearDown();
  }
  // Reads the whole record and changes two fields, so the others keep their values. An empty
  // string leaves the number or the normal location unset. A failed assertion here leaves only
  // this helper, and the test goes on.
  void SetObject(const QString& record, const QString& number, const QString& normal) {
    records::ObjectRecord object = records::ReadObjectRecord(Db(), record.toLongLong());
    object.objectNumber = number;
    object.normalLocation = normal;
    ASSERT_EQ(records::SaveObjectRecord(Db(), object), records::ObjectRecordFault::None);
  }
  // Records the baseline movement, which takes the year's first reference; the first real move is
  // therefore Reference(2). Call it after the assets are added, so that each has a first line in
  // its history.
  void BeginHistory() { ASSERT_TRUE(records::RecordBaseline(Db(), records::Date::Today())); }
  // Gives an empty string when there is no such record, so a wrong number fails the comparison
  // instead of crashing.
  QString Location(const QString& record) {
    return Rows(QStringLiteral("SELECT LOCATION FROM assets WHERE record=") + record).value(0);
  }
  // In the year 2030, for example, Reference(2) is "M2030.2".
  static QString Reference(int n) {
    return QStringLiteral("M%1.%2").arg(records::Date::Today().year).arg(n);
  }
  // A scanner types each label and Enter, one burst after another.
  static void Scan(std::initializer_list<const char*> labels) {
    // The box is looked up on each call, since it exists only while the Move window is open. Call
    // this from a script step.
    QLineEdit* box = InWindow<QLineEdit>("moveWindow", "scanBox");
    ASSERT_NE(box, nullptr);
    for (const char* label : labels) {
      QTest::keyClicks(box, QLatin1String(label));
      QTest::keyClick(box, Qt::Key_Return);
    }
  }
  // Each row is a list of cells: asset number, object number, name, location, normal location, and
  // whatever columns follow.
  static QList<QStringList> Listed() {
    return ui::ShownRows(InWindow<QTableView>("moveWindow", "objectTable"));
  }
};

TEST_F(MovementWindowsTest, ScannedObjectsMoveTogetherInOneMovement) {
  const QString churn = AddAsset(QStringLiteral("CHURN"));
  const QString loom = AddAsset(QStringLiteral("LOOM"));
  const QString quern = AddAsset(QStringLiteral("QUERN"));
  SetObject(loom, QStringLiteral("1994.37.3"), QStringLiteral("Attic"));
  BeginHistory();
  MessageResponder messages;
  // The expectations follow the steps: the unknown number during scanning, the missing destination
  // at the first save, and the saved movement at the second.
  messages.Expect(QStringLiteral("Asset/Item Or Object Number [ 1994.99.9 ] Is Not On File"))
      .Expect(QStringLiteral("Must Select a Location From List"))
      .Expect(QStringLiteral("Movement [ ") + Reference(2) +
              QStringLiteral(" ] Has Been Saved In The Database\tMoved  2  Asset/Items"));
  ScriptedInput script;
  script
      .Then([&] {
        // Asset numbers and object numbers alike; one listed twice is listed once.
        Scan({"1", "1994.37.3", "1994.99.9", "1"});
      })
      .Then([&] {
        // Four scans leave two rows: "1" is the churn's asset number, 1994.37.3 finds the loom,
        // 1994.99.9 is not on file, and the second "1" adds nothing.
        const QList<QStringList> rows = Listed();
        ASSERT_EQ(rows.size(), 2);
        // The churn has no object number, so its second cell is empty. The loom is compared over
        // five cells to take in its normal location.
        EXPECT_EQ(rows[0].mid(0, 4), (QStringList{churn, QString(), QStringLiteral("CHURN"),
                                                  QStringLiteral("Attic")}));
        EXPECT_EQ(rows[1].mid(0, 5),
                  (QStringList{loom, QStringLiteral("1994.37.3"), QStringLiteral("LOOM"),
                               QStringLiteral("Attic"), QStringLiteral("Attic")}));
        // Focus must be back in the box even after a refused label, or the scanner's next burst
        // would be typed somewhere else.
        EXPECT_TRUE(InWindow<QLineEdit>("moveWindow", "scanBox")->hasFocus());
        // The save is refused but the list is kept, so the next step can save the same two objects
        // without scanning again.
        PressAlt(Qt::Key_S);  // no destination yet
      })
      .Then([&] {
        // The destination has to be one of the locations added in SetUp.
        InWindow<QComboBox>("moveWindow", "destinationBox")
            ->setCurrentText(QStringLiteral("Store B"));
        InWindow<QComboBox>("moveWindow", "reasonBox")->setCurrentText(QStringLiteral("Storage"));
        TypeInto(InWindow<QLineEdit>("moveWindow", "movedByBox"), QStringLiteral("J. SMITH"));
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        EXPECT_TRUE(Listed().isEmpty()) << "a saved move starts a new list";
        PressAlt(Qt::Key_E);
      });
  app::RunMainCommand(app::kMoveAssets);
  EXPECT_EQ(Location(churn), QStringLiteral("Store B"));
  EXPECT_EQ(Location(loom), QStringLiteral("Store B"));
  // The quern was never scanned, so it stays where it was.
  EXPECT_EQ(Location(quern), QStringLiteral("Attic"));
  // Both lines carry the same reference, reason and mover, and each has its own start and end.
  // Ordering by line gives the order of scanning.
  EXPECT_EQ(Rows(QStringLiteral("SELECT m.reference, m.reason, m.moved_by, l.record, "
                                "l.from_location, l.to_location FROM movements m JOIN "
                                "movement_lines l ON l.movement = m.movement WHERE m.reference='") +
                 Reference(2) + QStringLiteral("' ORDER BY l.line")),
            (QStringList{Reference(2) + QStringLiteral("|Storage|J. SMITH|") + churn +
                             QStringLiteral("|Attic|Store B"),
                         Reference(2) + QStringLiteral("|Storage|J. SMITH|") + loom +
                             QStringLiteral("|Attic|Store B")}));
}

TEST_F(MovementWindowsTest, ReturnToNormalLocationSendsEachObjectHome) {
  const QString churn =
      AddAsset(QStringLiteral("CHURN"), {{QStringLiteral("LOCATION"), QStringLiteral("Store B")}});
  const QString loom =
      AddAsset(QStringLiteral("LOOM"), {{QStringLiteral("LOCATION"), QStringLiteral("Store B")}});
  // Only the churn is given a normal location. The loom has none, so it is counted in the second
  // part of the message and is not moved.
  SetObject(churn, QString(), QStringLiteral("Attic"));
  BeginHistory();
  MessageResponder messages;
  messages.Expect(QStringLiteral("Movement [ ") + Reference(2) +
                  QStringLiteral(" ] Has Been Saved In The Database\tMoved  1  Asset/Items\r1  "
                                 "Listed Asset/Items Have No Normal Location And Stay Where They "
                                 "Are"));
  ScriptedInput script;
  script.Then([&] {
          // The assets are numbered in the order they were added, so 1 is the churn and 2 the
          // loom.
          Scan({"1", "2"});
        })
      .Then([&] { PressAlt(Qt::Key_N); })
      .Then([&] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kMoveAssets);
  EXPECT_EQ(Location(churn), QStringLiteral("Attic"));
  EXPECT_EQ(Location(loom), QStringLiteral("Store B"));
  // The history runs newest first, so entry 0 is the return. No reason or destination was chosen
  // in the window; the command supplies both.
  EXPECT_EQ(records::MovementHistory(Db(), churn.toLongLong()).value(0).reason,
            records::kReasonReturnToNormal);
}

TEST_F(MovementWindowsTest, LeavingWithObjectsListedAsksFirst) {
  AddAsset(QStringLiteral("CHURN"));
  BeginHistory();
  MessageResponder messages;
  const QString question =
      QStringLiteral("Listed Asset/Items Have Not Been Moved\rLeave Without Moving Them?");
  // The close box is answered No and Alt+E is answered Yes, so both ways out are seen to ask.
  messages.Expect(question, ui::kNo).Expect(question, ui::kYes);
  ScriptedInput script;
  script.Then([&] { Scan({"1"}); }).Then([&] { CloseBox(); }).Then([&] {
    EXPECT_EQ(Listed().size(), 1) << "No keeps the window and its list";
    PressAlt(Qt::Key_E);
  });
  app::RunMainCommand(app::kMoveAssets);
  // The one movement is the baseline; leaving with Yes recorded nothing for the listed object.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM movements")),
            QStringList{QStringLiteral("1")});
}

TEST_F(MovementWindowsTest, AChangedLocationSavedInTheAssetWindowIsAMove) {
  const QString churn = AddAsset(QStringLiteral("CHURN"));
  BeginHistory();
  MessageResponder messages;
  messages.Expect(QStringLiteral("Existing Asset Record Has Been Updated In The Database"))
      .Expect(QStringLiteral("Existing Asset Record Has Been Updated In The Database"));
  ScriptedInput script;
  script
      .Then([&] {
        // Saving with a changed location brings up the reason window before the asset's own
        // message, so the next step works in that window.
        InWindow<QLineEdit>("assetWindow", "locationBox")->setText(QStringLiteral("Store B"));
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        // The small question: Correction is offered; the person picks another.
        QComboBox* reason = InWindow<QComboBox>("moveReasonWindow", "reasonBox");
        ASSERT_NE(reason, nullptr);
        EXPECT_EQ(reason->currentText(), records::kReasonCorrection);
        reason->setCurrentText(QStringLiteral("Conservation"));
        PressAlt(Qt::Key_A);
      })
      .Then([&] {
        // Back again, closed without a choice: a correction.
        InWindow<QLineEdit>("assetWindow", "locationBox")->setText(QStringLiteral("Attic"));
        // This is a second change of location, so the reason is asked again; the following step
        // closes that window without choosing.
        PressAlt(Qt::Key_S);
      })
      .Then([&] { CloseBox(); })
      .Then([&] { PressAlt(Qt::Key_E); });
  // The churn is the only asset, so the last asset is the churn.
  app::RunMainCommand(app::kLastAsset);
  const QList<records::HistoryEntry> history = records::MovementHistory(Db(), churn.toLongLong());
  // Newest first: the correction back to the Attic, the conservation move to Store B, and the
  // baseline.
  ASSERT_EQ(history.size(), 3);
  EXPECT_EQ(history[0].reason, records::kReasonCorrection);
  EXPECT_EQ(history[1].reason, QStringLiteral("Conservation"));
  EXPECT_EQ(history[1].fromLocation, QStringLiteral("Attic"));
  EXPECT_EQ(history[1].toLocation, QStringLiteral("Store B"));
  // The move carries the working date held by the shell.
  EXPECT_EQ(history[1].movedOn, shell::App().WorkingDate);
}

TEST_F(MovementWindowsTest, ObjectRecordKeepsObjectNumbersUnique) {
  const QString churn = AddAsset(QStringLiteral("CHURN"));
  const QString loom = AddAsset(QStringLiteral("LOOM"));
  SetObject(churn, QStringLiteral("1994.37.3"), QString());
  BeginHistory();
  MessageResponder messages;
  // The refusal names the asset that already holds the number, here the churn.
  messages
      .Expect(QStringLiteral("Object Number [ 1994.37.3 ] Is Already Used By Asset/Item [ ") +
              churn + QStringLiteral(" ]"))
      .Expect(QStringLiteral("Object Record Has Been Saved In The Database"))
      .Expect(QStringLiteral("Data Changed..Save Record Now?\rAre You Sure?."), ui::kNo);
  ScriptedInput script;
  // Looks the box up by name at each use, because the window exists only while the script is
  // running.
  const auto box = [](const char* name) { return InWindow<QLineEdit>("objectRecordWindow", name); };
  script.Then([&] { PressAlt(Qt::Key_J); })
      .Then([&] {
        // The loom was added last, so it is the asset opened, and Alt+J goes from it to its object
        // record.
        EXPECT_EQ(box("assetNameBox")->text(), QStringLiteral("LOOM"));
        // The one row is the loom's line in the baseline.
        EXPECT_EQ(ui::ShownRows(InWindow<QTableView>("objectRecordWindow", "historyTable")).size(),
                  1);
        TypeInto(box("objectNumberBox"), QStringLiteral("1994.37.3"));
        // The part count is entered along with the refused number. It must stay in the window,
        // because the second save stores it without its being typed again.
        box("partsBox")->setText(QStringLiteral("3"));
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        box("objectNumberBox")->setText(QStringLiteral("1994.40.1"));
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        // This change is left unsaved. Alt+E asks about it and No drops it, so 1994.40.1 remains
        // on file.
        box("objectNumberBox")->setText(QStringLiteral("1994.40.2"));
        PressAlt(Qt::Key_E);
      })
      .Then([&] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kLastAsset);
  const records::ObjectRecord saved = records::ReadObjectRecord(Db(), loom.toLongLong());
  EXPECT_EQ(saved.objectNumber, QStringLiteral("1994.40.1"));
  EXPECT_EQ(saved.parts, 3);
}

TEST_F(MovementWindowsTest, StartUpBeginsTheHistoryAndRecordsOutsideChanges) {
  // Assets written straight into the register, as by an earlier version: no history yet.
  const QString churn = AddAsset(QStringLiteral("CHURN"));
  const QString loom = AddAsset(QStringLiteral("LOOM"));
  // Clears whatever history the register holds, lines before the movements they refer to.
  Exec(QStringLiteral("DELETE FROM movement_lines; DELETE FROM movements"));
  {
    // The braces end this responder before the next one is made. Beginning a history is expected
    // to bring up no message.
    MessageResponder none;
    shell::OpenDatabaseFile();
  }
  EXPECT_EQ(records::MovementHistory(Db(), churn.toLongLong()).value(0).note,
            records::kBaselineNote);
  // Another tool moves one of them.
  Exec(QStringLiteral("UPDATE assets SET LOCATION='Store B' WHERE record=?"), {loom});
  {
    MessageResponder messages;
    // Only the loom's LOCATION differs from the end of its history, so the count is 1 although
    // there are two assets.
    messages.Expect(
        QStringLiteral("The Location Of 1 Asset/Items Was Changed Outside The "
                       "Program\rEach Change Is Recorded As A Correction Movement "
                       "Dated Today"));
    shell::OpenDatabaseFile();
  }
  const QList<records::HistoryEntry> history = records::MovementHistory(Db(), loom.toLongLong());
  // The baseline and one correction from the Attic to Store B.
  ASSERT_EQ(history.size(), 2);
  EXPECT_EQ(history[0].reason, records::kReasonCorrection);
  EXPECT_EQ(history[0].toLocation, QStringLiteral("Store B"));
  MessageResponder none;
  // The correction brought the history level with LOCATION, so opening again finds no difference
  // to report.
  shell::OpenDatabaseFile();  // nothing more to say
}

TEST_F(MovementWindowsTest, ReportsPrintOnTheListingGridAndSaveAsCsv) {
  const QString churn = AddAsset(QStringLiteral("CHURN"));
  const QString loom = AddAsset(QStringLiteral("LOOM"));
  SetObject(loom, QStringLiteral("1994.37.3"), QStringLiteral("Store B"));
  BeginHistory();
  // The churn goes from the Attic to Store B as the second movement of the year, the one the
  // printed history must show.
  ASSERT_TRUE(records::RecordMovement(Db(),
                                      {.movedOn = records::Date::Today(),
                                       .reason = QStringLiteral("Display"),
                                       .movedBy = QStringLiteral("J. SMITH")},
                                      {{churn.toLongLong(), QStringLiteral("Store B")}})
                  .ok);
  PrintResponder printer(Folder());
  const QString csv = PathOf(QStringLiteral("away.csv"));
  // Stands in for the save dialog and answers with the test's own path. It refers to the local
  // csv, so it has to be removed before the test ends.
  ui::SetSaveFileDialogHook(
      [&](const QString&, const QString&, const QList<ui::FileFilter>&) { return QString(csv); });
  MessageResponder messages;
  messages.Expect(QStringLiteral("Report Saved As [ ") + csv + QStringLiteral(" ]"));
  ScriptedInput script;
  script
      .Then([&] {
        TypeInto(InWindow<QLineEdit>("movementHistoryReportWindow", "numberBox"), churn);
        PressAlt(Qt::Key_P);
      })
      .Then([&] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kMovementHistoryReport);
  // The first run has used up its steps, so the same script takes new ones for the second report.
  script.Then([&] { PressAlt(Qt::Key_C); }).Then([&] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kObjectsAwayReport);
  ui::SetSaveFileDialogHook(nullptr);

  // Only the history report was printed; the second report went to the file.
  ASSERT_EQ(printer.Printed().size(), 1);
  EXPECT_EQ(printer.JobNames().value(0), QStringLiteral("Tessary MovementHistory"));
  const PrintedPdf pdf = ReadPrintedPdf(printer.Printed()[0]);
  ASSERT_TRUE(pdf.ok);
  // The lines are joined into one text so that the checks don't depend on where a line falls on
  // the page.
  const QString lines = pdf.Lines(1).join(QLatin1Char('\n'));
  EXPECT_TRUE(lines.contains(QStringLiteral("ASSET/ITEM MOVEMENT HISTORY REPORT >>>>")))
      << lines.toStdString();
  EXPECT_TRUE(lines.contains(Reference(2) + QStringLiteral(" Attic Store B Display")))
      << lines.toStdString();
  EXPECT_TRUE(lines.contains(records::kBaselineNote)) << lines.toStdString();

  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(
      text.contains(QStringLiteral("Asset No,Object No,Name,Location,Normal Location,Away")))
      << text.toStdString();
  // Only the loom, at the Attic while it belongs in Store B, is away.
  EXPECT_TRUE(text.contains(loom + QStringLiteral(",1994.37.3,LOOM,Attic,Store B,Y")))
      << text.toStdString();
  // The churn has moved but has no normal location, so it can't be away from one and is left out.
  EXPECT_FALSE(text.contains(QStringLiteral("CHURN")));
}

TEST_F(MovementWindowsTest, FindAndTheDetailSearchKnowObjectNumbers) {
  AddAsset(QStringLiteral("CHURN"));
  const QString loom = AddAsset(QStringLiteral("LOOM"));
  SetObject(loom, QStringLiteral("1994.37.3"), QString());
  BeginHistory();
  shell::AppState& app = shell::App();
  {
    // An exact object number opens its asset straight away.
    MessageResponder none;
    ScriptedInput script;
    script
        .Then([] {
          TypeInto(InWindow<QLineEdit>("findAssetWindow", "searchBox"),
                   QStringLiteral("1994.37.3"));
          PressAlt(Qt::Key_S);
        })
        .Then([&] {
          EXPECT_EQ(InWindow<QLineEdit>("assetWindow", "assetNameBox")->text(),
                    QStringLiteral("LOOM"));
          PressAlt(Qt::Key_E);
        });
    app::RunMainCommand(app::kFindAsset);
  }
  {
    // The beginning of one is matched first, and every result shows its object number.
    MessageResponder messages;
    ScriptedInput script;
    // Filled inside the step because the results list is gone once the command returns; the checks
    // come afterwards.
    QStringList rows;
    script
        .Then([] {
          TypeInto(InWindow<QLineEdit>("detailSearchWindow", "searchBox"),
                   QStringLiteral("1994.37"));
          PressAlt(Qt::Key_S);
        })
        .Then([&] {
          rows = RowsOf(InWindow<QListView>("detailResultsWindow", "resultsList"));
          CloseBox();
        });
    app::RunMainCommand(app::kSearchDetails);
    // One asset gives two rows: its own line, and one telling where the text was found.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(listings::PadLeft(loom, 7))) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral("   Obj# 1994.37.3"))) << rows[0].toStdString();
    EXPECT_TRUE(rows[1].contains(QStringLiteral("Found In Object Number >>> 1994.37.3")));
    // Closing the results without choosing a row leaves no record selected.
    EXPECT_EQ(app.SelectedRecord, QStringLiteral("0"));
  }
}

}  // namespace
