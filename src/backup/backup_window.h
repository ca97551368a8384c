#pragma once
// The Back-Up/Restore window (Sundry -> Back-Up/Restore): backs the register, its pictures and
// its help file up to one .zip, restores the register from such a file, and says where the
// automatic copies made on close are kept.
//   Reads ProgramFolder, DatabaseId, SocietyName, VersionText; a restore replaces the register,
//   reopens DatabaseId and reloads the settings, MainWindowTitle and the main window's title and
//   working date, and clears SelectedRecord.

#include <QString>

#include "ui/window.h"

class QLineEdit;
class QPushButton;

namespace backup {

inline constexpr const char kBackupHelpSubject[] = "BACK-UP/RESTORE WINDOW";

struct BackupWindow {
  ui::Window window;
  QLineEdit* registerFolderBox = nullptr;
  QLineEdit* societyBox = nullptr;
  QLineEdit* assetCountBox = nullptr;
  QLineEdit* pictureCountBox = nullptr;
  QLineEdit* backupFolderBox = nullptr;
  QLineEdit* automaticCopiesBox = nullptr;
  QPushButton* backupButton = nullptr;
  QPushButton* restoreButton = nullptr;
  QPushButton* exitButton = nullptr;
};

void OpenBackupWindow(BackupWindow& w);
void RunBackupWindow(BackupWindow& w);

// The Back-Up command: the file dialog, the back-up with its progress, the closing message.
void BackUpRegister(BackupWindow& w);
// The Restore command: the file dialog, the checks, the question, the restore and the reload.
void RestoreRegister(BackupWindow& w);

// The folder the last back-up went to, else the home folder.
QString LastBackupFolder();

}  // namespace backup
