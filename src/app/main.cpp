// quendale: the register of a historical society's or museum's assets and items. It works in the
// folder it is started from and takes no arguments.

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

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

}  // namespace

int main(int, char** argv) {
  int qtArgc = 1;  // the command line is not read
  // A second copy ends at once, before it shows anything or opens the database; first it asks
  // the running copy to come forward, which needs no display.
  const app::GuardResult guard = app::AcquireInstanceGuard();
  if (guard == app::GuardResult::HeldByAnother) {
    {
      QCoreApplication application(qtArgc, argv);
      if (app::BringRunningCopyForward()) return 0;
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
