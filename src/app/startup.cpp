#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include "app/instance_guard.h"
#include "app/main_window.h"
#include "backup/backup_archive.h"
#include "backup/register_copy.h"
#include "loans/loan_reminders.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/records.h"
#include "shell/settings.h"

namespace app {

int RunProgram() {
  QApplication::setQuitOnLastWindowClosed(false);
  SetProgramIdentity();
  shell::ResetAppState(QDir::currentPath());
  // What a back-up or restore stopped by a kill left behind; only this copy uses the folder.
  backup::CleanLeftovers(shell::App().ProgramFolder);
  shell::OpenDatabaseFile();
  shell::LoadSettings();
  backup::ForgetRunChanges(shell::App().DatabaseId);
  if (OpenMainWindow()) {
    shell::StartRegisterCheck();
    loans::RemindAtStart();
    // A second start from now on brings this copy's top window forward.
    ListenForSecondStarts();
    RunMainWindow();
  }
  ShutDown();
  return 0;
}

void SetProgramIdentity() {
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/quendale-%1.png").arg(size), QSize(size, size));
  }
  QApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral("org.quendale.Quendale"));
}

int RefuseUnguardedStart() {
  SetProgramIdentity();
  shell::ShowError(QStringLiteral(
      "QUENDALE Cannot Make Sure It Runs Only Once\rNo Lock Could Be Taken In The Register "
      "Folder Or The Home Folder\rThe Program Will Close"));
  ReleaseInstanceGuard();
  return 1;
}

void ShutDown() {
  // A copy of a register changed in this run, before the connection goes; never in the way.
  backup::CopyRegisterOnClose();
  ReleaseInstanceGuard();
  store::CloseConnection(shell::App().DatabaseId);
}

}  // namespace app
