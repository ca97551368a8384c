#pragma once
// A fresh register folder with its database for every test.

#include <QTemporaryDir>

#include "store/database.h"
#include "store/side_tables.h"
#include "support/gui_test.h"

namespace testing_support {

// A fresh register folder as ProgramFolder, fresh shared state and an open Zovizavuro.db. Tear-down
// closes the database and removes every hook a test may have left behind.
class RegisterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  QString Folder() const;
  QString PathOf(const QString& name) const;
  store::Database& Db();
  // Runs `sql` and returns every row as texts joined by '|'.
  QStringList Rows(const QString& sql);
  void Exec(const QString& sql, const QStringList& params = {});

  QTemporaryDir dir_;
};

// A side table of the tests' own, registered with its upgrade as a later procedure's would be:
// museum_notes(NOTE TEXT, record INTEGER), a row per note on the asset `record`. The register
// in use is opened again, so that it gets the table. The registry forgets it at tear-down.
inline constexpr char kNotesTable[] = "museum_notes";
void AddNotesTable(const QStringList& extraStatements = {});
// Adds a note on asset `record`.
void AddNote(store::Database& db, const QString& record, const QString& note);

// What the program says, once, when another program holds the register in ProgramFolder.
QString InUseMessage();

// Every row of `sql` on `db`, as texts joined by '|'.
QStringList RowsOf(store::Database& db, const QString& sql);

// Damaged registers, each made at `path` (replacing what is there) and returned as its bytes.
// A register of 150 assets; RandomBytes is not a register at all, Truncated is the register cut
// to half its length, DamagedPage has one leaf page of the assets table overwritten with random
// bytes (its schema reads; PRAGMA quick_check fails).
enum class Damage { RandomBytes, Truncated, DamagedPage };
QByteArray WriteDamagedRegister(const QString& path, Damage damage);

}  // namespace testing_support
