#include "listings/listing_queries.h"

#include <gtest/gtest.h>

#include "support/gui_test.h"

namespace {

using listings::ListingKind;

TEST(AssetCriterionStatement, FollowsTheCriterionTable) {
  // The selection list reads each row's record too, which a pick opens.
  const QString selection = QStringLiteral(
      "SELECT DELETED,ASSETNO,ASSETNAME,NEW,USED,GIFT,LOAN,CATEGORY,record FROM assets");
  const QString values = QStringLiteral(
      "SELECT DELETED,ASSETNO,NEW,USED,GIFT,LOAN,ASSETNAME,INITCOST,REPCOST,INSVALUE FROM assets");
  const struct {
    ListingKind kind;
    int number;
    QString sql;
    QStringList params;
  } cases[] = {
      {ListingKind::Selection, 0, selection + QStringLiteral(" ORDER BY ASSETNAME ASC"), {}},
      {ListingKind::Full,
       7,
       QStringLiteral("SELECT * FROM assets WHERE NEW= 'Y' AND DELETED= 'N' ORDER BY record ASC"),
       {}},
      {ListingKind::Values,
       9,
       values + QStringLiteral(" WHERE USED= 'Y' AND DELETED= 'N' ORDER BY ASSETNAME ASC"),
       {}},
      {ListingKind::Full, 2, QStringLiteral("SELECT * FROM assets ORDER BY record ASC"), {}},
      {ListingKind::Full,
       3,
       QStringLiteral("SELECT * FROM assets WHERE DELETED= 'N' ORDER BY record ASC"),
       {}},
      {ListingKind::Selection,
       12,
       selection + QStringLiteral(" WHERE GIFT= 'Y' ORDER BY ASSETNAME ASC"),
       {}},
      {ListingKind::Full,
       19,
       QStringLiteral("SELECT * FROM assets WHERE LOAN= 'Y' AND DELETED= 'N' ORDER BY record ASC"),
       {}},
      {ListingKind::Selection,
       20,
       selection + QStringLiteral(" WHERE CATEGORY=? ORDER BY ASSETNAME ASC"),
       {QStringLiteral("O'BRIEN]S")}},
      {ListingKind::Values,
       23,
       values + QStringLiteral(" WHERE CATEGORY=? AND DELETED= 'N' ORDER BY record ASC"),
       {QStringLiteral("O'BRIEN]S")}},
      {ListingKind::Full,
       178,
       QStringLiteral("SELECT * FROM assets WHERE CATEGORY=? ORDER BY record ASC"),
       {QStringLiteral("O'BRIEN]S")}},
      // A register written by another tool may hold more than forty categories.
      {ListingKind::Full,
       185,
       QStringLiteral(
           "SELECT * FROM assets WHERE CATEGORY=? AND DELETED= 'N' ORDER BY ASSETNAME ASC"),
       {QStringLiteral("O'BRIEN]S")}},
  };
  for (const auto& c : cases) {
    const auto statement =
        listings::AssetCriterionStatement(c.kind, c.number, QStringLiteral("O'BRIEN]S"));
    ASSERT_TRUE(statement.has_value()) << c.number;
    EXPECT_EQ(statement->sql, c.sql) << c.number;
    EXPECT_EQ(statement->params, c.params) << c.number;
  }
  EXPECT_FALSE(listings::AssetCriterionStatement(ListingKind::Full, -1, QString()).has_value());
}

TEST(LocationCriterionStatement, BindsTheLocationAndFollowsTheNumber) {
  const struct {
    int number;
    const char* tail;
  } cases[] = {
      {0, " WHERE LOCATION=? ORDER BY ASSETNAME ASC"},
      {1, " WHERE LOCATION=? AND DELETED= 'N' ORDER BY ASSETNAME ASC"},
      {2, " WHERE LOCATION=? ORDER BY record ASC"},
      {3, " WHERE LOCATION=? AND DELETED= 'N' ORDER BY record ASC"},
  };
  const QString place = QStringLiteral("Mrs O'Neil's \"barn\"");
  for (const auto& c : cases) {
    const auto statement = listings::LocationCriterionStatement(ListingKind::Full, c.number, place);
    ASSERT_TRUE(statement.has_value());
    EXPECT_EQ(statement->sql, QStringLiteral("SELECT * FROM assets") + QLatin1String(c.tail));
    EXPECT_EQ(statement->params, QStringList{place});
  }
  for (int outside : {-1, 4, 20}) {
    EXPECT_FALSE(
        listings::LocationCriterionStatement(ListingKind::Selection, outside, place).has_value());
  }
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
  for (const auto& c : cases) {
    EXPECT_EQ(listings::CategoryOfLabel(QLatin1String(c.label)), QLatin1String(c.category))
        << c.label;
  }
}

}  // namespace
