// Damaged registers: a file that is not a register is not opened; a register found damaged, by
// its first look, by a query or by the quick check, is reported once and refuses every change,
// so the file stays byte for byte as it was.

#include <sqlite3.h>

#include <QFile>
#include <atomic>

#include "store/asset_rows.h"
#include "store/columns.h"
#include "store/demo_data.h"
#include "store/schema.h"
#include "store/settings_row.h"
#include "support/register_fixture.h"

namespace {

using namespace testing_support;

// Gives each test a register of its own in path_ and db_, beside the one the base fixture keeps in
// Db(), and counts damage reports in reports_. The damaged files are built at path_, so their
// bytes can be compared once db_ is closed.
class DamagedRegisterTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    path_ = PathOf(QStringLiteral("Other.db"));
    // The handler accepts db_ alone: a report about another connection, Db() included, fails the
    // test. It holds this fixture's address, so TearDown takes it away before the fixture is gone.
    store::SetDamageHandler([this](store::Database& db) {
      EXPECT_EQ(&db, &db_);
      ++reports_;
    });
  }
  void TearDown() override {
    store::CloseConnection(db_);
    store::SetDamageHandler(nullptr);
    RegisterTest::TearDown();
  }
  QByteArray Bytes() const {
    QFile file(path_);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  void WriteFile(const QByteArray& bytes) const {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  // Every kind of change the windows make, each of which must be refused.
  void ExpectEveryChangeRefused() {
    const QList<store::ColumnValue> values{{store::col::AssetName, QStringLiteral("NEW")}};
    EXPECT_FALSE(store::InsertNewAsset(db_, values).has_value());
    EXPECT_FALSE(store::UpdateAssetRow(db_, QStringLiteral("1"), values).ok);
    EXPECT_FALSE(store::UpdateAssetRow(db_, QStringLiteral("2"),
                                       {{store::MemoLineColumn(3), QStringLiteral("memo")}})
                     .ok);
    EXPECT_FALSE(store::DeleteAssetRow(db_, QStringLiteral("3")).ok);
    EXPECT_FALSE(
        store::ChangeInsurer(db_, QString(), QString(), QStringLiteral("I"), QStringLiteral("P"))
            .ok);
    EXPECT_FALSE(store::RemoveDemoData(db_));
    EXPECT_FALSE(store::InsertSettingsRow(db_, {}).ok);
    EXPECT_FALSE(store::UpdateSocietyName(db_, QStringLiteral("1"), QStringLiteral("S")).ok);
    EXPECT_FALSE(
        store::Update(db_, QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('X')")).ok);
    // VACUUM changes no row but would rewrite the whole file.
    EXPECT_FALSE(store::Update(db_, QStringLiteral("VACUUM")).ok);
    // The result is left unread; what counts is that no transaction stays open and that the
    // caller's later byte comparison finds nothing written.
    store::CreateTables(db_);
    EXPECT_FALSE(store::InTransaction(db_));
  }

  QString path_;
  store::Database db_;
  int reports_ = 0;
};

TEST_F(DamagedRegisterTest, FileThatIsNotARegisterIsNotOpened) {
  // The length is given outright where the text holds zero bytes, which would otherwise end it: 18
  // + 40 makes 58 bytes, short of SQLite's 100-byte header. An empty file is a valid new database
  // to SQLite, so it opens.
  const struct {
    const char* what;
    QByteArray bytes;
    store::OpenResult result;
  } cases[] = {
      {"letter", QByteArray("Dear curator,\nthis is not a register.\n").repeated(30),
       store::OpenResult::NotARegister},
      // A database header cut short before its end.
      {"header only", QByteArray("SQLite format 3\0\x10\0", 18) + QByteArray(40, '\0'),
       store::OpenResult::NotARegister},
      {"one byte", QByteArray("S"), store::OpenResult::NotARegister},
      {"empty", QByteArray(), store::OpenResult::Opened},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.bytes);
    EXPECT_EQ(store::OpenConnection(db_, path_), c.result);
    EXPECT_EQ(db_.IsOpen(), c.result == store::OpenResult::Opened);
    // Runs for the refused files too, and before the bytes are read, so that whatever closing
    // might still write is in the comparison.
    store::CloseConnection(db_);
    EXPECT_EQ(Bytes(), c.bytes);
  }
  const QByteArray random = WriteDamagedRegister(path_, Damage::RandomBytes);
  EXPECT_EQ(store::OpenConnection(db_, path_), store::OpenResult::NotARegister);
  EXPECT_EQ(Bytes(), random);
  // A refused file is told by the open result alone, not by the damage handler.
  EXPECT_EQ(reports_, 0);
}

TEST_F(DamagedRegisterTest, TruncatedRegisterIsFoundAtTheFirstLookAndChangesNothing) {
  const QByteArray bytes = WriteDamagedRegister(path_, Damage::Truncated);
  // The cut file still opens, so it takes LooksSound to find the damage, mark the connection and
  // call the handler.
  ASSERT_EQ(store::OpenConnection(db_, path_), store::OpenResult::Opened);
  EXPECT_FALSE(store::LooksSound(db_));
  EXPECT_TRUE(db_.damaged);
  EXPECT_EQ(reports_, 1);
  ExpectEveryChangeRefused();
  EXPECT_EQ(reports_, 1) << "reported once";
  store::CloseConnection(db_);
  EXPECT_EQ(Bytes(), bytes);
}

TEST_F(DamagedRegisterTest, QueryThatMeetsTheDamageMarksTheRegister) {
  const QByteArray bytes = WriteDamagedRegister(path_, Damage::DamagedPage);
  ASSERT_EQ(store::OpenConnection(db_, path_), store::OpenResult::Opened);
  EXPECT_TRUE(store::LooksSound(db_)) << "the schema is whole";
  EXPECT_FALSE(db_.damaged);
  // Reading every asset reaches the overwritten page.
  store::Query all(db_, QStringLiteral("SELECT LINE1 FROM assets"));
  // Next() returns false at the end of the rows and on an error alike, so the empty loop steps as
  // far as it can and Failed() tells which it was.
  while (all.Next()) {
  }
  EXPECT_TRUE(all.Failed());
  EXPECT_TRUE(db_.damaged);
  EXPECT_EQ(reports_, 1);
  // Reads still work where the file is whole.
  EXPECT_EQ(RowsOf(db_, QStringLiteral("SELECT ASSETNAME FROM assets WHERE record=1")),
            QStringList{QStringLiteral("ASSET 001")});
  ExpectEveryChangeRefused();
  EXPECT_EQ(reports_, 1);
  store::CloseConnection(db_);
  EXPECT_EQ(Bytes(), bytes);
}

TEST_F(DamagedRegisterTest, ChangeWaitsForTheQuickCheckAndIsRefusedWhenItFails) {
  const QByteArray bytes = WriteDamagedRegister(path_, Damage::DamagedPage);
  ASSERT_EQ(store::OpenConnection(db_, path_), store::OpenResult::Opened);
  std::atomic<int> finished{0};
  // The callback may run on the check's own thread, hence the atomic counter.
  store::StartQuickCheck(db_, [&finished] { ++finished; });
  // The first change waits for the verdict rather than write into the file meanwhile.
  EXPECT_FALSE(
      store::Update(db_, QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('X')")).ok);
  // The test itself does not wait, so a count of 1 here means Update returned after the check had
  // ended.
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(db_.damaged);
  EXPECT_EQ(reports_, 1);
  ExpectEveryChangeRefused();
  store::CloseConnection(db_);
  EXPECT_EQ(Bytes(), bytes);
}

TEST_F(DamagedRegisterTest, SoundRegisterPassesTheQuickCheckAndTakesChanges) {
  store::Database& db = Db();
  std::atomic<int> finished{0};
  store::StartQuickCheck(db, [&finished] { ++finished; });
  // Passing true waits for the check to end, so the count can be read straight after.
  store::TakeQuickCheck(db, true);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(db.damaged);
  EXPECT_TRUE(store::InsertNewAsset(db, {{store::col::AssetName, QStringLiteral("KEPT")}}));
  EXPECT_EQ(reports_, 0);
}

TEST_F(DamagedRegisterTest, MarkingRollsBackWhatAnOpenTransactionChanged) {
  store::Database& db = Db();
  ASSERT_TRUE(store::Update(db, QStringLiteral("BEGIN IMMEDIATE")).ok);
  ASSERT_TRUE(
      store::Update(db, QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('X')")).ok);
  // Db() is not the connection the handler expects, so marking it with the handler in place would
  // fail the test.
  store::SetDamageHandler(nullptr);
  store::MarkDamaged(db);
  EXPECT_FALSE(store::InTransaction(db));
  // The rollback has already ended the transaction, so a late COMMIT can't bring the insert back.
  EXPECT_FALSE(store::Update(db, QStringLiteral("COMMIT")).ok);
  EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM categories")).isEmpty());
  // A new connection is a new start.
  ASSERT_EQ(store::OpenConnection(db, PathOf(QStringLiteral("Zovizavuro.db"))),
            store::OpenResult::Opened);
  EXPECT_FALSE(db.damaged);
  EXPECT_TRUE(
      store::Update(db, QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('Y')")).ok);
}

}  // namespace

namespace {

using namespace testing_support;

// The file is damaged, so a check left to finish would report it. Closing has to stop the check,
// wait for its thread and drop its verdict.
TEST_F(DamagedRegisterTest, ClosingDuringTheQuickCheckStopsItAndReportsNothing) {
  WriteDamagedRegister(path_, Damage::DamagedPage);
  ASSERT_EQ(store::OpenConnection(db_, path_), store::OpenResult::Opened);
  std::atomic<int> finished{0};
  store::StartQuickCheck(db_, [&finished] { ++finished; });
  store::CloseConnection(db_);
  EXPECT_EQ(finished, 1) << "the check's thread has ended";
  EXPECT_EQ(db_.check, nullptr);
  // With no check left there is no verdict to take, so this neither waits nor reports.
  store::TakeQuickCheck(db_, true);
  EXPECT_EQ(reports_, 0);
}

}  // namespace
