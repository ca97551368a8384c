// The real program started as a person would: one copy at a time per user, a guard that nobody
// else can plant or hold, and a plain word when there is no desktop.

#include "app/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "shell/version.h"
#include "support/gui_test.h"
#include "ui/window.h"

namespace {

using Environment = std::function<void(QProcessEnvironment&)>;

// A home folder of this test's own: the guard's last resort lies there, and tests running side
// by side must not meet in the real one.
QString TestHome() {
  static QTemporaryDir home;
  return home.path();
}

// Starts the built program in `folder`, headless, with its environment adjusted by `adjust`.
void Start(QProcess& process, const QString& folder, const Environment& adjust) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), TestHome());
  env.remove(QStringLiteral("XDG_STATE_HOME"));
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

// The user's lock is in the home folder's state folder, which every copy finds: a copy without a
// runtime folder, or with one the group may write to, or with another temporary folder, still
// finds the first, on whatever register folder; no folder is made in the temporary folder.
TEST(InstanceGuard, WhateverTheRuntimeAndTemporaryFoldersOnlyOneCopyRuns) {
  QTemporaryDir tmp, otherTmp, runtime, shared, first;
  ASSERT_TRUE(QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::WriteGroup |
                                                       QFile::ExeGroup | QFile::ReadGroup));
  for (const QString& start : {QStringLiteral("/nonexistent/runtime"), QString(), runtime.path()}) {
    SCOPED_TRACE(start.toStdString());
    QProcess running;
    Start(running, first.path(), Runtime(start, tmp.path()));
    ASSERT_TRUE(WaitForDatabase(first.path())) << "the program must start";
    for (const QString& second :
         {QStringLiteral("/nonexistent/runtime"), QString(), shared.path(), runtime.path()}) {
      SCOPED_TRACE(second.toStdString());
      ExpectSecondCopyEnds(Runtime(second, otherTmp.path()));
    }
    const QFileInfo state(TestHome() + QStringLiteral("/.local/state/quendale"));
    EXPECT_TRUE(QFile::exists(state.filePath() + QStringLiteral("/ZaDiredezera.lock")));
    EXPECT_EQ(state.permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QLatin1Char('/') + GuardFolderName()))
        << "the temporary folder alone never chooses the lock";
    EXPECT_EQ(running.state(), QProcess::Running) << "the first copy is unaffected";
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

// Another user's folder in the temporary folder, or a link or file planted in its place, leaves the
// guard to the user's state folder in the home folder: still one copy at a time.
TEST(InstanceGuard, WithNoRuntimeFolderAndAPlantedTemporaryFolderStillOnlyOneCopyRuns) {
  const bool root = getuid() == 0;
  const struct {
    const char* name;
    bool needsRoot;
    std::function<void(const QString& folder)> plant;
  } cases[] = {
      {"folder owned by another user", true,
       [](const QString& folder) {
         ASSERT_TRUE(QDir().mkpath(folder));
         ASSERT_EQ(chown(folder.toUtf8().constData(), 65534, 65534), 0);
       }},
      {"link to a folder elsewhere", false,
       [](const QString& folder) { ASSERT_TRUE(QFile::link(QDir::tempPath(), folder)); }},
      {"plain file", false,
       [](const QString& folder) {
         QFile file(folder);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && !root) continue;  // making a folder another user's takes root
    QTemporaryDir tmp, first;
    c.plant(tmp.path() + QLatin1Char('/') + GuardFolderName());
    QProcess running;
    Start(running, first.path(), Runtime(QString(), tmp.path()));
    ASSERT_TRUE(WaitForDatabase(first.path())) << "the program must start";
    ExpectSecondCopyEnds(Runtime(QString(), tmp.path()));
    const QFileInfo state(TestHome() + QStringLiteral("/.local/state/quendale"));
    EXPECT_TRUE(QFile::exists(state.filePath() + QStringLiteral("/ZaDiredezera.lock")));
    EXPECT_EQ(state.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_EQ(running.state(), QProcess::Running) << "the first copy is unaffected";
    Stop(running);
  }
}

// Two copies that see different runtime folders (a session and a terminal without one, say) have
// different user locks; the register's own lock still keeps the second one out of the register.
TEST(InstanceGuard, TwoCopiesNeverRunOnOneRegisterWhateverTheirFolders) {
  QTemporaryDir runtime, otherRuntime, tmp, otherTmp, folder;
  QProcess running;
  Start(running, folder.path(), Runtime(runtime.path(), tmp.path()));
  ASSERT_TRUE(WaitForDatabase(folder.path()));
  // The first copy listens for second starts once its main window is up and the register ready.
  QElapsedTimer timer;
  timer.start();
  while (!QFileInfo(runtime.path() + QStringLiteral("/ZaDiredezera.socket")).exists() &&
         timer.elapsed() < 30000) {
    QThread::msleep(50);
  }
  QFile db(folder.path() + QStringLiteral("/Zovizavuro.db"));
  ASSERT_TRUE(db.open(QIODevice::ReadOnly));
  const QByteArray before = db.readAll();
  const QDateTime modified = QFileInfo(db).lastModified();
  db.close();

  QProcess again;
  Start(again, folder.path(), Runtime(otherRuntime.path(), otherTmp.path()));
  ASSERT_TRUE(again.waitForFinished(20000));
  EXPECT_EQ(again.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(again.exitCode(), 0);
  ASSERT_TRUE(db.open(QIODevice::ReadOnly));
  EXPECT_EQ(db.readAll(), before) << "the register is left as it was";
  EXPECT_EQ(QFileInfo(db).lastModified(), modified);
  EXPECT_EQ(running.state(), QProcess::Running);
  Stop(running);
}

bool WaitUntil(const std::function<bool()>& condition, int ms = 20000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  return condition();
}

// This test process is the first copy: it holds the guard and shows a main window and a child
// window on top of it; the person has gone back to the main window. A second start of the built
// program must make the child window active again, and end without a register of its own.
TEST(SecondStart, BringsTheRunningCopysTopWindowForward) {
  QTemporaryDir runtime, register_, second, third;
  qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  // The home folder the copies started below are given: this process's own, so that a program
  // another test starts at the same time in the real one never holds this copy's lock.
  qputenv("HOME", TestHome().toLocal8Bit());
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(register_.path()));
  ASSERT_EQ(app::AcquireInstanceGuard(), app::GuardResult::Acquired);
  QDir::setCurrent(previous);

  ui::Window main = ui::CreateWindow(QStringLiteral("MAIN"), 400, 300, ui::Frame::Main);
  ui::ShowWindow(main);
  ui::Window top = ui::CreateWindow(QStringLiteral("  TOP >>>"), 200, 100);
  ui::ShowWindow(top);
  const auto backToMain = [&] {
    main.frame->activateWindow();
    return WaitUntil([&] { return QApplication::activeWindow() == main.frame; });
  };
  const auto startAgain = [&](const QString& folder) {
    QProcess again;
    Start(again, folder, Runtime(runtime.path()));
    EXPECT_TRUE(WaitUntil([&] { return again.state() == QProcess::NotRunning; }));
    EXPECT_EQ(again.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Zovizavuro.db")));
    return QString::fromLocal8Bit(again.readAllStandardError());
  };

  // Before the running copy listens, a second start says that it cannot reach it, and changes
  // nothing here.
  ASSERT_TRUE(backToMain());
  {
    QProcess again;
    Start(again, second.path(), Runtime(runtime.path()));
    QByteArray said;
    EXPECT_TRUE(WaitUntil([&] {
      said += again.readAllStandardError();
      return said.contains("QUENDALE is already running and could not be asked to come forward");
    })) << said.constData();
    Stop(again);
    EXPECT_FALSE(QFile::exists(second.path() + QStringLiteral("/Zovizavuro.db")));
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), main.frame);

  app::ListenForSecondStarts();
  ASSERT_TRUE(backToMain());
  // Started on another folder, the second start says the running copy keeps its own.
  const QString said = startAgain(third.path());
  EXPECT_TRUE(said.contains(QStringLiteral("already running with the register folder ") +
                            QDir::currentPath() + QStringLiteral("; it keeps that folder, and ") +
                            third.path() + QStringLiteral(" was not opened")))
      << said.toStdString();
  EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == top.frame; }))
      << "the top window is active again";

  // A question waiting for its answer comes forward instead.
  auto* question = new QDialog(top.frame);  // the window takes it along
  question->setWindowTitle(QStringLiteral("CONFIRM >>>"));
  question->open();
  ASSERT_TRUE(WaitUntil([&] { return QApplication::activeModalWidget() == question; }));
  ASSERT_TRUE(backToMain());
  startAgain(second.path());
  EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == question; }));
  question->close();

  ui::DestroyWindow(top);
  ui::DestroyWindow(main);
  app::ReleaseInstanceGuard();
  qunsetenv("XDG_RUNTIME_DIR");
}

TEST(CommandLine, HelpAndVersionAnswerWithoutADisplayAndOtherArgumentsAreRefused) {
  const struct {
    const char* argument;
    int status;
    const char* out;  // the start of stdout
    const char* err;  // the start of stderr
  } cases[] = {
      {"--help", 0, "Usage: quendale [--help | --version]\n", ""},
      {"--version", 0, "QUENDALE ", ""},  // the rest: the next test
      {"--frobnicate", 2, "", "quendale: unknown argument --frobnicate\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    QTemporaryDir folder;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
      env.remove(QLatin1String(name));
    }
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(QUENDALE_EXECUTABLE), {QLatin1String(c.argument)});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), c.status);
    const QByteArray out = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    EXPECT_TRUE(out.startsWith(c.out)) << out.toStdString();
    EXPECT_TRUE(err.startsWith(c.err)) << err.toStdString();
    EXPECT_FALSE(QFile::exists(folder.path() + QStringLiteral("/Zovizavuro.db")));
  }
}

// One version, with one build date, in the program, its manual page and its metainfo; and one
// licence.
TEST(CommandLine, VersionAndLicenceAreTheSameEverywhere) {
  QProcess process;
  process.start(QStringLiteral(QUENDALE_EXECUTABLE), {QStringLiteral("--version")});
  ASSERT_TRUE(process.waitForFinished(20000));
  EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
            QStringLiteral("QUENDALE ") + shell::VersionAndBuild() + QLatin1Char('\n') +
                shell::LicenceLine() + QLatin1Char('\n'));
  EXPECT_EQ(shell::ProgramVersion(), QStringLiteral(QUENDALE_PROJECT_VERSION));
  const auto read = [](const char* name) {
    QFile file(QStringLiteral(QUENDALE_PACKAGING_BUILD "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
  };
  const QDate built = QDate::fromString(shell::BuildDate(), QStringLiteral("dd-MM-yyyy"));
  ASSERT_TRUE(built.isValid());
  const QString manual = read("quendale.1");
  EXPECT_TRUE(manual.startsWith(QStringLiteral(".TH QUENDALE 1 \"") +
                                QLocale::c().toString(built, QStringLiteral("MMMM yyyy")) +
                                QStringLiteral("\" \"QUENDALE ") + shell::ProgramVersion() +
                                QLatin1Char('"')))
      << manual.left(80).toStdString();
  EXPECT_TRUE(manual.contains(QStringLiteral("GNU General Public License, version 3 or\nlater")));
  const QString metainfo = read("org.quendale.Quendale.metainfo.xml");
  EXPECT_TRUE(metainfo.contains(QStringLiteral("<release version=\"") + shell::ProgramVersion() +
                                QStringLiteral("\" date=\"") + built.toString(Qt::ISODate) +
                                QStringLiteral("\"/>")));
  EXPECT_TRUE(
      metainfo.contains(QStringLiteral("<project_license>GPL-3.0-or-later</project_license>")));
  QFile copyright(QStringLiteral(QUENDALE_SOURCE_DIR "/packaging/copyright"));
  ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
  EXPECT_TRUE(copyright.readAll().contains(
      "\nFiles: *\nCopyright: 2010-2026 The QUENDALE developers\nLicense: GPL-3+\n"));
  EXPECT_TRUE(QFile::exists(QStringLiteral(QUENDALE_SOURCE_DIR "/COPYING")));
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
