// "Search All Asset/Item Details" through the real program: the menu command, its two windows,
// the pick that opens the asset window, and the asset window's own save, memo save and delete
// found (or no longer found) by the next search at once.

#include "search/detail_search.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/main_window.h"
#include "search/search_fixture.h"
#include "shell/records.h"
#include "ui/window.h"

namespace {

using namespace testing_support;

// WindowTitled takes both titles as QLatin1String, so they have to stay plain Latin-1 text. The
// asset title finds the window a pick opens, the memo title the window that Alt+O opens from it.
const char kAssetTitle[] = "  ENTER/EDIT/VIEW/PRINT/DELETE ASSET/ITEM DETAILS >>>";
const char kMemoTitle[] = "  ENTER MEMO DETAILS FOR ASSET/ITEM >>>";
// Expected twice in the save test, once for the asset window's save and once for the memo
// window's, because both report with the same text.
const QString kUpdated = QStringLiteral("Existing Asset Record Has Been Updated In The Database");

// Pads expected rows out to the fixed columns of the results list. "SPINNING WHEEL" has 14 letters
// and takes 28 blanks, "Attic" has 5 and takes 37, so the name and the location each fill 42
// places.
QString Blanks(int n) {
  return QString(n, QLatin1Char(' '));
}

// The lines of the help text a window shows.
QStringList RowsOfList(QWidget* window) {
  // The window must not be null, so callers assert that first. A window without a text box gives
  // an empty list, which the caller's size check then reports.
  const auto* box = window->findChild<QPlainTextEdit*>();
  return box ? ui::TextLines(box) : QStringList();
}

// Each test queues its steps in a ScriptedInput and then runs the menu command. The steps act
// while the command's windows are open, so whatever a test wants to check afterwards is copied
// into its own locals, and the checks on the shell state follow once the command has returned.
class DetailSearchTest : public SearchTest {
 protected:
  // Looked up afresh at each call, so a step gets the box of the window open at that moment and
  // holds no pointer to one already closed. With no search window open the result is expected to
  // be null, which Search asserts before typing.
  static QLineEdit* Box() { return InWindow<QLineEdit>("detailSearchWindow", "searchBox"); }
  static QListView* Results() { return InWindow("detailResultsWindow", "resultsList"); }
  // Types `text` in the search window and presses its Search button.
  static ScriptedInput::Step Search(const QString& text) {
    // The text is captured by value because the step runs later, when the argument it was made
    // from is gone. A failed ASSERT here leaves only this step, not the test that queued it.
    return [text] {
      ASSERT_NE(Box(), nullptr) << "the search window is open";
      TypeInto(Box(), text);
      Click(InWindow<QPushButton>("detailSearchWindow", "searchButton"));
    };
  }
  // The question quotes the whole first line of the asset, padding included, so a test has to pass
  // the row exactly as the list shows it.
  static QString Question(const QString& row) {
    return QStringLiteral("Asset/Item [ ") + row + QStringLiteral(" ] Selected ?.");
  }
  // The text comes back as it was searched. A search for two blanks therefore expects a message
  // that ends in two more blanks.
  static QString NoMatch(const QString& typed) {
    return QStringLiteral("No Records Match Search Criteria\rSearch >>> ") + typed;
  }
  static QWidget* AssetWindow() { return WindowTitled(QLatin1String(kAssetTitle)); }
  // Meant for use after a step has asserted AssetWindow(), since the box is looked for inside that
  // window.
  static QLineEdit* AssetBox(const char* name) {
    return Find<QLineEdit>(AssetWindow(), QLatin1String(name));
  }
};

TEST_F(DetailSearchTest, WordsInAnyFieldListTheirAssetsAndAPickOpensIt) {
  shell::AppState& app = shell::App();
  MessageResponder messages;
  ScriptedInput script;
  QStringList rows;
  QString prompt;
  // The number is right-aligned in 7 places and followed by 3 blanks, so the name starts at place
  // 10. The second line of the same asset is indented by those 10 blanks.
  const QString wheelRow = QStringLiteral("      1   SPINNING WHEEL") + Blanks(28) +
                           QStringLiteral("Attic") + Blanks(37) + QStringLiteral("N");
  script.Then(Search(QStringLiteral("  Ellwood  THWAITE")))
      .Then([&] {
        QListView* list = Results();
        ASSERT_NE(list, nullptr) << "the results window is open";
        // Rows and prompt are copied out here because the list is not there to be read once the
        // command has returned.
        rows = RowsOf(list);
        prompt = list->window()->findChild<QLabel*>(QStringLiteral("statusPrompt"))->text();
        // The picture is for a person to look at. The result of save is not checked, so a
        // temporary folder that takes no file does not fail the test.
        list->window()->grab().save(QDir::tempPath() +
                                    QStringLiteral("/quendale_detail_results.png"));
        // The answer has to be in place before the click, since the click itself brings up the
        // question.
        messages.Expect(Question(wheelRow), ui::kYes);
        ClickRow(list, 1);  // the second line stands for the same asset
      })
      .Then([&] {
        ASSERT_NE(AssetWindow(), nullptr) << "the pick opens the asset window";
        EXPECT_EQ(AssetBox("numberBox")->text(), QStringLiteral("1"));
        EXPECT_EQ(AssetBox("assetNameBox")->text(), QStringLiteral("SPINNING WHEEL"));
        // Leaves the asset window, so that the command can return and the checks below can run.
        PressAlt(Qt::Key_E);
      });
  app::RunMainCommand(app::kSearchDetails);
  // Only the ends are trimmed: the two blanks between the words are still there.
  EXPECT_EQ(app.SearchText, QStringLiteral("Ellwood  THWAITE")) << "the button trims the ends";
  // One asset gives two lines. The second names both matching fields but quotes only the first of
  // them, with the matched word between the angle marks.
  EXPECT_EQ(rows, (QStringList{wheelRow,
                               Blanks(10) + QStringLiteral("Found In Sourced From, Memo Line 9 >>> "
                                                           "MRS MARGARET \u00abELLWOOD\u00bb")}));
  EXPECT_EQ(prompt, QStringLiteral("---> 1 Asset/Items Found: Select One From List or Exit"));
  EXPECT_EQ(app.SelectedRecord, QStringLiteral("1"));
}

TEST_F(DetailSearchTest, AccentsPrefixesAndPhrasesThroughTheWindows) {
  const struct {
    const char* typed;
    QStringList firstLines;  // every asset's first line starts with its number
  } cases[] = {
      {"ecole", {QStringLiteral("      2")}},
      {"\"old mill\"", {QStringLiteral("      2")}},
      {"lant", {QStringLiteral("      4")}},
      {"wheel", {QStringLiteral("      1"), QStringLiteral("      3")}},
  };
  // Every round runs the whole command again with its own script and messages, so nothing expected
  // in one case carries over into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    MessageResponder messages;
    ScriptedInput script;
    QStringList rows;
    script.Then(Search(QString::fromUtf8(c.typed))).Then([&] {
      ASSERT_NE(Results(), nullptr);
      rows = RowsOf(Results());
      CloseBox();
    });
    app::RunMainCommand(app::kSearchDetails);
    // Two lines for each asset: "wheel" finds assets 1 and 3 and so gives 4 rows. The check is an
    // ASSERT because the loop below steps through the rows in pairs.
    ASSERT_EQ(rows.size(), 2 * c.firstLines.size());
    QStringList numbers;
    for (qsizetype i = 0; i < rows.size(); i += 2) numbers << rows[i].left(7);
    // The order of the matches is not under test, so the numbers are sorted first. Padded to 7
    // places they sort as text in the same order as by value.
    numbers.sort();
    EXPECT_EQ(numbers, c.firstLines);
    EXPECT_EQ(shell::App().SelectedRecord, QStringLiteral("0")) << "closed without a pick";
  }
}

TEST_F(DetailSearchTest, EmptyOperatorsAndNoMatchSaySoAndOpenNothing) {
  shell::AppState& app = shell::App();
  {
    MessageResponder messages;
    // The order matters: the blanks are refused first, then the second text finds nothing. That
    // text looks like query syntax and has an open quote, yet it is reported as no match and not
    // as an error.
    messages.Expect(QStringLiteral("Cannot Accept Empty Search Criteria"))
        .Expect(NoMatch(QStringLiteral("NEAR(wheel lantern) OR \"x")));
    ScriptedInput script;
    // The button trims three blanks to nothing, which is refused. The search window stays open
    // with the focus back in its box, ready for the next step.
    script.Then(Search(QStringLiteral("   ")))
        .Then([] {
          EXPECT_TRUE(Box()->hasFocus());
          Box()->clear();
        })
        .Then(Search(QStringLiteral("NEAR(wheel lantern) OR \"x")));
    app::RunMainCommand(app::kSearchDetails);
    EXPECT_EQ(app.SelectedRecord, QStringLiteral("0"));
    EXPECT_EQ(app.RecordsExist, shell::kFalse);
    // An ordinary notice, as opposed to the "ERROR >>>" title shown when the index cannot be
    // prepared.
    EXPECT_EQ(messages.Calls().back().title, QStringLiteral("MESSAGE >>>"));
  }
  {
    // Alt+S takes the box as it stands: blanks alone are searched, and match nothing.
    MessageResponder messages;
    messages.Expect(NoMatch(QStringLiteral("  ")));
    ScriptedInput script;
    script.Then([] {
      TypeInto(Box(), QStringLiteral("  "));
      PressAlt(Qt::Key_S);
    });
    app::RunMainCommand(app::kSearchDetails);
    EXPECT_EQ(app.SelectedRecord, QStringLiteral("0"));
  }
  {
    // Enter on the results just opened asks about the first match; No and the close box leave
    // no asset.
    MessageResponder messages;
    ScriptedInput script;
    script.Then(Search(QStringLiteral("mill")))
        .Then([&] {
          // The row is known only once the results are showing, so the question is put together
          // inside the step. With an empty list value(0) gives an empty string, and the test fails
          // on the message instead of reading past the end.
          messages.Expect(Question(RowsOf(Results()).value(0)), ui::kNo);
          PressKey(Qt::Key_Return);
        })
        .Then([] { CloseBox(); });
    app::RunMainCommand(app::kSearchDetails);
    EXPECT_EQ(app.SelectedRecord, QStringLiteral("0"));
  }
}

TEST_F(DetailSearchTest, HelpShowsItsSubjectAndExitLeaves) {
  // The help text has to be in the test's folder before F1 is pressed. QFile::copy does not
  // overwrite, so a file already there would fail the assertion.
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDALE_SOURCE_DIR "/data/AssetHelp.txt"),
                          PathOf(QStringLiteral("AssetHelp.txt"))));
  QStringList shown;
  MessageResponder messages;
  ScriptedInput script;
  QString subject;
  script.Then([] { PressKey(Qt::Key_F1); })
      .Then([&] {
        QWidget* view = WindowTitled(QStringLiteral("  VIEW HELP FILE SUBJECT SELECTED >>>"));
        ASSERT_NE(view, nullptr);
        // Read while the help window is open, and compared after the run with the subject the
        // search window is meant to ask for.
        subject = shell::App().WindowKey;
        shown = RowsOfList(view);
        CloseBox(view);
      })
      .Then([] {
        EXPECT_TRUE(Box()->hasFocus());
        QWidget* window = Box()->window();
        window->grab().save(QDir::tempPath() + QStringLiteral("/quendale_detail_search.png"));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("  SEARCH ALL ASSET/ITEM DETAILS >>>"));
        PressAlt(Qt::Key_E);
      });
  app::RunMainCommand(app::kSearchDetails);
  EXPECT_EQ(subject, QLatin1String(search::kDetailSearchHelp));
  // Guards first() and last() below, which must not be called on an empty list.
  ASSERT_GT(shown.size(), 4);
  EXPECT_EQ(shown.first(), QStringLiteral("==== SEARCH ALL ASSET/ITEM DETAILS ===="));
  EXPECT_EQ(shown.last(), QStringLiteral("<<>>"));
  EXPECT_EQ(shell::App().SearchText, QString());
}

TEST_F(DetailSearchTest, ASaveAMemoSaveAndADeleteAreFoundAtOnce) {
  shell::AppState& app = shell::App();
  MessageResponder messages;
  ScriptedInput script;
  QStringList afterSave, afterMemo;
  // Makes a step that stores the rows in the given list and then picks the first asset. The
  // pointer is captured by value, as the parameter is gone when the step runs. The list it points
  // to has to outlive the command, which is why both lists are locals of the test.
  const auto pickFirst = [&](QStringList* rows) {
    return [&messages, rows] {
      ASSERT_NE(Results(), nullptr);
      *rows = RowsOf(Results());
      messages.Expect(Question(rows->value(0)), ui::kYes);
      ClickRow(Results(), 0);
    };
  };
  // Find the lantern, give it a donor and a memo line in the asset window.
  script.Then(Search(QStringLiteral("lantern")))
      .Then(pickFirst(&afterSave))
      .Then([&] {
        ASSERT_NE(AssetWindow(), nullptr);
        // The box is emptied first so that the donor typed next is all it holds.
        AssetBox("sourcedFromBox")->clear();
        TypeInto(AssetBox("sourcedFromBox"), QStringLiteral("Hollins Estate"));
        messages.Expect(kUpdated);
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_O); })
      .Then([&] {
        // The memo window opens from the asset window, so two Alt+E steps follow its save: one for
        // the memo window and one for the asset window behind it.
        QWidget* memo = WindowTitled(QLatin1String(kMemoTitle));
        ASSERT_NE(memo, nullptr);
        TypeInto(Find<QLineEdit>(memo, QStringLiteral("memoLine5")),
                 QStringLiteral("Chipped glass, Quennell pattern"));
        messages.Expect(kUpdated);
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_E); })
      .Then([] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kSearchDetails);
  // The rest of the test deletes this asset and looks for its words, so going on with another
  // record would prove nothing.
  ASSERT_EQ(app.SelectedRecord, QStringLiteral("4"));

  // Both words, each typed in another window, find it at once; the memo line says where.
  script.Then(Search(QStringLiteral("hollins quennell"))).Then(pickFirst(&afterMemo)).Then([&] {
    ASSERT_NE(AssetWindow(), nullptr);
    EXPECT_EQ(AssetBox("numberBox")->text(), QStringLiteral("4"));
    // The question comes first and its Yes leads to the notice, so the two are expected in that
    // order.
    messages.Expect(QStringLiteral("Delete Asset/Item [ BRASS LANTERN ]\rAre You Sure?."), ui::kYes)
        .Expect(QStringLiteral("Asset Has Been DELETED"));
    PressAlt(Qt::Key_D);
  });
  // The same script object is used again: its first steps are done, and only those added since
  // then are left to run.
  app::RunMainCommand(app::kSearchDetails);
  // Both rows are read by index below. Finding one asset by "hollins quennell" already shows that
  // the asset save and the memo save both reached the index.
  ASSERT_EQ(afterMemo.size(), 2);
  EXPECT_TRUE(afterMemo[0].startsWith(QStringLiteral("      4   BRASS LANTERN")));
  EXPECT_TRUE(afterMemo[1].contains(QStringLiteral("Found In ")));
  EXPECT_TRUE(afterMemo[1].contains(QStringLiteral("Memo Line 5")));
  EXPECT_TRUE(afterMemo[1].contains(QStringLiteral("Sourced From")));

  // Deleted: gone from the search at once.
  messages.Expect(NoMatch(QStringLiteral("quennell")));
  script.Then(Search(QStringLiteral("quennell")));
  app::RunMainCommand(app::kSearchDetails);
  EXPECT_EQ(app.SelectedRecord, QStringLiteral("0"));
  // Goes beyond the one word searched for: after the two saves and the delete, the index as a
  // whole has to agree with the table.
  EXPECT_TRUE(IndexMatchesAssets());
}

TEST_F(DetailSearchTest, ARegisterTheIndexCannotCoverSaysSoAndStaysUnchanged) {
  // Written by another tool: an assets table without the memo lines.
  shell::AppState& app = shell::App();
  // The connection is closed before the file is removed, so that the next one opens a new and
  // empty database at the same path.
  store::CloseConnection(app.DatabaseId);
  const QString path = PathOf(QStringLiteral("Zovizavuro.db"));
  ASSERT_TRUE(QFile::remove(path));
  {
    store::Database other;
    ASSERT_EQ(store::OpenConnection(other, path), store::OpenResult::Opened);
    ASSERT_TRUE(
        store::Update(other, QStringLiteral("CREATE TABLE assets(DELETED TEXT, ASSETNO "
                                            "TEXT, ASSETNAME TEXT, LOCATION TEXT, record "
                                            "INTEGER PRIMARY KEY AUTOINCREMENT); INSERT "
                                            "INTO assets VALUES('N','1','HAY RAKE','Barn',1)"))
            .ok);
    // Closed again before the program opens the register, so that the program works through its
    // own connection alone.
    store::CloseConnection(other);
  }
  shell::OpenDatabaseFile();
  // A register without the expected columns still opens. Only the index is absent, and the search
  // is the first to complain of it.
  ASSERT_TRUE(app.DatabaseId.IsOpen());
  EXPECT_EQ(store::CheckSearchIndex(Db()), store::SearchIndexState::Missing);
  MessageResponder messages;
  messages.Expect(QStringLiteral(
      "Search All Asset/Item Details Cannot Prepare Its Index\rThe Register Is Unchanged"));
  ScriptedInput script;
  script.Then(Search(QStringLiteral("rake")));
  app::RunMainCommand(app::kSearchDetails);
  EXPECT_EQ(messages.Calls().back().title, QStringLiteral("ERROR >>>"));
  EXPECT_EQ(app.SelectedRecord, QStringLiteral("0"));
  // Rows joins the columns with a bar. The row is exactly the one inserted above, so the failed
  // attempt changed no value and added no column.
  EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM assets")),
            QStringList{QStringLiteral("N|1|HAY RAKE|Barn|1")});
  // Saves go on working without the triggers.
  Exec(QStringLiteral("UPDATE assets SET LOCATION='Attic' WHERE record=1"));
}

}  // namespace
