/*
 * Gives each test its own register and puts the process back afterwards. SetUp points the shared
 * application state at a temporary folder before it opens the database there, and the fixture's
 * helpers reach that database through shell::App(). TearDown undoes what lives outside the
 * fixture: side tables, busy timeout, hooks and queued events. WriteDamagedRegister works apart
 * from this state, with a connection of its own that is closed before the file's bytes are
 * changed.
 */
#include "support/register_fixture.h"

#include <QFile>
#include <QRandomGenerator>

#include "shell/app_state.h"
#include "shell/records.h"
#include "store/asset_rows.h"
#include "store/columns.h"
#include "store/schema.h"
#include "store/side_tables.h"
#include "ui/events.h"

namespace testing_support {

void RegisterTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  shell::ResetAppState(dir_.path());
  shell::OpenDatabaseFile();
  ASSERT_TRUE(shell::App().DatabaseId.IsOpen());
}

// GoogleTest calls this even after a fatal failure in SetUp, when the database may not be open.
void RegisterTest::TearDown() {
  store::CloseConnection(shell::App().DatabaseId);
  store::RemoveAddedSideTables();
  store::SetBusyTimeout(store::kBusyTimeoutMs);
  ui::SetWaitHook(nullptr);
  ui::SetMessageHook(nullptr);
  ui::SetFileDialogHook(nullptr);
  ui::SetPrintDialogHook(nullptr);
  ui::SetProgressHook(nullptr);
  ui::DrainEvents();
}

QString RegisterTest::Folder() const {
  return shell::App().ProgramFolder;
}

QString RegisterTest::PathOf(const QString& name) const {
  // No separator is added here, so ProgramFolder has to end with one.
  return Folder() + name;
}

store::Database& RegisterTest::Db() {
  return shell::App().DatabaseId;
}

QStringList RowsOf(store::Database& db, const QString& sql) {
  QStringList rows;
  store::Query query(db, sql);
  EXPECT_TRUE(query.Ok()) << sql.toStdString();
  while (query.Next()) {
    QStringList columns;
    for (int i = 0; i < query.ColumnCount(); ++i) columns << query.Text(i);
    rows << columns.join(QLatin1Char('|'));
  }
  return rows;
}

QStringList RegisterTest::Rows(const QString& sql) {
  return RowsOf(Db(), sql);
}

// MessageResponder compares the whole text, so every character counts, the carriage returns
// included.
QString InUseMessage() {
  return QStringLiteral("The Register [") + shell::App().ProgramFolder +
         QStringLiteral(
             "Zovizavuro.db] Is In Use By Another Program\rNothing can be read from it "
             "or saved to it until that program lets it go.\rClose it there, then try "
             "again.");
}

void AddNotesTable(const QStringList& extraStatements) {
  // The CREATE statement comes first in the list, so that the extra statements can refer to the
  // table.
  store::AddSideTable({QLatin1String(kNotesTable), QStringLiteral("record"), true,
                       QStringList{QStringLiteral("CREATE TABLE IF NOT EXISTS museum_notes(NOTE "
                                                  "TEXT, record INTEGER)")} +
                           extraStatements,
                       nullptr});
  if (shell::App().DatabaseId.IsOpen()) shell::OpenDatabaseFile();
}

void AddNote(store::Database& db, const QString& record, const QString& note) {
  ASSERT_TRUE(store::Update(db,
                            QStringLiteral("INSERT INTO museum_notes(NOTE, record) VALUES(?, ?)"),
                            {note, record})
                  .ok);
}

void RegisterTest::Exec(const QString& sql, const QStringList& params) {
  ASSERT_TRUE(store::Update(Db(), sql, params).ok) << sql.toStdString();
}

}  // namespace testing_support

namespace testing_support {
namespace {

QByteArray RandomBytes(qsizetype size, quint32 seed) {
  QByteArray bytes(size, '\0');
  QRandomGenerator random(seed);
  // Only whole 32-bit words are filled; a size not divisible by four would end in zero bytes. The
  // fixed seeds passed by the caller give the same damage in each run.
  random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
  return bytes;
}

}  // namespace

QByteArray WriteDamagedRegister(const QString& path, Damage damage) {
  QFile::remove(path);
  if (damage == Damage::RandomBytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes = RandomBytes(qsizetype(64) * 1024, 1);
    file.write(bytes);
    return bytes;
  }
  int page = 0, pageSize = 0;
  {
    store::Database db;
    EXPECT_EQ(store::OpenConnection(db, path), store::OpenResult::Opened);
    store::CreateTables(db);
    // One transaction around the inserts spares a commit for each of the 150 assets.
    EXPECT_TRUE(store::Update(db, QStringLiteral("BEGIN")).ok);
    for (int n = 1; n <= 150; ++n) {
      const QString text = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
      EXPECT_TRUE(store::InsertNewAsset(
          db, {{store::col::Deleted, QStringLiteral("N")},
               {store::col::AssetName, QStringLiteral("ASSET ") + text},
               {store::col::Category, QStringLiteral("TOOLS")},
               {store::col::Location, QStringLiteral("Attic")},
               {store::MemoLineColumn(1),
                QStringLiteral("Notes on asset ") + text + QString(200, QLatin1Char('.'))}}));
    }
    EXPECT_TRUE(store::Update(db, QStringLiteral("COMMIT")).ok);
    // dbstat lists the pages of the table. The leaves hold the asset rows, so ruining one of them
    // keeps the schema readable. The middle one is taken: with 9 leaves, index 4, the fifth.
    const QStringList leaves = RowsOf(
        db, QStringLiteral("SELECT pageno FROM dbstat WHERE name='assets' AND pagetype='leaf' "
                           "ORDER BY pageno"));
    EXPECT_GT(leaves.size(), 4);
    page = leaves.value(leaves.size() / 2).toInt();
    pageSize = RowsOf(db, QStringLiteral("PRAGMA page_size")).value(0).toInt();
    store::CloseConnection(db);
  }
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadWrite));
  QByteArray bytes = file.readAll();
  if (damage == Damage::Truncated) {
    bytes.truncate(bytes.size() / 2);
    EXPECT_TRUE(file.resize(bytes.size()));
  } else {
    EXPECT_GT(page, 1);
    // SQLite numbers pages from 1, so page 5 with 4096-byte pages starts at 4 * 4096 = 16384. Page
    // 1 holds the file header and the start of the schema, hence the check above.
    bytes.replace(qsizetype(page - 1) * pageSize, pageSize, RandomBytes(pageSize, 2));
    // readAll left the position at the end; without the seek the bytes would be appended.
    file.seek(0);
    file.write(bytes);
  }
  return bytes;
}

}  // namespace testing_support
