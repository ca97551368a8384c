// The real program started as a person would: one copy at a time per user, a guard that nobody
// else can plant or hold, and a plain word when there is no desktop.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "support/gui_test.h"

namespace {

using Environment = std::function<void(QProcessEnvironment&)>;

// Starts the built program in `folder`, headless, with its environment adjusted by `adjust`.
void Start(QProcess& process, const QString& folder, const Environment& adjust) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  adjust(env);
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(folder);
  process.start(QStringLiteral(QUENDALE_EXECUTABLE), {});
  ASSERT_TRUE(process.waitForStarted(10000));
}

Environment Runtime(const QString& runtime, const QString& tmp = QString()) {
  return [runtime, tmp](QProcessEnvironment& env) {
    if (runtime.isEmpty()) {
      env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    } else {
      env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    }
    if (!tmp.isEmpty()) env.insert(QStringLiteral("TMPDIR"), tmp);
  };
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

void Stop(QProcess& process) {
  process.kill();
  process.waitForFinished(10000);
}

// A second copy started like the first ends at once without touching a database.
void ExpectSecondCopyEnds(const Environment& env) {
  QTemporaryDir second;
  QProcess again;
  Start(again, second.path(), env);
  ASSERT_TRUE(again.waitForFinished(20000));
  EXPECT_EQ(again.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(again.exitCode(), 0);
  EXPECT_FALSE(QFile::exists(second.path() + QStringLiteral("/Zovizavuro.db")))
      << "the second copy must not touch a database";
}

QString GuardFolderName() {
  return QStringLiteral("ZaDiredezera-") + QString::number(getuid());
}

TEST(InstanceGuard, SecondCopyEndsAtOnceAndTheGuardDiesWithTheFirst) {
  QTemporaryDir runtime, first, second;
  QProcess running;
  Start(running, first.path(), Runtime(runtime.path()));
  ASSERT_TRUE(WaitForDatabase(first.path()));
  ExpectSecondCopyEnds(Runtime(runtime.path()));
  EXPECT_EQ(running.state(), QProcess::Running) << "the first copy is unaffected";

  // A copy that dies without shutting down leaves no guard behind.
  Stop(running);
  QProcess after;
  Start(after, second.path(), Runtime(runtime.path()));
  EXPECT_TRUE(WaitForDatabase(second.path()));
  Stop(after);
}

TEST(InstanceGuard, WithoutAUsableRuntimeFolderTheGuardMovesToAPrivateTemporaryFolder) {
  QTemporaryDir tmp, first;
  for (const QString& runtime : {QStringLiteral("/nonexistent/runtime"), QString()}) {
    SCOPED_TRACE(runtime.toStdString());
    QProcess running;
    Start(running, first.path(), Runtime(runtime, tmp.path()));
    ASSERT_TRUE(WaitForDatabase(first.path())) << "the program must start";
    ExpectSecondCopyEnds(Runtime(runtime, tmp.path()));
    const QFileInfo folder(tmp.path() + QLatin1Char('/') + GuardFolderName());
    EXPECT_TRUE(folder.isDir());
    EXPECT_EQ(folder.permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    Stop(running);
    QFile::remove(first.path() + QStringLiteral("/Zovizavuro.db"));
  }
}

TEST(InstanceGuard, PlantedLinksAndForeignLocksNeitherRedirectNorStopTheProgram) {
  const bool root = getuid() == 0;
  const struct {
    const char* name;
    bool needsRoot;
    bool runtimeFolder;  // the session names a runtime folder
    // Plants the trap in `runtime` or `tmp`; writes what must stay untouched into `target`.
    std::function<void(const QString& runtime, const QString& tmp, const QString& target)> plant;
  } cases[] = {
      {"lock file linked elsewhere", false, true,
       [](const QString& runtime, const QString&, const QString& target) {
         ASSERT_TRUE(QFile::link(target + QStringLiteral("/planted.lock"),
                                 runtime + QStringLiteral("/ZaDiredezera.lock")));
       }},
      {"temporary folder linked elsewhere", false, false,
       [](const QString&, const QString& tmp, const QString& target) {
         ASSERT_TRUE(QFile::link(target, tmp + QLatin1Char('/') + GuardFolderName()));
       }},
      {"temporary folder owned by another user", true, false,
       [](const QString&, const QString& tmp, const QString&) {
         const QString folder = tmp + QLatin1Char('/') + GuardFolderName();
         ASSERT_TRUE(QDir().mkpath(folder));
         ASSERT_EQ(chown(folder.toUtf8().constData(), 65534, 65534), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && !root) continue;  // making a file another user's takes root
    QTemporaryDir runtime, tmp, target, folder;
    c.plant(runtime.path(), tmp.path(), target.path());
    QProcess running;
    Start(running, folder.path(),
          Runtime(c.runtimeFolder ? runtime.path() : QString(), tmp.path()));
    EXPECT_TRUE(WaitForDatabase(folder.path())) << "the program must start";
    EXPECT_TRUE(QDir(target.path()).isEmpty()) << "nothing is created through the link";
    Stop(running);
  }

  // A lock file that another user owns and holds is not taken for a running copy.
  if (!root) return;
  QTemporaryDir runtime, folder;
  const QString lock = runtime.path() + QStringLiteral("/ZaDiredezera.lock");
  const int fd = open(lock.toUtf8().constData(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(fchown(fd, 65534, 65534), 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  QTemporaryDir tmp;
  QProcess running;
  Start(running, folder.path(), Runtime(runtime.path(), tmp.path()));
  EXPECT_TRUE(WaitForDatabase(folder.path())) << "a foreign lock must not keep the program out";
  Stop(running);
  close(fd);
}

TEST(NoDisplay, ProgramSaysSoInOneLineAndEndsWithStatusOne) {
  QTemporaryDir folder, runtime;
  QProcess process;
  Start(process, folder.path(), [&](QProcessEnvironment& env) {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
      env.remove(QLatin1String(name));
    }
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  });
  ASSERT_TRUE(process.waitForFinished(20000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_EQ(process.readAllStandardError(),
            QByteArray("QUENDALE needs a graphical desktop: no display found\n"));
  EXPECT_FALSE(QFile::exists(folder.path() + QStringLiteral("/Zovizavuro.db")));
}

}  // namespace
