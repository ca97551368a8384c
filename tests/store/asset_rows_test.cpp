#include "store/asset_rows.h"

#include "support/register_fixture.h"

namespace {

using namespace testing_support;

class AssetRowsTest : public RegisterTest {
 protected:
  store::ChangeResult Insert(const QString& name, const QString& record = QString()) {
    QList<store::ColumnValue> values = {{QStringLiteral("ASSETNO"), record},
                                        {QStringLiteral("ASSETNAME"), name}};
    if (!record.isEmpty()) values.append({QStringLiteral("record"), record});
    return store::InsertAssetRow(Db(), values);
  }
};

TEST_F(AssetRowsTest, RowsAreWrittenAndReadByColumnName) {
  const QString awkward = QStringLiteral("O'Brien's \"chair\"; DROP TABLE assets; --");
  ASSERT_TRUE(store::InsertAssetRow(Db(), {{QStringLiteral("ASSETNAME"), awkward},
                                           {QStringLiteral("PICTURE"), QStringLiteral("a.png")},
                                           {QStringLiteral("record"), QStringLiteral("7")}})
                  .ok);
  const auto row = store::ReadAssetRow(Db(), QStringLiteral("7"));
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->size(), 39);
  EXPECT_EQ(row->value(QStringLiteral("ASSETNAME")), awkward);
  EXPECT_EQ(row->value(QStringLiteral("PICTURE")), QStringLiteral("a.png"));
  EXPECT_EQ(row->value(QStringLiteral("LINE12")), QString()) << "NULL reads as empty";
  EXPECT_EQ(row->value(QStringLiteral("record")), QStringLiteral("7"));
  EXPECT_FALSE(store::ReadAssetRow(Db(), QStringLiteral("8")).has_value());
  EXPECT_FALSE(store::ReadAssetRow(Db(), QStringLiteral("7 OR 1=1")).has_value());

  // An update writes only the columns it names.
  const store::ChangeResult updated = store::UpdateAssetRow(
      Db(), QStringLiteral("7"), {{QStringLiteral("ASSETNAME"), QStringLiteral("TABLE")}});
  EXPECT_TRUE(updated.ok);
  EXPECT_EQ(updated.changes, 1);
  EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNAME, PICTURE FROM assets")),
            QStringList{QStringLiteral("TABLE|a.png")});
}

TEST_F(AssetRowsTest, ChangesToAMissingAssetChangeNothing) {
  ASSERT_TRUE(Insert(QStringLiteral("ONE")).ok);
  for (const auto& result :
       {store::UpdateAssetRow(Db(), QStringLiteral("2"),
                              {{QStringLiteral("ASSETNAME"), QStringLiteral("X")}}),
        store::UpdateAssetRow(Db(), QStringLiteral("2"), {}),
        store::DeleteAssetRow(Db(), QStringLiteral("2"))}) {
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.changes, 0);
  }
  EXPECT_EQ(store::UpdateAssetRow(Db(), QStringLiteral("1"), {}).changes, 1);
  EXPECT_EQ(store::DeleteAssetRow(Db(), QStringLiteral("1")).changes, 1);
  EXPECT_EQ(store::CountAssets(Db()), 0);
}

TEST_F(AssetRowsTest, NumbersFollowTheCounterAndAreNeverReused) {
  EXPECT_EQ(store::NextAssetNumber(Db()), 1);
  EXPECT_TRUE(store::AssetRecordNumbers(Db()).isEmpty());
  for (const char* name : {"A", "B", "C", "D"}) ASSERT_TRUE(Insert(QLatin1String(name)).ok);
  ASSERT_EQ(store::DeleteAssetRow(Db(), QStringLiteral("4")).changes, 1);
  ASSERT_EQ(store::DeleteAssetRow(Db(), QStringLiteral("2")).changes, 1);
  EXPECT_EQ(store::AssetRecordNumbers(Db()),
            (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
  EXPECT_EQ(store::CountAssets(Db()), 2);
  EXPECT_EQ(store::NextAssetNumber(Db()), 5) << "the highest number ever used was 4";
  // A number chosen by the caller that is taken is refused, and the row is not changed.
  EXPECT_FALSE(Insert(QStringLiteral("E"), QStringLiteral("3")).ok);
  EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNAME FROM assets WHERE record=3")),
            QStringList{QStringLiteral("C")});
}

}  // namespace
