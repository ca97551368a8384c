#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <thread>

#include "shell/app_state.h"
#include "shell/records.h"
#include "store/schema.h"
#include "support/gui_test.h"

namespace {

using namespace testing_support;

QString StoredForm(QString statement) {
  return statement.remove(QStringLiteral(" IF NOT EXISTS"));
}

class DatabaseTest : public RegisterTest {};

TEST_F(DatabaseTest, NewRegisterHasFourEmptyTablesWithTheExactSchema) {
  EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("Zovizavuro.db"))));
  EXPECT_EQ(
      Rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' AND "
                          "name<>'sqlite_sequence' ORDER BY rowid")),
      (QStringList{QStringLiteral("assets|") + StoredForm(store::AssetsTableStatement()),
                   QStringLiteral("sundries|") + StoredForm(store::SundriesTableStatement()),
                   QStringLiteral("categories|") + StoredForm(store::CategoriesTableStatement()),
                   QStringLiteral("locations|") + StoredForm(store::LocationsTableStatement())}));
  for (const char* table : {"assets", "sundries", "categories", "locations"}) {
    EXPECT_EQ(store::CountRows(Db(), QStringLiteral("SELECT COUNT(record) AS totalrecs FROM ") +
                                         QLatin1String(table)),
              0);
  }
  // Column positions are part of the format.
  store::Query assets(Db(), QStringLiteral("SELECT * FROM assets"));
  ASSERT_EQ(assets.ColumnCount(), 39);
}

TEST_F(DatabaseTest, SchemaTextIsBuiltFromItsPieces) {
  EXPECT_EQ(store::SundriesTableStatement(),
            QStringLiteral("CREATE TABLE IF NOT EXISTS sundries(WINCOLOR TEXT, SGCOLOR TEXT, "
                           "TGCOLOR TEXT, LVCOLOR TEXT, ROCOLOR TEXT, FONT1 TEXT, SOCIETY TEXT, "
                           "record INTEGER PRIMARY KEY AUTOINCREMENT)"));
  EXPECT_TRUE(
      store::AssetsTableStatement().contains(QStringLiteral("LOAN TEXT,ASSETNAME TEXT, SOURCED")));
  EXPECT_TRUE(store::AssetsTableStatement().contains(QStringLiteral("CONTACT TEXT , PHONE")));
}

TEST_F(DatabaseTest, ZeroLengthFileIsUsedAsAnEmptyDatabase) {
  store::CloseConnection(Db());
  const QString path = PathOf(QStringLiteral("Zovizavuro.db"));
  QFile::remove(path);
  QFile empty(path);
  ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  empty.close();
  MessageResponder messages;
  shell::OpenDatabaseFile();
  ASSERT_TRUE(Db().IsOpen());
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                "name IN ('assets','sundries','categories','locations')")),
            QStringList{QStringLiteral("4")});
}

TEST_F(DatabaseTest, EarlierRegisterWithOtherColumnTypesOpensUnchanged) {
  store::CloseConnection(Db());
  const QString path = PathOf(QStringLiteral("Zovizavuro.db"));
  QFile::remove(path);
  {
    store::Database old;
    ASSERT_EQ(store::OpenConnection(old, path), store::OpenResult::Opened);
    ASSERT_TRUE(
        store::Update(
            old,
            QStringLiteral(
                "CREATE TABLE categories(CATEGORYNAME VARCHAR(20) CONSTRAINT CATEGORYNAME UNIQUE, "
                "record INTEGER PRIMARY KEY AUTOINCREMENT);"
                "INSERT INTO categories (CATEGORYNAME) VALUES('TOOLS');"
                "CREATE TABLE sundries(WINCOLOR CHAR, SGCOLOR CHAR, TGCOLOR CHAR, LVCOLOR CHAR, "
                "ROCOLOR CHAR, FONT1 CHAR, SOCIETY CHAR, record INTEGER PRIMARY KEY AUTOINCREMENT);"
                "INSERT INTO sundries VALUES('WHITE','WHITE','WHITE','WHITE','WHITE','BOLD',"
                "'Larkmoor Society',1)"))
            .ok);
    store::CloseConnection(old);
  }
  MessageResponder messages;
  shell::OpenDatabaseFile();
  EXPECT_EQ(Rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name='categories'")),
            QStringList{QStringLiteral(
                "CREATE TABLE categories(CATEGORYNAME VARCHAR(20) CONSTRAINT CATEGORYNAME UNIQUE, "
                "record INTEGER PRIMARY KEY AUTOINCREMENT)")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM categories WHERE record='1'")),
            QStringList{QStringLiteral("TOOLS|1")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM sundries")),
            QStringList{QStringLiteral("WHITE|WHITE|WHITE|WHITE|WHITE|BOLD|Larkmoor Society|1")});
  // The missing tables were added beside them.
  EXPECT_EQ(store::CountRows(Db(), QStringLiteral("SELECT COUNT(record) AS totalrecs FROM assets")),
            0);
}

TEST_F(DatabaseTest, FileThatIsNotADatabaseIsLeftAloneAndReadsFail) {
  store::CloseConnection(Db());
  const QString path = PathOf(QStringLiteral("Zovizavuro.db"));
  QFile::remove(path);
  const QByteArray junk =
      QByteArray("This is a letter to the society, not a register.\n").repeated(40);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(junk);
  }
  MessageResponder messages;
  shell::OpenDatabaseFile();
  EXPECT_EQ(store::CountRows(Db(), QStringLiteral("SELECT COUNT(record) AS totalrecs FROM assets")),
            0);
  EXPECT_FALSE(
      store::Update(Db(), QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('X')")).ok);
  store::CloseConnection(Db());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), junk);
}

TEST_F(DatabaseTest, UnopenableFileShowsTheOpenErrorAndLeavesNoConnection) {
  store::CloseConnection(Db());
  const QString path = PathOf(QStringLiteral("Zovizavuro.db"));
  QFile::remove(path);
  ASSERT_TRUE(QDir().mkdir(path));  // a folder where the file should be cannot be opened
  MessageResponder messages;
  messages.Expect(QStringLiteral(
      "There was a serious problem attempting to open the system database, try another one"));
  shell::OpenDatabaseFile();
  EXPECT_FALSE(Db().IsOpen());
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].title, QStringLiteral("Database open error"));
  EXPECT_EQ(messages.Calls()[0].icon, ui::Icon::None);
  // Without a database every count reads 0 and the records check refuses.
  messages.Expect(QStringLiteral("No Records in [Assets] Database"));
  shell::CheckRecordsExist();
  EXPECT_EQ(shell::App().RecordsExist, QStringLiteral("false"));
}

TEST_F(DatabaseTest, TypedTextIsStoredAndReadBackExactly) {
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
  EXPECT_EQ(store::CountRows(Db(), QStringLiteral("SELECT COUNT(record) AS totalrecs FROM assets")),
            0);
}

TEST_F(DatabaseTest, ColumnsWrittenByOtherToolsDecode) {
  // NULL reads as "", and bytes that are not UTF-8 read as Latin-1.
  ASSERT_TRUE(store::Update(Db(), QStringLiteral("INSERT INTO assets (ASSETNO, ASSETNAME, LINE1) "
                                                 "VALUES('1', CAST(X'436166E9' AS TEXT), NULL)"))
                  .ok);
  store::Query query(Db(), QStringLiteral("SELECT * FROM assets"));
  ASSERT_TRUE(query.Next());
  EXPECT_EQ(query.Text(7), QStringLiteral("Caf\u00e9"));
  EXPECT_EQ(query.Text(26), QString());
  EXPECT_EQ(query.Text(38), QStringLiteral("1"));
}

TEST_F(DatabaseTest, ChangesReportTheirOutcome) {
  // Several statements run in turn and stop at the first failure.
  const store::ChangeResult several =
      store::Update(Db(), QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('A');"
                                         "INSERT INTO nowhere VALUES(1);"
                                         "INSERT INTO categories (CATEGORYNAME) VALUES('B')"));
  EXPECT_FALSE(several.ok);
  EXPECT_EQ(Rows(QStringLiteral("SELECT CATEGORYNAME FROM categories")),
            QStringList{QStringLiteral("A")});

  // Names are unique exactly, letter case included, and a duplicate is told by its code.
  const store::ChangeResult duplicate =
      store::Update(Db(), QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES(?)"),
                    {QStringLiteral("A")});
  EXPECT_FALSE(duplicate.ok);
  EXPECT_EQ(duplicate.extendedCode, SQLITE_CONSTRAINT_UNIQUE);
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
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sqlite3_exec(other.handle, "COMMIT", nullptr, nullptr, nullptr);
  });
  const store::ChangeResult result =
      store::Update(Db(), QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('WAITED')"));
  release.join();
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(Rows(QStringLiteral("SELECT CATEGORYNAME FROM categories")),
            QStringList{QStringLiteral("WAITED")});
  store::CloseConnection(other);
}

TEST(SqlQuote, DoublesApostrophesAndNothingElse) {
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

TEST_F(DatabaseTest, RecordsCheckPassesOnlyWithAssets) {
  shell::App().SelectedRecord = QStringLiteral("5");
  shell::App().SearchText = QStringLiteral("Attic");
  {
    MessageResponder messages;
    messages.Expect(QStringLiteral("No Records in [Assets] Database"));
    shell::CheckRecordsExist();
    EXPECT_EQ(messages.Calls().at(0).title, QStringLiteral("ERROR >>>"));
    EXPECT_EQ(messages.Calls().at(0).icon, ui::Icon::Warning);
  }
  EXPECT_EQ(shell::App().RecordsExist, QStringLiteral("false"));
  EXPECT_EQ(shell::App().SelectedRecord, QStringLiteral("0"));
  EXPECT_EQ(shell::App().SearchText, QString());

  Exec(QStringLiteral("INSERT INTO assets (ASSETNO) VALUES('1')"));
  MessageResponder none;
  shell::CheckRecordsExist();
  EXPECT_EQ(shell::App().RecordsExist, QStringLiteral("true"));
  EXPECT_EQ(shell::App().SelectedRecord, QStringLiteral("0"));
}

}  // namespace
