/*
 * Runs the main window and its commands against a register of test data, then checks the windows,
 * messages, printed pages and application state that result. Tests that need the window itself go
 * through OpenMain, which loads the settings before it opens anything; the others call
 * app::RunMainCommand with no main window at all. Calls that wait for the user get their input
 * from a script of steps, so the script and the expected messages are set up before the call, and
 * the last step has to leave the window or the call does not return. State is shared through
 * shell::App() and app::TheMainWindow(), which is why tests plant stale values there and TearDown
 * removes a window still open.
 */
#include "app/main_window.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>

#include "help/help_view.h"
#include "shell/app_state.h"
#include "shell/settings.h"
#include "support/printed_pdf.h"
#include "support/register_fixture.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace {

using namespace testing_support;

// Finds a menu item by the command number stored in its data, walking the menus from left to
// right. The menu bar has to exist, so OpenMain comes first. The result is null for a number no
// item carries, and most callers use it without a check. An item without data reads as 0, so 0
// cannot serve as a command number here.
QAction* MenuAction(int command) {
  for (QAction* title : app::TheMainWindow().window.menuBar->actions()) {
    for (QAction* item : title->menu()->actions()) {
      if (item->data().toInt() == command) return item;
    }
  }
  return nullptr;
}

// Adds opening and cleaning up the main window to the register fixture. A test that wants rows or
// files to be seen at start-up puts them in place before it calls OpenMain.
class MainWindowTest : public RegisterTest {
 protected:
  // The settings are read first because the window's title and contents are built from them.
  // Handling the pending events lets showing and layout settle before a test measures anything. A
  // failed ASSERT here leaves only this helper; the calling test runs on.
  void OpenMain() {
    shell::LoadSettings();
    ASSERT_TRUE(app::OpenMainWindow());
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // Tests that end the program leave the frame null, so only a window still open is destroyed,
    // and that happens before the base fixture takes down what lies beneath it.
    if (app::TheMainWindow().window.frame) ui::DestroyWindow(app::TheMainWindow().window);
    RegisterTest::TearDown();
  }
};

// Flattens the whole menu bar into one list of texts and compares it in a single step, so a
// changed order, number, shortcut letter or separator each shows up as a difference.
TEST_F(MainWindowTest, MenuHoldsEveryCommandInOrder) {
  OpenMain();
  const QMenuBar* bar = app::TheMainWindow().window.menuBar;
  QStringList shown;
  for (const QAction* title : bar->actions()) {
    shown << QStringLiteral("[") + title->text() + QStringLiteral("]");
    for (const QAction* item : title->menu()->actions()) {
      // A separator becomes "-" and is tested for first, as it has no number or text of its own to
      // show. An ordinary item becomes its number, a space and its label, such as "2 &Select
      // Asset/Item".
      shown << (item->isSeparator()
                    ? QStringLiteral("-")
                    : QString::number(item->data().toInt()) + QLatin1Char(' ') + item->text());
    }
  }
  // The pieces join into one string before the split, so a break in the middle of a label does no
  // harm. The bar character divides the entries and therefore cannot appear in a label. Each menu
  // but the last ends with a separator; the text stops right after Program Close, since a further
  // bar would add an empty entry.
  const QStringList expected =
      QStringLiteral(
          "[&Assets]|2 &Select Asset/Item|-|3 Sorted Asset/Item &List|-|4 Location Asset/&Item "
          "List|-|"
          "5 &Edit/View Last Asset/Item|-|6 &New Asset/Item|-|7 &Find Asset/Item|-|"
          "27 Search All Asset/Item &Details|-|10 &Add/View Asset/Item Category|-|11 Add/&View "
          "Asset/Item Location|-|"
          "[&Reports]|12 &Asset/Item List Report|-|13 Asset/Item &Values Report|-|"
          "14 Asset/Item &Location Report|-|30 Asset/Item &Movement History|-|"
          "31 Movements &Between Dates|-|32 Asset/Items At A L&ocation|-|"
          "33 Asset/Items Away From &Normal Location|-|53 Loans And Checks &Due|-|"
          "[&Procedures]|29 &Move Asset/Items|-|40 &Stocktake|-|41 Print &Labels|-|"
          "50 &People And Organisations|-|51 Loans &Out|-|52 Loans &In|-|54 Object E&xit|-|55 "
          "Object &Entry|-|"
          "[&Help]|15 &View Help File|-|16 &Help File Print|-|28 Read The &Manual|-|"
          "[&Sundry]|17 &About|-|18 &Back-Up/Restore|-|19 Set Display Colours/&Font Type|-|"
          "20 &Change Insurer/Policy Details|-|21 New/Edit Society &Title|-|22 &Delete Demo Data|-|"
          "23 New Working Date|-|56 Loan &Reminder Days|-|25 &Import Asset/Items From "
          "Spreadsheet|-|"
          "26 E&xport Asset/Items To Spreadsheet|-|24 &Program Close")
          .split(QLatin1Char('|'));
  EXPECT_EQ(shown, expected);
}

TEST_F(MainWindowTest, FillsTheDesktopWithPictureTitleAndStatusBar) {
  // One plain colour fills the picture, so a pixel read after scaling still has exactly that
  // colour.
  QImage picture(64, 40, QImage::Format_RGB32);
  picture.fill(QColor(10, 120, 200));
  ASSERT_TRUE(picture.save(PathOf(QStringLiteral("Larkmoor_Mill.bmp")), "BMP"));
  // The row has to be there before OpenMain, which loads the settings; the society's name then
  // shows up at the front of the window title.
  Exec(QStringLiteral(
      "INSERT INTO sundries (WINCOLOR, SOCIETY) VALUES('WHITE', 'Larkmoor Mill Society')"));
  OpenMain();
  const app::MainWindow& main = app::TheMainWindow();
  const shell::AppState& app = shell::App();
  EXPECT_EQ(main.window.frame->windowTitle(),
            QStringLiteral("Larkmoor Mill Society -----> ASSET/ITEMS MAIN WINDOW >>>"));
  // The frame, decorations included, fits the screen's available area; the client area takes
  // what is left of the desktop, and the status bar stays at its bottom edge.
  const QRect area = main.window.frame->screen()->availableGeometry();
  EXPECT_TRUE(area.contains(main.window.frame->frameGeometry()))
      << "frame " << main.window.frame->frameGeometry().height() << " in " << area.height();
  EXPECT_EQ(main.window.frame->frameGeometry().topLeft(), area.topLeft());
  // One pixel of slack is allowed in the height, while the top left corner has to match exactly.
  EXPECT_GE(main.window.frame->frameGeometry().height(), area.height() - 1);
  const QWidget* bar = main.window.client->findChild<QWidget*>(QStringLiteral("statusBar"));
  ASSERT_NE(bar, nullptr);
  // QRect::bottom() is the last row inside the rectangle, not the one after it: in a client area
  // 600 high, a bar at the very bottom ends at 599.
  EXPECT_EQ(bar->geometry().bottom(), main.window.client->height() - 1);
  EXPECT_TRUE(main.window.frame->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(main.window.frame->windowFlags() & Qt::WindowMaximizeButtonHint);
  ASSERT_FALSE(main.picture->pixmap().isNull());
  // The picture is stretched from 64 by 40 to the full desktop width and to 90 pixels less than
  // the desktop height.
  EXPECT_EQ(main.picture->pixmap().size(), QSize(app.DesktopWidth, app.DesktopHeight - 90));
  EXPECT_EQ(main.picture->pixmap().toImage().pixelColor(5, 5), QColor(10, 120, 200));
  EXPECT_EQ(main.window.statusPrompt->text(),
            QStringLiteral(">>>> Select a Menu Item Or Exit Program <<<<"));
  EXPECT_EQ(main.window.statusDate->text(),
            QStringLiteral("Current Working Date ---> ") + app.WorkingDate);
  // The prompt takes half of the width. The tolerance covers odd widths: for 1365 the half is
  // 682.5, and both 682 and 683 pass.
  EXPECT_NEAR(main.window.statusPrompt->width(), main.window.client->width() / 2.0, 1);
  EXPECT_EQ(main.window.statusDate->geometry().right(), main.window.client->width() - 1);
}

TEST_F(MainWindowTest, MissingOrBrokenPictureLeavesTheWindowEmpty) {
  // The first pass has no picture file at all. The second writes a few bytes that begin like a
  // bitmap but are too short to hold its header. Both have to end with an empty picture and no
  // message.
  for (const QByteArray& content : {QByteArray(), QByteArray("BM\x10\x00 truncated")}) {
    if (!content.isEmpty()) {
      QFile file(PathOf(QStringLiteral("Larkmoor_Mill.bmp")));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(content);
    }
    MessageResponder none;
    OpenMain();
    EXPECT_TRUE(app::TheMainWindow().picture->pixmap().isNull());
    // Destroyed within the loop, so the second pass opens a fresh window that meets the broken
    // file.
    ui::DestroyWindow(app::TheMainWindow().window);
  }
}

TEST_F(MainWindowTest, InformationCommandsShowTheirMessages) {
  OpenMain();
  {
    // Help File Print without a help file in the register folder says so.
    MessageResponder messages;
    messages.Expect(QStringLiteral("Cannot Find [AssetHelp.txt] Help File"));
    ScriptedInput script;
    // The second step is what lets RunMainWindow return: the print command only shows its message,
    // and the loop goes on until Program Close.
    script.Then([] { MenuAction(app::kHelpPrint)->trigger(); }).Then([] {
      MenuAction(app::kProgramClose)->trigger();
    });
    app::RunMainWindow();
    EXPECT_EQ(app::TheMainWindow().window.frame, nullptr) << "Program Close ends the loop";
    for (const auto& call : messages.Calls()) {
      EXPECT_EQ(call.title, QStringLiteral("ERROR >>>"));
      EXPECT_EQ(call.buttons, ui::Buttons::Ok);
      EXPECT_EQ(call.icon, ui::Icon::Warning);
    }
  }
  // About: the title, an author line, the version and a contact line.
  QStringList about;
  // The hook stands in for the message box: it keeps the lines of the text, which are divided by
  // carriage returns, and answers OK. It holds a reference to a local variable, so it has to be
  // taken away before the test ends.
  ui::SetMessageHook([&about](const QString& title, const QString& text, ui::Buttons, ui::Icon) {
    EXPECT_EQ(title, QStringLiteral("INFORMATION >>>"));
    about = text.split(QLatin1Char('\r'));
    return ui::kOk;
  });
  app::RunMainCommand(app::kAbout);
  ui::SetMessageHook(nullptr);
  // Stops the test on any other count, because the checks below index all four lines.
  ASSERT_EQ(about.size(), 4);
  EXPECT_EQ(about[0], QStringLiteral("QUENDALE"));
  EXPECT_TRUE(about[1].endsWith(
      QStringLiteral("Free software under the GNU General Public License, version 3 or later")))
      << about[1].toStdString();
  EXPECT_EQ(about[2], QStringLiteral("Version ") + shell::App().VersionText);
  // The version macro is a string literal and joins its neighbours at compile time, so the text
  // shown is held against the version the project was built with.
  EXPECT_TRUE(about[2].startsWith(QStringLiteral("Version " QUENDALE_PROJECT_VERSION " [Build ")));
  EXPECT_FALSE(about[3].isEmpty());
}

TEST_F(MainWindowTest, RecordCommandsStopWithoutAssets) {
  const int checked[] = {app::kSelectAsset,  app::kSortedList,     app::kLocationList,
                         app::kLastAsset,    app::kFindAsset,      app::kListReport,
                         app::kValuesReport, app::kLocationReport, app::kInsurerChange};
  for (int command : checked) {
    SCOPED_TRACE(command);
    // A stale selection is planted on each pass. The "0" expected afterwards can then only come
    // from the command, not from the pass before.
    shell::App().SelectedRecord = QStringLiteral("3");
    MessageResponder messages;
    messages.Expect(QStringLiteral("No Records in [Assets] Database"));
    app::RunMainCommand(command);
    EXPECT_EQ(shell::App().RecordsExist, QStringLiteral("false"));
    EXPECT_EQ(shell::App().SelectedRecord, QStringLiteral("0"));
  }
  // Commands that work without assets open their windows at once.
  const struct {
    int command;
    const char* title;
  } open[] = {
      {app::kNewAsset, "  ENTER/EDIT/VIEW/PRINT/DELETE ASSET/ITEM DETAILS >>>"},
      {app::kCategories, "  ENTER/VIEW HISTORICAL/MUSEUM CATEGORIES >>>"},
      {app::kLocations, "  ENTER/VIEW HISTORICAL/MUSEUM LOCATIONS >>>"},
  };
  for (const auto& o : open) {
    // Planted so that the empty value seen inside the window proves that the command cleared it.
    shell::App().CallerContext = QStringLiteral("Location");  // as a location's list leaves it
    MessageResponder none;
    ScriptedInput script;
    script.Then([&] {
      EXPECT_NE(WindowTitled(QLatin1String(o.title)), nullptr) << o.title;
      EXPECT_EQ(shell::App().CallerContext, QString()) << "not a location's list";
      // Leaves the window, without which RunMainCommand would not come back for the next row of
      // the table.
      PressAlt(Qt::Key_E);
    });
    app::RunMainCommand(o.command);
  }
}

TEST_F(MainWindowTest, LastAssetOpensTheAssetWindowOnTheNewestAsset) {
  Exec(QStringLiteral("INSERT INTO assets (ASSETNO, ASSETNAME, record) VALUES('1', 'FIRST', 1)"));
  // The numbers have a gap on purpose: with two assets, a count would give 2, while the newest
  // asset is 7.
  Exec(QStringLiteral("INSERT INTO assets (ASSETNO, ASSETNAME, record) VALUES('7', 'NEWEST', 7)"));
  MessageResponder none;
  ScriptedInput script;
  script.Then([] {
    QWidget* window =
        WindowTitled(QStringLiteral("  ENTER/EDIT/VIEW/PRINT/DELETE ASSET/ITEM DETAILS >>>"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("assetNameBox"))->text(),
              QStringLiteral("NEWEST"));
    EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("numberBox"))->text(), QStringLiteral("7"));
    PressAlt(Qt::Key_B);  // stepping goes on from the newest asset
  });
  // The second step sees the effect of Alt+B: from asset 7 the window goes back over the gap to
  // asset 1.
  script.Then([] {
    QWidget* window =
        WindowTitled(QStringLiteral("  ENTER/EDIT/VIEW/PRINT/DELETE ASSET/ITEM DETAILS >>>"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("assetNameBox"))->text(),
              QStringLiteral("FIRST"));
    PressAlt(Qt::Key_E);
  });
  app::RunMainCommand(app::kLastAsset);
  EXPECT_EQ(shell::App().NewRecordMode, QStringLiteral("false"));
}

TEST_F(MainWindowTest, CloseBoxEndsTheProgramWithoutAQuestion) {
  OpenMain();
  MessageResponder none;
  ScriptedInput script;
  // The close box is the only input. The loop has to end on that alone, with no message expected
  // on the way.
  script.Then([] { CloseBox(app::TheMainWindow().window.frame); });
  app::RunMainWindow();
  EXPECT_EQ(app::TheMainWindow().window.frame, nullptr);
}

TEST_F(MainWindowTest, ViewHelpFileOpensTheSubjectsAndAChildCloseBoxClosesTheChild) {
  OpenMain();
  MessageResponder none;
  ScriptedInput script;
  QWidget* subjects = nullptr;
  // The steps run in turn: open the child from the menu, send the close request to the main
  // window, then see that only the child has gone. Program Close is still needed at the end,
  // because the first request was used up by the child.
  script.Then([] { MenuAction(app::kViewHelp)->trigger(); })
      .Then([&] {
        subjects = WindowTitled(QStringLiteral("  HELP FILE SUBJECTS SELECTION >>>"));
        ASSERT_NE(subjects, nullptr);
        EXPECT_EQ(shell::App().CallerContext, QString()) << "not a location's list";
        // The main window's close box, while a child runs, is a close request for the child.
        CloseBox(app::TheMainWindow().window.frame);
      })
      .Then([&] {
        EXPECT_EQ(WindowTitled(QStringLiteral("  HELP FILE SUBJECTS SELECTION >>>")), nullptr);
        ASSERT_NE(app::TheMainWindow().window.frame, nullptr);
        EXPECT_TRUE(app::TheMainWindow().window.frame->isVisible());
        MenuAction(app::kProgramClose)->trigger();
      });
  app::RunMainWindow();
}

TEST_F(MainWindowTest, HelpFilePrintPrintsTheWholeFileUnderTheSocietysNameWithPageNumbers) {
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDALE_SOURCE_DIR "/data/AssetHelp.txt"),
                          PathOf(QStringLiteral("AssetHelp.txt"))));
  // Set directly, since this test never loads the settings; the second line of each printed page
  // shows it.
  shell::App().SocietyName = QStringLiteral("LARKMOOR MILL SOCIETY");
  PrintResponder printer(Folder());
  MessageResponder none;
  app::RunMainCommand(app::kHelpPrint);
  ASSERT_EQ(printer.Printed().size(), 1);
  EXPECT_EQ(printer.JobNames(), QStringList{QStringLiteral("QUENDALE Help File")});
  const PrintedPdf pdf = ReadPrintedPdf(printer.Printed()[0]);
  ASSERT_TRUE(pdf.ok);
  ASSERT_GT(pdf.pages, 5) << "the whole file, not one subject";
  QStringList printed;
  for (int page = 1; page <= pdf.pages; ++page) {
    const QStringList lines = pdf.Lines(page);
    // Three heading lines and at least one line of text, so the indexes below are valid and no
    // page is printed with headings alone.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("HELP FILE [AssetHelp.txt] >>>>"));
    EXPECT_EQ(lines[1], QStringLiteral("ACCOUNT ---> LARKMOOR MILL SOCIETY"));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("Page No, :- ") + QString::number(page)))
        << lines[2].toStdString();
    // Dropping the three heading lines of each page and joining the rest gives back the running
    // text, so its first and last lines show that neither end of the file was lost.
    printed << lines.mid(3);
  }
  EXPECT_EQ(printed.first(), QStringLiteral("==== AN OVERVIEW OF QUENDALE PROGRAM ===="));
  EXPECT_EQ(printed.last(), QStringLiteral("<<>>"));
  EXPECT_TRUE(printed.contains(QStringLiteral("==== WORKING DATE ====")));
}

TEST_F(MainWindowTest, ReadTheManualOpensTheInstalledReadmeOrTheManualPage) {
  OpenMain();
  // The locations are worked out from the program's folder and listed in order of preference: the
  // README first, then the manual page.
  EXPECT_EQ(help::ManualLocations(QStringLiteral("/usr/libexec/quendale")),
            (QStringList{QStringLiteral("/usr/share/quendale/README.md"),
                         QStringLiteral("man:quendale(1)")}));
  // Here no README lies beside the program: the manual page is asked for, then how to read it
  // is said when no viewer takes it.
  QStringList asked;
  bool viewer = true;
  // The hook reads the flag each time it is called, so changing the variable later turns the
  // second run into one where no viewer takes the document.
  ui::SetOpenDocumentHook([&](const QString& location) {
    asked << location;
    return viewer;
  });
  MessageResponder messages;
  app::RunMainCommand(app::kReadManual);
  // Checked between the two runs, because the second one adds to the same list.
  EXPECT_EQ(asked, QStringList{QStringLiteral("man:quendale(1)")});
  viewer = false;
  // Expected only from here on: the first run, where the viewer accepts the page, has no message
  // to show.
  messages.Expect(
      QStringLiteral("No Viewer For The Manual Was Found\rType  man quendale  In A "
                     "Terminal\rOr Read README.md Of The Program's Source"));
  app::RunMainCommand(app::kReadManual);
  // The hook refers to local variables, so it is cleared before they go out of scope.
  ui::SetOpenDocumentHook({});
  ASSERT_NE(MenuAction(app::kReadManual), nullptr);
}

}  // namespace
