/*
 * Checks the row-level asset calls against the fixture's database: rows go in and come back as
 * pairs of column name and value, changes report how many rows they touched, and record numbers
 * come from a counter that outlives deleted rows. The tests compare the store's answers with plain
 * SQL reads. The last one opens a second connection on the same file to play another program, so
 * that numbering and locking are tried across connections.
 */
#include "store/asset_rows.h"

#include <sqlite3.h>

#include "support/register_fixture.h"

namespace {

using namespace testing_support;

class AssetRowsTest : public RegisterTest {
 protected:
  // Puts record into ASSETNO in either case, so an asset added without a number has an empty
  // ASSETNO even though the database gives it a record.
  store::ChangeResult Insert(const QString& name, const QString& record = QString()) {
    QList<store::ColumnValue> values = {{QStringLiteral("ASSETNO"), record},
                                        {QStringLiteral("ASSETNAME"), name}};
    // Naming the record column would override the counter, so it is left out unless the caller
    // chooses a number.
    if (!record.isEmpty()) values.append({QStringLiteral("record"), record});
    return store::InsertAssetRow(Db(), values);
  }
};

TEST_F(AssetRowsTest, RowsAreWrittenAndReadByColumnName) {
  // Pasted into the statement text, this name would end the literal early; read back whole, it
  // shows that values travel apart from the SQL.
  const QString awkward = QStringLiteral("O'Brien's \"chair\"; DROP TABLE assets; --");
  ASSERT_TRUE(store::InsertAssetRow(Db(), {{QStringLiteral("ASSETNAME"), awkward},
                                           {QStringLiteral("PICTURE"), QStringLiteral("a.png")},
                                           {QStringLiteral("record"), QStringLiteral("7")}})
                  .ok);
  const auto row = store::ReadAssetRow(Db(), QStringLiteral("7"));
  ASSERT_TRUE(row.has_value());
  // 39 is the table's full width, record included, though the insert named three columns.
  EXPECT_EQ(row->size(), 39);
  EXPECT_EQ(row->value(QStringLiteral("ASSETNAME")), awkward);
  EXPECT_EQ(row->value(QStringLiteral("PICTURE")), QStringLiteral("a.png"));
  EXPECT_EQ(row->value(QStringLiteral("LINE12")), QString()) << "NULL reads as empty";
  EXPECT_EQ(row->value(QStringLiteral("record")), QStringLiteral("7"));
  EXPECT_FALSE(store::ReadAssetRow(Db(), QStringLiteral("8")).has_value());
  // As SQL text this would match row 7; as a value it equals no record.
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
  // With no columns named, the count still tells whether the row exists: 1 here, 0 above for
  // record 2.
  EXPECT_EQ(store::UpdateAssetRow(Db(), QStringLiteral("1"), {}).changes, 1);
  EXPECT_EQ(store::DeleteAssetRow(Db(), QStringLiteral("1")).changes, 1);
  EXPECT_EQ(store::CountAssets(Db()), 0);
}

TEST_F(AssetRowsTest, NumbersFollowTheCounterAndAreNeverReused) {
  EXPECT_EQ(store::NextAssetNumber(Db()), 1);
  EXPECT_FALSE(store::AnyAssets(Db()));
  EXPECT_FALSE(store::LastAssetRecord(Db()).has_value());
  for (const char* name : {"A", "B", "C", "D", "E"}) ASSERT_TRUE(Insert(QLatin1String(name)).ok);
  // The inserts took records 1 to 5, A to E in turn. Removing both ends and the middle leaves 2
  // and 4, so the first and last record differ from the first and last number used.
  for (const char* gone : {"5", "3", "1"}) {
    ASSERT_EQ(store::DeleteAssetRow(Db(), QLatin1String(gone)).changes, 1);
  }
  EXPECT_TRUE(store::AnyAssets(Db()));
  EXPECT_EQ(store::CountAssets(Db()), 2);
  EXPECT_EQ(store::FirstAssetRecord(Db()), QStringLiteral("2"));
  EXPECT_EQ(store::LastAssetRecord(Db()), QStringLiteral("4"));
  // Stepping skips the numbers of deleted rows, also from a number that is gone itself.
  const struct {
    const char* from;
    std::optional<QString> after, before;
  } steps[] = {
      {"2", QStringLiteral("4"), std::nullopt},
      {"3", QStringLiteral("4"), QStringLiteral("2")},
      {"4", std::nullopt, QStringLiteral("2")},
      {"", QStringLiteral("2"), std::nullopt},  // no number reads as 0
  };
  for (const auto& step : steps) {
    const QString from = QLatin1String(step.from);
    EXPECT_EQ(store::AssetRecordAfter(Db(), from), step.after) << step.from;
    EXPECT_EQ(store::AssetRecordBefore(Db(), from), step.before) << step.from;
  }
  // Counting from the highest row left would give 5, which the deleted E had.
  EXPECT_EQ(store::NextAssetNumber(Db()), 6) << "the highest number ever used was 5";
  // A number chosen by the caller that is taken is refused, and the row is not changed.
  EXPECT_FALSE(Insert(QStringLiteral("F"), QStringLiteral("4")).ok);
  EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNAME FROM assets WHERE record=4")),
            QStringList{QStringLiteral("D")});
}

TEST_F(AssetRowsTest, NewAssetTakesTheNextNumberAtTheMomentItIsStored) {
  const QList<store::ColumnValue> values = {{QStringLiteral("ASSETNAME"), QStringLiteral("LAMP")}};
  EXPECT_EQ(store::InsertNewAsset(Db(), values), 1);
  // Another program adds and removes assets; a number it used is never taken again.
  store::Database other;
  ASSERT_EQ(store::OpenConnection(other, PathOf(QStringLiteral("Zovizavuro.db"))),
            store::OpenResult::Opened);
  // Records 2 and 3 are used and 3 is deleted, so the highest row is 2 but the counter stands at 3
  // and the next insert gets 4.
  ASSERT_TRUE(store::Update(other, QStringLiteral("INSERT INTO assets (ASSETNO) VALUES('2');"
                                                  "INSERT INTO assets (ASSETNO) VALUES('3');"
                                                  "DELETE FROM assets WHERE record=3"))
                  .ok);
  EXPECT_EQ(store::InsertNewAsset(Db(), values), 4);
  EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNO, ASSETNAME, record FROM assets WHERE record<>2")),
            (QStringList{QStringLiteral("1|LAMP|1"), QStringLiteral("4|LAMP|4")}));

  // While the other program holds the register, nothing is stored and the transaction is gone.
  ASSERT_TRUE(store::Update(other, QStringLiteral("BEGIN EXCLUSIVE")).ok);
  // A short wait keeps the two refused calls below from running out the connection's usual busy
  // time-out.
  sqlite3_busy_timeout(Db().handle, 50);
  MessageResponder messages;
  messages.Expect(InUseMessage());
  EXPECT_EQ(store::InsertNewAsset(Db(), values), std::nullopt);
  EXPECT_EQ(store::NextAssetNumber(Db()), std::nullopt) << "a locked counter is not read as 1";
  ASSERT_TRUE(store::Update(other, QStringLiteral("ROLLBACK")).ok);
  store::CloseConnection(other);
  // The refused attempt used up no number: 4 is followed by 5.
  EXPECT_EQ(store::InsertNewAsset(Db(), values), 5);
}

}  // namespace
