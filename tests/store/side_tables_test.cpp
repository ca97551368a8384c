// The side tables and the register's version: upgrades run once, in order and all in one
// transaction; asset delete and demo removal take the side rows with them; a register of a later
// version is left exactly as it is.

#include "store/side_tables.h"

#include <QFile>

#include "shell/records.h"
#include "store/asset_rows.h"
#include "store/demo_data.h"
#include "store/import_log.h"
#include "store/schema.h"
#include "support/register_fixture.h"

namespace {

using namespace testing_support;

// Adds three small looks at the register behind Db(): its stored version, whether a table is
// there, and the notes in order. Notes() needs museum_notes, which a test has to add with
// AddNotesTable first.
class SideTablesTest : public RegisterTest {
 protected:
  int Version() { return Rows(QStringLiteral("PRAGMA user_version")).value(0).toInt(); }
  bool HasTable(const QString& name) {
    store::Query query(Db(), QStringLiteral("SELECT 1 FROM sqlite_master WHERE name=?"), {name});
    return query.Next();
  }
  // Each note becomes one string such as 2:ON LOAN, in the order the notes were added.
  QStringList Notes() {
    return Rows(QStringLiteral("SELECT record || ':' || NOTE FROM museum_notes ORDER BY rowid"));
  }
};

TEST_F(SideTablesTest, EverySideTableIsListedOnceAndMadeAtStart) {
  QStringList names;
  for (const store::SideTable& table : store::SideTables()) {
    EXPECT_FALSE(names.contains(table.name)) << table.name.toStdString();
    names << table.name;
    // isEmpty() and !build have to differ: a table with statements gives false and must have no
    // build, so !build is true; one without gives true and must have a build function. Both or
    // neither fails.
    EXPECT_TRUE(table.create.isEmpty() != !table.build)
        << "made empty or built, one of the two: " << table.name.toStdString();
    EXPECT_TRUE(HasTable(table.name)) << table.name.toStdString();
  }
  // The full list with its order is pinned, so a new side table has to be added here as well.
  EXPECT_EQ(names, (QStringList{QStringLiteral("imported_files"),
                                QStringLiteral("backup_places"),
                                QStringLiteral("import_mappings"),
                                QStringLiteral("assets_search"),
                                QStringLiteral("object_records"),
                                QStringLiteral("movements"),
                                QStringLiteral("movement_lines"),
                                QStringLiteral("reference_counters"),
                                QStringLiteral("location_checks"),
                                QStringLiteral("stocktakes"),
                                QStringLiteral("stocktake_locations"),
                                QStringLiteral("stocktake_objects"),
                                QStringLiteral("stocktake_scans"),
                                QStringLiteral("stocktake_unknown"),
                                QStringLiteral("object_stocktakes"),
                                QStringLiteral("parties"),
                                QStringLiteral("loans"),
                                QStringLiteral("loan_status_log"),
                                QStringLiteral("loan_objects"),
                                QStringLiteral("standard_wordings"),
                                QStringLiteral("object_exits"),
                                QStringLiteral("object_exit_lines"),
                                QStringLiteral("condition_checks"),
                                QStringLiteral("object_entries"),
                                QStringLiteral("entry_lines"),
                                QStringLiteral("exit_entry_lines"),
                                QStringLiteral("procedure_notes"),
                                QStringLiteral("condition_check_pictures")}));
  // A new register starts at the newest version, so no upgrade is left to run on it.
  EXPECT_EQ(Version(), store::RegisterVersion());
  EXPECT_GE(store::RegisterVersion(), 1);
}

// Two tables are dropped, but the version goes back to 0: the program's own upgrades run from the
// first one again, over side tables that still exist and must not trip them.
TEST_F(SideTablesTest, UpgradesRunOnceInOrderAndAllInOneTransaction) {
  // A register of before the versions: no side tables, version 0.
  Exec(
      QStringLiteral("DROP TABLE imported_files; DROP TABLE backup_places; PRAGMA user_version=0"));
  QStringList ran;
  // The function given here is the upgrade itself. It notes its run in ran, checks that
  // backup_places can be read, which holds if the earlier upgrade ran before it, and then makes
  // its table.
  store::AddSideTable(
      {QStringLiteral("first_added"),
       QString(),
       true,
       {QStringLiteral("CREATE TABLE IF NOT EXISTS first_added(A TEXT)")},
       nullptr},
      [&ran](store::Database& db) {
        ran << QStringLiteral("first");
        // The tables of the earlier upgrade are there already.
        return store::Query(db, QStringLiteral("SELECT * FROM backup_places")).Ok() &&
               store::MakeSideTable(db, QStringLiteral("first_added"));
      });
  shell::OpenDatabaseFile();
  EXPECT_EQ(ran, QStringList{QStringLiteral("first")});
  EXPECT_TRUE(HasTable(QStringLiteral("imported_files")));
  EXPECT_TRUE(HasTable(QStringLiteral("backup_places")));
  EXPECT_TRUE(HasTable(QStringLiteral("first_added")));
  const int own = store::RegisterVersion() - 1;  // the program's own upgrades, then this one
  EXPECT_EQ(Version(), own + 1);
  shell::OpenDatabaseFile();
  EXPECT_EQ(ran, QStringList{QStringLiteral("first")}) << "an upgrade runs once";

  // Two more, the second failing after the first made its table: neither stays.
  store::AddSideTable({QStringLiteral("second_added"),
                       QString(),
                       true,
                       {QStringLiteral("CREATE TABLE IF NOT EXISTS second_added(A TEXT)")},
                       nullptr});
  // The first statement works and the second fails, so the table is there for a moment and has to
  // be rolled back along with second_added.
  store::AddSideTable({QStringLiteral("third_added"),
                       QString(),
                       true,
                       {QStringLiteral("CREATE TABLE IF NOT EXISTS third_added(A TEXT)"),
                        QStringLiteral("INSERT INTO no_such_table VALUES(1)")},
                       nullptr});
  // RegisterVersion() counts what the program knows, here two more than the file holds. The file
  // stays at own + 1 when the upgrade fails, so it still shows both as not done.
  ASSERT_EQ(store::RegisterVersion(), own + 3);
  EXPECT_EQ(store::UpgradeRegister(Db()), store::UpgradeResult::Failed);
  EXPECT_FALSE(HasTable(QStringLiteral("second_added")));
  EXPECT_FALSE(HasTable(QStringLiteral("third_added")));
  EXPECT_EQ(Version(), own + 1);
  EXPECT_FALSE(store::InTransaction(Db()));
}

// The trigger aborts the delete of a note whose text is KEPT, which makes asset 3 the one that
// can't be deleted.
TEST_F(SideTablesTest, AssetDeleteTakesItsSideRowsInOneTransaction) {
  // A delete the side table refuses for one asset.
  AddNotesTable({QStringLiteral(
      "CREATE TRIGGER IF NOT EXISTS museum_notes_kept BEFORE DELETE ON museum_notes WHEN "
      "old.NOTE='KEPT' BEGIN SELECT RAISE(ABORT, 'kept'); END")});
  for (const char* name : {"LAMP", "CLOCK", "LOOM"}) {
    Exec(QStringLiteral("INSERT INTO assets (ASSETNAME) VALUES(?)"), {QLatin1String(name)});
  }
  // Asset 1 gets two notes with another's between them; the delete has to take both.
  AddNote(Db(), QStringLiteral("1"), QStringLiteral("CRACKED"));
  AddNote(Db(), QStringLiteral("2"), QStringLiteral("ON LOAN"));
  AddNote(Db(), QStringLiteral("1"), QStringLiteral("MENDED"));
  AddNote(Db(), QStringLiteral("3"), QStringLiteral("KEPT"));
  const store::ChangeResult deleted = store::DeleteAssetRow(Db(), QStringLiteral("1"));
  EXPECT_TRUE(deleted.ok);
  // Just the asset is counted, not the two notes that went with it.
  EXPECT_EQ(deleted.changes, 1);
  EXPECT_EQ(Notes(), (QStringList{QStringLiteral("2:ON LOAN"), QStringLiteral("3:KEPT")}));
  // Refused: the asset stays with its note.
  EXPECT_FALSE(store::DeleteAssetRow(Db(), QStringLiteral("3")).ok);
  EXPECT_EQ(Rows(QStringLiteral("SELECT record FROM assets ORDER BY record")),
            (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
  // The refused delete has ended the transaction it worked in.
  EXPECT_FALSE(store::InTransaction(Db()));
  // Inside a transaction of the caller's it becomes part of that one.
  Exec(QStringLiteral("BEGIN IMMEDIATE"));
  EXPECT_TRUE(store::DeleteAssetRow(Db(), QStringLiteral("2")).ok);
  // The delete neither commits nor rolls back here. Had it committed, the ROLLBACK below couldn't
  // bring back the note of asset 2.
  EXPECT_TRUE(store::InTransaction(Db()));
  Exec(QStringLiteral("ROLLBACK"));
  EXPECT_EQ(Notes(), (QStringList{QStringLiteral("2:ON LOAN"), QStringLiteral("3:KEPT")}));
}

TEST_F(SideTablesTest, DemoRemovalEmptiesEverySideTableOrNothing) {
  AddNotesTable();
  Exec(QStringLiteral("INSERT INTO assets (ASSETNAME) VALUES('DEMO LAMP')"));
  // SQLite fires the trigger per deleted row, so without this note the removal would not be
  // refused.
  AddNote(Db(), QStringLiteral("1"), QStringLiteral("DEMO NOTE"));
  // Gives a side table of the program's own a row as well, to be found gone after the removal.
  ASSERT_TRUE(store::RecordImport(Db(), QStringLiteral("abc"), QStringLiteral("demo.csv"),
                                  QStringLiteral("01/02/2026"), 1)
                  .ok);
  // A side table that refuses to be emptied keeps the whole removal from happening.
  Exec(
      QStringLiteral("CREATE TRIGGER museum_notes_kept BEFORE DELETE ON museum_notes BEGIN "
                     "SELECT RAISE(ABORT, 'kept'); END"));
  EXPECT_FALSE(store::RemoveDemoData(Db()));
  EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNAME FROM assets")),
            QStringList{QStringLiteral("DEMO LAMP")});
  EXPECT_EQ(Notes(), QStringList{QStringLiteral("1:DEMO NOTE")});
  // With the trigger gone the same call succeeds, so the refusal left nothing behind that blocks a
  // second try.
  Exec(QStringLiteral("DROP TRIGGER museum_notes_kept"));
  ASSERT_TRUE(store::RemoveDemoData(Db()));
  EXPECT_EQ(Notes(), QStringList());
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM imported_files")),
            QStringList{QStringLiteral("0")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets_search")),
            QStringList{QStringLiteral("0")});
  EXPECT_EQ(store::CheckSearchIndex(Db()), store::SearchIndexState::InStep);
}

TEST_F(SideTablesTest, ARegisterOfALaterVersionIsNeitherUpgradedNorWritten) {
  Exec(QStringLiteral("INSERT INTO assets (ASSETNAME) VALUES('LAMP')"));
  // A missing table is what CreateTables or an upgrade would otherwise put back, so its absence
  // later shows they kept off.
  Exec(QStringLiteral("DROP TABLE backup_places"));
  Exec(QStringLiteral("PRAGMA user_version=%1").arg(store::RegisterVersion() + 5));
  store::CloseConnection(Db());
  const QString path = PathOf(QStringLiteral("Zovizavuro.db"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  file.close();
  ASSERT_EQ(store::OpenConnection(Db(), path), store::OpenResult::Opened);
  // Both calls answer Newer rather than Failed, so the caller can tell a later program's register
  // from an upgrade that went wrong.
  EXPECT_EQ(store::CreateTables(Db()), store::UpgradeResult::Newer);
  EXPECT_EQ(store::UpgradeRegister(Db()), store::UpgradeResult::Newer);
  EXPECT_FALSE(HasTable(QStringLiteral("backup_places"))) << "not even a missing table is made";
  // From here the connection refuses changes itself, while reads such as the one of LAMP still
  // work.
  store::SetReadOnly(Db());
  EXPECT_FALSE(
      store::Update(Db(), QStringLiteral("INSERT INTO assets (ASSETNAME) VALUES('X')")).ok);
  EXPECT_FALSE(store::DeleteAssetRow(Db(), QStringLiteral("1")).ok);
  EXPECT_FALSE(store::RemoveDemoData(Db()));
  EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNAME FROM assets")),
            QStringList{QStringLiteral("LAMP")});
  store::CloseConnection(Db());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll() == bytes) << "the file changed";
  // SQLite keeps its rollback journal under this name; one left here would mean that a write had
  // begun.
  EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
}

}  // namespace
