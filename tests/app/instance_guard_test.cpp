#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "support/gui_test.h"

namespace {

// Starts the built program in `folder`, headless, with the guard kept in `runtime`.
void Start(QProcess& process, const QString& folder, const QString& runtime) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(folder);
  process.start(QStringLiteral(QUENDALE_EXECUTABLE), {});
  ASSERT_TRUE(process.waitForStarted(10000));
}

// The program has passed its guard once it has created its database.
bool WaitForDatabase(const QString& folder) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 30000) {
    if (QFile::exists(folder + QStringLiteral("/Zovizavuro.db"))) return true;
    QThread::msleep(50);
  }
  return false;
}

TEST(InstanceGuard, SecondCopyEndsAtOnceAndTheGuardDiesWithTheFirst) {
  QTemporaryDir runtime, first, second;
  QProcess running;
  Start(running, first.path(), runtime.path());
  ASSERT_TRUE(WaitForDatabase(first.path()));

  QProcess again;
  Start(again, second.path(), runtime.path());
  ASSERT_TRUE(again.waitForFinished(20000));
  EXPECT_EQ(again.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(again.exitCode(), 0);
  EXPECT_TRUE(again.readAllStandardOutput().isEmpty());
  EXPECT_FALSE(QFile::exists(second.path() + QStringLiteral("/Zovizavuro.db")))
      << "the second copy must not touch a database";
  EXPECT_EQ(running.state(), QProcess::Running) << "the first copy is unaffected";

  // A copy that dies without shutting down leaves no guard behind.
  running.kill();
  ASSERT_TRUE(running.waitForFinished(10000));
  QProcess after;
  Start(after, second.path(), runtime.path());
  EXPECT_TRUE(WaitForDatabase(second.path()));
  after.kill();
  after.waitForFinished(10000);
}

}  // namespace
