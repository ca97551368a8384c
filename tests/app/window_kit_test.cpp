// The window kit's controls as a person meets them in the program's own windows: a table chosen
// from with the keys and sorted by its headings (the import window's problems), a combo changed
// from the keyboard (the export window's file type), a date box typed and picked (the working
// date) and a box of several lines (the help text).

#include <QAccessible>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/main_window.h"
#include "exchange/export_window.h"
#include "exchange/import_window.h"
#include "help/help_view.h"
#include "listings/asset_selection.h"
#include "listings/listing_fixture.h"
#include "preferences/working_date.h"
#include "records/date.h"
#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "support/register_fixture.h"
#include "ui/window.h"

namespace {

using namespace testing_support;

class WindowKitTest : public RegisterTest {};

// Gives the name a screen reader would announce for a control, or an empty text when the control
// offers no accessible interface.
QString NameOf(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->text(QAccessible::Name) : QString();
}

// For looking at the controls: QUENDALE_GRAB_DIR=/some/folder ctest -R WindowKit
void Grab(QWidget* control, const char* file) {
  const QString folder = qEnvironmentVariable("QUENDALE_GRAB_DIR");
  // Without the variable nothing is saved, so ordinary runs leave no files. The picture is of the
  // whole window around the control. The folder has to exist already, as saving does not create
  // it.
  if (!folder.isEmpty())
    control->window()->grab().save(folder + QLatin1Char('/') + QLatin1String(file));
}

// Reads one column from top to bottom in the order on screen, so the result changes when the table
// is sorted. A row too short for the column gives an empty text.
QStringList ShownColumn(const QTableView* table, int column) {
  QStringList texts;
  for (const QStringList& row : ui::ShownRows(table)) texts << row.value(column);
  return texts;
}

void ClickHeading(QTableView* table, int column) {
  QHeaderView* header = table->horizontalHeader();
  // Header positions are relative to its viewport, so the click goes there and not to the header
  // itself. It lands five pixels inside the left edge of the column, which therefore has to be
  // scrolled into view.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

TEST_F(WindowKitTest, ProblemTableIsChosenFromWithTheKeysAndSortedByItsHeadings) {
  QByteArray csv("Object Name;Date Acquired;Cost;Type;Room\r\n");
  // The heading line is row 1 of the sheet, so the data runs from row 2 to row 12. Row 3 has a
  // name that is refused, and rows 10 and 12 have a refused cost: three problems in three rows, as
  // the message says.
  for (int row = 2; row <= 12; ++row) {
    const QByteArray name = row == 3 ? QByteArray("ab") : "Jug " + QByteArray::number(row);
    // A cost of three decimals is refused (a word would only go into the memo lines).
    const QByteArray cost = row == 10 || row == 12 ? "1.234" : "1";
    csv += name + ";05/03/1963;" + cost + ";Dairy;Barn\r\n";
  }
  const QString sheet = PathOf(QStringLiteral("sheet.csv"));
  {
    // The inner block closes the file, so its content is on disk before the import reads it.
    QFile file(sheet);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(csv);
  }
  FileDialogResponder files;
  files.Answer(sheet);
  MessageResponder messages;
  messages.Expect(QStringLiteral("[3] Problems Found In [3] Rows\rSee The List Of Problems"));
  exchange::ImportWindow w;
  ScriptedInput script;
  // Alt+O opens the sheet chosen in the file dialog and Alt+C checks it, so the third step finds
  // the problem table filled.
  script.Then([] { PressAlt(Qt::Key_O); }).Then([] { PressAlt(Qt::Key_C); }).Then([&] {
    QTableView* table = w.problemTable;
    EXPECT_EQ(NameOf(table), QStringLiteral("Problems Found By Check"));
    EXPECT_EQ(ShownColumn(table, 0),
              (QStringList{QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("12")}));
    EXPECT_EQ(ui::ChosenRow(table), 0) << "a filled table opens on its first row";
    // A screen reader reads the cells, and each mapping combo by its field and its choice.
    QAccessibleTableInterface* cells =
        QAccessible::queryAccessibleInterface(table)->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("10"));
    EXPECT_EQ(cells->cellAt(1, 2)->text(QAccessible::Name), QStringLiteral("Invalid Initial Cost"));
    QAccessibleInterface* name = QAccessible::queryAccessibleInterface(w.columnBoxes.value(0));
    EXPECT_EQ(name->text(QAccessible::Name),
              QStringLiteral("Register field for spreadsheet column 1: Object Name"));
    EXPECT_EQ(name->text(QAccessible::Value), QStringLiteral("Asset Name"));
    table->setFocus();
    // Each key starts from where the one before left off, and both ends hold: from 0, Down gives
    // 1, End 2, Up 1, Home 0, Up again stays at 0, and Page Down goes to 2.
    const struct {
      Qt::Key key;
      int chosen;
    } keys[] = {{Qt::Key_Down, 1}, {Qt::Key_End, 2}, {Qt::Key_Up, 1},
                {Qt::Key_Home, 0}, {Qt::Key_Up, 0},  {Qt::Key_PageDown, 2}};
    for (const auto& k : keys) {
      PressKey(k.key);
      EXPECT_EQ(ui::ChosenRow(table), k.chosen) << k.key;
    }
    PressKey(Qt::Key_Up);  // row 10, the first cost problem
    // By the column's name, then by the row number the other way (as numbers, not texts);
    // the chosen problem stays chosen wherever it moves.
    ClickHeading(table, 1);
    EXPECT_EQ(ShownColumn(table, 1), (QStringList{QStringLiteral("Cost"), QStringLiteral("Cost"),
                                                  QStringLiteral("Object Name")}));
    // Two ways of counting: ChosenRow gives the place in the original order (3, 10, 12), so row 10
    // stays 1 through every sort, while currentIndex gives the place on screen, which is now the
    // top.
    EXPECT_EQ(ui::ChosenRow(table), 1);
    EXPECT_EQ(table->currentIndex().row(), 0);
    // The first click sorts upwards and the second turns it round. As numbers that gives 12, 10,
    // 3; as texts it would be 3, 12, 10.
    ClickHeading(table, 0);
    ClickHeading(table, 0);
    EXPECT_EQ(ShownColumn(table, 0),
              (QStringList{QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("3")}));
    EXPECT_EQ(ui::ChosenRow(table), 1);
    EXPECT_EQ(table->currentIndex().row(), 1);
    PressKey(Qt::Key_Down);  // down the shown order: row 3
    // On screen the choice moved from the second line to the third, which holds sheet row 3, the
    // first problem in the original order.
    EXPECT_EQ(ui::ChosenRow(table), 0);
    Grab(table, "kit_import.png");
    PressAlt(Qt::Key_E);
  });
  // The window is opened first and then run; the script is made before both, since the run returns
  // only when the last step leaves the window.
  exchange::OpenImportWindow(w);
  exchange::RunImportWindow(w);
}

TEST_F(WindowKitTest, FileTypeComboIsChangedFromTheKeyboard) {
  exchange::ExportWindow w;
  MessageResponder none;
  ScriptedInput script;
  script
      .Then([&] {
        EXPECT_EQ(NameOf(w.fileTypeBox), QStringLiteral("File Type")) << "not its value";
        EXPECT_EQ(w.fileTypeBox->currentText(), QStringLiteral("CSV (Comma Separated)"));
        w.fileTypeBox->setFocus();
        PressKey(Qt::Key_Down);
      })
      .Then([&] {
        EXPECT_EQ(w.fileTypeBox->currentText(), QStringLiteral("XLSX (Excel Workbook)"));
        // The choice of type also rewrites the ending of the proposed file name, and going back to
        // the first type restores it.
        EXPECT_TRUE(w.fileBox->text().endsWith(QLatin1String("Asset_Items.xlsx")))
            << w.fileBox->text().toStdString();
        PressKey(Qt::Key_Up);
      })
      .Then([&] {
        EXPECT_TRUE(w.fileBox->text().endsWith(QLatin1String("Asset_Items.csv")));
        PressAlt(Qt::Key_E);
      });
  exchange::OpenExportWindow(w);
  exchange::RunExportWindow(w);
}

TEST_F(WindowKitTest, DateBoxReadsTypedDatesStrictlyAndShowsThePickedOne) {
  preferences::WorkingDateWindow w;
  MessageResponder messages;
  // The picked date differs from the working date, so leaving asks this question once; the typed
  // dates and the cancelled pick raise none.
  messages.Expect(QStringLiteral("Date Changed..Accept New WorkDate?\rAre You Sure?."), ui::kNo);
  const struct {
    const char* typed;
    std::optional<records::Date> date;
  } typed[] = {
      {"29/02/2012", records::Date{2012, 2, 29}},
      {"29/02/2011", std::nullopt},
      {"01/01/ab1999", std::nullopt},
      {"1 /01/2010", std::nullopt},
      {"", std::nullopt},
  };
  ScriptedInput script;
  script
      .Then([&] {
        for (const auto& t : typed) {
          // The box is emptied first, so each text is read by itself and not as an addition to the
          // one before.
          w.date.box->clear();
          TypeInto(w.date.box, QLatin1String(t.typed));
          EXPECT_EQ(shell::TypedDate(w.date), t.date) << t.typed;
        }
        // Alt+D works only while the box has the focus; the button always.
        w.date.pickerButton->setFocus();
        PressAlt(Qt::Key_D);
      })
      .Then([&] {
        EXPECT_EQ(WindowTitled(QStringLiteral("Select Date >>>")), nullptr);
        w.date.box->setFocus();
        PressAlt(Qt::Key_D);
      })
      .Then([&] {
        QWidget* picker = WindowTitled(QStringLiteral("Select Date >>>"));
        ASSERT_NE(picker, nullptr);
        EXPECT_FALSE(w.window.frame->isEnabled()) << "the caller waits for the pick";
        // The calendar is set directly; nothing reaches the date box until Alt+A accepts the pick.
        Find<QCalendarWidget>(picker, QStringLiteral("calendar"))
            ->setSelectedDate(QDate(2031, 12, 24));
        PressAlt(Qt::Key_A);
      })
      .Then([&] {
        EXPECT_EQ(w.date.box->text(), QStringLiteral("24/12/2031"));
        EXPECT_EQ(shell::TypedDate(w.date), (records::Date{2031, 12, 24}));
        Grab(w.date.box, "kit_working_date.png");
        Click(w.date.pickerButton);
      })
      .Then([] { PressAlt(Qt::Key_C); })  // a cancelled pick leaves the box as it was
      .Then([&] {
        EXPECT_EQ(w.date.box->text(), QStringLiteral("24/12/2031"));
        PressAlt(Qt::Key_E);
      });
  preferences::OpenWorkingDateWindow(w);
  preferences::RunWorkingDateWindow(w);
}

TEST_F(WindowKitTest, HelpTextShowsItsLinesAsTheyAreInAReadOnlyBox) {
  {
    QFile file(PathOf(QStringLiteral("AssetHelp.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Covers what a text box could spoil: leading spaces, an empty line and a line far too wide
    // for the window.
    file.write("REPORTS\n  indented line\n\nwide line that is not wrapped " + QByteArray(200, 'x') +
               "\n<<>>\n");
  }
  MessageResponder none;
  ScriptedInput script;
  script.Then([] {
    auto* box =
        Find<QPlainTextEdit>(WindowTitled(QStringLiteral("  VIEW HELP FILE SUBJECT SELECTED >>>")),
                             QStringLiteral("helpTextList"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(NameOf(box), QStringLiteral("Subject ---> REPORTS"));
    const QStringList lines = ui::TextLines(box);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("  indented line"));
    EXPECT_EQ(lines[2], QString());
    // The document counts lines as laid out, so a wrapped wide line would raise the number above
    // the five lines of text.
    EXPECT_EQ(box->document()->lineCount(), 5) << "not wrapped";
    Grab(box, "kit_help_view.png");
    box->setFocus();
    // Typing with the focus in the box has to leave the text unchanged, which tests the behaviour
    // beyond the read-only flag.
    QTest::keyClicks(box, QStringLiteral("typed"));
    EXPECT_EQ(ui::TextLines(box), lines);
    PressAlt(Qt::Key_E);
  });
  help::RunHelpCommand(QStringLiteral("REPORTS"));
}

}  // namespace

// Escape leaves as the close box does, with the same change question; Enter in a search box
// searches.
class KeyboardTest : public ListingTest {};

TEST_F(KeyboardTest, EscapeAsksTheChangeQuestionAndLeavesAListWithoutAPick) {
  AddAsset(QStringLiteral("ANVIL"));
  shell::AppState& app = shell::App();
  {
    MessageResponder messages;
    // No to saving throws the typed name away, so afterwards the table still holds ANVIL alone.
    messages.Expect(QString::fromLatin1(shell::kSaveRecordQuestion), ui::kNo);
    ScriptedInput script;
    script.Then([] {
      TypeInto(InWindow<QLineEdit>("assetWindow", "assetNameBox"), QStringLiteral("BELLOWS"));
      PressKey(Qt::Key_Escape);
    });
    app::RunMainCommand(app::kNewAsset);
    EXPECT_EQ(WindowTitled(QStringLiteral("  ENTER/EDIT/VIEW/PRINT/DELETE ASSET/ITEM DETAILS >>>")),
              nullptr);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNAME FROM assets")),
              QStringList{QStringLiteral("ANVIL")});
  }
  {
    // SelectAsset is called directly here, without the menu command, so the test sets the sort
    // order and the caller itself.
    app.SortIndex = 0;
    app.CallerContext = QStringLiteral("Menu");
    MessageResponder none;
    ScriptedInput script;
    script.Then([] {
      // The first row is already current when Escape is pressed, so the empty selection below
      // shows that a highlighted row does not count as a pick.
      EXPECT_EQ(ui::CurrentRow(InWindow("assetSelectionWindow", "assetList")), 0);
      PressKey(Qt::Key_Escape);
    });
    listings::SelectAsset();
    EXPECT_EQ(app.SelectedRecord, QString()) << "no pick";
  }
}

TEST_F(KeyboardTest, EnterInTheFindAndSearchBoxesSearches) {
  AddAsset(QStringLiteral("ANVIL"));
  // Both entries have to come out as the same tuple type, because the braces form a single list.
  for (const auto& [command, window, results] :
       {std::tuple{app::kFindAsset, "findAssetWindow", "findResultsWindow"},
        std::tuple{app::kSearchDetails, "detailSearchWindow", "detailResultsWindow"}}) {
    SCOPED_TRACE(window);
    MessageResponder none;
    ScriptedInput script;
    script
        .Then([window = window] {
          TypeInto(InWindow<QLineEdit>(window, "searchBox"), QStringLiteral("ANVIL"));
          PressKey(Qt::Key_Return);
        })
        .Then([results = results] {
          // Any result will do here, since the point is that Enter started the search; Escape then
          // leaves the results without a pick, which the "0" below confirms.
          EXPECT_EQ(RowsOf(InWindow(results, "resultsList")).size() > 0, true);
          PressKey(Qt::Key_Escape);
        });
    app::RunMainCommand(command);
    EXPECT_EQ(shell::App().SelectedRecord, QStringLiteral("0"));
  }
}
