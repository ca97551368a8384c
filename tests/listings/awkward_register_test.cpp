// The listings on registers the program did not write itself, or whose names are awkward:
// categories named with "]" or blanks at their ends, asset numbers that are not the record,
// names holding characters outside the Basic Multilingual Plane; and lists just filled, before
// the person has chosen a row.

#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "assets/asset_window.h"
#include "listings/asset_listing.h"
#include "listings/asset_selection.h"
#include "listings/find_asset.h"
#include "listings/listing_fixture.h"
#include "listings/sort_criteria.h"

namespace {

using namespace testing_support;

const char kAssetTitle[] = "  ENTER/EDIT/VIEW/PRINT/DELETE ASSET/ITEM DETAILS >>>";

QString Question(const QString& row) {
  return QStringLiteral("Asset/Item [ ") + row + QStringLiteral(" ] Selected ?.");
}

class AwkwardRegisterTest : public ListingTest {
 protected:
  // The names of the assets the selection list shows for the criterion in force.
  static QStringList SelectionNames() {
    QStringList names;
    MessageResponder none;
    ScriptedInput script;
    script.Then([&] {
      for (const QString& row : RowsOf(InWindow("assetSelectionWindow", "assetList")))
        names << row.mid(12, 44).trimmed();
      CloseBox();
    });
    listings::SelectAsset();
    return names;
  }

  // The asset window on SelectedRecord, as the menu opens it after a pick; `steps` run in it.
  static void RunAssetWindowOnPick(std::initializer_list<ScriptedInput::Step> steps) {
    ScriptedInput script;
    for (const ScriptedInput::Step& step : steps) script.Then(step);
    shell::App().NewRecordMode = QStringLiteral("false");
    assets::AssetWindow w;
    assets::OpenAssetWindow(w);
    assets::RunAssetWindow(w);
  }

  static QString Shown(const char* box) {
    return Find<QLineEdit>(WindowTitled(QLatin1String(kAssetTitle)), QLatin1String(box))->text();
  }
};

TEST_F(AwkwardRegisterTest, CategoriesListTheirOwnAssetsWhateverTheirNames) {
  // In name order: " ROPES ", "TOOLS", "TOOLS ", "WEIRD]NAME"; four criteria each from row 20.
  const struct {
    const char* category;
    const char* asset;
    int row;
  } cases[] = {
      {" ROPES ", "HAWSER", 20},
      {"TOOLS", "HAMMER", 24},
      {"TOOLS ", "SAW", 28},
      {"WEIRD]NAME", "ODDMENT", 32},
  };
  for (const auto& c : cases) {
    AddCategory(QLatin1String(c.category));
    AddAsset(QLatin1String(c.asset), {{QStringLiteral("CATEGORY"), QLatin1String(c.category)}});
  }
  shell::AppState& app = shell::App();
  app.CallerContext = QStringLiteral("Menu");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    // The label is as listed, the name in it as stored.
    const QString label = QStringLiteral("[") + QLatin1String(c.category) +
                          QStringLiteral("] CATEGORY Asset/Items BY NAME Including Disposals");
    MessageResponder messages;
    messages.Expect(
        QStringLiteral("Sorting Criteria [ ") + label + QStringLiteral(" ] Selected ?."), ui::kYes);
    ScriptedInput script;
    script.Then([&] { ClickRow(InWindow("sortCriteriaWindow", "criteriaList"), c.row); });
    listings::ChooseSortCriterion();
    EXPECT_EQ(app.SortLabel, label);
    EXPECT_EQ(app.SortCategory, QLatin1String(c.category));
    EXPECT_EQ(SelectionNames(), QStringList{QLatin1String(c.asset)});
    listings::BuildAssetListing();
    EXPECT_EQ(app.ReportLines.value(1).mid(9, 44).trimmed(), QLatin1String(c.asset))
        << "the listing reads the same category";
  }
}

// Asset numbers written by another tool: the first two rows have ASSETNO equal to record, then
// one names no record, one names another asset, and one is longer than seven characters.
class ForeignNumbersTest : public AwkwardRegisterTest {
 protected:
  void SetUp() override {
    AwkwardRegisterTest::SetUp();
    const char* const names[] = {"ANVIL", "BELLOWS", "CHURN", "DOLLY", "EWER"};
    for (const char* name : names) AddAsset(QLatin1String(name));
    Exec(QStringLiteral("UPDATE assets SET ASSETNO='7' WHERE record=3"));
    Exec(QStringLiteral("UPDATE assets SET ASSETNO='3' WHERE record=4"));
    Exec(QStringLiteral("UPDATE assets SET ASSETNO='123456789' WHERE record=5"));
    shell::App().SortIndex = 2;  // by record
    shell::App().SortLabel =
        QStringLiteral("[ALL[ BY RECORD NUMBER Including Disposal Asset/Items");
  }
};

TEST_F(ForeignNumbersTest, SelectionListOpensTheRowPickedNotTheNumberShown) {
  shell::AppState& app = shell::App();
  app.CallerContext = QStringLiteral("Menu");
  const struct {
    int row;
    const char* record;
    const char* name;
    const char* number;
    const char* before;  // the asset Back steps to, by record
  } cases[] = {
      {1, "2", "BELLOWS", "2", "ANVIL"},
      {2, "3", "CHURN", "7", "BELLOWS"},
      {3, "4", "DOLLY", "3", "CHURN"},
      {4, "5", "EWER", "123456789", "DOLLY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList rows;
    MessageResponder messages;
    ScriptedInput script;
    script.Then([&] {
      QListView* list = InWindow("assetSelectionWindow", "assetList");
      rows = RowsOf(list);
      messages.Expect(Question(rows.value(c.row)), ui::kYes);
      ClickRow(list, c.row);
    });
    listings::SelectAsset();
    EXPECT_TRUE(rows.value(c.row).startsWith(
        QString(std::max(0, 7 - int(qstrlen(c.number))), QLatin1Char(' ')) +
        QLatin1String(c.number) + QStringLiteral("     ") + QLatin1String(c.name)))
        << "the row shows the asset number, whole";
    EXPECT_EQ(app.SelectedRecord, QLatin1String(c.record));
    RunAssetWindowOnPick({[&] {
                            EXPECT_EQ(Shown("assetNameBox"), QLatin1String(c.name));
                            EXPECT_EQ(Shown("numberBox"), QLatin1String(c.number));
                            PressAlt(Qt::Key_B);
                          },
                          [&] {
                            EXPECT_EQ(Shown("assetNameBox"), QLatin1String(c.before))
                                << "stepping goes on from the asset picked";
                            PressAlt(Qt::Key_E);
                          }});
  }
}

TEST_F(ForeignNumbersTest, FindResultsOpenTheRowPicked) {
  shell::AppState& app = shell::App();
  const struct {
    const char* search;
    const char* record;
    const char* name;
  } cases[] = {
      {"DOLLY", "4", "DOLLY"},     // shows number 3, which is CHURN's record
      {"CHURN", "3", "CHURN"},     // shows number 7, which no record has
      {"123456789", "5", "EWER"},  // found by its number, longer than seven characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    MessageResponder messages;
    ScriptedInput script;
    script
        .Then([&] {
          TypeInto(InWindow<QLineEdit>("findAssetWindow", "searchBox"), QLatin1String(c.search));
          PressAlt(Qt::Key_S);
        })
        .Then([&] {
          QListView* list = InWindow("findResultsWindow", "resultsList");
          ASSERT_EQ(RowsOf(list).size(), 1);
          messages.Expect(Question(RowsOf(list).value(0)), ui::kYes);
          ClickRow(list, 0);
        });
    listings::FindAsset();
    EXPECT_EQ(app.SelectedRecord, QLatin1String(c.record));
    RunAssetWindowOnPick({[&] {
      EXPECT_EQ(Shown("assetNameBox"), QLatin1String(c.name));
      PressAlt(Qt::Key_E);
    }});
  }
}

TEST_F(ForeignNumbersTest, AssetWindowsListLoadsTheRowPicked) {
  shell::AppState& app = shell::App();
  app.SelectedRecord = QStringLiteral("1");
  MessageResponder messages;
  messages.Expect(QStringLiteral("Include Any Disposal Assets/Items?."), ui::kYes)
      .Expect(QStringLiteral("Sort List Using Record Numbers...(Alpha Sort Default)"), ui::kYes);
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_L); })
      .Then([&] {
        QListView* list = InWindow("assetSelectionWindow", "assetList");
        messages.Expect(Question(RowsOf(list).value(3)), ui::kYes);
        ClickRow(list, 3);  // DOLLY, shown as number 3
      })
      .Then([&] {
        EXPECT_EQ(Shown("assetNameBox"), QStringLiteral("DOLLY"));
        EXPECT_EQ(Shown("numberBox"), QStringLiteral("3"));
        EXPECT_EQ(app.SelectedRecord, QStringLiteral("4"));
        messages.Expect(QStringLiteral("Delete Asset/Item [ DOLLY ]\rAre You Sure?."), ui::kYes)
            .Expect(QStringLiteral("Asset Has Been DELETED"));
        PressAlt(Qt::Key_D);
      });
  app.NewRecordMode = QStringLiteral("false");
  assets::AssetWindow w;
  assets::OpenAssetWindow(w);
  assets::RunAssetWindow(w);
  EXPECT_EQ(Rows(QStringLiteral("SELECT group_concat(ASSETNAME) FROM assets")),
            QStringList{QStringLiteral("ANVIL,BELLOWS,CHURN,EWER")});
}

TEST_F(AwkwardRegisterTest, NamesOutsideTheBasicPlaneKeepTheColumnsInLine) {
  // U+1F570 (a mantelpiece clock) is two UTF-16 units and one character.
  const QString clock = QStringLiteral("CLOCK ") + QString::fromUcs4(U"\U0001F570");
  AddAsset(clock, {{QStringLiteral("LOCATION"), QStringLiteral("Hall")}});
  AddAsset(QStringLiteral("CLOCK KEY"), {{QStringLiteral("LOCATION"), QStringLiteral("Hall")}});
  shell::AppState& app = shell::App();
  app.SortIndex = 0;
  app.SortLabel = QStringLiteral("[ALL] BY NAME Including Disposal Asset/Items [DEFAULT]");
  app.CallerContext = QStringLiteral("Menu");
  // Where each listing's next column starts, counted in characters from 0.
  const auto column = [](const QString& row, int from, int length) {
    return QString::fromStdU32String(row.toStdU32String().substr(from, length));
  };

  QStringList selection;
  {
    MessageResponder none;
    ScriptedInput script;
    script.Then([&] {
      selection = RowsOf(InWindow("assetSelectionWindow", "assetList"));
      CloseBox();
    });
    listings::SelectAsset();
  }
  ASSERT_EQ(selection.size(), 2);
  for (const QString& row : selection) {
    EXPECT_EQ(column(row, 56, 24), QStringLiteral("TOOLS") + QString(19, QLatin1Char(' ')));
    EXPECT_EQ(column(row, 80, 7), QStringLiteral("Gift  N"));
  }

  listings::BuildAssetListing();
  EXPECT_EQ(column(app.ReportLines.value(1), 53, 12), QStringLiteral("01/02/2003  "));
  EXPECT_EQ(column(app.ReportLines.value(3), 53, 12), QStringLiteral("01/02/2003  "));

  QStringList found;
  {
    MessageResponder none;
    ScriptedInput script;
    script
        .Then([] {
          TypeInto(InWindow<QLineEdit>("findAssetWindow", "searchBox"), QStringLiteral("CLOCK"));
          PressAlt(Qt::Key_S);
        })
        .Then([&] {
          found = RowsOf(InWindow("findResultsWindow", "resultsList"));
          CloseBox();
        });
    listings::FindAsset();
  }
  ASSERT_EQ(found.size(), 2);
  for (const QString& row : found) {
    EXPECT_EQ(column(row, 52, 5), QStringLiteral("Hall "));
    EXPECT_EQ(row.toStdU32String().size(), 95u);
  }
}

TEST_F(AwkwardRegisterTest, MovingKeysInANewListChooseTheRowTheyMoveTo) {
  for (const char* name : {"ANVIL", "BELLOWS", "CHURN"}) AddAsset(QLatin1String(name));
  shell::AppState& app = shell::App();
  app.CallerContext = QStringLiteral("Menu");
  {
    // The criteria: Home then Enter asks about the first criterion, End about the last.
    const struct {
      Qt::Key key;
      int index;
    } cases[] = {{Qt::Key_Home, 0}, {Qt::Key_End, 19}, {Qt::Key_PageUp, 0}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.index);
      const QString label = listings::FillSortCriteriaList().value(c.index);
      MessageResponder messages;
      messages.Expect(
          QStringLiteral("Sorting Criteria [ ") + label + QStringLiteral(" ] Selected ?."),
          ui::kYes);
      ScriptedInput script;
      script.Then([&] {
        EXPECT_EQ(ui::CurrentRow(InWindow("sortCriteriaWindow", "criteriaList")), -1);
        PressKey(c.key);
        PressKey(Qt::Key_Return);
      });
      listings::ChooseSortCriterion();
      EXPECT_EQ(app.SortIndex, c.index);
      EXPECT_EQ(app.SortLabel, label);
    }
  }
  {
    // The selection list, by name: Home then Enter picks ANVIL, not an empty row.
    app.SortIndex = 0;
    MessageResponder messages;
    ScriptedInput script;
    script.Then([&] {
      QListView* list = InWindow("assetSelectionWindow", "assetList");
      messages.Expect(Question(RowsOf(list).value(0)), ui::kYes);
      PressKey(Qt::Key_Home);
      PressKey(Qt::Key_Return);
    });
    listings::SelectAsset();
    EXPECT_EQ(app.SelectedRecord, QStringLiteral("1"));
  }
  {
    // The find results: End then Enter picks the last row.
    MessageResponder messages;
    ScriptedInput script;
    script
        .Then([] {
          TypeInto(InWindow<QLineEdit>("findAssetWindow", "searchBox"), QStringLiteral("L"));
          PressAlt(Qt::Key_S);
        })
        .Then([&] {
          QListView* list = InWindow("findResultsWindow", "resultsList");
          ASSERT_EQ(RowsOf(list).size(), 2);  // ANVIL, BELLOWS
          messages.Expect(Question(RowsOf(list).value(1)), ui::kYes);
          PressKey(Qt::Key_End);
          PressKey(Qt::Key_Return);
        });
    listings::FindAsset();
    EXPECT_EQ(app.SelectedRecord, QStringLiteral("2"));
  }
  {
    // Enter at once asks about the first row, which the filled list opens on; No and the close
    // box leave no asset.
    MessageResponder messages;
    ScriptedInput script;
    script
        .Then([&] {
          messages.Expect(Question(RowsOf(InWindow("assetSelectionWindow", "assetList")).value(0)),
                          ui::kNo);
          PressKey(Qt::Key_Return);
        })
        .Then([] { CloseBox(); });
    listings::SelectAsset();
    EXPECT_EQ(app.SelectedRecord, QString());
  }
}

}  // namespace
