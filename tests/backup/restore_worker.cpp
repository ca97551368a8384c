// Restores a back-up into a register folder through the program's own restore code, for the
// crash test, which kills it at a random moment.
//   restore_worker FOLDER BACKUP           restores BACKUP into the register in FOLDER
//   restore_worker --backup FOLDER BACKUP  backs the register in FOLDER up to BACKUP

#include <QApplication>
#include <cstdio>

#include "backup/backup_archive.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "ui/dialogs.h"

int main(int argc, char** argv) {
  const bool backUp = argc == 4 && QByteArray(argv[1]) == "--backup";
  if (argc != 3 && !backUp) return 2;
  if (backUp) ++argv;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  ui::SetMessageHook([](const QString&, const QString&, ui::Buttons, ui::Icon) { return ui::kOk; });
  shell::ResetAppState(QString::fromLocal8Bit(argv[1]));
  shell::OpenDatabaseFile();
  shell::AppState& app = shell::App();
  if (!app.DatabaseId.IsOpen()) return 3;
  if (backUp) {
    const backup::BackupResult result = backup::WriteBackup(
        app.DatabaseId, app.ProgramFolder, app.VersionText, QString::fromLocal8Bit(argv[2]));
    return result.ok ? 0 : 6;
  }
  std::puts("STARTED");
  std::fflush(stdout);
  backup::StagedRestore staged =
      backup::CheckBackup(QString::fromLocal8Bit(argv[2]), app.ProgramFolder);
  if (!staged.error.isEmpty()) return 4;
  const backup::RestoreResult result = backup::CommitRestore(staged, app.DatabaseId);
  if (!result.ok) return 5;
  std::puts("RESTORED");
  std::fflush(stdout);
  return 0;
}
