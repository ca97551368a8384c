// quendale: the register of a historical society's or museum's assets and items. It works in the
// folder it is started from and takes no arguments.

#include <QApplication>

#include "app/instance_guard.h"
#include "app/startup.h"

int main(int, char** argv) {
  // A second copy ends at once, before it shows anything or opens the database.
  if (!app::AcquireInstanceGuard()) return 0;
  int qtArgc = 1;  // the command line is not read
  QApplication app(qtArgc, argv);
  return app::RunProgram();
}
