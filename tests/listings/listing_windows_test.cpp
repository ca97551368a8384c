// The listing windows through their real loops: criteria, selection, the two-line listings, the
// values listing and find.

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "assets/asset_window.h"
#include "listings/asset_listing.h"
#include "listings/asset_selection.h"
#include "listings/find_asset.h"
#include "listings/listing_fixture.h"
#include "listings/location_listing.h"
#include "listings/sort_criteria.h"
#include "reports/values_listing.h"

namespace {

using namespace testing_support;

// Expected rows give their padding as a count: in a name column of 44, ANVIL with its 5 characters
// is followed by Blanks(39).
QString Blanks(int n) {
  return QString(n, QLatin1Char(' '));
}

// Each test queues its key presses and expected messages first and then calls the function that
// opens the window. That call runs the window's own loop and comes back when the window is closed,
// so every script has to end with a step that closes it. Checks on an open window belong in the
// steps, and checks on what it left in the application state come after the call.
class ListingWindowsTest : public ListingTest {
 protected:
  // Opens the asset window on SelectedRecord, as the menu does after a pick, presses each of
  // `keys` (Alt+F Forward, Alt+B Back) and returns the asset names shown: first, then after
  // each key.
  static QStringList NamesSteppingFromThePick(const QList<Qt::Key>& keys) {
    // Set here so that the helper works the same after any kind of pick. SelectedRecord is left as
    // the pick stored it, since that is what is being tested.
    shell::App().NewRecordMode = QStringLiteral("false");
    // The box is looked up anew at each step, because the window does not exist yet when the steps
    // are queued.
    const auto name = [] { return InWindow<QLineEdit>("assetWindow", "assetNameBox")->text(); };
    QStringList names;
    ScriptedInput script;
    for (Qt::Key key : keys) {
      // The key is captured by value because the step runs long after this loop has ended. The
      // name is noted before the key is pressed, so each entry shows where the previous key led.
      script.Then([&names, name, key] {
        names << name();
        PressAlt(key);
      });
    }
    // This extra step notes where the last key led and leaves with Alt+E, without which the loop
    // below would not return. Three keys therefore give four names.
    script.Then([&names, name] {
      names << name();
      PressAlt(Qt::Key_E);
    });
    assets::AssetWindow w;
    assets::OpenAssetWindow(w);
    assets::RunAssetWindow(w);
    return names;
  }
};

// Twenty fixed rows and four for each of the three categories make 32. The categories are added
// out of order but listed by name: FURNITURE takes rows 20 to 23, O'BRIEN'S 24 to 27 and TOOLS 28
// to 31. A row's position is also the criterion number used to build the statement, so rows may
// not be moved or added in between.
TEST_F(ListingWindowsTest, CriteriaListFixedRowsThenFourPerCategoryByName) {
  for (const char* name : {"TOOLS", "FURNITURE", "O'BRIEN'S"}) AddCategory(QLatin1String(name));
  const QStringList rows = listings::FillSortCriteriaList();
  ASSERT_EQ(rows.size(), 32);
  EXPECT_EQ(rows[2], QStringLiteral("[ALL[ BY RECORD NUMBER Including Disposal Asset/Items"));
  EXPECT_EQ(rows[20],
            QStringLiteral("[FURNITURE] CATEGORY Asset/Items BY NAME Including Disposals"));
  EXPECT_EQ(rows[25],
            QStringLiteral("[O'BRIEN'S] CATEGORY Asset/Items BY NAME Excluding Disposals"));
  EXPECT_EQ(rows[31],
            QStringLiteral("[TOOLS] CATEGORY Asset/Items BY RECORD NUMBER Excluding Disposals"));
}

// The blocks build on each other: the first puts criterion 22 in force, and the next two show that
// leaving the window without a Yes keeps it. Each block has its own script and messages, so
// nothing queued for one window is left over for the next.
TEST_F(ListingWindowsTest, CriterionIsConfirmedOrTheEarlierOneKept) {
  AddCategory(QStringLiteral("FURNITURE"));
  shell::AppState& app = shell::App();
  const QString furniture =
      QStringLiteral("[FURNITURE] CATEGORY Asset/Items BY RECORD NUMBER Including Disposals");
  const auto criteria = [] { return InWindow("sortCriteriaWindow", "criteriaList"); };
  {
    MessageResponder messages;
    messages.Expect(
        QStringLiteral("Sorting Criteria [ ") + furniture + QStringLiteral(" ] Selected ?."),
        ui::kYes);
    ScriptedInput script;
    script.Then([&] {
      QListView* list = criteria();
      // A failed ASSERT only returns from this step, but that is enough to keep the lines below
      // from using a null list.
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(ui::CurrentRow(list), -1) << "no row is chosen for the person";
      EXPECT_TRUE(list->hasFocus());
      // Row 22 is the third FURNITURE row, 20 + 2, by record number with disposals. The click
      // alone brings up the question, and the Yes closes the window.
      ClickRow(list, 22);
    });
    listings::ChooseSortCriterion();
    EXPECT_EQ(app.SortIndex, 22);
    EXPECT_EQ(app.SortLabel, furniture);
    EXPECT_EQ(app.SortCategory, QStringLiteral("FURNITURE"));
    EXPECT_EQ(app.NewRecordMode, QStringLiteral("false"));
  }
  {
    // No, then the close box: the criterion in force stays.
    MessageResponder messages;
    messages.Expect(QStringLiteral("Sorting Criteria [ [ALL] BY NAME Excluding Disposal "
                                   "Asset/Items ] Selected ?."),
                    ui::kNo);
    ScriptedInput script;
    // Row 1 is only focused, which asks nothing yet; Enter then asks about it. The No keeps the
    // window open for another choice, so the second step has to close it.
    script
        .Then([&] {
          ui::FocusLines(criteria(), 1);
          PressKey(Qt::Key_Return);
        })
        .Then([&] {
          EXPECT_EQ(ui::CurrentRow(criteria()), 0) << "No selects the first row";
          CloseBox();
        });
    listings::ChooseSortCriterion();
    EXPECT_EQ(app.SortIndex, 22);
    EXPECT_EQ(app.SortLabel, furniture);
  }
  {
    // Enter before any row is chosen asks nothing and does nothing: the window stays, and the
    // close box keeps the criterion in force.
    MessageResponder none;
    ScriptedInput script;
    script.Then([] { PressKey(Qt::Key_Return); }).Then([&] {
      EXPECT_NE(criteria(), nullptr) << "still open";
      EXPECT_EQ(ui::CurrentRow(criteria()), -1);
      CloseBox();
    });
    listings::ChooseSortCriterion();
    EXPECT_EQ(app.SortIndex, 22);
    EXPECT_EQ(app.SortLabel, furniture);
  }
  {
    // The location criteria clear the label however they are left.
    app.SortIndex = 5;
    // The label and the index are both given a value beforehand, to tell what closing the window
    // clears from what it leaves. 5 is outside the four location criteria, so it can't have come
    // from a row of this list.
    app.SortLabel = furniture;
    MessageResponder none;
    ScriptedInput script;
    script.Then([] {
      EXPECT_EQ(RowsOf(InWindow("locationSortCriteriaWindow", "criteriaList")).size(), 4);
      CloseBox();
    });
    listings::ChooseLocationSortCriterion();
    // Only the label is emptied. A caller can't take the remaining index as a sign that a
    // criterion was chosen.
    EXPECT_EQ(app.SortLabel, QString());
    EXPECT_EQ(app.SortIndex, 5);
  }
}

// The records are 1 WHEEL, 2 ANVIL and 3 MILK CHURN, the last one disposed. The list leaves out
// MILK CHURN and sorts by name, while the asset window steps through all records by number, so the
// test can tell the two orders apart.
TEST_F(ListingWindowsTest, SelectionListPicksAnAssetToStepOnFrom) {
  AddAsset(QStringLiteral("WHEEL"));
  AddAsset(QStringLiteral("ANVIL"), {{QStringLiteral("NEW"), QStringLiteral("Y")},
                                     {QStringLiteral("GIFT"), QStringLiteral("N")}});
  AddAsset(QStringLiteral("MILK CHURN"), {{QStringLiteral("DELETED"), QStringLiteral("Y")},
                                          {QStringLiteral("DISPOSAL"), QStringLiteral("SOLD")}});
  shell::AppState& app = shell::App();
  app.SortIndex = 1;  // by name, without disposals
  app.SortLabel = QStringLiteral("[ALL] BY NAME Excluding Disposal Asset/Items");
  app.CallerContext = QStringLiteral("Menu");
  const QString anvil = QStringLiteral("      2     ANVIL") + Blanks(39) + QStringLiteral("TOOLS") +
                        Blanks(19) + QStringLiteral("New   N");
  MessageResponder messages;
  // The same question is expected twice and answered in this order: No to the first Enter, Yes to
  // the second. The second one works only because the No leaves the first row chosen.
  messages
      .Expect(QStringLiteral("Asset/Item [ ") + anvil + QStringLiteral(" ] Selected ?."), ui::kNo)
      .Expect(QStringLiteral("Asset/Item [ ") + anvil + QStringLiteral(" ] Selected ?."), ui::kYes);
  ScriptedInput script;
  script
      .Then([&] {
        QListView* list = InWindow("assetSelectionWindow", "assetList");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(RowsOf(list).size(), 2);
        EXPECT_EQ(RowsOf(list).value(0), anvil);
        EXPECT_TRUE(RowsOf(list).value(1).startsWith(QStringLiteral("      1     WHEEL")));
        EXPECT_EQ(list->window()->findChild<QLabel*>(QStringLiteral("statusPrompt"))->text(),
                  QStringLiteral("LISTING SORTED USING --> [ALL] BY NAME Excluding Disposal "
                                 "Asset/Items"));
        EXPECT_EQ(ui::CurrentRow(list), 0) << "the filled list opens on its first row, chosen";
        EXPECT_TRUE(list->hasFocus());
        PressKey(Qt::Key_Return);  // No: the first row is chosen again
      })
      .Then([] { PressKey(Qt::Key_Return); });
  listings::SelectAsset();
  EXPECT_EQ(app.SelectedRecord, QStringLiteral("2"));
  EXPECT_EQ(app.NewRecordMode, QStringLiteral("false"));
  // From record 2, Forward reaches 3, which the list did not show, and Back twice goes through 2
  // to 1.
  EXPECT_EQ(NamesSteppingFromThePick({Qt::Key_F, Qt::Key_B, Qt::Key_B}),
            (QStringList{QStringLiteral("ANVIL"), QStringLiteral("MILK CHURN"),
                         QStringLiteral("ANVIL"), QStringLiteral("WHEEL")}))
      << "stepping goes on from the picked asset, in record order";

  // Closed without a pick: no record, also after a declined one.
  messages.Expect(QStringLiteral("Asset/Item [ ") + anvil + QStringLiteral(" ] Selected ?."),
                  ui::kNo);
  // The criterion is unchanged, so row 0 is ANVIL again and the click asks the same question as
  // before.
  ScriptedInput again;
  again.Then([] { ClickRow(InWindow("assetSelectionWindow", "assetList"), 0); }).Then([] {
    CloseBox();
  });
  listings::SelectAsset();
  // The 2 from the earlier pick must not survive, or the caller would open an asset that nobody
  // chose this time. This window leaves an empty text for no pick, while the find window leaves
  // "0".
  EXPECT_EQ(app.SelectedRecord, QString());
}

TEST_F(ListingWindowsTest, SelectionByLocationNamesThePlaceAndBindsIt) {
  const QString barn = QStringLiteral("Mrs O'Neil's \"Barn\"");
  AddAsset(QStringLiteral("HAY RAKE"), {{QStringLiteral("LOCATION"), barn}});
  AddAsset(QStringLiteral("SCYTHE"),
           {{QStringLiteral("LOCATION"), barn}, {QStringLiteral("DELETED"), QStringLiteral("Y")}});
  AddAsset(QStringLiteral("ELSEWHERE"));
  shell::AppState& app = shell::App();
  // With this context the place in SearchText decides what is listed, and SortIndex counts among
  // the location criteria. ELSEWHERE lies in the Attic by default and must stay out of both lists.
  app.CallerContext = QStringLiteral("Location");
  app.SearchText = barn;
  const struct {
    int index;
    QStringList names;
    const char* disposals;
  } cases[] = {
      {2, {QStringLiteral("HAY RAKE"), QStringLiteral("SCYTHE")}, "  {Including Disposals}"},
      {1, {QStringLiteral("HAY RAKE")}, "  {Excluding Disposals}"},
  };
  for (const auto& c : cases) {
    app.SortIndex = c.index;
    MessageResponder none;
    ScriptedInput script;
    script.Then([&] {
      QListView* list = InWindow("assetSelectionWindow", "assetList");
      QStringList names;
      // The name column starts after the 7 places of the number and 5 blanks, and is 44 wide.
      for (const QString& row : RowsOf(list)) names << row.mid(12, 44).trimmed();
      EXPECT_EQ(names, c.names);
      // The prompt is made from the place and the choice about disposals; no SortLabel is set for
      // it here.
      EXPECT_EQ(list->window()->findChild<QLabel*>(QStringLiteral("statusPrompt"))->text(),
                QStringLiteral("LISTING SORTED USING --> [LOCATION] ") + barn +
                    QLatin1String(c.disposals));
      CloseBox();
    });
    listings::SelectAsset();
  }
}

// Each asset takes two lines, so three assets and the four closing lines make 10. The lines of
// asset n, counted from 0, are shown[2n] and shown[2n + 1], which puts PLOUGH at shown[4].
TEST_F(ListingWindowsTest, AssetListingShowsTheLinesItKeepsForTheReport) {
  AddAsset(QStringLiteral("CLOCK"), {{QStringLiteral("PICTURE"), QStringLiteral("/p/clock.jpg")},
                                     {QStringLiteral("SOURCED"), QStringLiteral("ESTATE SALE")}});
  AddAsset(QStringLiteral("BELL"), {{QStringLiteral("NEW"), QStringLiteral("Y")},
                                    {QStringLiteral("GIFT"), QStringLiteral("N")}});
  AddAsset(QStringLiteral("PLOUGH"), {{QStringLiteral("USED"), QStringLiteral("Y")},
                                      {QStringLiteral("GIFT"), QStringLiteral("N")}});
  shell::AppState& app = shell::App();
  app.SortIndex = 2;
  app.SortLabel = QStringLiteral("[ALL[ BY RECORD NUMBER Including Disposal Asset/Items");
  MessageResponder none;
  ScriptedInput script;
  QStringList shown;
  // The rows are copied out before Alt+E closes the window, so that they can be compared with the
  // report lines afterwards.
  script.Then([&] {
    QListView* list = InWindow("assetListingWindow", "listing");
    shown = RowsOf(list);
    EXPECT_EQ(list->window()->findChild<QLabel*>(QStringLiteral("statusPrompt"))->text(),
              QStringLiteral("LISTING SORTED USING -->") + app.SortLabel);
    PressAlt(Qt::Key_E);
  });
  listings::ListingWindow w;
  listings::OpenAssetListingWindow(w);
  listings::RunAssetListingWindow(w);
  ASSERT_EQ(shown.size(), 10);
  EXPECT_EQ(shown[0], QStringLiteral("      1  CLOCK") + Blanks(39) +
                          QStringLiteral("01/02/2003  Gift  TOOLS"));
  EXPECT_EQ(shown[1], QStringLiteral("ESTATE SALE") + Blanks(29) + QStringLiteral("Attic") +
                          Blanks(38) + QStringLiteral("Yes  N"));
  // BELL was stored without a picture, so its second line says "No", padded to the same 5 places
  // as "Yes".
  EXPECT_TRUE(shown[3].endsWith(QStringLiteral("No   N")));
  EXPECT_TRUE(shown[4].contains(QStringLiteral("PLOUGH")));
  EXPECT_EQ(shown.mid(6),
            (QStringList{QString(), QStringLiteral("Number Asset/Items Listed --->  3"),
                         QStringLiteral("LIST SORTED USING --> ") + app.SortLabel,
                         QStringLiteral("End Asset/Items Listing Report")}));
  EXPECT_EQ(app.ReportLineCount, 10);
  // Report lines are counted from 1 and entry 0 is not part of the listing, so mid(1) skips it.
  // ReportLineCount is then also the index of the last line.
  EXPECT_EQ(app.ReportLines.mid(1), shown) << "the report prints what the list shows";

  // A criterion that selects nothing still closes the listing, with the count 0.
  app.SortIndex = -1;
  app.SortLabel = QString();
  // The listing can be built without its window. The ten lines of the earlier run have to be gone,
  // not merely followed by the new ones.
  listings::BuildAssetListing();
  EXPECT_EQ(app.ReportLines.mid(1),
            (QStringList{QString(), QStringLiteral("Number Asset/Items Listed --->  0"),
                         QStringLiteral("LIST SORTED USING --> "),
                         QStringLiteral("End Asset/Items Listing Report")}));
}

TEST_F(ListingWindowsTest, ValuesListingTotalsWhatItLists) {
  AddAsset(QStringLiteral("A"), {{QStringLiteral("INITCOST"), QStringLiteral("10.50")}});
  // B has no type flag at all, since GIFT is the only default set to Y. It follows A in the sort
  // by name and so takes over A's word, Gift.
  AddAsset(QStringLiteral("B"), {{QStringLiteral("INITCOST"), QStringLiteral("0.25")},
                                 {QStringLiteral("GIFT"), QStringLiteral("N")}});
  AddAsset(QStringLiteral("C"), {{QStringLiteral("INITCOST"), QStringLiteral("-1.00")},
                                 {QStringLiteral("INSVALUE"), QStringLiteral("n/a")}});
  shell::AppState& app = shell::App();
  app.SortIndex = 0;
  app.SortLabel = QStringLiteral("[ALL] BY NAME Including Disposal Asset/Items [DEFAULT]");
  MessageResponder none;
  ScriptedInput script;
  QStringList shown;
  script.Then([&] {
    shown = RowsOf(InWindow("valuesListingWindow", "valuesList"));
    Click(InWindow<QPushButton>("valuesListingWindow", "exitButton"));
  });
  reports::ValuesListingWindow w;
  reports::OpenValuesListingWindow(w);
  reports::RunValuesListingWindow(w);
  // Three assets with one line each, the totals and three closing lines make 7. Unlike the
  // two-line listing, this one has no empty line before the count.
  ASSERT_EQ(shown.size(), 7);
  EXPECT_TRUE(shown[1].endsWith(QStringLiteral("0.25") + Blanks(10) + QStringLiteral("2.00") +
                                Blanks(10) + QStringLiteral("3.00  Gift")))
      << "a row with no type flag keeps the word of the row before";
  EXPECT_TRUE(shown[2].endsWith(QStringLiteral("n/a  Gift"))) << "a text that is no number shows";
  // The first total is 10.50 + 0.25 - 1.00 = 9.75 and the second 3 x 2.00. The third is 3.00 +
  // 3.00, because "n/a" is shown as it stands but adds 0.
  EXPECT_EQ(shown[3], QStringLiteral("Totals >>>>") + Blanks(39) + Blanks(9) +
                          QStringLiteral("9.75") + Blanks(10) + QStringLiteral("6.00") +
                          Blanks(10) + QStringLiteral("6.00"));
  EXPECT_EQ(shown.mid(4), (QStringList{QStringLiteral("Number Asset/Items Listed --->  3"),
                                       QStringLiteral("LIST SORTED USING --> ") + app.SortLabel,
                                       QStringLiteral("End Asset/Items Values Listing Report")}));
  EXPECT_EQ(app.ReportLines.mid(1), shown);
}

TEST_F(ListingWindowsTest, FindMatchesNumbersAndNamePartsAndPicksOne) {
  AddAsset(QStringLiteral("BRASS 12 BORE"));  // 1
  // The number in each name is also its record number, padded to two digits. ITEM 12 therefore
  // matches a search for 12 both by number and by name, and must still be listed once.
  for (int i = 2; i <= 12; ++i) AddAsset(QStringLiteral("ITEM %1").arg(i, 2, 10, QLatin1Char('0')));
  shell::AppState& app = shell::App();
  const auto box = [] { return InWindow<QLineEdit>("findAssetWindow", "searchBox"); };
  MessageResponder messages;
  messages.Expect(QStringLiteral("Cannot Accept Empty Search Criteria"));
  ScriptedInput script;
  QStringList results;
  script
      .Then([&] {
        TypeInto(box(), QStringLiteral("   "));
        Click(InWindow<QPushButton>("findAssetWindow", "searchButton"));  // trimmed: empty
      })
      .Then([&] {
        EXPECT_TRUE(box()->hasFocus());
        // The blanks from the refused search are still in the box and have to go before the next
        // text is typed.
        box()->clear();
        TypeInto(box(), QStringLiteral(" 12"));
        Click(InWindow<QPushButton>("findAssetWindow", "searchButton"));
      })
      .Then([&] {
        results = RowsOf(InWindow("findResultsWindow", "resultsList"));
        // By name BRASS 12 BORE comes first, so row 1 is ITEM 12.
        ClickRow(InWindow("findResultsWindow", "resultsList"), 1);
      });
  const QString item12 = QStringLiteral("     12   ITEM 12") + Blanks(35) +
                         QStringLiteral("Attic") + Blanks(37) + QStringLiteral("N");
  // This can be added after the script is written, because the steps do not run until the call
  // below. It must come after the message about the empty search, which appears first.
  messages.Expect(QStringLiteral("Asset/Item [ ") + item12 + QStringLiteral(" ] Selected ?."),
                  ui::kYes);
  listings::FindAsset();
  EXPECT_EQ(app.SearchText, QStringLiteral("12"));
  ASSERT_EQ(results.size(), 2) << "number 12 and the names holding 12, in name order, once each";
  EXPECT_TRUE(results[0].startsWith(QStringLiteral("      1   BRASS 12 BORE")));
  EXPECT_EQ(results[1], item12);
  EXPECT_EQ(app.SelectedRecord, QStringLiteral("12"));
  // Back from 12 leads to record 11, which the search did not find, so stepping is not limited to
  // the results.
  EXPECT_EQ(NamesSteppingFromThePick({Qt::Key_B, Qt::Key_F}),
            (QStringList{QStringLiteral("ITEM 12"), QStringLiteral("ITEM 11"),
                         QStringLiteral("ITEM 12")}))
      << "stepping goes on from the found asset";
}

TEST_F(ListingWindowsTest, FindWithoutMatchOrWithoutAPickLeavesNoAsset) {
  AddAsset(QStringLiteral("PEWTER JUG"));
  AddAsset(QStringLiteral("pewter jug!"));  // written by another tool in small letters
  shell::AppState& app = shell::App();
  const auto box = [] { return InWindow<QLineEdit>("findAssetWindow", "searchBox"); };
  {
    // Alt+S searches the text as it stands, leading blank included; case counts.
    MessageResponder messages;
    messages.Expect(QStringLiteral("No Records Match Search Criteria\rFind >>>  JUG!"));
    ScriptedInput script;
    // The box turns the text into capitals. " JUG!" then misses "pewter jug!" because of its case
    // and "PEWTER JUG" because it has no exclamation mark, so neither asset is found.
    script.Then([&] {
      TypeInto(box(), QStringLiteral(" jug!"));
      EXPECT_EQ(box()->text(), QStringLiteral(" JUG!"));
      PressAlt(Qt::Key_S);
    });
    listings::FindAsset();
    EXPECT_EQ(app.SelectedRecord, QStringLiteral("0"));
  }
  {
    // Enter on the results just opened asks about their first row; No and the close box leave
    // no asset.
    MessageResponder messages;
    ScriptedInput script;
    script
        .Then([&] {
          TypeInto(box(), QStringLiteral(" JUG"));
          PressAlt(Qt::Key_S);
        })
        .Then([&] {
          const QStringList rows = RowsOf(InWindow("findResultsWindow", "resultsList"));
          ASSERT_FALSE(rows.isEmpty());
          // The question quotes the whole row, which is known only once the results are open, so
          // it is announced here, just before the Enter that brings it up.
          messages.Expect(
              QStringLiteral("Asset/Item [ ") + rows.first() + QStringLiteral(" ] Selected ?."),
              ui::kNo);
          PressKey(Qt::Key_Return);
        })
        .Then([] { CloseBox(); });
    listings::FindAsset();
    EXPECT_EQ(app.SelectedRecord, QStringLiteral("0"));
  }
}

TEST_F(ListingWindowsTest, LocationSearchTakesAPickedPlaceAndRefusesNone) {
  AddLocation(QStringLiteral("Attic"));
  AddLocation(QStringLiteral("Mrs O'Neil's Barn"));
  AddAsset(QStringLiteral("HAY RAKE"),
           {{QStringLiteral("LOCATION"), QStringLiteral("Mrs O'Neil's Barn")}});
  shell::AppState& app = shell::App();
  MessageResponder messages;
  // The first message answers Alt+S while no place has been chosen. It must leave the window open,
  // as the following steps go on in it.
  messages.Expect(QStringLiteral("Cannot Accept Empty Location Search"))
      .Expect(QStringLiteral("Location [ Mrs O'Neil's Barn ] Selected ?."), ui::kYes);
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_S); })
      .Then([] { PressAlt(Qt::Key_L); })
      .Then([] { PressKey(Qt::Key_Down); })
      .Then([] { PressKey(Qt::Key_Return); })
      .Then([] {
        EXPECT_EQ(InWindow<QLineEdit>("locationSearchWindow", "locationBox")->text(),
                  QStringLiteral("Mrs O'Neil's Barn"));
        Click(InWindow<QPushButton>("locationSearchWindow", "searchButton"));
      });
  listings::SearchLocation();
  EXPECT_EQ(app.SearchText, QStringLiteral("Mrs O'Neil's Barn"));

  // The listing below takes its place from SearchText, as the search has just left it, so the
  // search must run first. Only the criterion is set by hand, 0 being the first of the four for a
  // location.
  app.SortIndex = 0;
  app.SortLabel = QStringLiteral("[LOCATION] BY NAME Including Disposal Asset/Items");
  ScriptedInput listing;
  QStringList shown;
  listing.Then([&] {
    shown = RowsOf(InWindow("locationListingWindow", "listing"));
    PressAlt(Qt::Key_E);
  });
  listings::ListingWindow w;
  listings::OpenLocationListingWindow(w);
  listings::RunLocationListingWindow(w);
  // One asset gives two lines, and this listing closes with five instead of four because it also
  // names the place.
  ASSERT_EQ(shown.size(), 7);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("HAY RAKE")));
  EXPECT_EQ(shown.mid(2),
            (QStringList{QString(), QStringLiteral("Number Asset/Items Listed --->  1"),
                         QStringLiteral("LISTING SORTED USING --> ") + app.SortLabel,
                         QStringLiteral("WHERE LOCATION =  Mrs O'Neil's Barn"),
                         QStringLiteral("End Asset/Items Listing Report")}));
}

}  // namespace
