// quendale: the register of a historical society's or museum's assets and items. It works in the
// folder it is started from; its only arguments are --help and --version.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/instance_guard.h"
#include "app/startup.h"

namespace {

// While the toolkit starts, its only fatal failure is finding no display to show windows on;
// say that in one line instead of a core dump and the toolkit's plugin advice.
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type != QtFatalMsg) return;
  std::fputs("QUENDALE needs a graphical desktop: no display found\n", stderr);
  std::_Exit(1);
}

constexpr char kUsage[] =
    "Usage: quendale [--help | --version]\n"
    "Keeps the register of the assets and items held by a historical society or museum.\n"
    "The register is the folder the program is started in (the quendale command chooses it:\n"
    "see quendale(1)).\n"
    "  --help     show this text and end\n"
    "  --version  show the version and the licence and end\n";

// --help and --version answer at once, without a display; anything else is refused. -1 when
// the program is to run.
int AnswerArguments(int argc, char** argv) {
  if (argc < 2) return -1;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs(app::VersionLine().toLocal8Bit().constData(), stdout);
    return 0;
  }
  std::fprintf(stderr, "quendale: unknown argument %s\n%s", argv[1], kUsage);
  return 2;
}

QString Canonical(const QString& folder) {
  const QString path = QFileInfo(folder).canonicalFilePath();
  return path.isEmpty() ? QDir::cleanPath(folder) : path;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int answered = AnswerArguments(argc, argv); answered >= 0) return answered;
  int qtArgc = 1;  // the toolkit reads none of the command line
  // A second copy ends at once, before it shows anything or opens the database; first it asks
  // the running copy to come forward, which needs no display.
  const app::GuardResult guard = app::AcquireInstanceGuard();
  if (guard == app::GuardResult::HeldByAnother) {
    {
      QCoreApplication application(qtArgc, argv);
      QString running;
      if (app::BringRunningCopyForward(&running)) {
        // Started on another folder, the person learns that the running copy keeps its own.
        if (!running.isEmpty() && Canonical(running) != Canonical(QDir::currentPath())) {
          std::fprintf(stderr,
                       "quendale: QUENDALE is already running with the register folder %s; it "
                       "keeps that folder, and %s was not opened\n",
                       QDir::toNativeSeparators(running).toLocal8Bit().constData(),
                       QDir::toNativeSeparators(QDir::currentPath()).toLocal8Bit().constData());
        }
        return 0;
      }
    }
    // The running copy could not be reached: said, where there is a desktop to say it on.
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
    QApplication application(qtArgc, argv);
    qInstallMessageHandler(previous);
    return app::SayRunningCopyUnreachable();
  }
  const QtMessageHandler previous = qInstallMessageHandler(StartupMessages);
  QApplication application(qtArgc, argv);
  qInstallMessageHandler(previous);
  if (guard == app::GuardResult::Unavailable) return app::RefuseUnguardedStart();
  return app::RunProgram();
}
