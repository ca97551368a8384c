// Pictures of a condition check and an object's whole story, through the real windows: pictures
// added to a saved check and one removed (files in Images/ under the program's names, rows in
// the register), a file that is no picture refused, the pictures on the printed report, carried
// by a back-up and brought back by a restore, and gone with their asset; the object record's
// tabs of checks, loans, entries and exits, a check opened from its row.

#include <sqlite3.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include "app/main_window.h"
#include "assets/asset_window.h"
#include "assets/object_record_window.h"
#include "loans/condition_check_window.h"
#include "loans/loan_documents.h"
#include "loans/procedure_fixture.h"
#include "records/condition_checks.h"
#include "records/loans.h"
#include "records/movements.h"
#include "records/object_entries.h"
#include "records/parties.h"
#include "support/printed_pdf.h"
#include "ui/window.h"

namespace {

using namespace testing_support;

// Passed to InWindow as the window in which a child widget is looked up; the two windows can be
// open together, the check above the object record, so a lookup has to say which one it means.
const char kCheckWindow[] = "conditionCheckWindow";
const char kRecordWindow[] = "objectRecordWindow";

// A file that cannot be opened gives an empty array, the same as an empty file. Two missing files
// would therefore compare equal, so a test that keeps bytes to compare later must first assert
// that they are not empty.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixture with one asset, the loom, and a camera folder kept apart from Images/. Pictures are
// picked from camera/ and copied by the program into Images/, so a test can tell the picked file
// from its copy. The scripted steps run inside the call that opens the window, which is why
// scripts and responders are set up before that call.
class CheckPicturesTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    AddLocation(QStringLiteral("Attic"));
    AddCategory(QStringLiteral("TOOLS"));
    loom_ = AddAsset(QStringLiteral("LOOM"));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without the
    // baseline or the camera folder.
    ASSERT_TRUE(records::RecordBaseline(Db(), Today()));
    // The slash at the end matters: file names are appended straight to this string.
    camera_ = Folder() + QStringLiteral("camera/");
    ASSERT_TRUE(QDir().mkpath(camera_));
  }
  void TearDown() override {
    // The main window is reached through a shared accessor, not owned by the fixture, so one
    // opened by a test has to be destroyed here. Of these tests the back-up and the demo removal
    // open it; where there is no frame there is nothing to destroy.
    if (app::TheMainWindow().window.frame) ui::DestroyWindow(app::TheMainWindow().window);
    ProcedureTest::TearDown();
  }
  // A picture of one colour written by the camera, as `format` under `name`.
  QString Photo(const QString& name, const char* format, const QColor& colour) {
    QImage image(40, 30, QImage::Format_RGB32);
    // A QImage made from a size holds uninitialised pixels, so it is filled before it is saved.
    image.fill(colour);
    // With a format given, QImage::save goes by it and not by the suffix. That is how a test can
    // write PNG data into a file called back.jpg.
    EXPECT_TRUE(image.save(camera_ + name, format));
    return camera_ + name;
  }
  // Names without their path, sorted, so they can be compared with a fixed list. A folder that
  // does not exist gives an empty list too, which suits the check made before any picture has been
  // added.
  QStringList Images() {
    return QDir(Folder() + QStringLiteral("Images")).entryList(QDir::Files, QDir::Name);
  }
  // Each row comes back as one string, check number, asset record, file name and position, in the
  // order the pictures were added. For an asset with record 1 the first picture of check 1 reads
  // "1|1|check-1-1.jpg|1". In SQLite a null in any of the four makes the whole string null, so it
  // would not match.
  QStringList PictureRows() {
    return Rows(
        QStringLiteral("SELECT check_no || '|' || record || '|' || file_name || '|' || "
                       "position FROM condition_check_pictures ORDER BY picture"));
  }
  // Looks the list up afresh at each call, so a step gets the widget of the window now open and
  // not a pointer kept from an earlier one. Being static, it can be called from steps that capture
  // nothing.
  static QListWidget* PictureList() { return InWindow<QListWidget>(kCheckWindow, "pictureList"); }
  // A saved check of the loom with two pictures, one of them a PNG.
  qint64 CheckWithTwoPictures() {
    records::ConditionCheck check{.record = loom_.toLongLong(),
                                  .checkedOn = Today(),
                                  .checkedBy = QStringLiteral("K. WARD"),
                                  .reason = QStringLiteral("Routine"),
                                  .condition = records::kConditionFair};
    // Saving fills in check.check, the number that the expected messages, the opening of the
    // window and the return value below all depend on.
    EXPECT_EQ(records::SaveConditionCheck(Db(), check), records::CheckFault::None);
    // The answers are handed out in order, one for each file dialog, so front.jpg becomes picture
    // 1 and back.png picture 2.
    FileDialogResponder files;
    files.Answer(Photo(QStringLiteral("front.jpg"), "JPG", Qt::red))
        .Answer(Photo(QStringLiteral("back.png"), "PNG", Qt::blue));
    MessageResponder messages;
    // %1 stands for the check's number and the last figure for the picture's position, so check 1
    // gives check-1-1.jpg and check-1-2.png.
    for (const char* name : {"check-%1-1.jpg", "check-%1-2.png"}) {
      messages.Expect(QStringLiteral("Picture [ ") + QString::fromLatin1(name).arg(check.check) +
                      QStringLiteral(" ] Has Been Added To The Condition Check"));
    }
    ScriptedInput script;
    // Two additions, then Alt+E to leave the window. The script must be complete before the window
    // is opened below, because that call returns when the window is closed.
    script.Then([] { PressAlt(Qt::Key_A); }).Then([] { PressAlt(Qt::Key_A); }).Then([] {
      PressAlt(Qt::Key_E);
    });
    loans::ReviewConditionCheck(check.check);
    return check.check;
  }

  // The asset's record number as text, ready for SQL and for expected rows; it is turned into a
  // number where the records functions want one.
  QString loom_;
  QString camera_;
};

// One sitting in the check window: a refusal before the check is saved, an addition, a refused
// file, a second addition, a removal and a print. Each step checks what the step before it left
// behind, so the steps cannot be reordered without changing the messages and file answers too.
TEST_F(CheckPicturesTest, ASavedCheckTakesPicturesLosesOneRemovedAndRefusesAFileThatIsNoPicture) {
  const QString front = Photo(QStringLiteral("front.jpg"), "JPG", Qt::red);
  // A PNG under a JPEG's name is copied as what it is.
  const QString back = Photo(QStringLiteral("back.jpg"), "PNG", Qt::blue);
  // The name says PNG but the content is plain text, so the refusal must come from reading the
  // file and not from its suffix. The block around the writing closes the file, which puts the
  // text on disk before the file is picked.
  const QString notes = camera_ + QStringLiteral("notes.png");
  {
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Remember to photograph the underside.\n");
  }
  FileDialogResponder files;
  // Three answers serve four presses of Alt+A: the first press is refused because the check is not
  // saved, and no file is asked for.
  files.Answer(front).Answer(notes).Answer(back);
  PrintResponder printer(Folder());
  MessageResponder messages;
  // The messages are expected in this order. The refused notes file uses up no number: the next
  // picture is check-1-2, not check-1-3. The last message is a question and needs its answer of
  // Yes for the removal to go ahead.
  messages.Expect(QStringLiteral("Save The Condition Check Before Adding Pictures"))
      .Expect(QStringLiteral("Condition Check Has Been Saved In The Database"))
      .Expect(QStringLiteral("Picture [ check-1-1.jpg ] Has Been Added To The Condition Check"))
      .Expect(QStringLiteral("File [ notes.png ] Is Not A Picture That Can Be Shown\r"
                             "Use A JPEG, PNG, TIFF, TGA Or BMP File\rNothing Has Been Copied"))
      .Expect(QStringLiteral("Picture [ check-1-2.png ] Has Been Added To The Condition Check"))
      .Expect(QStringLiteral("Remove Picture 1 [ check-1-1.jpg ] From The Condition Check?\r"
                             "Are You Sure?."),
              ui::kYes);
  ScriptedInput script;
  // Alt+K in the object record opens a new check of the loom; the steps after it work in that
  // check window until the first Alt+E.
  script.Then([] { PressAlt(Qt::Key_K); })
      .Then([] { PressAlt(Qt::Key_A); })  // nothing saved yet to add to
      .Then([this] {
        // The refused addition left no file behind, even though the check had no number yet to
        // name one by.
        EXPECT_TRUE(Images().isEmpty());
        InWindow<QComboBox>(kCheckWindow, "conditionBox")->setCurrentText(records::kConditionPoor);
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_A); })
      .Then([] {
        EXPECT_EQ(PictureList()->count(), 1);
        PressAlt(Qt::Key_A);  // the notes
      })
      .Then([this] {
        EXPECT_EQ(Images(), QStringList{QStringLiteral("check-1-1.jpg")}) << "nothing copied";
        EXPECT_EQ(PictureList()->count(), 1);
        PressAlt(Qt::Key_A);
      })
      .Then([this] {
        // The second picture was picked as back.jpg but is kept with the suffix .png, which
        // matches its content.
        EXPECT_EQ(Images(),
                  (QStringList{QStringLiteral("check-1-1.jpg"), QStringLiteral("check-1-2.png")}));
        EXPECT_EQ(PictureRows(),
                  (QStringList{QStringLiteral("1|") + loom_ + QStringLiteral("|check-1-1.jpg|1"),
                               QStringLiteral("1|") + loom_ + QStringLiteral("|check-1-2.png|2")}));
        // The items are used by index below, so a wrong count has to stop this step. ASSERT
        // returns from the lambda alone; the later steps of the script still run.
        ASSERT_EQ(PictureList()->count(), 2);
        EXPECT_FALSE(PictureList()->item(0)->icon().isNull()) << "shown small";
        // Alt+R removes the chosen picture. Row 0 is picture 1, the one named in the question
        // expected above.
        PictureList()->setCurrentRow(0);
        PressAlt(Qt::Key_R);
      })
      .Then([] {
        EXPECT_EQ(PictureList()->count(), 1);
        // The picture left keeps its number 2 and its file name; removing picture 1 does not
        // renumber the rest.
        EXPECT_EQ(PictureList()->item(0)->text(), QStringLiteral("2"));
        // Printed after the removal, so the report must show picture 2 and nothing of picture 1.
        PressAlt(Qt::Key_P);
      })
      .Then([] { PressAlt(Qt::Key_E); })
      .Then([] { PressAlt(Qt::Key_E); });
  // Returns after the second of the two Alt+E steps, the first closing the check and the second
  // the object record. What follows therefore looks at the final state.
  assets::ShowObjectRecord(loom_.toLongLong());

  EXPECT_EQ(Images(), QStringList{QStringLiteral("check-1-2.png")});
  // Equal byte for byte, so the picture was copied as it stood and not read and written out again.
  EXPECT_EQ(Bytes(Folder() + QStringLiteral("Images/check-1-2.png")), Bytes(back))
      << "a copy of the file picked";
  EXPECT_TRUE(QFile::exists(front)) << "the picked file stays where it was";
  EXPECT_EQ(PictureRows(),
            QStringList{QStringLiteral("1|") + loom_ + QStringLiteral("|check-1-2.png|2")});

  // Fatal, because the first printed file is opened by index in the next line and again for
  // pdfimages.
  ASSERT_EQ(printer.Printed().size(), 1);
  const PrintedPdf pdf = ReadPrintedPdf(printer.Printed()[0]);
  ASSERT_TRUE(pdf.ok);
  // The lines are joined so that the heading "Pictures" and the caption under it can be checked as
  // neighbours in one search.
  const QString text = pdf.Lines(1).join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral("Pictures\n2 check-1-2.png"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("check-1-1"))) << text.toStdString();
  QProcess images;
  // pdfimages must be installed where the tests run. If it cannot be started, waitForFinished
  // returns false and the test stops at the assertion.
  images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), printer.Printed()[0]});
  ASSERT_TRUE(images.waitForFinished(30000));
  // A heading of two lines, then one line for each picture drawn.
  EXPECT_EQ(QString::fromUtf8(images.readAllStandardOutput()).trimmed().split(u'\n').size(), 3);
}

TEST_F(CheckPicturesTest, BackUpCarriesTheCheckPicturesAndRestoreBringsBackRowsAndFiles) {
  const qint64 check = CheckWithTwoPictures();
  // Rows and bytes are kept from before the loss, as the measure of what the restore brings back.
  const QStringList rows = PictureRows();
  const QString first = Folder() + QStringLiteral("Images/check-%1-1.jpg").arg(check);
  const QString second = Folder() + QStringLiteral("Images/check-%1-2.png").arg(check);
  const QByteArray firstBytes = Bytes(first);
  const QByteArray secondBytes = Bytes(second);
  // Bytes() gives an empty array for a missing file, so without these two checks the comparisons
  // after the restore could pass with nothing there.
  ASSERT_FALSE(firstBytes.isEmpty());
  ASSERT_FALSE(secondBytes.isEmpty());
  // Used twice: as the name given to the save dialog for the back-up, and as the file picked for
  // the restore.
  QString target = Folder() + QStringLiteral("stick/weekly.zip");
  ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("stick")));
  ASSERT_TRUE(app::OpenMainWindow());
  // The hook holds a reference to target and stays installed until it is cleared, so it is reset
  // after the back-up, while target still exists, and does not reach later tests.
  ui::SetSaveFileDialogHook(
      [&target](const QString&, const QString&, const QList<ui::FileFilter>&) { return target; });
  {
    MessageResponder messages;
    // The two picture files counted are those of the check, so the back-up takes in check pictures
    // and not just those of the assets.
    messages.Expect(QStringLiteral("Back-Up Completed And Checked\r") + target +
                    QStringLiteral("\rAssets/Items: 1\tPicture Files: 2"));
    ScriptedInput script;
    script.Then([] { PressAlt(Qt::Key_B); }).Then([] { PressAlt(Qt::Key_E); });
    app::RunMainCommand(app::kBackUpRestore);
  }
  ui::SetSaveFileDialogHook(nullptr);

  // The check loses its pictures, and another file takes the second one's name.
  Exec(QStringLiteral("DELETE FROM condition_check_pictures"));
  ASSERT_TRUE(QFile::remove(first));
  ASSERT_TRUE(QFile::remove(second));
  {
    QFile other(second);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("another file of that name");
  }
  {
    FileDialogResponder files;
    files.Answer(target);
    std::vector<QString> shown;
    // Takes the place of a MessageResponder here: every text is collected, and a Yes/No question
    // is answered Yes so that the restore goes on. It writes to a local of this block and is
    // cleared before the block ends.
    ui::SetMessageHook(
        [&shown](const QString&, const QString& text, ui::Buttons buttons, ui::Icon) {
          shown.push_back(text);
          return buttons == ui::Buttons::YesNo ? ui::kYes : ui::kOk;
        });
    ScriptedInput script;
    script.Then([] { PressAlt(Qt::Key_R); }).Then([] { PressAlt(Qt::Key_E); });
    app::RunMainCommand(app::kBackUpRestore);
    ui::SetMessageHook(nullptr);
    // Two messages are expected and the second is read by index, so the count is checked first.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("The Register Has Been Restored")))
        << shown[1].toStdString();
  }
  EXPECT_EQ(Bytes(first), firstBytes) << "the file is back";
  EXPECT_EQ(Bytes(second), QByteArray("another file of that name")) << "never replaced";
  // The name being taken, the restored copy gets "-restored-1" before its suffix: for check 1,
  // check-1-2.png comes back as check-1-2-restored-1.png.
  const QString beside = QStringLiteral("check-%1-2-restored-1.png").arg(check);
  EXPECT_EQ(Bytes(Folder() + QStringLiteral("Images/") + beside), secondBytes);
  QStringList expected = rows;
  // Only the file name of the second row may differ. Check number, asset and position must be as
  // they were, and the row must point to the new file, or the check would show the stranger's
  // content.
  expected[1].replace(QStringLiteral("check-%1-2.png").arg(check), beside);
  EXPECT_EQ(PictureRows(), expected) << "the rows are back, the second at its new name";
}

TEST_F(CheckPicturesTest, DeletingTheAssetTakesItsChecksPicturesWithIt) {
  CheckWithTwoPictures();
  // A second asset with no checks, there to show that the deletion keeps to the loom.
  const QString other = AddAsset(QStringLiteral("QUERN"));
  ASSERT_TRUE(records::RecordBaseline(Db(), Today()));
  ASSERT_EQ(Images().size(), 2);
  // A file of the same kind of name that no row of this asset names stays.
  ASSERT_TRUE(QFile::copy(Folder() + QStringLiteral("Images/") + Images()[0],
                          Folder() + QStringLiteral("Images/check-99-1.jpg")));
  MessageResponder messages;
  messages.Expect(QStringLiteral("Delete Asset/Item [ LOOM ]\rAre You Sure?."), ui::kYes)
      .Expect(QStringLiteral("Asset Has Been DELETED"));
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_D); });
  // The asset window takes its asset from the shared application state, so mode and record are set
  // before it is opened.
  shell::App().NewRecordMode = shell::kFalse;
  shell::App().SelectedRecord = loom_;
  assets::AssetWindow w;
  assets::OpenAssetWindow(w);
  // The script holds no Alt+E: the window ends by itself once the asset has been deleted.
  assets::RunAssetWindow(w);
  EXPECT_EQ(PictureRows(), QStringList());
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM condition_checks")),
            QStringList{QStringLiteral("0")});
  // Both pictures of the loom's check are gone, while check-99-1.jpg, alike in name and copied
  // from one of them, stays. The deletion must follow the rows of the register and not a pattern
  // of names.
  EXPECT_EQ(Images(), QStringList{QStringLiteral("check-99-1.jpg")});
  // The loom's row has left the assets table altogether; it is not just marked as deleted.
  EXPECT_EQ(Rows(QStringLiteral("SELECT record FROM assets")), QStringList{other});
}

TEST_F(CheckPicturesTest, DemoRemovalTakesTheChecksPicturesAndLeavesOtherPictures) {
  CheckWithTwoPictures();
  const QString assetPicture = Folder() + QStringLiteral("Images/loom.jpg");
  // The same bytes as the check's first picture under a name that no check row holds, so its
  // survival shows that the removal goes by the rows.
  ASSERT_TRUE(QFile::copy(Folder() + QStringLiteral("Images/") + Images()[0], assetPicture));
  ASSERT_TRUE(app::OpenMainWindow());
  MessageResponder messages;
  // The three questions come one after the other and each needs a Yes. No script is needed, as the
  // command asks them without a window of its own to be worked.
  for (const char* question :
       {"This Procedure MUST ONLY BE USED TO DELETE DEMONSTRATION DATA\rO.K. To Proceed?",
        "Delete ALL DEMO Data?\rAre You Sure?\rDeleted Data Cannot Be Recovered",
        "You Are About To Delete ALL DEMO Data?\rO.K To Proceed?\rDeleted Data Cannot Be "
        "Recovered"}) {
    messages.Expect(QLatin1String(question), ui::kYes);
  }
  messages.Expect(QStringLiteral("Demo Data Has Been Deleted"));
  app::RunMainCommand(app::kDeleteDemoData);
  EXPECT_EQ(PictureRows(), QStringList());
  EXPECT_EQ(Images(), QStringList{QStringLiteral("loom.jpg")});
}

TEST_F(CheckPicturesTest, TheObjectRecordShowsEachCheckLoanEntryAndExitAndOpensACheckFromItsRow) {
  const records::Date today = Today();
  // SaveParty fills in gallery.party, which the entry and the loan below refer to.
  records::Party gallery{.name = QStringLiteral("Ann Lee"),
                         .organisation = QStringLiteral("Town Gallery")};
  ASSERT_EQ(records::SaveParty(Db(), gallery), records::PartyFault::None);
  // The loom came by an entry, was checked, and went out on a loan (the loan's exit with it).
  records::ObjectEntry entry{.enteredOn = today, .depositor = gallery.party};
  QList<records::EntryLine> lines = {{.description = QStringLiteral("A loom")}};
  ASSERT_EQ(records::RecordObjectEntry(Db(), entry, lines), records::EntryFault::None);
  // Settling the entry's line as acquired ties it to the loom's record; the line as entered holds
  // just a description. This is what puts the entry on the loom's own tab.
  ASSERT_EQ(records::SettleEntryLine(Db(), lines[0].line, QLatin1String(records::kEntryAcquired),
                                     today, loom_.toLongLong()),
            records::EntryFault::None);
  records::ConditionCheck check{.record = loom_.toLongLong(),
                                .checkedOn = today,
                                .checkedBy = QStringLiteral("K. WARD"),
                                .reason = QLatin1String(records::kCheckReasonLoanOut),
                                .condition = records::kConditionGood,
                                .hazards = QStringLiteral("sharp shuttle"),
                                .nextCheckOn = today.AddDays(30)};
  ASSERT_EQ(records::SaveConditionCheck(Db(), check), records::CheckFault::None);
  // Saved second but with the same date as the first, so the date cannot decide the order in the
  // table: the check saved last is expected on top. Its reason and next date are left out and must
  // show as empty cells.
  records::ConditionCheck later{.record = loom_.toLongLong(),
                                .checkedOn = today,
                                .checkedBy = QStringLiteral("A. HARGREAVES"),
                                .condition = records::kConditionFair};
  ASSERT_EQ(records::SaveConditionCheck(Db(), later), records::CheckFault::None);
  records::Loan loan{.party = gallery.party, .dueOn = today.AddDays(60)};
  // CreateLoan fills in the loan's number and reference. The order of calls is fixed: the object
  // is added, the loan is agreed, and then it can be dispatched, since a loan that is still
  // requested is refused.
  ASSERT_EQ(records::CreateLoan(Db(), loan, today), records::LoanFault::None);
  ASSERT_EQ(records::AddLoanObject(Db(), loan.loan, loom_.toLongLong()), records::LoanFault::None);
  ASSERT_EQ(records::SetLoanStatus(Db(), loan.loan, QLatin1String(records::kLoanAgreed), today),
            records::LoanFault::None);
  const records::DispatchResult sent =
      records::DispatchLoan(Db(), loan.loan, {.on = today, .movedBy = QStringLiteral("K. WARD")});
  ASSERT_EQ(sent.fault, records::LoanFault::None);
  // value(0) gives a default element if the loom has no exit, so the list is not read out of range
  // and the assertion below reports the failure.
  const std::optional<records::ObjectExit> exit =
      records::ReadObjectExit(Db(), records::ExitsOf(Db(), loom_.toLongLong()).value(0).exit);
  ASSERT_TRUE(exit.has_value());

  const QString party = QStringLiteral("Ann Lee, Town Gallery");
  // Looks a table of the object record up by name at each use. The steps capture this lambda by
  // reference, which holds because they run inside ShowObjectRecord, before the test returns.
  const auto table = [](const char* name) { return InWindow<QTableView>(kRecordWindow, name); };
  ScriptedInput script;
  script
      .Then([&] {
        EXPECT_TRUE(table("historyTable")->isVisible());
        EXPECT_FALSE(table("checksTable")->isVisible());
        // The tables of the tabs not in view are filled already: the rows are read while
        // checksTable is still hidden.
        EXPECT_EQ(ui::ShownRows(table("checksTable")),
                  (QList<QStringList>{
                      {today.Shown(), QStringLiteral("A. HARGREAVES"), QString(),
                       records::kConditionFair, QString()},
                      {today.Shown(), QStringLiteral("K. WARD"), QStringLiteral("Loan out"),
                       records::kConditionGood, today.AddDays(30).Shown()}}));
        EXPECT_EQ(ui::ShownRows(table("loansTable")),
                  (QList<QStringList>{
                      {loan.reference, QStringLiteral("Out"), party, today.Shown(), QString()}}));
        EXPECT_EQ(ui::ShownRows(table("entriesTable")),
                  (QList<QStringList>{{entry.reference, today.Shown(), party,
                                       QLatin1String(records::kEntryAcquired)}}));
        // The exit's reference comes from the result of the dispatch, its reason and recipient
        // from the exit read back, so the test does not fix their wording.
        EXPECT_EQ(ui::ShownRows(table("exitsTable")),
                  (QList<QStringList>{{sent.exit, today.Shown(), exit->reason, exit->recipient}}));
        PressAlt(Qt::Key_H);
      })
      .Then([&] {
        EXPECT_TRUE(table("checksTable")->isVisible());
        EXPECT_FALSE(table("historyTable")->isVisible());
        // The table gets the focus so that Return goes to it, then row 1 is chosen, the check
        // saved first.
        table("checksTable")->setFocus();
        ui::ChooseRow(table("checksTable"), 1);
        PressKey(Qt::Key_Return);
      })
      .Then([] {
        // The check as it was saved, to read and amend.
        ASSERT_NE(InWindow<QLineEdit>(kCheckWindow, "checkedByBox"), nullptr) << "opened";
        EXPECT_EQ(InWindow<QLineEdit>(kCheckWindow, "checkedByBox")->text(),
                  QStringLiteral("K. WARD"));
        EXPECT_EQ(InWindow<QLineEdit>(kCheckWindow, "hazardsBox")->text(),
                  QStringLiteral("sharp shuttle"));
        EXPECT_EQ(InWindow<QComboBox>(kCheckWindow, "conditionBox")->currentText(),
                  records::kConditionGood);
        PressAlt(Qt::Key_E);
      })
      .Then([&] {
        // InWindow gives null once the window is closed. That the row is still chosen shows the
        // list came back as the user left it.
        EXPECT_EQ(InWindow<QWidget>(kCheckWindow, "checkedByBox"), nullptr) << "closed";
        QTableView* checks = table("checksTable");
        EXPECT_EQ(ui::ChosenRow(checks), 1) << "the row it was opened from";
        // The rectangle is in the coordinates of the viewport, so the clicks are sent to the
        // viewport and not to the table itself.
        const QRect first = checks->visualRect(checks->model()->index(0, 1));
        // A click chooses the row, a double click on it opens its check.
        QTest::mouseClick(checks->viewport(), Qt::LeftButton, {}, first.center());
        QTest::mouseDClick(checks->viewport(), Qt::LeftButton, {}, first.center());
      })
      .Then([] {
        ASSERT_NE(InWindow<QLineEdit>(kCheckWindow, "checkedByBox"), nullptr) << "opened";
        EXPECT_EQ(InWindow<QLineEdit>(kCheckWindow, "checkedByBox")->text(),
                  QStringLiteral("A. HARGREAVES"));
        PressAlt(Qt::Key_E);
      })
      .Then([] { PressAlt(Qt::Key_X); })
      .Then([&] {
        EXPECT_TRUE(table("exitsTable")->isVisible());
        // Counted from nought, so 4 is the fifth tab; Alt+X must move the tab bar as well as show
        // the table.
        EXPECT_EQ(InWindow<QTabBar>(kRecordWindow, "storyTabs")->currentIndex(), 4);
        PressAlt(Qt::Key_E);
      });
  assets::ShowObjectRecord(loom_.toLongLong());
  EXPECT_EQ(records::ConditionChecksOf(Db(), loom_.toLongLong()).size(), 2) << "nothing added";
}

// Every statement the object record runs as it opens, as SQLite plans it: each reads a range of
// an index (or a row by its key), never a whole table, whatever the register holds.
TEST_F(CheckPicturesTest, TheObjectRecordReadsItsStoryByKeysOnly) {
  // Done before tracing begins, so the statements that save the check and its pictures are not
  // collected.
  CheckWithTwoPictures();
  QStringList statements;
  // The lambda captures nothing, so that it can be passed as SQLite's plain function pointer; the
  // list comes in through the context. The expanded text has the bound values written in, which
  // lets it run again under EXPLAIN. SQLite allocates that text and may return null, so it is
  // tested, and freed with sqlite3_free.
  const auto trace = [](unsigned, void* context, void* statement, void*) -> int {
    if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement))) {
      static_cast<QStringList*>(context)->append(QString::fromUtf8(sql));
      sqlite3_free(sql);
    }
    return 0;
  };
  ScriptedInput script;
  script.Then([&] {
    // Tracing stops before the window is left, so the list holds what opening the record ran. It
    // also keeps the EXPLAIN statements below from being added to the list.
    sqlite3_trace_v2(Db().handle, 0, nullptr, nullptr);
    PressAlt(Qt::Key_E);
  });
  sqlite3_trace_v2(Db().handle, SQLITE_TRACE_STMT, trace, &statements);
  assets::ShowObjectRecord(loom_.toLongLong());
  const QStringList selects = statements.filter(QRegularExpression(QStringLiteral("^\\s*SELECT")));
  // Guards against an empty success: if the record stopped reading one of these tables, the loop
  // over the plans would have nothing to say about it and would still pass.
  for (const QString& story : {QStringLiteral("condition_checks"), QStringLiteral("loan_objects"),
                               QStringLiteral("entry_lines"), QStringLiteral("object_exit_lines"),
                               QStringLiteral("movement_lines")}) {
    EXPECT_FALSE(selects.filter(story).isEmpty()) << story.toStdString() << " is read";
  }
  for (const QString& select : selects) {
    // SQLite's plan says SEARCH where it goes by an index or a key and SCAN where it goes through
    // everything. A walk through a whole index is also called SCAN and fails here too.
    const QString plan = Rows(QStringLiteral("EXPLAIN QUERY PLAN ") + select).join(u'\n');
    EXPECT_FALSE(plan.contains(QRegularExpression(QStringLiteral("\\bSCAN\\b"))))
        << select.toStdString() << "\n"
        << plan.toStdString();
  }
}

}  // namespace
