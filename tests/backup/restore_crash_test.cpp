// A restore killed at any moment leaves the old register or the restored one, whole, never a
// mix: the real restore code runs in another process that is killed with SIGKILL at random
// moments, and after each kill the register folder is checked.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "store/columns.h"
#include "store/database.h"
#include "store/schema.h"

namespace {

// Every row of the four tables, PICTURE left out, and the PICTURE texts on their own.
struct Contents {
  QStringList rows;
  QStringList pictures;
  bool operator==(const Contents&) const = default;
};

Contents Read(const QString& path) {
  Contents contents;
  store::Database db;
  if (store::OpenConnection(db, path) != store::OpenResult::Opened) return contents;
  {
    store::Query check(db, QStringLiteral("PRAGMA integrity_check"));
    if (!check.Next() || check.Text(0) != QLatin1String("ok")) {
      contents.rows << QStringLiteral("DAMAGED");
      store::CloseConnection(db);
      return contents;
    }
  }
  for (const store::Table* table : store::RegisterTables()) {
    QStringList columns = table->ColumnNames();
    columns.removeAll(store::col::Picture);
    store::Query query(db, QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                               QStringLiteral(" FROM ") + table->Name() +
                               QStringLiteral(" ORDER BY record"));
    while (query.Next()) {
      QStringList row;
      for (int i = 0; i < query.ColumnCount(); ++i) row << query.Text(i);
      contents.rows << row.join(QLatin1Char('|'));
    }
  }
  store::Query pictures(db, QStringLiteral("SELECT PICTURE FROM assets ORDER BY record"));
  while (pictures.Next()) contents.pictures << pictures.Text(0);
  store::CloseConnection(db);
  return contents;
}

bool RunDemoTool(const QString& folder, const QStringList& options) {
  QProcess tool;
  tool.start(QStringLiteral(QUENDALE_DEMO_TOOL), QStringList{folder} + options);
  return tool.waitForFinished(60000) && tool.exitCode() == 0;
}

// The register folder before each restore: its own register of a few assets, and no pictures.
void MakeOldFolder(const QString& folder) {
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  store::Database db;
  store::OpenConnection(db, folder + QStringLiteral("/Zovizavuro.db"));
  store::CreateTables(db);
  store::Update(db, QStringLiteral("INSERT INTO assets (ASSETNAME, PICTURE) VALUES('OLD ONE', "
                                   "'/old/one.jpg'), ('OLD TWO', '')"));
  store::CloseConnection(db);
}

TEST(RestoreCrash, AKilledRestoreLeavesTheOldRegisterOrTheRestoredOneWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The back-up: a demonstration register of 3,000 assets with its pictures, written by a
  // worker run that backs it up (the program's own back-up code).
  const QString source = dir.filePath(QStringLiteral("source"));
  ASSERT_TRUE(RunDemoTool(source, {QStringLiteral("--assets"), QStringLiteral("3000")}));
  const QString backupFile = dir.filePath(QStringLiteral("backup.zip"));
  {
    QProcess maker;
    maker.start(QStringLiteral(QUENDALE_RESTORE_WORKER),
                {QStringLiteral("--backup"), source, backupFile});
    ASSERT_TRUE(maker.waitForFinished(60000));
    ASSERT_EQ(maker.exitCode(), 0) << maker.readAllStandardError().data();
  }
  const Contents backedUp = Read(source + QStringLiteral("/Zovizavuro.db"));
  ASSERT_GT(backedUp.rows.size(), 3000);
  const QString folder = dir.filePath(QStringLiteral("register"));
  MakeOldFolder(folder);
  const Contents old = Read(folder + QStringLiteral("/Zovizavuro.db"));

  // How long a whole restore takes here, to kill inside it.
  QElapsedTimer timer;
  timer.start();
  {
    QProcess worker;
    worker.start(QStringLiteral(QUENDALE_RESTORE_WORKER), {folder, backupFile});
    ASSERT_TRUE(worker.waitForFinished(60000));
    ASSERT_EQ(worker.exitCode(), 0) << worker.readAllStandardError().data();
  }
  const qint64 whole = std::max<qint64>(timer.elapsed(), 20);
  EXPECT_EQ(Read(folder + QStringLiteral("/Zovizavuro.db")).rows, backedUp.rows);

  QRandomGenerator random(20261221);
  int sawOld = 0, sawRestored = 0;
  // Kills at random moments of a whole restore's time. A machine whose load changed after the
  // timing may show only one outcome in the first rounds: then later rounds kill later (or
  // earlier) until both have been seen, each round checked the same.
  for (int round = 0; round < 25 || ((sawOld == 0 || sawRestored == 0) && round < 80); ++round) {
    SCOPED_TRACE(round);
    MakeOldFolder(folder);
    QProcess worker;
    worker.start(QStringLiteral(QUENDALE_RESTORE_WORKER), {folder, backupFile});
    ASSERT_TRUE(worker.waitForStarted(10000));
    qint64 wait = random.bounded(qint64(whole + whole / 4));
    if (round >= 25 && sawRestored == 0) wait = 4 * whole;
    if (round >= 25 && sawOld == 0) wait = random.bounded(qint64(whole / 2 + 1));
    QThread::msleep(quint64(wait));
    ::kill(pid_t(worker.processId()), SIGKILL);
    ASSERT_TRUE(worker.waitForFinished(10000));

    const Contents now = Read(folder + QStringLiteral("/Zovizavuro.db"));
    if (now == old) {
      ++sawOld;
      continue;
    }
    ASSERT_EQ(now.rows, backedUp.rows) << "neither the old register nor the restored one";
    ++sawRestored;
    // Restored: each picture it names is there.
    for (const QString& picture : now.pictures) {
      if (!picture.isEmpty()) {
        EXPECT_TRUE(QFileInfo(picture).isFile()) << picture.toStdString();
      }
    }
    EXPECT_FALSE(QDir(folder)
                     .entryList({QStringLiteral("Zovizavuro-before-restore-*.db")}, QDir::Files)
                     .isEmpty())
        << "the old register is kept before the restored one takes its place";
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawRestored, 0);
}

}  // namespace
