/*
 * Checks the statements behind the listings by running them on a small register and comparing the
 * record numbers that come back, in order. One fixture stores five assets, and its helper runs a
 * criterion once for each kind of listing, so a criterion is tested for what it selects and how it
 * sorts rather than for its SQL text. The last test needs no register: it covers the labels of the
 * criteria and the way back from a label to its category.
 */
#include "listings/listing_queries.h"

#include <gtest/gtest.h>

#include <functional>

#include "listings/listing_fixture.h"
#include "listings/listing_source.h"
#include "support/gui_test.h"

namespace {

using listings::ListingKind;

// Five assets whose names, types, disposals, categories and locations tell the criteria apart.
class CriterionStatementTest : public testing_support::ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    const QString barn = QStringLiteral("Mrs O'Neil's \"barn\"");
    const QString odd = QStringLiteral("O'BRIEN]S");
    const auto asset = [](const char* type, bool disposed, const QString& category,
                          const QString& location) {
      // The type's Y stands after the GIFT entry on purpose: for a repeated key the later entry
      // wins, so "GIFT" ends as Y, while "NEW" gives GIFT N and NEW Y.
      QMap<QString, QString> columns = {
          {QStringLiteral("GIFT"), QStringLiteral("N")},
          {QLatin1String(type), QStringLiteral("Y")},
          {QStringLiteral("DELETED"), disposed ? QStringLiteral("Y") : QStringLiteral("N")},
          {QStringLiteral("CATEGORY"), category},
          {QStringLiteral("LOCATION"), location},
          {QStringLiteral("INITCOST"), QStringLiteral("12.50")}};
      return columns;
    };
    // The expected lists below rely on this order, which numbers the assets 1 DRUM, 2 ANVIL, 3
    // CHAIR, 4 BELL, 5 AXE. By name they run 2 5 4 3 1, so a sort by name can't be mistaken for
    // one by record. ANVIL and BELL are the disposed ones.
    AddAsset(QStringLiteral("DRUM"), asset("NEW", false, QStringLiteral("TOOLS"), barn));
    AddAsset(QStringLiteral("ANVIL"), asset("USED", true, QStringLiteral("TOOLS"), barn));
    AddAsset(QStringLiteral("CHAIR"), asset("GIFT", false, odd, QStringLiteral("Attic")));
    AddAsset(QStringLiteral("BELL"), asset("LOAN", true, odd, QStringLiteral("Attic")));
    AddAsset(QStringLiteral("AXE"),
             asset("GIFT", false, QStringLiteral("TOOLS"), QStringLiteral("Attic")));
  }

  // The records a statement lists, in its order; every kind must list the same.
  static QStringList Listed(
      const std::function<std::optional<listings::ListingStatement>(ListingKind)>& statement) {
    QStringList seen;
    for (ListingKind kind : {ListingKind::Selection, ListingKind::Full, ListingKind::Values}) {
      const auto built = statement(kind);
      // The words returned here and below can't equal a list of record numbers, so a failing
      // comparison shows which of the two things went wrong.
      if (!built) return {QStringLiteral("none")};
      listings::ListingSource source(built);
      listings::ListingRow row;
      QStringList records;
      while (source.Next(row)) records << row.record;
      if (!seen.isEmpty() && records != seen) return {QStringLiteral("kinds differ")};
      seen = records;
    }
    return seen;
  }
};

// The numbers run in fours: by name with and without disposals, then by record with and without
// them. 0 to 3 take all assets, 4 to 7 new, 8 to 11 used, 12 to 15 gifts, 16 to 19 loans, and from
// 20 on a category. Only the place within the four counts there: 185 - 20 = 165 leaves 1 when
// divided by 4, so TOOLS comes by name without disposals, "5 1".
TEST_F(CriterionStatementTest, EachAssetCriterionListsItsAssetsInItsOrder) {
  const struct {
    int number;
    const char* category;
    const char* records;
  } cases[] = {
      {0, "", "2 5 4 3 1"},
      {1, "", "5 3 1"},
      {2, "", "1 2 3 4 5"},
      {3, "", "1 3 5"},
      {4, "", "1"},
      {7, "", "1"},
      {8, "", "2"},
      {9, ""},
      {12, "", "5 3"},
      {14, "", "3 5"},
      {15, "", "3 5"},
      {16, "", "4"},
      {19, ""},
      {20, "O'BRIEN]S", "4 3"},
      {21, "O'BRIEN]S", "3"},
      {22, "O'BRIEN]S", "3 4"},
      {23, "O'BRIEN]S", "3"},
      // A register written by another tool may hold more than forty categories.
      {178, "TOOLS", "1 2 5"},
      {185, "TOOLS", "5 1"},
  };
  for (const auto& c : cases) {
    const QStringList records = Listed([&c](ListingKind kind) {
      return listings::AssetCriterionStatement(kind, c.number, QString::fromUtf8(c.category));
    });
    // Cases 9 and 19 give no records, which leaves the pointer null; it stands for an empty
    // listing.
    EXPECT_EQ(records.join(QLatin1Char(' ')), QLatin1String(c.records ? c.records : ""))
        << c.number;
  }
  EXPECT_FALSE(listings::AssetCriterionStatement(ListingKind::Full, -1, QString()).has_value());
}

TEST_F(CriterionStatementTest, EachLocationCriterionListsThatLocationOnly) {
  const QString barn = QStringLiteral("Mrs O'Neil's \"barn\"");
  // The barn holds DRUM (1) and the disposed ANVIL (2), so by name gives "2 1" and by record "1
  // 2", and leaving out disposals gives "1" both times. The place has both kinds of quote in its
  // name, which must not end the text early.
  const char* const expected[] = {"2 1", "1", "1 2", "1"};
  for (int number = 0; number < 4; ++number) {
    const QStringList records = Listed(
        [&](ListingKind kind) { return listings::LocationCriterionStatement(kind, number, barn); });
    EXPECT_EQ(records.join(QLatin1Char(' ')), QLatin1String(expected[number])) << number;
  }
  // 20 is a good number for an asset criterion, but the location criteria stop at 3.
  for (int outside : {-1, 4, 20}) {
    EXPECT_FALSE(
        listings::LocationCriterionStatement(ListingKind::Selection, outside, barn).has_value());
  }
}

TEST_F(CriterionStatementTest, RowsAreReadByNameWhateverTheKind) {
  listings::ListingSource values(
      listings::AssetCriterionStatement(ListingKind::Values, 2, QString()));
  listings::ListingRow row;
  ASSERT_TRUE(values.Next(row));
  EXPECT_EQ(row.name, QStringLiteral("DRUM"));
  EXPECT_EQ(row.initialCost, QStringLiteral("12.50"));
  EXPECT_EQ(row.isNew, QStringLiteral("Y"));
  EXPECT_TRUE(row.location.isEmpty());  // the values listing does not read it
  listings::ListingSource found(listings::FindStatement());
  // The row is emptied first, so that nothing left from the values listing can pass for a field
  // read here.
  ASSERT_TRUE(found.Next(row = {}));
  EXPECT_EQ(row.name, QStringLiteral("ANVIL"));
  EXPECT_EQ(row.location, QStringLiteral("Mrs O'Neil's \"barn\""));
  EXPECT_EQ(row.deleted, QStringLiteral("Y"));
  EXPECT_EQ(row.record, QStringLiteral("2"));
}

TEST(CriterionLabels, SpelledAsListedAndTheCategoryComesBackFromThem) {
  EXPECT_EQ(listings::FixedCriterionLabel(2),
            QStringLiteral("[ALL[ BY RECORD NUMBER Including Disposal Asset/Items"));
  EXPECT_EQ(listings::CategoryCriterionLabel(QStringLiteral("TOOLS"), 3),
            QStringLiteral("[TOOLS] CATEGORY Asset/Items BY RECORD NUMBER Excluding Disposals"));
  const struct {
    const char* label;
    const char* category;
  } cases[] = {
      {"[TOOLS] CATEGORY Asset/Items BY NAME Including Disposals", "TOOLS"},
      {"[ FARM  TOOLS ] CATEGORY Asset/Items BY NAME Including Disposals", "FARM  TOOLS"},
      {"[A]B] CATEGORY Asset/Items BY NAME Including Disposals", "A"},
      {"[ALL[ BY RECORD NUMBER Including Disposal Asset/Items", ""},
      {"", ""},
  };
  // The category is the text between the first bracket and the first closing one, trimmed outside
  // but not inside: "[ FARM  TOOLS ]" keeps its two inner blanks and "[A]B]" gives "A". "[ALL["
  // has no closing bracket and so names no category.
  for (const auto& c : cases) {
    EXPECT_EQ(listings::CategoryOfLabel(QLatin1String(c.label)), QLatin1String(c.category))
        << c.label;
  }
}

}  // namespace
