#include "app/startup.h"

#include <QApplication>
#include <QDir>

#include "app/instance_guard.h"
#include "app/main_window.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "shell/settings.h"

namespace app {

int RunProgram() {
  QApplication::setQuitOnLastWindowClosed(false);
  shell::ResetAppState(QDir::currentPath());
  shell::OpenDatabaseFile();
  shell::LoadSettings();
  if (OpenMainWindow()) {
    shell::StartRegisterCheck();
    RunMainWindow();
  }
  ShutDown();
  return 0;
}

void ShutDown() {
  ReleaseInstanceGuard();
  store::CloseConnection(shell::App().DatabaseId);
}

}  // namespace app
