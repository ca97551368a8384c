/*
 * Drives the category and location maintenance windows and their pick lists through real key
 * presses and clicks, then reads the tables back to see what was stored. A test first sets out its
 * rows, the messages it expects with their answers, and a script of steps; the call that runs the
 * window comes last, because the script plays while that call waits. The messages are matched in
 * the order they appear, so steps and expectations must be kept in step. Stored rows and returned
 * names are checked once the window is closed.
 */
#include "lookups/lookup_lists.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "shell/app_state.h"
#include "support/register_fixture.h"

namespace {

using namespace testing_support;

class LookupTest : public RegisterTest {
 protected:
  using Step = std::function<void(lookups::LookupWindow&)>;
  // Opens the maintenance window of `list`, runs each step while the window waits, and leaves
  // with Exit.
  void RunWindow(const lookups::LookupList& list, const std::vector<Step>& steps) {
    // The window is declared before the script because the queued steps hold a reference to it, so
    // it has to outlive them.
    lookups::LookupWindow w;
    ScriptedInput script;
    for (const Step& step : steps) script.Then([&w, step] { step(w); });
    // Exit is always the last step, so a caller's steps must leave the window open and able to
    // take Alt+E.
    script.Then([] { PressAlt(Qt::Key_E); });
    lookups::OpenLookupWindow(w, list);
    lookups::RunLookupWindow(w);
  }
  // Gives each row as its fields joined by a bar, name first and record number second, such as
  // "tools|1". Ordering by record gives the order of adding. The table name is pasted into the
  // SQL, so pass only a fixed name.
  QStringList Names(const QString& table) {
    return Rows(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY record"));
  }
};

TEST_F(LookupTest, NamesAreStoredAsTypedWithTheirCaseRule) {
  MessageResponder messages;
  messages.Expect(QStringLiteral("New Zovizavuro Category Added to Database"))
      .Expect(QStringLiteral("New Zovizavuro Location Added to Database"))
      .Expect(QStringLiteral("New Zovizavuro Location Added to Database"));
  RunWindow(lookups::Categories(), {[](lookups::LookupWindow& w) {
              TypeInto(w.nameBox,
                       QStringLiteral("tools and garden implements"));  // 27 typed, 20 kept
              EXPECT_EQ(w.nameBox->text(), QStringLiteral("TOOLS AND GARDEN IMP"));
              Click(w.addButton);
            }});
  // Locations keep the case they are typed in, where categories are turned to capitals.
  RunWindow(lookups::Locations(),
            {[](lookups::LookupWindow& w) {
               TypeInto(w.nameBox, QStringLiteral("tools"));
               PressAlt(Qt::Key_A);
             },
             [](lookups::LookupWindow&) { PressAlt(Qt::Key_N); },
             [](lookups::LookupWindow& w) {
               EXPECT_EQ(w.nameBox->text(), QString());
               // The typed name is 20 characters and then 30 x's, 50 in all; the box keeps 40, so
               // 20 x's are stored. The apostrophes must reach the table unchanged.
               TypeInto(w.nameBox,
                        QStringLiteral("O'Brien's barn, bay ") + QString(30, QLatin1Char('x')));
               EXPECT_EQ(w.nameBox->text().size(), 40);
               PressAlt(Qt::Key_A);
             },
             [](lookups::LookupWindow& w) { EXPECT_TRUE(w.nameBox->hasFocus()); }});
  EXPECT_EQ(Names(QStringLiteral("categories")),
            QStringList{QStringLiteral("TOOLS AND GARDEN IMP|1")});
  EXPECT_EQ(Names(QStringLiteral("locations")),
            (QStringList{QStringLiteral("tools|1"),
                         QStringLiteral("O'Brien's barn, bay xxxxxxxxxxxxxxxxxxxx|2")}));
}

TEST_F(LookupTest, BlankDuplicateAndFullListsAreRefused) {
  // This row goes straight into the table, so it is record 1 before the window opens.
  Exec(QStringLiteral("INSERT INTO locations (LOCATIONNAME) VALUES('Attic')"));
  MessageResponder messages;
  messages.Expect(QStringLiteral("Cannot Save Blank Names"))
      .Expect(QStringLiteral("Duplicated Zovizavuro Location...Not Added to Database"))
      .Expect(QStringLiteral("New Zovizavuro Location Added to Database"))
      .Expect(QStringLiteral("New Zovizavuro Location Added to Database"));
  RunWindow(lookups::Locations(),
            {[](lookups::LookupWindow&) { PressAlt(Qt::Key_A); },
             [](lookups::LookupWindow& w) {
               TypeInto(w.nameBox, QStringLiteral("Attic"));
               PressAlt(Qt::Key_A);
             },
             [](lookups::LookupWindow& w) {
               EXPECT_EQ(w.nameBox->text(), QStringLiteral("Attic")) << "the name stays in the box";
               w.nameBox->setText(QStringLiteral("attic"));  // another name: uniqueness is exact
               PressAlt(Qt::Key_A);
             },
             [](lookups::LookupWindow& w) {
               // Three spaces pass the check that an empty box fails, and they are stored
               // untrimmed as record 3.
               w.nameBox->setText(QStringLiteral("   "));  // blanks are a name
               PressAlt(Qt::Key_A);
             }});
  EXPECT_EQ(
      Names(QStringLiteral("locations")),
      (QStringList{QStringLiteral("Attic|1"), QStringLiteral("attic|2"), QStringLiteral("   |3")}));
  // Calls are counted from 0: call 1 is the refused duplicate and call 2 the added "attic", so the
  // two titles tell a refusal from a success.
  EXPECT_EQ(messages.Calls().at(1).title, QStringLiteral("ERROR >>>"));
  EXPECT_EQ(messages.Calls().at(2).title, QStringLiteral("MESSAGE >>>"));

  // With 39 rows there is room for exactly one more: FORTIETH is taken and X is refused.
  for (int i = 1; i <= 39; ++i) {
    Exec(QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES(?)"),
         {QStringLiteral("C%1").arg(i)});
  }
  MessageResponder full;
  const QString limit = QStringLiteral("Only [40] Category Items Allowed..Not Added to Database");
  full.Expect(QStringLiteral("New Zovizavuro Category Added to Database"))
      .Expect(limit)
      .Expect(limit);
  RunWindow(lookups::Categories(), {[](lookups::LookupWindow& w) {
                                      TypeInto(w.nameBox, QStringLiteral("FORTIETH"));
                                      PressAlt(Qt::Key_A);
                                    },
                                    [](lookups::LookupWindow& w) {
                                      TypeInto(w.nameBox, QStringLiteral("X"));
                                      PressAlt(Qt::Key_A);
                                    },
                                    [](lookups::LookupWindow& w) {
                                      // The limit is tested before the blank name, so a full list
                                      // answers with the limit message here and not with "Cannot
                                      // Save Blank Names".
                                      w.nameBox->clear();
                                      PressAlt(Qt::Key_A);  // even with an empty box
                                    }});
  EXPECT_EQ(full.Calls().at(1).icon, ui::Icon::Stop);
  EXPECT_EQ(
      store::CountRows(Db(), QStringLiteral("SELECT COUNT(record) AS totalrecs FROM categories")),
      40);
}

TEST_F(LookupTest, PickListConfirmsInByteOrderAndReturnsNothingWhenClosed) {
  // The names are added out of order so that sorting shows. In byte order capitals come before
  // small letters, which puts Basement ahead of attic.
  for (const char* name : {"barn", "Attic", "attic", "Basement"}) {
    Exec(QStringLiteral("INSERT INTO locations (LOCATIONNAME) VALUES(?)"), {QLatin1String(name)});
  }
  MessageResponder messages;
  messages.Expect(QStringLiteral("Location [ Basement ] Selected ?."), ui::kNo)
      .Expect(QStringLiteral("Location [ barn ] Selected ?."), ui::kYes);
  // Found in the first step and used again in the second, which works because answering No keeps
  // the same window open.
  QListWidget* list = nullptr;
  ScriptedInput script;
  script
      .Then([&] {
        list = Find<QListWidget>(ActiveWindow(), QStringLiteral("nameList"));
        ASSERT_NE(list, nullptr);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
        EXPECT_EQ(shown, (QStringList{QStringLiteral("Attic"), QStringLiteral("Basement"),
                                      QStringLiteral("attic"), QStringLiteral("barn")}));
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_EQ(list->font().family(), QStringLiteral("Courier New"));
        EXPECT_TRUE(list->font().bold());
        // Down moves from row 0, Attic, to row 1, Basement, and Return asks about that name.
        PressKey(Qt::Key_Down);
        PressKey(Qt::Key_Return);
      })
      .Then([&] {
        EXPECT_EQ(list->currentRow(), 0) << "No moves the highlight back to the first name";
        // The click goes to the viewport because visualItemRect gives its rectangle in viewport
        // coordinates. Row 3 is barn, and one click is enough to ask.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(3)).center());
      });
  EXPECT_EQ(lookups::PickLocation(), QStringLiteral("barn"));
  EXPECT_EQ(messages.Calls().at(0).icon, ui::Icon::Question);

  MessageResponder none;
  // No name is chosen, so no question is expected and the result is an empty string.
  ScriptedInput closing;
  closing.Then([] { CloseBox(); });
  EXPECT_EQ(lookups::PickCategory(), QString());
}

TEST_F(LookupTest, ListButtonPutsThePickedNameInTheBox) {
  Exec(QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('TOOLS')"));
  MessageResponder messages;
  messages.Expect(QStringLiteral("Category [ TOOLS ] Selected ?."), ui::kYes);
  lookups::LookupWindow w;
  ScriptedInput script;
  script
      .Then([&] {
        // LAMPS is typed first so that the pick is seen to replace what the box held.
        TypeInto(w.nameBox, QStringLiteral("LAMPS"));
        PressAlt(Qt::Key_L);
      })
      .Then([] { PressKey(Qt::Key_Enter); })
      .Then([&] {
        EXPECT_EQ(w.nameBox->text(), QStringLiteral("TOOLS"));
        EXPECT_TRUE(w.nameBox->hasFocus());
        // The button opens the same list as Alt+L; this time it is closed without a pick.
        Click(w.listButton);
      })
      .Then([] { CloseBox(); })
      .Then([&] {
        EXPECT_EQ(w.nameBox->text(), QStringLiteral("TOOLS")) << "an empty pick changes nothing";
        Click(w.exitButton);
      });
  lookups::OpenCategoriesWindow(w);
  lookups::RunCategoriesWindow(w);
}

}  // namespace
