// Saves, moves and loan dispatches survive the program being killed at any moment: the real save
// code runs in another process that is killed with SIGKILL again and again, and after each kill the
// register is sound and holds exactly the acknowledged saves (and at most the one in flight).

#include <gtest/gtest.h>
#include <signal.h>

#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

#include "records/loans.h"
#include "records/movements.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/search_index.h"
#include "support/gui_test.h"

namespace {

// record -> name|model|location
using Register = QMap<QString, QString>;

Register Read(store::Database& db) {
  Register rows;
  store::Query query(db, QStringLiteral("SELECT record, ASSETNAME, MODELNO, LOCATION FROM assets"));
  while (query.Next()) {
    rows.insert(query.Text(0), query.Text(1) + QLatin1Char('|') + query.Text(2) + QLatin1Char('|') +
                                   query.Text(3));
  }
  return rows;
}

QStringList Rows(store::Database& db, const QString& sql) {
  QStringList rows;
  store::Query query(db, sql);
  while (query.Next()) rows << query.Text(0);
  return rows;
}

struct Op {
  QString what, record, value;
};

void Apply(Register& model, const Op& op) {
  const auto field = [&model](const QString& record, int n) {
    return model.value(record).section(QLatin1Char('|'), n, n);
  };
  if (op.what == QLatin1String("insert")) {
    model.insert(op.record, op.value + QStringLiteral("||Attic"));
  } else if (op.what == QLatin1String("update")) {
    model[op.record] =
        field(op.record, 0) + QLatin1Char('|') + op.value + QLatin1Char('|') + field(op.record, 2);
  } else if (op.what == QLatin1String("move") || op.what == QLatin1String("dispatch")) {
    // Several objects, all to one place: a dispatch's is named after the borrower.
    const QString place =
        op.what == QLatin1String("move") ? op.value : records::LoanPlace(op.value);
    for (const QString& record : op.record.split(QLatin1Char(','))) {
      model[record] =
          field(record, 0) + QLatin1Char('|') + field(record, 1) + QLatin1Char('|') + place;
    }
  } else {
    model.remove(op.record);
  }
}

TEST(CrashSafety, EveryAcknowledgedSaveSurvivesAKill) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("Zovizavuro.db"));
  {
    store::Database db;
    ASSERT_EQ(store::OpenConnection(db, path), store::OpenResult::Opened);
    store::CreateTables(db);
    store::CloseConnection(db);
  }
  QRandomGenerator random(20261221);
  Register model;
  int acknowledged = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    QProcess worker;
    worker.start(QStringLiteral(QUENDALE_SAVE_WORKER), {dir.path(), QString::number(round + 1)});
    ASSERT_TRUE(worker.waitForStarted(10000));
    // However busy the machine, each round lets the worker finish a save before the kill comes
    // at a random moment of what follows.
    QByteArray output;
    while (!output.contains("ACK ") && worker.state() == QProcess::Running) {
      worker.waitForReadyRead(1000);
      output += worker.readAllStandardOutput();
    }
    QThread::msleep(random.bounded(200));
    ::kill(pid_t(worker.processId()), SIGKILL);
    ASSERT_TRUE(worker.waitForFinished(10000));
    ASSERT_EQ(worker.exitStatus(), QProcess::CrashExit) << worker.readAllStandardError().data();
    output += worker.readAllStandardOutput();

    // What the worker said it did; only the last save can be without its acknowledgement.
    std::optional<Op> inFlight;
    for (const QByteArray& line : output.split('\n')) {
      const QStringList parts = QString::fromUtf8(line).split(QLatin1Char(' '));
      if (parts.size() != 4) continue;
      const Op op{parts[1], parts[2], parts[3]};
      if (parts[0] == QLatin1String("BEGIN")) {
        inFlight = op;
      } else {
        Apply(model, op);
        inFlight.reset();
        ++acknowledged;
      }
    }

    store::Database db;
    ASSERT_EQ(store::OpenConnection(db, path), store::OpenResult::Opened);
    store::Query check(db, QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(check.Next());
    EXPECT_EQ(check.Text(0), QStringLiteral("ok"));
    // A move wrote all its lines and locations or none: each LOCATION ends its history.
    EXPECT_TRUE(records::AssetsOutOfStep(db).isEmpty());
    // A dispatch wrote its statuses, loan lines and exit with its movement or none of them: an
    // object is on loan out exactly when a line of a dispatched loan holds it, with its exit.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT record FROM object_records WHERE status = 'on loan "
                                      "out' ORDER BY record")),
              Rows(db, QStringLiteral("SELECT l.record FROM loan_objects l JOIN object_exit_lines "
                                      "x ON x.record = l.record JOIN object_exits e ON e.exit = "
                                      "x.exit AND e.loan = l.loan WHERE l.dispatched_on <> '' "
                                      "AND l.returned_on = '' ORDER BY l.record")));
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT count(*) FROM loans WHERE status = 'agreed' AND "
                                      "EXISTS (SELECT 1 FROM loan_objects l WHERE l.loan = "
                                      "loans.loan AND l.dispatched_on <> '')")),
              QStringList{QStringLiteral("0")});
    // The full-text index went with every save or with none of it.
    EXPECT_EQ(store::CheckSearchIndex(db), store::SearchIndexState::InStep);
    EXPECT_TRUE(store::Update(db, QStringLiteral("INSERT INTO assets_search(assets_search, rank) "
                                                 "VALUES('integrity-check', 1)"))
                    .ok);
    const Register stored = Read(db);
    store::CloseConnection(db);
    if (stored != model) {
      // The save in flight may have reached the disk before it was acknowledged.
      ASSERT_TRUE(inFlight.has_value()) << "the register differs from the acknowledged saves";
      Register withIt = model;
      if (inFlight->what == QLatin1String("insert")) {
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
          if (!model.contains(it.key()))
            withIt.insert(it.key(), inFlight->value + QStringLiteral("||Attic"));
        }
        EXPECT_EQ(withIt.size(), model.size() + 1);
      } else {
        Apply(withIt, *inFlight);
      }
      ASSERT_EQ(stored, withIt) << "more changed than the save in flight";
    }
    model = stored;
  }
  EXPECT_GE(acknowledged, 30) << "every round acknowledges at least one save";
}

}  // namespace
