#pragma once
// A small register whose words sit in different fields, for the full-text search.

#include <algorithm>

#include "listings/listing_fixture.h"
#include "store/search_index.h"

namespace testing_support {

class SearchTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    AddLocation(QStringLiteral("Attic"));
    AddLocation(QStringLiteral("Mill Loft"));
    // 1: the donor only in Sourced From, the maker only in memo line 9.
    AddAsset(QStringLiteral("SPINNING WHEEL"),
             {{QStringLiteral("SOURCED"), QStringLiteral("MRS MARGARET ELLWOOD")},
              {QStringLiteral("LINE9"), QStringLiteral("Made by Josiah Thwaite of Keswick")}});
    // 2: accents in the name, a phrase in Sourced From, the town.
    AddAsset(QString::fromUtf8("\xc3\x89"
                               "COLE SLATE BOARD"),
             {{QStringLiteral("SOURCED"), QStringLiteral("OLD MILL SCHOOL")},
              {QStringLiteral("TOWNCITY"), QStringLiteral("LARKMOOR")}});
    // 3: the same two words, not as that phrase.
    AddAsset(QStringLiteral("MILL WHEEL, OLD"),
             {{QStringLiteral("LOCATION"), QStringLiteral("Mill Loft")}});
    // 4: insurance, and a former number an import kept in a memo line.
    AddAsset(QStringLiteral("BRASS LANTERN"),
             {{QStringLiteral("INSURER"), QStringLiteral("Hartley Mutual")},
              {QStringLiteral("POLICYNO"), QStringLiteral("HM-2291")},
              {QStringLiteral("LINE3"), QStringLiteral("former number LM/0042")}});
  }

  // The records a typed text finds, in ascending order; {-1} when the query failed.
  QList<qint64> Found(const QString& typed) {
    const auto records = store::SearchAssets(Db(), store::SearchExpression(typed));
    if (!records) return {-1};
    QList<qint64> sorted = *records;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }

  // FTS5's own check of the index against the assets table.
  bool IndexMatchesAssets() {
    return store::Update(Db(), QStringLiteral("INSERT INTO assets_search(assets_search, rank) "
                                              "VALUES('integrity-check', 1)"))
        .ok;
  }
};

}  // namespace testing_support
