/*
 * Runs the program from set-up to shut-down in a fixed order: the state is reset before
 * OpenDatabaseFile uses it, and LoadSettings follows because it reads that database.
 */
#include "shell/startup.h"

#include <QApplication>
#include <QDir>

#include "shell/app_state.h"
#include "shell/instance_guard.h"
#include "shell/main_window.h"
#include "shell/records.h"
#include "shell/settings.h"

namespace shell {

int RunProgram() {
  // Without this, Qt would quit the application whenever the last visible window closed, even
  // between two windows.
  QApplication::setQuitOnLastWindowClosed(false);
  ResetAppState(QDir::currentPath());
  OpenDatabaseFile();
  LoadSettings();
  if (OpenMainWindow()) RunMainWindow();
  ShutDown();
  return 0;
}

void ShutDown() {
  ReleaseInstanceGuard();
  store::CloseConnection(App().DatabaseId);
}

}  // namespace shell
