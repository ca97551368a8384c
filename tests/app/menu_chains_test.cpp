// The listing commands of the main menu, each chain run end to end through its real windows.

#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "app/main_window.h"
#include "listings/listing_fixture.h"

namespace {

using namespace testing_support;

// The one spelling of this title for the whole file. A test that expects no such window would also
// pass with a wrong title, so the tests that do find the window are what keep it honest.
const char kAssetTitle[] = "  ENTER/EDIT/VIEW/PRINT/DELETE ASSET/ITEM DETAILS >>>";

// Three assets whose record order (WHEEL, ANVIL, CHURN) differs from their name order (ANVIL,
// CHURN, WHEEL), so a row's position tells which sort was used. One is in the Barn and one is
// marked as deleted, which gives the location and disposal choices something to separate.
class MenuChainTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    AddLocation(QStringLiteral("Attic"));
    AddLocation(QStringLiteral("Barn"));
    AddAsset(QStringLiteral("WHEEL"));                                                          // 1
    AddAsset(QStringLiteral("ANVIL"), {{QStringLiteral("LOCATION"), QStringLiteral("Barn")}});  // 2
    AddAsset(QStringLiteral("CHURN"), {{QStringLiteral("DELETED"), QStringLiteral("Y")}});      // 3
  }
  // Built from the row exactly as the list shows it, padding included, because the question quotes
  // the row in full.
  static QString Question(const QString& row) {
    return QStringLiteral("Asset/Item [ ") + row + QStringLiteral(" ] Selected ?.");
  }
  // The asset window shows `name`; then it is left.
  static ScriptedInput::Step ShowsAssetThenExit(const char* name) {
    // Only the pointer is captured and the step runs later, so the name has to outlive the call;
    // the string literals passed here do.
    return [name] {
      QWidget* window = WindowTitled(QLatin1String(kAssetTitle));
      ASSERT_NE(window, nullptr) << "the asset window opens";
      EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("assetNameBox"))->text(),
                QLatin1String(name));
      PressAlt(Qt::Key_E);
    };
  }
};

TEST_F(MenuChainTest, SelectAskedByNumberListsByRecordAndOpensThePick) {
  QStringList rows;
  MessageResponder messages;
  messages.Expect(QStringLiteral("Sort List Using Record Numbers...(Alpha Sort Default)"),
                  ui::kYes);
  ScriptedInput script;
  script
      .Then([&] {
        QListView* list = InWindow("assetSelectionWindow", "assetList");
        rows = RowsOf(list);
        // The expected question can only be written once the list is on screen, and it has to be
        // in place before the click that raises it. Row 1 counts from zero: by record that is
        // ANVIL, while by name it would be CHURN, so the asset opened next confirms the order.
        messages.Expect(Question(rows.value(1)), ui::kYes);
        ClickRow(list, 1);
      })
      .Then(ShowsAssetThenExit("ANVIL"));
  app::RunMainCommand(app::kSelectAsset);
  // The rows were copied out of the window, so they can still be checked after it has closed.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_TRUE(rows[0].startsWith(QStringLiteral("      1     WHEEL")));
  EXPECT_EQ(shell::App().SortIndex, 2);
  EXPECT_EQ(shell::App().SortLabel,
            QStringLiteral("[ALL] BY RECORD NUMBER Including Disposal Asset/Items"));
}

TEST_F(MenuChainTest, SortedListOpensNothingWhenTheListIsLeft) {
  MessageResponder messages;
  messages.Expect(
      QStringLiteral(
          "Sorting Criteria [ [ALL] BY NAME Excluding Disposal Asset/Items ] Selected ?."),
      ui::kYes);
  ScriptedInput script;
  script
      .Then([] {
        ui::FocusLines(InWindow("sortCriteriaWindow", "criteriaList"), 1);
        PressKey(Qt::Key_Return);
      })
      .Then([] {
        EXPECT_EQ(RowsOf(InWindow("assetSelectionWindow", "assetList")).size(), 2);
        CloseBox();
      });
  app::RunMainCommand(app::kSortedList);
  EXPECT_EQ(WindowTitled(QLatin1String(kAssetTitle)), nullptr);
  // Leaving the list gives an empty selection, not the "0" that a search without a match leaves.
  EXPECT_EQ(shell::App().SelectedRecord, QString());
}

TEST_F(MenuChainTest, LocationListStopsAtTheFirstStepLeftWithoutAChoice) {
  shell::AppState& app = shell::App();
  // Left at the criteria: nothing more, whatever an earlier command left behind.
  app.SearchText = QStringLiteral("Barn");
  // Leftovers that would be enough to carry the chain on to the Barn or to asset 2. The script has
  // a single step, so the command has to stop once the criteria window is closed.
  app.SelectedRecord = QStringLiteral("2");
  {
    MessageResponder none;
    ScriptedInput script;
    script.Then([] { CloseBox(); });
    app::RunMainCommand(app::kLocationList);
  }
  // The whole chain: criterion, location, the location's assets, the asset.
  MessageResponder messages;
  messages
      .Expect(QStringLiteral("Sorting Criteria [ [LOCATION] BY NAME Including Disposal "
                             "Asset/Items ] Selected ?."),
              ui::kYes)
      .Expect(QStringLiteral("Location [ Barn ] Selected ?."), ui::kYes);
  ScriptedInput script;
  script
      .Then([] {
        ui::FocusLines(InWindow("locationSortCriteriaWindow", "criteriaList"), 0);
        PressKey(Qt::Key_Return);
      })
      .Then([] { PressAlt(Qt::Key_L); })
      .Then([] { PressKey(Qt::Key_Down); })
      .Then([] { PressKey(Qt::Key_Return); })
      .Then([] { PressAlt(Qt::Key_S); })
      .Then([&] {
        QListView* list = InWindow("assetSelectionWindow", "assetList");
        const QStringList rows = RowsOf(list);
        // ANVIL is the only asset in the Barn, so one row proves that the list was limited to that
        // location.
        ASSERT_EQ(rows.size(), 1);
        messages.Expect(Question(rows[0]), ui::kYes);
        ui::FocusLines(list, 0);
        PressKey(Qt::Key_Return);
      })
      .Then(ShowsAssetThenExit("ANVIL"));
  app::RunMainCommand(app::kLocationList);
  EXPECT_EQ(app.SearchText, QStringLiteral("Barn"));
}

TEST_F(MenuChainTest, FindWithoutAMatchOpensNoAssetWindow) {
  MessageResponder messages;
  // Typed in small letters but reported in capitals: the message shows the search text after it
  // was changed to upper case.
  messages.Expect(QStringLiteral("No Records Match Search Criteria\rFind >>> LANTERN"));
  ScriptedInput script;
  script.Then([] {
    TypeInto(InWindow<QLineEdit>("findAssetWindow", "searchBox"), QStringLiteral("lantern"));
    PressAlt(Qt::Key_S);
  });
  app::RunMainCommand(app::kFindAsset);
  EXPECT_EQ(shell::App().SelectedRecord, QStringLiteral("0"));
}

TEST_F(MenuChainTest, ReportCommandsOpenTheirListingsAfterTheCriteria) {
  const struct {
    // The last column is the number of lines the whole listing shows for the three assets, which
    // is more than one line for each.
    int command;
    const char* criteriaWindow;
    const char* listingWindow;
    const char* list;
    int lines;
  } cases[] = {
      {app::kListReport, "sortCriteriaWindow", "assetListingWindow", "listing", 10},
      {app::kValuesReport, "sortCriteriaWindow", "valuesListingWindow", "valuesList", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.listingWindow);
    // Reset on each pass, because the close box keeps whatever criterion is in force and the
    // expected line counts hold for this one.
    shell::App().SortIndex = 0;
    MessageResponder none;
    ScriptedInput script;
    script
        .Then([&] {
          ASSERT_NE(InWindow(c.criteriaWindow, "criteriaList"), nullptr);
          CloseBox();  // the criterion in force stays
        })
        .Then([&] {
          EXPECT_EQ(RowsOf(InWindow(c.listingWindow, c.list)).size(), c.lines);
          PressAlt(Qt::Key_E);
        });
    app::RunMainCommand(c.command);
  }

  // The location report: criterion, location, then the listing of that location.
  MessageResponder messages;
  messages
      .Expect(QStringLiteral("Sorting Criteria [ [LOCATION] BY RECORD NUMBER Including Disposal "
                             "Asset/Items ] Selected ?."),
              ui::kYes)
      .Expect(QStringLiteral("Location [ Attic ] Selected ?."), ui::kYes);
  ScriptedInput script;
  script
      .Then([] {
        ui::FocusLines(InWindow("locationSortCriteriaWindow", "criteriaList"), 2);
        PressKey(Qt::Key_Return);
      })
      .Then([] { Click(InWindow<QPushButton>("locationSearchWindow", "listButton")); })
      .Then([] { PressKey(Qt::Key_Return); })  // the pick list starts on its first name
      .Then([] { PressAlt(Qt::Key_S); })
      .Then([] {
        const QStringList shown = RowsOf(InWindow("locationListingWindow", "listing"));
        ASSERT_EQ(shown.size(), 9);
        EXPECT_TRUE(shown[0].contains(QStringLiteral("WHEEL")));
        EXPECT_TRUE(shown[2].contains(QStringLiteral("CHURN")));
        EXPECT_EQ(shown[7], QStringLiteral("WHERE LOCATION =  Attic"));
        PressAlt(Qt::Key_E);
      });
  app::RunMainCommand(app::kLocationReport);
}

}  // namespace
