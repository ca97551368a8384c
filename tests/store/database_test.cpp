/*
 * Exercises the layer between the program and SQLite: the generated CREATE statements, bound
 * values on their way in and out, the connection's settings, the outcome a change reports and the
 * wait on another connection's lock. A second group compares the column catalogue with the tables
 * of a freshly made register, so the two can't drift apart unnoticed. The register tests work on
 * the fixture's open connection, Db(), and read results back through Rows() or a Query.
 */
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "store/columns.h"
#include "store/schema.h"
#include "support/register_fixture.h"

namespace {

using namespace testing_support;

class DatabaseTest : public RegisterTest {};

TEST_F(DatabaseTest, SchemaTextIsBuiltFromItsPieces) {
  // The text is compared down to its blanks, because SQLite keeps a table's CREATE text as
  // written. The uneven spacing around LOAN and CONTACT below is part of what is expected, so
  // tidying it in the statement fails here.
  EXPECT_EQ(store::SundriesTableStatement(),
            QStringLiteral("CREATE TABLE IF NOT EXISTS sundries(WINCOLOR TEXT, SGCOLOR TEXT, "
                           "TGCOLOR TEXT, LVCOLOR TEXT, ROCOLOR TEXT, FONT1 TEXT, SOCIETY TEXT, "
                           "record INTEGER PRIMARY KEY AUTOINCREMENT)"));
  EXPECT_TRUE(
      store::AssetsTableStatement().contains(QStringLiteral("LOAN TEXT,ASSETNAME TEXT, SOURCED")));
  EXPECT_TRUE(store::AssetsTableStatement().contains(QStringLiteral("CONTACT TEXT , PHONE")));
}

TEST_F(DatabaseTest, TypedTextIsStoredAndReadBackExactly) {
  // Quotes and SQL try the binding, three scripts the encoding, outer blanks any trimming, and a
  // null string the empty case. In Qt a null string equals an empty one, so the comparison doesn't
  // tell which came back.
  const QStringList texts = {
      QStringLiteral("O'Brien's \"best\" chair"),
      QStringLiteral("'); DROP TABLE assets; --"),
      QStringLiteral("M\u00fchle \u041c\u0443\u0437\u0435\u0439 \u535a\u7269\u9986"),
      QStringLiteral("  blanks kept  "),
      QString(),
  };
  for (const QString& text : texts) {
    ASSERT_TRUE(store::Update(
                    Db(), QStringLiteral("INSERT INTO locations (LOCATIONNAME) VALUES(?)"), {text})
                    .ok);
  }
  store::Query query(Db(), QStringLiteral("SELECT LOCATIONNAME FROM locations ORDER BY record"));
  QStringList read;
  while (query.Next()) read << query.Text(0);
  EXPECT_EQ(read, texts);
  // The count also shows that the assets table is still there after the DROP TABLE text was
  // stored.
  EXPECT_EQ(store::CountRows(Db(), QStringLiteral("SELECT COUNT(record) AS totalrecs FROM assets")),
            0);
}

TEST_F(DatabaseTest, ColumnsWrittenByOtherToolsDecode) {
  // NULL reads as "", and bytes that are not UTF-8 read as Latin-1.
  ASSERT_TRUE(store::Update(Db(), QStringLiteral("INSERT INTO assets (ASSETNO, ASSETNAME, LINE1) "
                                                 "VALUES('1', CAST(X'436166E9' AS TEXT), NULL)"))
                  .ok);
  // SELECT * returns the columns in table order, counted from 0: 7 is ASSETNAME, 26 is LINE1 and
  // 38 is record.
  store::Query query(Db(), QStringLiteral("SELECT * FROM assets"));
  ASSERT_TRUE(query.Next());
  // The first three bytes are plain ASCII, but E9 would open a longer UTF-8 sequence that does not
  // follow, so the text falls back to Latin-1, where E9 is é.
  EXPECT_EQ(query.Text(7), QStringLiteral("Caf\u00e9"));
  EXPECT_EQ(query.Text(26), QString());
  EXPECT_EQ(query.Text(38), QStringLiteral("1"));
}

TEST_F(DatabaseTest, ConnectionSyncsTheFolderAfterEachCommitAndKeepsTheRollbackJournal) {
  // synchronous=EXTRA (3); the power-cut test shows what FULL would lose.
  EXPECT_EQ(Rows(QStringLiteral("PRAGMA synchronous")), QStringList{QStringLiteral("3")});
  // EXTRA goes beyond FULL just in this mode, where deleting the journal file is what commits;
  // syncing the folder makes that deletion last.
  EXPECT_EQ(Rows(QStringLiteral("PRAGMA journal_mode")), QStringList{QStringLiteral("delete")});
}

TEST_F(DatabaseTest, ChangesReportTheirOutcome) {
  // Several statements run in turn and stop at the first failure.
  const store::ChangeResult several =
      store::Update(Db(), QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('A');"
                                         "INSERT INTO nowhere VALUES(1);"
                                         "INSERT INTO categories (CATEGORYNAME) VALUES('B')"));
  // Update puts no transaction of its own round the statements: A stays, and B after the failed
  // one is not run.
  EXPECT_FALSE(several.ok);
  EXPECT_EQ(Rows(QStringLiteral("SELECT CATEGORYNAME FROM categories")),
            QStringList{QStringLiteral("A")});

  // Names are unique exactly, letter case included, and a duplicate is told by its code.
  const store::ChangeResult duplicate =
      store::Update(Db(), QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES(?)"),
                    {QStringLiteral("A")});
  EXPECT_FALSE(duplicate.ok);
  // The extended code sets a duplicate name apart from other constraint failures, which share the
  // primary code SQLITE_CONSTRAINT.
  EXPECT_EQ(duplicate.extendedCode, SQLITE_CONSTRAINT_UNIQUE);
  // The refused A used no number, so this one becomes record 2, the row the last update finds.
  EXPECT_TRUE(store::Update(Db(), QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES(?)"),
                            {QStringLiteral("a")})
                  .ok);

  const store::ChangeResult none =
      store::Update(Db(), QStringLiteral("UPDATE categories SET CATEGORYNAME='Z' WHERE record=?"),
                    {QStringLiteral("99")});
  EXPECT_TRUE(none.ok);
  EXPECT_EQ(none.changes, 0);
  const store::ChangeResult one =
      store::Update(Db(), QStringLiteral("UPDATE categories SET CATEGORYNAME='Z' WHERE record=?"),
                    {QStringLiteral("2")});
  EXPECT_EQ(one.changes, 1);
}

TEST_F(DatabaseTest, StatementWaitsForAnotherProcessesLock) {
  store::Database other;
  ASSERT_EQ(store::OpenConnection(other, PathOf(QStringLiteral("Zovizavuro.db"))),
            store::OpenResult::Opened);
  ASSERT_TRUE(store::Update(other, QStringLiteral("BEGIN EXCLUSIVE")).ok);
  // The lock goes away while our statement waits on it; the busy time-out lets it through.
  std::thread release([&other] {
    // The pause has to be shorter than our connection's busy time-out, and long enough for Update
    // to meet the lock first.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other.handle, "COMMIT", nullptr, nullptr, nullptr);
  });
  const store::ChangeResult result =
      store::Update(Db(), QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('WAITED')"));
  // Joined before other is closed below, since the thread uses its handle; destroying a thread
  // left unjoined would also end the program.
  release.join();
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(Rows(QStringLiteral("SELECT CATEGORYNAME FROM categories")),
            QStringList{QStringLiteral("WAITED")});
  store::CloseConnection(other);
}

TEST(SqlQuote, DoublesApostrophesAndNothingElse) {
  // Apostrophes are doubled one by one, so two become four. The result has no quotes around it;
  // the caller adds them.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"O'Brien", "O''Brien"},
               {"''", "''''"},
               {"a'b'c", "a''b''c"},
               {"plain \"text\";", "plain \"text\";"},
               {"", ""},
               {" ' ", " '' "}};
  for (const auto& c : cases) {
    EXPECT_EQ(store::SqlQuote(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
  }
}

}  // namespace

namespace {

using namespace testing_support;

class ColumnCatalogueTest : public RegisterTest {};

// A new register's tables are exactly the catalogue: names, order and declared types.
TEST_F(ColumnCatalogueTest, MatchesTheTablesOfANewRegister) {
  for (const store::Table* table : store::RegisterTables()) {
    SCOPED_TRACE(table->name);
    store::Query query(Db(), QStringLiteral("SELECT name, type FROM pragma_table_info(?)"),
                       {table->Name()});
    QStringList read;
    while (query.Next()) read << query.Text(0) + QLatin1Char(' ') + query.Text(1);
    QStringList expected;
    for (const store::Column& column : table->columns) {
      expected << column.Name() + QLatin1Char(' ') + column.DeclaredType();
    }
    EXPECT_EQ(read, expected);
  }
}

TEST_F(ColumnCatalogueTest, NamedColumnsAndMemoLinesAreInTheCatalogue) {
  const store::Table& assets = store::AssetsTable();
  for (QLatin1String name :
       {store::col::Deleted,  store::col::AssetNo,  store::col::DateIn,   store::col::New,
        store::col::Used,     store::col::Gift,     store::col::Loan,     store::col::AssetName,
        store::col::Sourced,  store::col::Address,  store::col::TownCity, store::col::PostCode,
        store::col::Contact,  store::col::Phone,    store::col::Mobile,   store::col::Category,
        store::col::ModelNo,  store::col::SerialNo, store::col::Location, store::col::InitCost,
        store::col::RepCost,  store::col::InsValue, store::col::Insurer,  store::col::PolicyNo,
        store::col::Disposal, store::col::Picture,  store::col::Record}) {
    EXPECT_GE(assets.IndexOf(name), 0) << name.data();
  }
  for (QLatin1String name :
       {store::col::WinColor, store::col::SgColor, store::col::TgColor, store::col::LvColor,
        store::col::RoColor, store::col::Font1, store::col::Society, store::col::Record}) {
    EXPECT_GE(store::SundriesTable().IndexOf(name), 0) << name.data();
  }
  EXPECT_GE(store::CategoriesTable().IndexOf(store::col::CategoryName), 0);
  EXPECT_GE(store::LocationsTable().IndexOf(store::col::LocationName), 0);
  EXPECT_EQ(store::MemoLineColumn(1), QLatin1String("LINE1"));
  EXPECT_EQ(store::MemoLineColumn(12), QLatin1String("LINE12"));
  EXPECT_EQ(assets.IndexOf(store::MemoLineColumn(12)) + 1, assets.IndexOf(store::col::Record));
  // Memo lines count from 1 to 12; past that the name is empty rather than LINE13.
  EXPECT_TRUE(store::MemoLineColumn(13).isEmpty());
}

// What a person sees of each asset column lives with it: every column but the key has a caption,
// the memo lines their limit, and the sheet words are already in the form headings are matched in.
TEST_F(ColumnCatalogueTest, AssetColumnsCarryTheirCaptionsLimitsAndSheetWords) {
  for (const store::Column& column : store::AssetsTable().columns) {
    SCOPED_TRACE(column.name);
    // Comparing the two truths checks both ways: a key with a caption fails, and so does another
    // column without one.
    EXPECT_EQ(column.Caption().isEmpty(), column.kind == store::ColumnKind::Key);
    if (column.kind == store::ColumnKind::Memo) {
      EXPECT_EQ(column.limit, store::kMemoLineLimit);
    }
    for (const QString& word : column.SheetWords()) {
      EXPECT_FALSE(word.isEmpty());
      // A capital, blank or punctuation mark in a sheet word fails here.
      for (const QChar c : word) EXPECT_TRUE(c.isLower() || c.isDigit()) << word.toStdString();
    }
  }
  const store::Column* name = store::AssetsTable().Find(store::col::AssetName);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->Caption(), QLatin1String("Asset Name"));
  EXPECT_EQ(name->limit, 40);
  EXPECT_TRUE(name->upper);
  EXPECT_EQ(store::AssetsTable().Find(QLatin1String("NOSUCH")), nullptr);
  EXPECT_EQ(store::CountAllStatement(store::SundriesTable()),
            QStringLiteral("SELECT COUNT(record) AS totalrecs FROM sundries"));
}

}  // namespace
