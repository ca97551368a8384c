// The preference windows through their real loops: colours and font, working date, society
// name, the insurer change and the removal of demonstration data.

#include <sqlite3.h>

#include <QCalendarWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "app/main_window.h"
#include "assets/asset_window.h"
#include "listings/asset_listing.h"
#include "listings/listing_fixture.h"
#include "preferences/colours_window.h"
#include "preferences/demo_removal.h"
#include "preferences/insurer_change.h"
#include "preferences/society_name.h"
#include "preferences/working_date.h"
#include "reports/listing_reports.h"
#include "shell/app_state.h"
#include "shell/settings.h"
#include "support/printed_pdf.h"

namespace {

using namespace testing_support;

// Asked by the colours and society name windows when they are left with unsaved edits. Yes goes
// through the same checks and save as Add, No leaves without storing.
const QString kQuestion = QStringLiteral("Data Changed..Save Record Now?\rAre You Sure?.");

// The three questions of the demonstration-data removal, in order.
QStringList DemoQuestions() {
  // The tests pick from this list by position, so its order has to be the order in which the
  // removal asks.
  return {
      QStringLiteral(
          "This Procedure MUST ONLY BE USED TO DELETE DEMONSTRATION DATA\rO.K. To Proceed?"),
      QStringLiteral("Delete ALL DEMO Data?\rAre You Sure?\rDeleted Data Cannot Be Recovered"),
      QStringLiteral("You Are About To Delete ALL DEMO Data?\rO.K To Proceed?\rDeleted Data Cannot "
                     "Be Recovered")};
}

// Adds the closing of the main window to the listing fixture. The main window is one object shared
// through TheMainWindow, so a window left open by one test would still be there for the next.
class PreferencesTest : public ListingTest {
 protected:
  void TearDown() override {
    // Tests that never open the main window, such as the insurer one, have a null frame here. The
    // window goes first, while what the base fixture set up is still in place.
    if (app::TheMainWindow().window.frame) ui::DestroyWindow(app::TheMainWindow().window);
    ListingTest::TearDown();
  }
  // Looks the box up by name at each call, because the window exists only while its command runs
  // and a pointer kept from an earlier opening would be stale.
  static QLineEdit* Box(const char* window, const char* name) {
    return InWindow<QLineEdit>(window, name);
  }
};

TEST_F(PreferencesTest, ColoursAreCheckedStoredAndTakenByWindowsOpenedAfterwards) {
  shell::LoadSettings();  // no settings row: the toolkit's colours
  ASSERT_TRUE(app::OpenMainWindow());
  // Taken before the colours change, to compare at the end with the palette of the window that
  // stayed open.
  const QPalette mainPalette = app::TheMainWindow().window.client->palette();
  const auto box = [](const char* name) { return Box("coloursWindow", name); };
  MessageResponder messages;
  // The messages are listed in the order in which they must appear, each question with the button
  // that answers it.
  messages.Expect(QStringLiteral("Cannot Save Empty Window Colour"))
      .Expect(QStringLiteral("Selected Colour [ PALE YELLOW ] Is This Correct?"), ui::kNo)
      .Expect(QStringLiteral("Selected Colour [ PALE GREEN ] Is This Correct?"), ui::kYes)
      .Expect(QStringLiteral("Only [NORMAL] Or [BOLD] Font Type Allowed"))
      .Expect(QStringLiteral("New Record Has Been Inserted Into The Database"));
  ScriptedInput script;
  // The steps run inside the loop that RunMainCommand starts below, so the whole script has to be
  // queued before the command is run.
  script
      .Then([&] {
        EXPECT_EQ(box("windowColourBox")->text(), QString());
        EXPECT_TRUE(box("fontTypeBox")->hasFocus());
        PressAlt(Qt::Key_A);  // nothing chosen yet
      })
      .Then([] { PressAlt(Qt::Key_D); })  // defaults: SYSTEM and NORMAL
      .Then([] { PressAlt(Qt::Key_1); })
      .Then([] { PressKey(Qt::Key_Return); })  // the first colour is chosen on opening: No
      .Then([] {
        // The No to PALE YELLOW left the list open, so another row can be clicked without pressing
        // Alt+1 again. The Yes to this one puts the name in the box.
        ClickRow(InWindow("colourListWindow", "colourList"), 3);  // PALE GREEN
      })
      .Then([&] {
        EXPECT_EQ(box("windowColourBox")->text(), QStringLiteral("PALE GREEN"));
        // The defaults left NORMAL here, which already fills the six places, so typing without
        // clearing would have no room. Of "italic!" the first six letters are kept and raised to
        // ITALIC, which the save then refuses.
        box("fontTypeBox")->clear();
        TypeInto(box("fontTypeBox"), QStringLiteral("italic!"));
        EXPECT_EQ(box("fontTypeBox")->text(), QStringLiteral("ITALIC")) << "six capitals at most";
        PressAlt(Qt::Key_A);
      })
      .Then([&] {
        box("fontTypeBox")->clear();
        TypeInto(box("fontTypeBox"), QStringLiteral("bold"));
        // There is still no settings row, so this save creates one and the message says Inserted,
        // where the later test with a row gets Updated.
        PressAlt(Qt::Key_A);
      })
      .Then([] { PressAlt(Qt::Key_E); });  // saved: no question
  app::RunMainCommand(app::kColoursAndFont);
  // Only the window colour and the font were changed after the defaults, so the other four colours
  // are stored under the name SYSTEM.
  EXPECT_EQ(Rows(QStringLiteral("SELECT WINCOLOR, SGCOLOR, TGCOLOR, LVCOLOR, ROCOLOR, FONT1 FROM "
                                "sundries")),
            QStringList{QStringLiteral("PALE GREEN|SYSTEM|SYSTEM|SYSTEM|SYSTEM|BOLD")});
  // The next window shows them; the main window keeps its look.
  EXPECT_EQ(shell::App().WindowColour, ui::Rgb(204, 255, 204));
  EXPECT_TRUE(shell::App().ControlFont.bold());
  EXPECT_EQ(app::TheMainWindow().window.client->palette(), mainPalette);
  ScriptedInput later;
  later.Then([] {
    QWidget* window = WindowTitled(QStringLiteral("  SET DISPLAY COLOURS/FONT TYPE >>>"));
    ASSERT_NE(window, nullptr);
    // The background belongs to the clientArea child, so its palette is read and not that of the
    // outer window.
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("clientArea"))
                  ->palette()
                  .color(QPalette::Window),
              QColor(204, 255, 204));
    EXPECT_TRUE(Box("coloursWindow", "fontTypeBox")->font().bold());
    PressAlt(Qt::Key_E);
  });
  app::RunMainCommand(app::kColoursAndFont);
}

TEST_F(PreferencesTest, WorkingDateIsCheckedAndAcceptedIntoEveryStatusBar) {
  shell::LoadSettings();
  ASSERT_TRUE(app::OpenMainWindow());
  const auto box = [] { return Box("workingDateWindow", "workingDateBox"); };
  MessageResponder messages;
  // The empty box gives the first message. 29/02/2011 gives the second, as 2011 is no leap year,
  // and 31/04/2025 the third, as April has 30 days. 29/02/2012 is a real date, so leaving with it
  // reaches the question.
  messages.Expect(QStringLiteral("Blank Date Not Allowed"))
      .Expect(QStringLiteral("Invalid Date Entered"))
      .Expect(QStringLiteral("Invalid Date Entered"))
      .Expect(QStringLiteral("Date Changed..Accept New WorkDate?\rAre You Sure?."), ui::kNo);
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_A); })
      .Then([&] {
        TypeInto(box(), QStringLiteral("29/02/2011"));
        PressAlt(Qt::Key_A);
      })
      .Then([&] {
        // setText replaces the refused date outright, where TypeInto would type into the text
        // already there.
        box()->setText(QStringLiteral("31/04/2025"));
        PressAlt(Qt::Key_A);
      })
      .Then([&] {
        box()->setText(QStringLiteral("29/02/2012"));
        PressAlt(Qt::Key_E);  // No: left without a new date
      });
  // Read before the command runs, since a No on leaving must bring the status bar back to exactly
  // this date.
  const QString before = shell::App().StatusBarDate;
  app::RunMainCommand(app::kWorkingDate);
  EXPECT_EQ(shell::App().StatusBarDate, before);

  ScriptedInput accept;
  accept.Then([&] {
    TypeInto(box(), QStringLiteral("29/02/2012"));
    // No message is queued for this step: accepting a valid date takes it at once, and the
    // question comes only when the window is left with a changed date.
    Click(InWindow<QPushButton>("workingDateWindow", "acceptButton"));
  });
  app::RunMainCommand(app::kWorkingDate);
  EXPECT_EQ(shell::App().StatusBarDate, QStringLiteral("29/02/2012"));
  // The main window was open all along, so its label has to be rewritten in place when the date is
  // accepted.
  EXPECT_EQ(app::TheMainWindow().window.statusDate->text(),
            QStringLiteral("Current Working Date ---> 29/02/2012"));
  ScriptedInput later;
  later.Then([] {
    // This window's label holds the bare date, without the words that the main window puts before
    // it.
    EXPECT_EQ(WindowTitled(QStringLiteral("  CHANGE WORKING DATE >>>"))
                  ->findChild<QLabel*>(QStringLiteral("statusDate"))
                  ->text(),
              QStringLiteral("29/02/2012"));
    PressAlt(Qt::Key_E);  // unchanged: no question
  });
  app::RunMainCommand(app::kWorkingDate);
}

// The working date is read as strictly as Date Acquired: digits in dd/mm/yyyy only.
TEST_F(PreferencesTest, WorkingDateRefusesEveryTextThatIsNotStrictlyADate) {
  shell::LoadSettings();
  ASSERT_TRUE(app::OpenMainWindow());
  const auto box = [] { return Box("workingDateWindow", "workingDateBox"); };
  // The texts fail for different reasons: a space in place of a digit, dashes, single digits, day
  // zero, month zero, letters in the day, letters in the year, and 29 February in 1900, a century
  // year not divisible by 400 and so no leap year.
  const char* const junk[] = {"1 /01/2010", "01-01-2010", "1/1/2010",   "00/01/2010",
                              "01/00/2010", "ab/01/2010", "01/01/ab99", "29/02/1900"};
  MessageResponder messages;
  ScriptedInput script;
  for (const char* text : junk) {
    messages.Expect(QStringLiteral("Invalid Date Entered"));
    // The text is captured by value because the steps run after this loop has ended, when its
    // variable is gone. The box lookup outlives the script and can be taken by reference.
    script.Then([&box, text] {
      box()->setText(QLatin1String(text));
      PressAlt(Qt::Key_A);
    });
  }
  // The box still holds the refused 29/02/1900 at the end. It differs from the date the window
  // opened with, so leaving asks even though the text is no valid date.
  messages.Expect(QStringLiteral("Date Changed..Accept New WorkDate?\rAre You Sure?."), ui::kNo);
  script.Then([] { PressAlt(Qt::Key_E); });
  const QString before = shell::App().StatusBarDate;
  app::RunMainCommand(app::kWorkingDate);
  EXPECT_EQ(shell::App().StatusBarDate, before);
}

// The picker fills the box; the working date changes only when the box's date is accepted.
TEST_F(PreferencesTest, PickedWorkingDateFillsTheBoxAndCountsOnlyWhenAccepted) {
  shell::LoadSettings();
  ASSERT_TRUE(app::OpenMainWindow());
  const auto box = [] { return Box("workingDateWindow", "workingDateBox"); };
  const QString before = shell::App().WorkingDate;
  const auto picker = [] { return WindowTitled(QStringLiteral("Select Date >>>")); };
  // Nothing is expected here: picking, cancelling a pick and accepting a valid date all pass
  // without a message.
  MessageResponder none;
  ScriptedInput script;
  // Alt+D opens the picker on top of the window, and the next step runs while it is open. The
  // second pick uses the button, so both routes are covered.
  script.Then([] { PressAlt(Qt::Key_D); })
      .Then([&] {
        ASSERT_NE(picker(), nullptr);
        // 4 May 2031 must arrive as 04/05/2031. Day and month differ, so a swap between the
        // calendar and the box would show.
        Find<QCalendarWidget>(picker(), QStringLiteral("calendar"))
            ->setSelectedDate(QDate(2031, 5, 4));
        PressAlt(Qt::Key_A);
      })
      .Then([&] {
        EXPECT_EQ(box()->text(), QStringLiteral("04/05/2031"));
        EXPECT_EQ(shell::App().WorkingDate, before) << "picked, not yet accepted";
        Click(InWindow<QPushButton>("workingDateWindow", "pickerButton"));
      })
      .Then([&] {
        ASSERT_NE(picker(), nullptr);
        PressAlt(Qt::Key_C);
      })
      .Then([&] {
        EXPECT_EQ(box()->text(), QStringLiteral("04/05/2031"))
            << "a cancelled pick changes nothing";
        EXPECT_EQ(shell::App().WorkingDate, before);
        PressAlt(Qt::Key_A);
      });
  app::RunMainCommand(app::kWorkingDate);
  // The working date and the status bar date are separate fields, and an accepted date has to
  // reach both.
  EXPECT_EQ(shell::App().WorkingDate, QStringLiteral("04/05/2031"));
  EXPECT_EQ(shell::App().StatusBarDate, QStringLiteral("04/05/2031"));
}

TEST_F(PreferencesTest, SocietyNameIsKeptEvenWithoutASettingsRow) {
  shell::LoadSettings();
  ASSERT_TRUE(app::OpenMainWindow());
  const auto box = [] { return Box("societyNameWindow", "societyNameBox"); };
  MessageResponder messages;
  // "ab" is refused on Add. Leaving then asks, and the Yes runs into the same length check, so the
  // second refusal keeps the window open for the next step. Only the longer name is stored, and
  // the last No drops what was typed after it.
  messages.Expect(QStringLiteral("Invalid Society Name [Minimum 3 Characters]"))
      .Expect(kQuestion, ui::kYes)
      .Expect(QStringLiteral("Invalid Society Name [Minimum 3 Characters]"))
      .Expect(QStringLiteral("Name Has Been Entered In The Database"))
      .Expect(kQuestion, ui::kNo);
  ScriptedInput script;
  script
      .Then([&] {
        TypeInto(box(), QStringLiteral("ab"));
        PressAlt(Qt::Key_A);
      })
      .Then([] { PressAlt(Qt::Key_E); })  // changed: Yes, but still too short
      .Then([&] {
        box()->clear();
        // The apostrophe would end an SQL text early if the name were pasted into a statement
        // unescaped. The lower case letters come out as capitals.
        TypeInto(box(), QStringLiteral("o'brien society"));
        PressAlt(Qt::Key_A);
      })
      .Then([&] {
        TypeInto(box(), QStringLiteral(" X"));
        PressAlt(Qt::Key_E);  // edited after the save: asked; No drops the edit
      });
  app::RunMainCommand(app::kSocietyTitle);
  // Saving the name had to create the row, so the colour and font columns hold a fixed set of
  // named defaults, not the SYSTEM that Alt+D gives in the colours window. The dropped " X" is
  // absent.
  EXPECT_EQ(
      Rows(QStringLiteral("SELECT WINCOLOR, SGCOLOR, TGCOLOR, LVCOLOR, ROCOLOR, FONT1, SOCIETY "
                          "FROM sundries")),
      QStringList{QStringLiteral(
          "PALE GRAY|PALE BLUE|PALE GRAY|PALE YELLOW|PALE YELLOW|NORMAL|O'BRIEN SOCIETY")});
  EXPECT_EQ(app::TheMainWindow().window.frame->windowTitle(),
            QStringLiteral("O'BRIEN SOCIETY -----> ASSET/ITEMS MAIN WINDOW >>>"));
}

TEST_F(PreferencesTest, EditsAfterASaveAreAskedAboutOnLeaving) {
  // Inserted before LoadSettings, which reads the row into the shared state. As the row exists,
  // saving the colours updates it.
  Exec(
      QStringLiteral("INSERT INTO sundries (WINCOLOR, SGCOLOR, TGCOLOR, LVCOLOR, ROCOLOR, FONT1, "
                     "SOCIETY) VALUES('PALE GRAY','PALE BLUE','PALE GRAY','PALE YELLOW',"
                     "'PALE YELLOW','NORMAL','LARKMOOR MILL SOCIETY')"));
  shell::LoadSettings();
  ASSERT_TRUE(app::OpenMainWindow());
  const QString updated = QStringLiteral("Record Has Been Updated In The Database");
  const auto colours = [this] {
    // value(0) gives an empty string when there is no row, so the comparison fails instead of
    // reading past the end of the list.
    return Rows(QStringLiteral("SELECT WINCOLOR || '|' || FONT1 FROM sundries")).value(0);
  };
  for (const int answer : {ui::kNo, ui::kYes}) {
    SCOPED_TRACE(answer == ui::kYes ? "Yes" : "No");
    // Colours: Add, then WHITE picked, then Exit.
    MessageResponder messages;
    // The first Add saves the loaded values unchanged. A window that stopped watching for edits
    // after a save would then leave without asking about WHITE.
    messages.Expect(updated)
        .Expect(QStringLiteral("Selected Colour [ WHITE ] Is This Correct?"), ui::kYes)
        .Expect(kQuestion, answer);
    // Yes saves in the ordinary way, so the Updated message follows. The window stays open
    // afterwards, which is why the script gets one more Exit below.
    if (answer == ui::kYes) messages.Expect(updated);
    ScriptedInput script;
    script.Then([] { PressAlt(Qt::Key_A); })
        .Then([] { PressAlt(Qt::Key_1); })
        .Then([] { ClickRow(InWindow("colourListWindow", "colourList"), 7); })
        .Then([] {
          EXPECT_EQ(Box("coloursWindow", "windowColourBox")->text(), QStringLiteral("WHITE"));
          PressAlt(Qt::Key_E);
        });
    if (answer == ui::kYes) script.Then([] { PressAlt(Qt::Key_E); });  // saved: closes
    app::RunMainCommand(app::kColoursAndFont);
    EXPECT_EQ(colours(), answer == ui::kYes ? QStringLiteral("WHITE|NORMAL")
                                            : QStringLiteral("PALE GRAY|NORMAL"));
    // Puts the stored colour back, so both answers start from the same row whatever the order of
    // the loop.
    Exec(QStringLiteral("UPDATE sundries SET WINCOLOR='PALE GRAY'"));
  }
  for (const int answer : {ui::kNo, ui::kYes}) {
    SCOPED_TRACE(answer == ui::kYes ? "Yes" : "No");
    // Society name: Save, then a word added, then Exit.
    const QString entered = QStringLiteral("Name Has Been Entered In The Database");
    MessageResponder messages;
    // The first message belongs to the plain save. After a No the row keeps that name, and after a
    // Yes it gains TRUST, typed in small letters and stored in capitals.
    messages.Expect(entered).Expect(kQuestion, answer);
    if (answer == ui::kYes) messages.Expect(entered);
    ScriptedInput script;
    script.Then([] { PressAlt(Qt::Key_A); }).Then([] {
      TypeInto(Box("societyNameWindow", "societyNameBox"), QStringLiteral(" trust"));
      PressAlt(Qt::Key_E);
    });
    if (answer == ui::kYes) script.Then([] { PressAlt(Qt::Key_E); });  // saved: closes
    app::RunMainCommand(app::kSocietyTitle);
    EXPECT_EQ(Rows(QStringLiteral("SELECT SOCIETY FROM sundries")),
              QStringList{answer == ui::kYes ? QStringLiteral("LARKMOOR MILL SOCIETY TRUST")
                                             : QStringLiteral("LARKMOOR MILL SOCIETY")});
    Exec(QStringLiteral("UPDATE sundries SET SOCIETY='LARKMOOR MILL SOCIETY'"));
  }
}

TEST_F(PreferencesTest, ALongerStoredSocietyNameIsShownAndKeptWhole) {
  // 79 characters, stored by an earlier build or another tool; the box takes 60 when typed.
  const QString name = QStringLiteral(
      "THE LARKMOOR MILL AND DISTRICT HISTORICAL SOCIETY AND "
      "FOLK MUSEUM TRUSTS (INC.)");
  // Guards the sample itself: the test proves something only while the name is longer than the 60
  // characters that can be typed.
  ASSERT_EQ(name.size(), 79);
  Exec(QStringLiteral("INSERT INTO sundries (WINCOLOR, SGCOLOR, TGCOLOR, LVCOLOR, ROCOLOR, FONT1, "
                      "SOCIETY) VALUES('PALE GRAY','PALE BLUE','PALE GRAY','PALE YELLOW',"
                      "'PALE YELLOW','NORMAL',?)"),
       {name});
  shell::LoadSettings();
  ASSERT_TRUE(app::OpenMainWindow());
  MessageResponder messages;
  messages.Expect(QStringLiteral("Name Has Been Entered In The Database"));
  ScriptedInput script;
  script
      .Then([&] {
        EXPECT_EQ(Box("societyNameWindow", "societyNameBox")->text(), name);
        // The save writes back what the box holds, so a name cut while being loaded would lose its
        // end in the database here.
        PressAlt(Qt::Key_A);  // saved without typing
      })
      .Then([] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kSocietyTitle);
  EXPECT_EQ(Rows(QStringLiteral("SELECT SOCIETY FROM sundries")), QStringList{name});
  EXPECT_EQ(app::TheMainWindow().window.frame->windowTitle(),
            name + QStringLiteral(" -----> ASSET/ITEMS MAIN WINDOW >>>"));
  // Opened again and left unchanged: whole, and nothing asked.
  ScriptedInput again;
  again.Then([&] {
    EXPECT_EQ(Box("societyNameWindow", "societyNameBox")->text(), name);
    PressAlt(Qt::Key_E);
  });
  app::RunMainCommand(app::kSocietyTitle);
  EXPECT_EQ(Rows(QStringLiteral("SELECT SOCIETY FROM sundries")), QStringList{name});
}

TEST_F(PreferencesTest, InsurerChangeMovesOnlyExactPairsOfAssetsStillHeld) {
  // The apostrophe, ampersand and accented letter have to survive both the search for the old pair
  // and its replacement.
  const QString insurer = QStringLiteral("O'Hara & Sons \u00e9");
  for (int i = 0; i < 3; ++i) {
    AddAsset(QStringLiteral("HELD"), {{QStringLiteral("INSURER"), insurer},
                                      {QStringLiteral("POLICYNO"), QStringLiteral("P-1")}});
  }
  // Same insurer and policy as the three held assets, but marked DELETED, so it must keep the old
  // pair and stay out of the count of 3.
  AddAsset(QStringLiteral("SOLD"), {{QStringLiteral("INSURER"), insurer},
                                    {QStringLiteral("POLICYNO"), QStringLiteral("P-1")},
                                    {QStringLiteral("DELETED"), QStringLiteral("Y")}});
  // Differs from the searched insurer in case alone, so it must not match.
  AddAsset(QStringLiteral("OTHER CASE"), {{QStringLiteral("INSURER"), insurer.toUpper()},
                                          {QStringLiteral("POLICYNO"), QStringLiteral("P-1")}});
  const auto box = [](const char* name) { return Box("insurerWindow", name); };
  MessageResponder messages;
  // The first Add meets four empty boxes and stops at the old insurer. The second lacks only the
  // new policy number. The third changes the 3 held records, and the fourth finds none, because
  // the pair it looks for has already been moved.
  messages.Expect(QStringLiteral("Cannot Accept Empty [OLD] Insurer"))
      .Expect(QStringLiteral("Cannot Accept Empty [NEW] Policy Number"))
      .Expect(QStringLiteral("Asset/Item Records Have Been Updated In The Database\tChanged  3  "
                             "Records"))
      .Expect(QStringLiteral("No Records Match Insurer/PolicyNumber to Change"));
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_A); })
      .Then([&] {
        box("oldInsurerBox")->setText(insurer);
        box("oldPolicyBox")->setText(QStringLiteral("P-1"));
        box("newInsurerBox")->setText(QStringLiteral("Mutual 'New'"));
        PressAlt(Qt::Key_A);
      })
      .Then([&] {
        box("newPolicyBox")->setText(QStringLiteral("P-2"));
        PressAlt(Qt::Key_A);
      })
      .Then([&] {
        EXPECT_EQ(box("oldInsurerBox")->text(), insurer) << "the boxes keep their texts";
        PressAlt(Qt::Key_A);  // nothing left to change
      })
      .Then([] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kInsurerChange);
  // In record order the three changed assets come first, followed by the sold one and the one in
  // capitals, both still with P-1.
  EXPECT_EQ(
      Rows(QStringLiteral("SELECT ASSETNAME, INSURER, POLICYNO FROM assets ORDER BY record")),
      (QStringList{QStringLiteral("HELD|Mutual 'New'|P-2"), QStringLiteral("HELD|Mutual 'New'|P-2"),
                   QStringLiteral("HELD|Mutual 'New'|P-2"),
                   QStringLiteral("SOLD|") + insurer + QStringLiteral("|P-1"),
                   QStringLiteral("OTHER CASE|") + insurer.toUpper() + QStringLiteral("|P-1")}));
}

TEST_F(PreferencesTest, DemoRemovalAsksThriceThenEmptiesTheRegisterKeepingTheColours) {
  Exec(
      QStringLiteral("INSERT INTO sundries (WINCOLOR, SGCOLOR, TGCOLOR, LVCOLOR, ROCOLOR, FONT1, "
                     "SOCIETY) VALUES('WHITE','WHITE','WHITE','WHITE','WHITE','BOLD','DEMO')"));
  AddCategory(QStringLiteral("FURNITURE"));
  AddLocation(QStringLiteral("Attic"));
  // 300 lines of 75 characters come to 22500 characters, enough for the file to shrink visibly
  // when it is compacted at the end.
  for (int i = 0; i < 300; ++i) {
    AddAsset(QStringLiteral("DEMO %1").arg(i),
             {{QStringLiteral("LINE1"), QString(75, QLatin1Char('m'))}});
  }
  const QStringList questions = DemoQuestions();
  for (int no = 0; no < 3; ++no) {
    SCOPED_TRACE(no);
    MessageResponder messages;
    // Each round says Yes up to question number no and refuses that one. With no = 1, question 0
    // gets Yes, question 1 gets No, and question 2 must not appear.
    for (int q = 0; q <= no; ++q) messages.Expect(questions[q], q == no ? ui::kNo : ui::kYes);
    preferences::DeleteDemoData();
    // RecordsExist holds text, not a bool. It has to read "false" after a refusal and also after
    // the failed removal below.
    EXPECT_EQ(shell::App().RecordsExist, QStringLiteral("false"));
  }
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets")),
            QStringList{QStringLiteral("300")});

  // Another program holding the register makes the removal fail whole.
  {
    store::Database other;
    ASSERT_EQ(store::OpenConnection(other, PathOf(QStringLiteral("Zovizavuro.db"))),
              store::OpenResult::Opened);
    // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first write, so the
    // removal, which works on the test's own connection, cannot get it.
    ASSERT_TRUE(store::Update(other, QStringLiteral("BEGIN IMMEDIATE")).ok);
    // Limits the wait for the lock to 50 milliseconds, so the blocked removal gives up quickly.
    sqlite3_busy_timeout(Db().handle, 50);
    MessageResponder messages;
    for (const QString& q : questions) messages.Expect(q, ui::kYes);
    messages.Expect(InUseMessage());
    messages.Expect(QStringLiteral("Demo Data Has Failed To Be Deleted"));
    preferences::DeleteDemoData();
    EXPECT_EQ(shell::App().RecordsExist, QStringLiteral("false"));
    // Gives the lock back before the real removal further down, which has to write. The count of
    // 300 then shows that the failed attempt deleted nothing.
    store::Update(other, QStringLiteral("ROLLBACK"));
    store::CloseConnection(other);
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets")),
              QStringList{QStringLiteral("300")});
  }

  shell::LoadSettings();
  ASSERT_TRUE(app::OpenMainWindow());
  const qint64 before = QFileInfo(PathOf(QStringLiteral("Zovizavuro.db"))).size();
  MessageResponder messages;
  for (const QString& q : questions) messages.Expect(q, ui::kYes);
  messages.Expect(QStringLiteral("Demo Data Has Been Deleted"));
  app::RunMainCommand(app::kDeleteDemoData);
  // Calls() keeps the messages in the order shown, so index 0 is the first question and index 2
  // the last one, with a milder icon.
  EXPECT_EQ(messages.Calls()[0].icon, ui::Icon::Stop);
  EXPECT_EQ(messages.Calls()[2].icon, ui::Icon::Question);
  // The title set by the command leaves out the [NO NAME] that the stored society name carries; it
  // appears in the title once the settings are loaded again.
  EXPECT_EQ(app::TheMainWindow().window.frame->windowTitle(),
            QStringLiteral("HISTORICAL/MUSEUM SOCIETY -----> ASSET/ITEMS MAIN WINDOW >>>"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets")), QStringList{QStringLiteral("0")});
  // FURNITURE and Attic are gone, but one category and one location are put in their place, so a
  // new asset can be entered straight away.
  EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM categories")),
            QStringList{QStringLiteral("SUNDRY|1")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM locations")),
            QStringList{QStringLiteral("AnyWhere|1")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM sundries")),
            QStringList{QStringLiteral(
                "WHITE|WHITE|WHITE|WHITE|WHITE|BOLD|[NO NAME] HISTORICAL/MUSEUM SOCIETY|1")});
  // Deleting rows does not by default make an SQLite file smaller, because freed pages are kept
  // for reuse. A smaller file shows that they were given back.
  EXPECT_LT(QFileInfo(PathOf(QStringLiteral("Zovizavuro.db"))).size(), before) << "compacted";
  EXPECT_EQ(store::NextAssetNumber(Db()), 1) << "numbering starts again";
  // At the next start the title names no society.
  shell::LoadSettings();
  EXPECT_EQ(
      shell::App().MainWindowTitle,
      QStringLiteral("[NO NAME] HISTORICAL/MUSEUM SOCIETY -----> ASSET/ITEMS MAIN WINDOW >>>"));
}

TEST_F(PreferencesTest, DemoRemovalEmptiesTheSideTablesSoNothingAttachesToTheNextAsset) {
  AddNotesTable();
  AddAsset(QStringLiteral("DEMO CLOCK"));
  AddAsset(QStringLiteral("DEMO LOOM"));
  // The note belongs to record 1, the number that the first new asset will be given again, so a
  // note left behind would turn up on that asset.
  AddNote(Db(), QStringLiteral("1"), QStringLiteral("DEMONSTRATION NOTE"));
  Exec(QStringLiteral("INSERT INTO imported_files VALUES('abc', 'demo.csv', '01/02/2026', 2)"));
  Exec(QStringLiteral("INSERT INTO backup_places (record, FOLDER) VALUES(1, '/media/stick')"));
  ASSERT_TRUE(app::OpenMainWindow());
  {
    MessageResponder messages;
    for (const QString& q : DemoQuestions()) messages.Expect(q, ui::kYes);
    messages.Expect(QStringLiteral("Demo Data Has Been Deleted"));
    app::RunMainCommand(app::kDeleteDemoData);
  }
  // Goes through the program's own list of side tables, so a table added to it later is tested
  // without a change here.
  for (const store::SideTable& table : store::SideTables()) {
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ") + table.name),
              QStringList{QStringLiteral("0")})
        << table.name.toStdString();
  }
  // The first real asset gets number 1, and nothing recorded for the demonstration comes with it.
  {
    MessageResponder messages;
    messages.Expect(QStringLiteral("New Asset Record Has Been Inserted Into Database"));
    // Set before the window is opened, so that it opens on a new record with the next free number.
    shell::App().NewRecordMode = shell::kTrue;
    assets::AssetWindow w;
    ScriptedInput script;
    script
        .Then([&] {
          EXPECT_EQ(w.numberBox->text(), QStringLiteral("1"));
          w.dateAcquiredBox->setText(QStringLiteral("17/12/2026"));
          w.giftBox->setText(QStringLiteral("Y"));
          TypeInto(w.assetNameBox, QStringLiteral("REAL LAMP"));
          w.categoryBox->setText(QStringLiteral("SUNDRY"));
          w.locationBox->setText(QStringLiteral("AnyWhere"));
          PressAlt(Qt::Key_S);
        })
        .Then([] { PressAlt(Qt::Key_E); });
    assets::OpenAssetWindow(w);
    // The queued steps run inside this call and use w by reference, so w has to live until it
    // returns.
    assets::RunAssetWindow(w);
  }
  // Shows that the asset really was saved as record 1. Without this, finding no notes for record 1
  // would prove nothing.
  EXPECT_EQ(Rows(QStringLiteral("SELECT record FROM assets")), QStringList{QStringLiteral("1")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM museum_notes WHERE record=1")),
            QStringList{QStringLiteral("0")});
}

TEST_F(PreferencesTest, ReportsAfterDemoRemovalNameNoSociety) {
  Exec(
      QStringLiteral("INSERT INTO sundries (WINCOLOR, SGCOLOR, TGCOLOR, LVCOLOR, ROCOLOR, FONT1, "
                     "SOCIETY) VALUES('WHITE','WHITE','WHITE','WHITE','WHITE','NORMAL',"
                     "'LARKMOOR MILL SOCIETY')"));
  AddAsset(QStringLiteral("DEMO CLOCK"));
  // Loads the old society name into the shared state, so a removal that changed only the stored
  // row would leave that name in memory for the report.
  shell::LoadSettings();
  ASSERT_TRUE(app::OpenMainWindow());
  MessageResponder messages;
  for (const QString& q : DemoQuestions()) messages.Expect(q, ui::kYes);
  messages.Expect(QStringLiteral("Demo Data Has Been Deleted"));
  app::RunMainCommand(app::kDeleteDemoData);
  // The main window's title is the one its command sets, until the next start.
  EXPECT_EQ(app::TheMainWindow().window.frame->windowTitle(),
            QStringLiteral("HISTORICAL/MUSEUM SOCIETY -----> ASSET/ITEMS MAIN WINDOW >>>"));
  EXPECT_EQ(shell::App().SocietyName, QStringLiteral("[NO NAME] HISTORICAL/MUSEUM SOCIETY"));
  EXPECT_EQ(shell::App().WindowColour, ui::Rgb(255, 255, 255)) << "the colours stay";
  // A report printed now, before any restart, is headed with what the row holds.
  listings::BuildAssetListing();
  // Has to be in place before the report is printed, as it collects the printed files that are
  // read below.
  PrintResponder printer(Folder());
  reports::PrintAssetListReport();
  // The register is empty by now, yet the report is still printed, as one document. Stopping here
  // on any other count keeps the index below within the list.
  ASSERT_EQ(printer.Printed().size(), 1);
  // The heading is checked in the printed file itself, from the text lines of page 1, which are
  // also shown if the check fails.
  const PrintedPdf pdf = ReadPrintedPdf(printer.Printed()[0]);
  ASSERT_TRUE(pdf.ok);
  EXPECT_TRUE(
      pdf.Lines(1).contains(QStringLiteral("ACCOUNT ---> [NO NAME] HISTORICAL/MUSEUM SOCIETY")))
      << pdf.Lines(1).join(QLatin1Char('\n')).toStdString();
}

}  // namespace
