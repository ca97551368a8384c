// A stocktake survives the program being killed at any moment: the window's scan code runs in
// another process that is killed with SIGKILL again and again; after each kill the register is
// sound, every acknowledged scan is there, the counts agree with the objects found, and the next
// run goes on with the same stocktake.

#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "records/stocktake.h"
#include "store/asset_rows.h"
#include "store/columns.h"
#include "store/database.h"
#include "store/schema.h"

namespace {

int Count(store::Database& db, const char* where) {
  return store::CountRows(
      db, QStringLiteral("SELECT count(*) FROM stocktake_objects WHERE ") + QLatin1String(where));
}

TEST(CrashSafety, AStocktakeKilledAtAnyMomentGoesOnWithEveryAcknowledgedScan) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("Zovizavuro.db"));
  {
    store::Database db;
    ASSERT_EQ(store::OpenConnection(db, path), store::OpenResult::Opened);
    store::CreateTables(db);
    for (const char* location : {"Attic", "Barn"}) {
      ASSERT_TRUE(store::Update(db,
                                QStringLiteral("INSERT INTO locations(LOCATIONNAME) VALUES (?)"),
                                {QLatin1String(location)})
                      .ok);
    }
    for (const char* location : {"Attic", "Attic", "Barn", "Barn"}) {
      ASSERT_TRUE(store::InsertNewAsset(db, {{store::col::AssetName, QStringLiteral("OBJECT")},
                                             {store::col::Location, QLatin1String(location)}})
                      .has_value());
    }
    store::CloseConnection(db);
  }
  QRandomGenerator random(20261221);
  int acknowledged = 0;
  qint64 stocktake = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    QProcess worker;
    worker.start(QStringLiteral(QUENDALE_SCAN_WORKER), {dir.path()});
    ASSERT_TRUE(worker.waitForStarted(10000));
    QByteArray output;
    while (!output.contains("ACK ") && worker.state() == QProcess::Running) {
      worker.waitForReadyRead(1000);
      output += worker.readAllStandardOutput();
    }
    QThread::msleep(random.bounded(100));
    ::kill(pid_t(worker.processId()), SIGKILL);
    ASSERT_TRUE(worker.waitForFinished(10000));
    ASSERT_EQ(worker.exitStatus(), QProcess::CrashExit) << worker.readAllStandardError().data();
    output += worker.readAllStandardOutput();
    int acked = 0;
    for (const QByteArray& line : output.split('\n')) {
      if (line.startsWith("ACK ")) acked = line.mid(4).toInt();
    }
    ASSERT_GE(acked, 1);
    acknowledged += acked;

    store::Database db;
    ASSERT_EQ(store::OpenConnection(db, path), store::OpenResult::Opened);
    store::Query check(db, QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(check.Next());
    EXPECT_EQ(check.Text(0), QStringLiteral("ok"));
    const std::optional<records::Stocktake> running = records::RunningStocktake(db);
    ASSERT_TRUE(running.has_value());
    if (round == 0) stocktake = running->id;
    EXPECT_EQ(running->id, stocktake) << "the same stocktake goes on";
    EXPECT_EQ(store::CountRows(db, QStringLiteral("SELECT count(*) FROM stocktakes")), 1);
    // Every acknowledged scan is kept (the one in flight may be too).
    const int kept = store::CountRows(db, QStringLiteral("SELECT count(*) FROM stocktake_scans"));
    EXPECT_GE(kept, acknowledged);
    EXPECT_LE(kept, acknowledged + 1);
    acknowledged = kept;
    // The counts went with their scans or not at all.
    const records::StocktakeCounts& c = running->counts;
    EXPECT_EQ(c.expected, 4);
    EXPECT_EQ(c.found, Count(db, "expected_at IS NOT NULL AND found_at = expected_at"));
    EXPECT_EQ(c.elsewhere, Count(db, "found_at IS NOT NULL AND found_at IS NOT expected_at"));
    EXPECT_EQ(c.missing, Count(db, "expected_at IS NOT NULL AND found_at IS NULL"));
    EXPECT_EQ(c.unknown, store::CountRows(db, QStringLiteral("SELECT count(*) FROM "
                                                             "stocktake_unknown")));
    store::CloseConnection(db);
  }
}

}  // namespace
