// The memo window against the stored row, and what its saves leave for the asset window.

#include "assets/memo_window.h"

#include <QLineEdit>
#include <QPushButton>

#include "assets/asset_fixture.h"

namespace {

using namespace testing_support;

// The carriage return belongs to the expected text, so a changed line break in the window's
// question fails here just as changed wording does.
const QString kQuestion = QStringLiteral("Data Changed..Save Record Now?\rAre You Sure?.");
const QString kUpdated = QStringLiteral("Existing Asset Record Has Been Updated In The Database");

// Adds the lookups these tests share. What a line shows on the screen and what the table holds are
// read by separate routes, so a save that only looks right is noticed.
class MemoWindowTest : public AssetTest {
 protected:
  // Static, so that script steps can call it without capturing the fixture. The window is looked
  // up by its title on each call, which works while the memo window is open; Line(12) finds the
  // box named memoLine12.
  static QLineEdit* Line(int n) {
    return Find<QLineEdit>(WindowTitled(QStringLiteral("  ENTER MEMO DETAILS FOR ASSET/ITEM >>>")),
                           QStringLiteral("memoLine%1").arg(n));
  }
  QStringList StoredLines() {
    return Rows(
        QStringLiteral("SELECT quote(LINE1), LINE2, LINE3, LINE12 FROM assets WHERE "
                       "record=1"));
  }
};

// Two windows are involved: the memo saves once and then loses a second edit to a No, and after
// that the asset window has to ask about its own box as if the memo had saved nothing.
TEST_F(MemoWindowTest, LinesAreSavedAsTypedAndEditsAfterASaveAreAskedAbout) {
  StoreAsset(QStringLiteral("SPINNING WHEEL"));
  // Quotes, a semicolon, an SQL comment mark and letters outside ASCII: text that would break or
  // alter a statement if it were pasted into the SQL.
  const QString awkward =
      QStringLiteral("O'Neil's \"best\"; DROP TABLE assets; -- \u00e9\u041c\u535a");
  MessageResponder messages;
  // Replies stand in the order the messages come: the memo's save report, then the question on
  // leaving it with a later edit.
  messages.Expect(kUpdated).Expect(kQuestion, ui::kNo);
  ScriptedInput script;
  script.Then([&] { PressAlt(Qt::Key_O); })
      .Then([&] {
        QWidget* memo = WindowTitled(QStringLiteral("  ENTER MEMO DETAILS FOR ASSET/ITEM >>>"));
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(Find<QLineEdit>(memo, QStringLiteral("assetNameBox"))->text(),
                  QStringLiteral("SPINNING WHEEL"));
        EXPECT_EQ(Line(1)->text(), QString()) << "never-written lines read as empty";
        EXPECT_TRUE(Line(1)->hasFocus());
        Line(1)->setText(awkward);
        // Eighty characters are typed and the last five have to be refused, which is why 75 are
        // expected both here and in the table.
        TypeInto(Line(12), QString(80, QLatin1Char('x')));
        EXPECT_EQ(Line(12)->text().size(), 75) << "a line takes 75 characters";
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        TypeInto(Line(2), QStringLiteral("typed after the save"));
        PressAlt(Qt::Key_E);  // asked about; No drops the second edit
      })
      .Then([&] {
        EXPECT_EQ(WindowTitled(QStringLiteral("  ENTER MEMO DETAILS FOR ASSET/ITEM >>>")), nullptr);
        EXPECT_TRUE(w.dateAcquiredBox->hasFocus());
        // The memo's save says nothing about the asset's own boxes: an edit here is asked about.
        TypeInto(w.modelBox, QStringLiteral("MK I"));
        PressAlt(Qt::Key_E);
      });
  // Added before RunWindow starts the script, so the asset window's question and its save report
  // follow the memo's two messages.
  messages.Expect(kQuestion, ui::kYes).Expect(kUpdated);
  script.Then([] { PressAlt(Qt::Key_E); });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
  // LINE2 lies between the two bars and is empty, which proves that the edit answered with No did
  // not reach the table.
  EXPECT_EQ(Rows(QStringLiteral("SELECT LINE1, LINE2, LINE12, MODELNO FROM assets")),
            QStringList{awkward + QStringLiteral("||") + QString(75, QLatin1Char('x')) +
                        QStringLiteral("|MK I")});
}

// Three blocks work on the same asset in turn, and each starts from the row the one before left:
// two filled lines, then empty lines, then no row.
TEST_F(MemoWindowTest, ClearAsksOnLeavingAndDeleteStoresEmptyLines) {
  StoreAsset(QStringLiteral("CLOCK"));
  Exec(QStringLiteral("UPDATE assets SET LINE1='Bought 1910', LINE3='Mended 1987'"));
  // The memo is opened here without the asset window, so the record it is to show is set in the
  // shared state by hand.
  shell::App().SelectedRecord = QStringLiteral("1");
  {
    // Clear, then leave: asked; No keeps what is stored.
    MessageResponder messages;
    messages.Expect(kQuestion, ui::kNo);
    ScriptedInput script;
    script
        .Then([] {
          EXPECT_EQ(Line(3)->text(), QStringLiteral("Mended 1987"));
          PressAlt(Qt::Key_C);
        })
        .Then([] {
          EXPECT_EQ(Line(1)->text(), QString());
          CloseBox();
        });
    assets::MemoWindow memo;
    assets::OpenMemoWindow(memo);
    assets::RunMemoWindow(memo);
    EXPECT_EQ(Rows(QStringLiteral("SELECT LINE1, LINE3 FROM assets")),
              QStringList{QStringLiteral("Bought 1910|Mended 1987")});
  }
  {
    // Delete: No changes nothing; Yes stores twelve empty lines and closes.
    MessageResponder messages;
    messages.Expect(QStringLiteral("Delete ALL Memo Data Now?"), ui::kNo)
        .Expect(QStringLiteral("Delete ALL Memo Data Now?"), ui::kYes)
        .Expect(kUpdated);
    ScriptedInput script;
    script.Then([] { PressAlt(Qt::Key_D); }).Then([] {
      EXPECT_EQ(Line(1)->text(), QStringLiteral("Bought 1910"));
      PressAlt(Qt::Key_D);
    });
    assets::MemoWindow memo;
    assets::OpenMemoWindow(memo);
    assets::RunMemoWindow(memo);
    EXPECT_EQ(messages.Calls()[0].icon, ui::Icon::Question);
    EXPECT_EQ(Rows(QStringLiteral("SELECT LINE1, LINE3, LINE12 FROM assets")),
              QStringList{QStringLiteral("||")});
  }
  {
    // The asset removed meanwhile: the save says it failed, and the lines stay to try again.
    Exec(QStringLiteral("DELETE FROM assets"));
    MessageResponder messages;
    // The update finds no row for the record, so nothing was saved and the lines still count as
    // changed; that is why leaving asks.
    messages.Expect(QStringLiteral("Existing Asset Record Failed To Be Updated In The Database"))
        .Expect(kQuestion, ui::kNo);
    ScriptedInput script;
    script
        .Then([] {
          TypeInto(Line(1), QStringLiteral("Lost?"));
          PressAlt(Qt::Key_S);
        })
        .Then([] {
          EXPECT_EQ(Line(1)->text(), QStringLiteral("Lost?"));
          PressAlt(Qt::Key_E);
        });
    assets::MemoWindow memo;
    assets::OpenMemoWindow(memo);
    assets::RunMemoWindow(memo);
  }
}

TEST_F(MemoWindowTest, ClearGivesALongStoredLineItsTypingLimitBack) {
  StoreAsset(QStringLiteral("LOOM"));
  const QString written(80, QLatin1Char('w'));  // by another tool, longer than a line takes
  Exec(QStringLiteral("UPDATE assets SET LINE1=?"), {written});
  shell::App().SelectedRecord = QStringLiteral("1");
  MessageResponder messages;
  messages.Expect(kUpdated);
  ScriptedInput script;
  script
      .Then([&] {
        // QLineEdit cuts text that is longer than its maximum length, so 80 characters on show
        // mean that the limit was raised for this line. Clear then has to set it back to 75.
        EXPECT_EQ(Line(1)->text(), written) << "shown whole";
        PressAlt(Qt::Key_C);
      })
      .Then([] {
        TypeInto(Line(1), QString(80, QLatin1Char('t')));
        EXPECT_EQ(Line(1)->text().size(), 75) << "typed again, a line takes 75";
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  assets::MemoWindow memo;
  assets::OpenMemoWindow(memo);
  assets::RunMemoWindow(memo);
  EXPECT_EQ(Rows(QStringLiteral("SELECT LINE1 FROM assets")),
            QStringList{QString(75, QLatin1Char('t'))});
}

TEST_F(MemoWindowTest, ASaveLeavesTheLinesNotTouchedAsStored) {
  StoreAsset(QStringLiteral("SAMPLER"));
  // LINE2 never written (NULL); LINE3 written by another tool in Latin-1, not UTF-8.
  Exec(QStringLiteral("UPDATE assets SET LINE3=CAST(x'4361666520e9' AS TEXT)"));
  // quote() shows a NULL as the word NULL, where a plain column would read as empty, and hex()
  // shows the bytes of LINE3 without decoding them.
  const auto stored = [this] {
    return Rows(
        QStringLiteral("SELECT quote(LINE1), quote(LINE2), hex(LINE3), quote(LINE4) "
                       "FROM assets"));
  };
  // Checks the starting point, so that the final comparison speaks of what the saves did.
  ASSERT_EQ(stored(), QStringList{QStringLiteral("NULL|NULL|4361666520E9|NULL")});
  shell::App().SelectedRecord = QStringLiteral("1");
  MessageResponder messages;
  messages.Expect(kUpdated).Expect(kUpdated);
  ScriptedInput script;
  script
      .Then([] {
        // LINE3 ends in the single byte E9, which is not valid UTF-8. Writing the box's text back
        // would replace it, so a save has to leave out the lines not typed in.
        TypeInto(Line(1), QStringLiteral("Worked 1851"));
        PressAlt(Qt::Key_S);
      })
      .Then([] {
        TypeInto(Line(4), QStringLiteral("Framed 1902"));
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  assets::MemoWindow memo;
  assets::OpenMemoWindow(memo);
  assets::RunMemoWindow(memo);
  EXPECT_EQ(stored(), QStringList{QStringLiteral("'Worked 1851'|NULL|4361666520E9|'Framed 1902'")});
}

}  // namespace
