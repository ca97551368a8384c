// A curator's edits in the asset window survive every way of moving on: New, saves, stepping,
// Back from a new entry; numbers stay the ones the register holds.

#include <sqlite3.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QListView>
#include <QPushButton>

#include "assets/asset_fixture.h"
#include "assets/asset_saving.h"

namespace {

using namespace testing_support;

const QString kQuestion = QStringLiteral("Data Changed..Save Record Now?\rAre You Sure?.");
const QString kInserted = QStringLiteral("New Asset Record Has Been Inserted Into Database");
const QString kUpdated = QStringLiteral("Existing Asset Record Has Been Updated In The Database");

class AssetEditingTest : public AssetTest {};

// One responder serves both windows, so its four answers run on across them: the save notice and
// the No go to the first, the Yes and its save notice to the second. No question is queued for the
// step forward, because the edit before it has been saved.
TEST_F(AssetEditingTest, EditsAfterASaveOrAStepAreAskedAbout) {
  StoreAsset(QStringLiteral("ONE"));
  StoreAsset(QStringLiteral("TWO"));
  MessageResponder messages;
  messages.Expect(kUpdated).Expect(kQuestion, ui::kNo).Expect(kQuestion, ui::kYes).Expect(kUpdated);
  ScriptedInput script;
  script
      .Then([&] {
        TypeInto(w.modelBox, QStringLiteral("MK I"));
        PressAlt(Qt::Key_S);
      })
      .Then([&] { Click(w.forwardButton); })
      .Then([&] {
        EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("TWO"));
        TypeInto(w.serialNumberBox, QStringLiteral("SN-2"));
        PressAlt(Qt::Key_E);  // No: the window closes, the edit is dropped
      });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
  // The columns are joined with a bar, so "MK I|" is a model without a serial number, and the bare
  // bar for TWO shows that SN-2 never reached the table.
  EXPECT_EQ(Rows(QStringLiteral("SELECT MODELNO, SERIALNO FROM assets ORDER BY record")),
            (QStringList{QStringLiteral("MK I|"), QStringLiteral("|")}));

  // Save, edit again, leave: the second edit is asked about, and Yes stores it.
  ScriptedInput again;
  again
      .Then([&] {
        TypeInto(w.modelBox, QStringLiteral(" II"));
        PressAlt(Qt::Key_E);
      })
      .Then([&] {
        EXPECT_TRUE(w.window.frame->isVisible());
        PressAlt(Qt::Key_E);  // saved just now: closes without a question
      });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT MODELNO FROM assets WHERE record=1")),
            QStringList{QStringLiteral("MK I II")});
}

// Both answers start from a register holding only ONE and a window on a new entry. Either way the
// window ends in edit mode on a stored asset: the one just saved after Yes, the previous one after
// No.
TEST_F(AssetEditingTest, BackFromATypedNewEntryAsksFirst) {
  StoreAsset(QStringLiteral("ONE"));
  const struct {
    const char* name;
    int answer;
    QStringList stored;
    const char* shownAfterBack;
  } cases[] = {
      {"yes saves and stays",
       ui::kYes,
       {QStringLiteral("1:ONE"), QStringLiteral("2:NEW CHAIR")},
       "NEW CHAIR"},
      {"no steps back and discards", ui::kNo, {QStringLiteral("1:ONE")}, "ONE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the chair an earlier case stored, so that each case starts with ONE alone. The
    // delete does not turn the database's counter back: a further case that saved would get record
    // 3, not 2, and would have to expect that.
    Exec(QStringLiteral("DELETE FROM assets WHERE record<>1"));
    MessageResponder messages;
    messages.Expect(kQuestion, c.answer);
    if (c.answer == ui::kYes) messages.Expect(kInserted);
    ScriptedInput script;
    script
        .Then([&] {
          FillValidEntry(QStringLiteral("NEW CHAIR"));
          PressAlt(Qt::Key_B);
        })
        .Then([&] {
          EXPECT_EQ(w.assetNameBox->text(), QLatin1String(c.shownAfterBack));
          EXPECT_EQ(shell::App().NewRecordMode, QStringLiteral("false"));
          PressAlt(Qt::Key_E);
        });
    RunWindow(QStringLiteral("true"));
    EXPECT_EQ(StoredNames(), c.stored);
  }

  // An untouched new entry steps back at once.
  MessageResponder none;
  // Nothing has been typed, so no answer is queued and Alt+B must reach ONE directly. This relies
  // on the loop leaving ONE as the only asset: the No case ran last and stored nothing.
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_B); }).Then([&] {
    EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("ONE"));
    PressAlt(Qt::Key_E);
  });
  RunWindow(QStringLiteral("true"));
}

TEST_F(AssetEditingTest, AssetNumberIsKeptWhereItDiffersFromTheRecord) {
  // A register written by another tool, whose asset numbers are not the record numbers.
  for (const char* number : {"A-101", "A-102"}) {
    // The record column is left out, so the database numbers the rows 1 and 2 while ASSETNO holds
    // A-101 and A-102. StoreAsset cannot be used here because it writes the same number to both
    // columns.
    Exec(QStringLiteral("INSERT INTO assets (DELETED,ASSETNO,DATEIN,NEW,USED,GIFT,LOAN,ASSETNAME,"
                        "CATEGORY,LOCATION,INITCOST,REPCOST,INSVALUE) VALUES('N',?,'01/02/2003',"
                        "'Y','N','N','N','CLOCK','TOOLS','Attic','1.00','2.00','3.00')"),
         {QLatin1String(number)});
  }
  MessageResponder messages;
  messages.Expect(kUpdated);
  ScriptedInput script;
  script
      .Then([&] {
        EXPECT_EQ(w.numberBox->text(), QStringLiteral("A-101"));
        Click(w.forwardButton);
      })
      .Then([&] {
        EXPECT_EQ(w.numberBox->text(), QStringLiteral("A-102"));
        PressAlt(Qt::Key_B);
      })
      .Then([&] {
        EXPECT_EQ(w.numberBox->text(), QStringLiteral("A-101"));
        TypeInto(w.modelBox, QStringLiteral("8-DAY"));
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
  // Had the save derived the asset number from the record, the first row would read 1|1|8-DAY.
  EXPECT_EQ(Rows(QStringLiteral("SELECT record, ASSETNO, MODELNO FROM assets ORDER BY record")),
            (QStringList{QStringLiteral("1|A-101|8-DAY"), QStringLiteral("2|A-102|")}));
}

TEST_F(AssetEditingTest, NumberTakenByAnotherProgramIsReplacedByTheNext) {
  StoreAsset(QStringLiteral("ONE"));
  store::Database other;
  ASSERT_EQ(store::OpenConnection(other, PathOf(QStringLiteral("Zovizavuro.db"))),
            store::OpenResult::Opened);
  MessageResponder messages;
  messages.Expect(kInserted);
  ScriptedInput script;
  script
      .Then([&] {
        // ONE took number 1, so 2 is offered. It is only an offer: nothing is reserved in the
        // database until the save.
        EXPECT_EQ(w.numberBox->text(), QStringLiteral("2"));
        // Meanwhile another program stores an asset under the offered number.
        ASSERT_TRUE(
            store::Update(other, QStringLiteral("INSERT INTO assets (ASSETNO) VALUES('2')")).ok);
        // The other row must be in before Alt+S, or the chair would simply be stored as 2.
        FillValidEntry(QStringLiteral("LATE CHAIR"));
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        // Both the box and SelectedRecord must follow the number the save really used, not the one
        // offered when the window opened.
        EXPECT_EQ(w.numberBox->text(), QStringLiteral("3"));
        EXPECT_EQ(shell::App().SelectedRecord, QStringLiteral("3"));
        PressAlt(Qt::Key_B);  // stepping goes on from the inserted asset
      })
      .Then([&] {
        EXPECT_EQ(w.numberBox->text(), QStringLiteral("2"));
        EXPECT_EQ(w.assetNameBox->text(), QString());
        PressAlt(Qt::Key_F);
      })
      .Then([&] {
        EXPECT_EQ(w.numberBox->text(), QStringLiteral("3"));
        EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("LATE CHAIR"));
        PressAlt(Qt::Key_E);
      });
  RunWindow(QStringLiteral("true"));
  store::CloseConnection(other);
  EXPECT_EQ(Rows(QStringLiteral("SELECT record, ASSETNO, ASSETNAME FROM assets ORDER BY record")),
            (QStringList{QStringLiteral("1|1|ONE"), QStringLiteral("2|2|"),
                         QStringLiteral("3|3|LATE CHAIR")}));
}

TEST_F(AssetEditingTest, LockedRegisterOffersNoNumberAndSavesOnceItIsFree) {
  StoreAsset(QStringLiteral("ONE"));
  Exec(QStringLiteral("DELETE FROM assets"));  // the counter has passed 1
  // The lock has to come from another connection, since a connection is not shut out by its own
  // transaction.
  store::Database other;
  ASSERT_EQ(store::OpenConnection(other, PathOf(QStringLiteral("Zovizavuro.db"))),
            store::OpenResult::Opened);
  // The open transaction keeps the register locked until the ROLLBACK in the second step, so both
  // the opening of the window and the first save run into it.
  ASSERT_TRUE(store::Update(other, QStringLiteral("BEGIN EXCLUSIVE")).ok);
  sqlite3_busy_timeout(Db().handle, 50);  // a short wait stands in for the real one
  MessageResponder messages;
  // Said once, as the window finds the counter held, not again at the failed save.
  messages.Expect(InUseMessage())
      .Expect(QStringLiteral("New Asset Record Has Failed To Be Inserted Into Database"))
      .Expect(kInserted);
  ScriptedInput script;
  script
      .Then([&] {
        // The table is empty but its counter stands at 1, so counting rows would suggest 1, a
        // number already used. The counter cannot be read under the lock, so the box stays empty.
        EXPECT_EQ(w.numberBox->text(), QString()) << "a number the counter passed is not offered";
        FillValidEntry(QStringLiteral("PATIENT CHAIR"));
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        // The failed save must leave the entry and the new-record mode as they were; the second
        // Alt+S then stores the same typing without filling it in again.
        EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("PATIENT CHAIR"));
        EXPECT_EQ(shell::App().NewRecordMode, QStringLiteral("true"));
        store::Update(other, QStringLiteral("ROLLBACK"));
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        EXPECT_EQ(w.numberBox->text(), QStringLiteral("2"));
        PressAlt(Qt::Key_E);
      });
  RunWindow(QStringLiteral("true"));
  store::CloseConnection(other);
  EXPECT_EQ(StoredNames(), QStringList{QStringLiteral("2:PATIENT CHAIR")});
}

// Name order and record order differ here: WHEEL is 1, CHURN is 2 and disposed of, ANVIL is 3.
// Answering No to both questions leaves out CHURN and sorts by name, so the list reads ANVIL,
// WHEEL.
TEST_F(AssetEditingTest, QuickListPicksAnotherAssetAndLeavingAsksAboutThatOne) {
  StoreAsset(QStringLiteral("WHEEL"));
  StoreAsset(QStringLiteral("CHURN"), QStringLiteral("SOLD 1990"));
  StoreAsset(QStringLiteral("ANVIL"));
  QStringList listed;
  MessageResponder messages;
  messages.Expect(QStringLiteral("Include Any Disposal Assets/Items?."), ui::kNo)
      .Expect(QStringLiteral("Sort List Using Record Numbers...(Alpha Sort Default)"), ui::kNo);
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_L); })
      .Then([&] {
        QWidget* selection =
            WindowTitled(QStringLiteral("  SELECT HISTORICAL/MUSEUM ASSET/ITEM >>>"));
        ASSERT_NE(selection, nullptr);
        auto* list = Find<QListView>(selection, QStringLiteral("assetList"));
        listed = RowsOf(list);
        // This answer can be queued only now, because the question quotes the picked row. For an
        // empty list value(0) gives an empty string, and the size check after the run reports the
        // fault.
        messages.Expect(
            QStringLiteral("Asset/Item [ ") + listed.value(0) + QStringLiteral(" ] Selected ?."),
            ui::kYes);
        ui::FocusLines(list, 0);
        PressKey(Qt::Key_Return);
      })
      .Then([&] {
        EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("ANVIL"));
        EXPECT_EQ(shell::App().SortIndex, 1);
        PressAlt(Qt::Key_B);  // stepping goes on from the picked asset
      })
      .Then([&] {
        // Back goes by record and not by the list: from ANVIL, record 3, it reaches record 2,
        // although CHURN was left out of the list.
        EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("CHURN"));
        PressAlt(Qt::Key_F);
      })
      .Then([&] {
        EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("ANVIL"));
        PressAlt(Qt::Key_E);  // nothing edited since the pick: no question
      });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
  ASSERT_EQ(listed.size(), 2) << "by name, without the disposed asset";
  EXPECT_TRUE(listed[0].contains(QStringLiteral("ANVIL")));
}

TEST_F(AssetEditingTest, ListLeftWithoutAPickKeepsTheNewEntry) {
  MessageResponder messages;
  messages.Expect(kInserted);
  ScriptedInput script;
  script
      .Then([&] {
        // The entry exists only in the boxes at this point. Leaving both list windows without a
        // choice must bring the curator back to it, still new and still numbered 1, so that Alt+S
        // inserts it.
        FillValidEntry(QStringLiteral("KEPT ENTRY"));
        Click(w.listButton);
      })
      .Then([] { CloseBox(); })  // the sort criteria
      .Then([] { CloseBox(); })  // the selection list
      .Then([&] {
        EXPECT_EQ(shell::App().NewRecordMode, QStringLiteral("true"));
        EXPECT_EQ(w.numberBox->text(), QStringLiteral("1"));
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  RunWindow(QStringLiteral("true"));
  EXPECT_EQ(StoredNames(), QStringList{QStringLiteral("1:KEPT ENTRY")});
}

TEST_F(AssetEditingTest, StatusBarShowsTheStatusDateWhateverTheLastCheckLeft) {
  StoreAsset(QStringLiteral("ONE"));
  // The status date differs from the asset's 01/02/2003, so a leftover from the picker or the date
  // check would show in the second window. It is held in the shared application state, which
  // outlives the first window.
  shell::App().StatusBarDate = QStringLiteral("05/11/2026");
  MessageResponder messages;
  messages.Expect(kUpdated);
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_1); })
      .Then([] { PressAlt(Qt::Key_C); })  // cancel the picker
      .Then([&] {
        EXPECT_EQ(w.dateAcquiredBox->text(), QStringLiteral("01/02/2003"));
        PressAlt(Qt::Key_S);  // the date check runs on the asset's own date
      })
      .Then([] { PressAlt(Qt::Key_E); });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));

  // The next window opened shows the status date, not the picker's or the check's leftovers.
  MessageResponder none;
  ScriptedInput reopen;
  reopen.Then([&] {
    EXPECT_EQ(w.window.statusDate->text(), QStringLiteral("05/11/2026"));
    PressAlt(Qt::Key_E);
  });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
}

}  // namespace
