/*
 * Exercises the opening of the register file and the check for records against real SQLite files
 * in a test folder. The tests of special cases close the fixture's connection, replace or lock the
 * file, and call OpenDatabaseFile() again. They then look at the schema and rows, at the message
 * shown and at whether Db() is open. After a failed opening the program carries on without a
 * connection, and counts read 0. The helpers at the top turn the store's own CREATE statements
 * into the text read back from the file, so those parts of the expected schema follow the store's
 * definitions.
 */
#include "shell/records.h"

#include <QDir>
#include <QFile>

#include "shell/app_state.h"
#include "store/check_picture_tables.h"
#include "store/loan_tables.h"
#include "store/movement_tables.h"
#include "store/schema.h"
#include "store/stocktake_tables.h"
#include "support/register_fixture.h"

namespace {

using namespace testing_support;

// SQLite keeps a table's CREATE text without the IF NOT EXISTS clause, so the clause is cut before
// comparing. Its leading blank goes too: "CREATE TABLE IF NOT EXISTS items (A TEXT)" becomes
// "CREATE TABLE items (A TEXT)". The text is taken by value because remove() edits in place.
QString StoredForm(QString statement) {
  return statement.remove(QStringLiteral(" IF NOT EXISTS"));
}

// The tables `statements` make, as the register keeps them.
QStringList TablesOf(const QStringList& statements) {
  QStringList tables;
  for (const QString& statement : statements) {
    // Other kinds of statement are passed over, as the result they are compared with lists tables
    // alone.
    if (!statement.startsWith(QLatin1String("CREATE TABLE"))) continue;
    const QString stored = StoredForm(statement);
    // Sections count from 0, so number 2 is the third word: "CREATE TABLE items (A TEXT)" gives
    // "items". The clause must be gone by now, or that word would be "IF", and a blank must follow
    // the name, since "items(A TEXT)" would give "items(A".
    tables.append(stored.section(QLatin1Char(' '), 2, 2) + QLatin1Char('|') + stored);
  }
  return tables;
}

// Does the work of TablesOf() for the loan tables, but takes each name from the store's list and
// not out of the statement, so it does not depend on a blank after the name.
QStringList LoanTables() {
  QStringList tables;
  for (const QLatin1String table : store::LoanTables()) {
    for (const QString& statement : store::LoanTableStatements(table)) {
      if (!statement.startsWith(QLatin1String("CREATE TABLE"))) continue;
      tables.append(QString(table) + QLatin1Char('|') + StoredForm(statement));
    }
  }
  return tables;
}

class RecordsTest : public RegisterTest {};

TEST_F(RecordsTest, NewRegisterHasFourEmptyTablesWithTheExactSchema) {
  EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("Zovizavuro.db"))));
  // Ordering by rowid lists the tables as they were created, so the expected list has to keep that
  // order: a table made at a new point in the opening has to be entered at the same point here.
  // Left out are sqlite_sequence, which SQLite makes by itself for AUTOINCREMENT, and the search
  // tables, which are checked further down.
  EXPECT_EQ(
      Rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' AND "
                          "name<>'sqlite_sequence' AND name NOT LIKE 'assets_search%' "
                          "ORDER BY rowid")),
      (QStringList{QStringLiteral("assets|") + StoredForm(store::AssetsTableStatement()),
                   QStringLiteral("sundries|") + StoredForm(store::SundriesTableStatement()),
                   QStringLiteral("categories|") + StoredForm(store::CategoriesTableStatement()),
                   QStringLiteral("locations|") + StoredForm(store::LocationsTableStatement()),
                   // The program's own tables beside the four, made as the register opens:
                   // which spreadsheets came in, and where the last back-up went.
                   QStringLiteral("imported_files|CREATE TABLE imported_files(FILEHASH TEXT "
                                  "PRIMARY KEY, FILENAME TEXT, IMPORTED TEXT, ASSETS INTEGER)"),
                   QStringLiteral("backup_places|CREATE TABLE backup_places(FOLDER TEXT, "
                                  "record INTEGER PRIMARY KEY AUTOINCREMENT)")} +
       // Then each upgrade's: object records and movements, the mapping each set of sheet
       // headings was last imported with, and stocktakes.
       TablesOf(store::MovementTableStatements()) +
       QStringList{QStringLiteral("import_mappings|CREATE TABLE import_mappings(HEADINGS TEXT "
                                  "PRIMARY KEY, MAPPING TEXT, TYPEWORDS TEXT, SAVED TEXT)")} +
       TablesOf(store::StocktakeTableStatements()) + LoanTables() +
       TablesOf(store::CheckPictureTableStatements())));
  // The version number sits in the file itself, in SQLite's user_version. A new register must
  // carry the current number from the start.
  EXPECT_EQ(Rows(QStringLiteral("PRAGMA user_version")),
            QStringList{QString::number(store::RegisterVersion())});
  for (const char* table : {"assets", "sundries", "categories", "locations"}) {
    EXPECT_EQ(store::CountRows(Db(), QStringLiteral("SELECT COUNT(record) AS totalrecs FROM ") +
                                         QLatin1String(table)),
              0);
  }
  // Beside them only the full-text index: its table and the shadow tables FTS5 keeps.
  EXPECT_EQ(
      Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name LIKE "
                          "'assets_search%' ORDER BY name")),
      (QStringList{QStringLiteral("assets_search"), QStringLiteral("assets_search_config"),
                   QStringLiteral("assets_search_data"), QStringLiteral("assets_search_docsize"),
                   QStringLiteral("assets_search_idx")}));
  // Column positions are part of the format.
  store::Query assets(Db(), QStringLiteral("SELECT * FROM assets"));
  ASSERT_EQ(assets.ColumnCount(), 39);
}

// SQLite takes a file of 0 bytes for a new, empty database, so opening one must build the tables
// and not refuse it.
TEST_F(RecordsTest, ZeroLengthFileIsUsedAsAnEmptyDatabase) {
  // The fixture hands over an open register. It is closed before its file is removed, because
  // Windows does not normally let an open database file be deleted, and elsewhere the connection
  // would go on using the removed one.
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

// Two of the four main tables are made by hand with VARCHAR and CHAR columns and one row each.
// Opening must keep their definitions and rows as they are and add the tables that are absent.
TEST_F(RecordsTest, EarlierRegisterWithOtherColumnTypesOpensUnchanged) {
  store::CloseConnection(Db());
  const QString path = PathOf(QStringLiteral("Zovizavuro.db"));
  QFile::remove(path);
  {
    // The hand-made database is closed again inside this block, so the program opens a file that
    // nothing else holds.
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
  // SQLite hands back the stored CREATE text, so a table that had been rebuilt or altered on
  // opening would show here.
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

// SQLite reads a file's header at first use and not on opening, so plain text gets past the
// opening itself. That is why this message speaks of connecting and names the path, where the
// folder in the next test gets the message about opening.
TEST_F(RecordsTest, FileThatIsNotADatabaseIsNamedLeftAloneAndReadsFail) {
  store::CloseConnection(Db());
  const QString path = PathOf(QStringLiteral("Zovizavuro.db"));
  QFile::remove(path);
  // 49 bytes repeated 40 times make 1960, well beyond the 100-byte header that an SQLite file
  // starts with.
  const QByteArray junk =
      QByteArray("This is a letter to the society, not a register.\n").repeated(40);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(junk);
  }
  MessageResponder messages;
  messages.Expect(QStringLiteral("There was a serious problem attempting to connect to the system "
                                 "database, try another one\r") +
                  path +
                  QStringLiteral(" is not a register: it is left as it is and nothing is "
                                 "written to it"));
  shell::OpenDatabaseFile();
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].title, QStringLiteral("Database open error"));
  EXPECT_FALSE(Db().IsOpen());
  // Without a connection a count gives 0 and a write reports failure through ok.
  EXPECT_EQ(store::CountRows(Db(), QStringLiteral("SELECT COUNT(record) AS totalrecs FROM assets")),
            0);
  EXPECT_FALSE(
      store::Update(Db(), QStringLiteral("INSERT INTO categories (CATEGORYNAME) VALUES('X')")).ok);
  // Closed once more although it is not open, so that the bytes are compared after the last moment
  // at which something could have been written.
  store::CloseConnection(Db());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), junk);
}

TEST_F(RecordsTest, UnopenableFileShowsTheOpenErrorAndLeavesNoConnection) {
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

TEST_F(RecordsTest, RecordsCheckPassesOnlyWithAssets) {
  // Both fields are filled first so that the reset shows: the check puts SelectedRecord back to
  // "0" and empties SearchText. It does so when it refuses, and SelectedRecord is "0" after it
  // passes as well.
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

  // One row with nothing but its number is enough for the check to pass.
  Exec(QStringLiteral("INSERT INTO assets (ASSETNO) VALUES('1')"));
  MessageResponder none;
  shell::CheckRecordsExist();
  EXPECT_EQ(shell::App().RecordsExist, QStringLiteral("true"));
  EXPECT_EQ(shell::App().SelectedRecord, QStringLiteral("0"));
}

}  // namespace

namespace {

using namespace testing_support;

// A second connection in the same process plays the other program. It holds the lock while the
// register is opened, and the program must show one message and run on without a connection.
TEST_F(RecordsTest, RegisterHeldByAnotherProgramAtStartIsLeftAloneWithAWord) {
  store::CloseConnection(Db());
  const QString path = PathOf(QStringLiteral("Zovizavuro.db"));
  store::Database other;
  ASSERT_EQ(store::OpenConnection(other, path), store::OpenResult::Opened);
  ASSERT_TRUE(
      store::Update(other, QStringLiteral("INSERT INTO sundries (SOCIETY) VALUES('X')")).ok);
  // The schema is noted before the lock is taken and read again after the rollback, both times
  // through the other connection, since Db() has none by then.
  const QStringList before = RowsOf(other, QStringLiteral("SELECT sql FROM sqlite_master"));
  // Takes SQLite's strongest lock at once, without waiting for a first write, and holds it until
  // the ROLLBACK below.
  ASSERT_TRUE(store::Update(other, QStringLiteral("BEGIN EXCLUSIVE")).ok);
  store::SetBusyTimeout(200);  // stands in for the real wait
  MessageResponder messages;
  messages.Expect(
      QStringLiteral("There was a serious problem attempting to connect to the system database, "
                     "try another one\rThe register is in use by another program: close it there "
                     "and start again"));
  shell::OpenDatabaseFile();
  EXPECT_FALSE(Db().IsOpen()) << "the program runs without the register";
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].title, QStringLiteral("Database open error"));
  ASSERT_TRUE(store::Update(other, QStringLiteral("ROLLBACK")).ok);
  EXPECT_EQ(RowsOf(other, QStringLiteral("SELECT sql FROM sqlite_master")), before)
      << "nothing was created or altered";
  store::CloseConnection(other);
}

}  // namespace
