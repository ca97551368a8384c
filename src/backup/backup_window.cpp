/*
 * Drives the window that backs the register up and restores it, leaving the archive work to
 * WriteBackup, CheckBackup and CommitRestore. OpenBackupWindow builds the controls and fills the
 * boxes, then RunBackupWindow passes button events to BackUpRegister or RestoreRegister. Both read
 * the open connection and the register folder from the shared application state, so the window
 * keeps no copy of them. A restore runs in a fixed order: check and stage, ask, commit, reload.
 * The reload comes before the outcome is told, because the commit may have closed the shared
 * connection.
 */
#include "backup/backup_window.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "backup/backup_archive.h"
#include "backup/register_copy.h"
#include "help/help_view.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/records.h"
#include "shell/settings.h"
#include "shell/window_conventions.h"
#include "store/columns.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace backup {
namespace {

enum { kBackUp = 1, kRestore, kExit };

// Missing pictures named in the closing message; a message box holds no more.
constexpr int kMissingListed = 15;

// One list serves both dialogs. The second pattern also finds Zovizavuro-before-restore-<date>.db,
// so a register set aside by an earlier restore can be picked and put back, since CheckBackup
// takes a register file alone.
const QList<ui::FileFilter>& BackupFilters() {
  static const QList<ui::FileFilter> filters{
      {QStringLiteral("QUENDALE Back-Up"), QStringLiteral("*.zip")},
      {QStringLiteral("QUENDALE Automatic Copy"), QStringLiteral("Zovizavuro-*.db")},
      {QStringLiteral("All files"), QStringLiteral("*")}};
  return filters;
}

// Called after a successful back-up. The rows written are measured as the difference of two change
// counts and handed to NoteBookkeepingChanges; without that, saving the folder would itself count
// as a change of the register and cause an automatic copy on close.
void RememberBackupFolder(const QString& folder) {
  store::Database& db = shell::App().DatabaseId;
  if (!db.IsOpen()) return;
  // A side table beside the four (store/side_tables.h), made as the register opens.
  const sqlite3_int64 before = sqlite3_total_changes64(db.handle);
  // The fixed key 1 with OR REPLACE keeps a single row, which LastBackupFolder reads back.
  store::Update(
      db, QStringLiteral("INSERT OR REPLACE INTO backup_places (record, FOLDER) VALUES(1, ?)"),
      {folder});
  // The program's own note, not a change to the register.
  NoteBookkeepingChanges(int(sqlite3_total_changes64(db.handle) - before));
}

// Progress of a long job in the program's progress window; false once the person cancels.
Progress ShowProgress(const QString& label, const QString& unit) {
  // The flag is held by a shared pointer because a std::function may be copied: each copy must see
  // that the progress window is already begun, or it would begin a second one.
  auto begun = std::make_shared<bool>(false);
  return [label, unit, begun](int done, int total) {
    // The window begins at the first report, when the total is first known; totals in later
    // reports are ignored. A job that fails before it reports has begun no window, yet the callers
    // end the progress in either case.
    if (!*begun) {
      ui::BeginProgress(label, total, unit);
      *begun = true;
    }
    return ui::StepProgress(done);
  };
}

// Reads each value afresh, so it serves for the first filling and again after a back-up or a
// restore. The boxes must exist by then.
void ShowRegisterFacts(BackupWindow& w) {
  shell::AppState& app = shell::App();
  w.registerFolderBox->setText(QDir::toNativeSeparators(app.ProgramFolder));
  w.societyBox->setText(app.SocietyName);
  const QString countAssets = store::CountAllStatement(store::AssetsTable());
  w.assetCountBox->setText(QString::number(store::CountRows(app.DatabaseId, countAssets)));
  // Counts assets, not files: three assets naming one picture count 3 here, while the back-up
  // holds that picture once. A NULL in the column is left out too, since NULL <> '' is not true in
  // SQL.
  w.pictureCountBox->setText(QString::number(store::CountRows(
      app.DatabaseId,
      countAssets + QStringLiteral(" WHERE ") + store::col::Picture + QStringLiteral(" <> ''"))));
  w.backupFolderBox->setText(QDir::toNativeSeparators(LastBackupFolder()));
  w.automaticCopiesBox->setText(
      QDir::toNativeSeparators(app.ProgramFolder + QLatin1String(kAutomaticCopiesFolder)) +
      QStringLiteral("   (newest %1 kept)").arg(kAutomaticCopiesKept));
}

// After a restore: the connection reopened on the restored register, its settings in the shared
// state, and the main window's title and working date as it now reads them.
void ReloadRegister() {
  // The order matters: the settings are read through the reopened connection, and the title and
  // date are shown from what they loaded. The selected record and search text belong to the
  // register that was replaced, so they are emptied.
  shell::AppState& app = shell::App();
  shell::OpenDatabaseFile();
  // The name is the restored register's own; one without a settings row has none.
  app.SocietyName = QString();
  shell::LoadSettings();
  shell::SetMainWindowTitle(app.MainWindowTitle);
  shell::ShowMainStatusDate(app.WorkingDate);
  app.SelectedRecord = QString();
  app.SearchText = QString();
}

}  // namespace

QString LastBackupFolder() {
  store::Database& db = shell::App().DatabaseId;
  QString folder;
  store::Query query(db, QStringLiteral("SELECT FOLDER FROM backup_places WHERE record='1'"));
  while (query.Next()) folder = query.Text(0);
  // A remembered folder can be gone, for instance on a drive no longer mounted, so it is tested on
  // each call and the home folder stands in. The stored row is left as it is, and the folder is
  // offered again once it is back.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  return folder;
}

void OpenBackupWindow(BackupWindow& w) {
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  BACK-UP/RESTORE THE REGISTER >>>"),
       .width = 620,
       .height = 260,
       .help = true,
       .prompt = QStringLiteral(">>>>> Back-Up The Register, Restore It From A Back-Up Or Exit"),
       .objectName = QStringLiteral("backupWindow")});
  // Each row ties a label to the BackupWindow field that receives its box, through a pointer to
  // member. A new box in the left column needs one row here and one field in the struct.
  const struct {
    const char* label;
    QLineEdit* BackupWindow::*box;
    const char* name;
    QRect rect;
  } rows[] = {
      {"Register Folder",
       &BackupWindow::registerFolderBox,
       "registerFolderBox",
       {140, 10, 460, 25}},
      {"Society/Museum", &BackupWindow::societyBox, "societyBox", {140, 40, 460, 25}},
      {"Assets/Items", &BackupWindow::assetCountBox, "assetCountBox", {140, 70, 100, 25}},
      {"Back-Ups Go To", &BackupWindow::backupFolderBox, "backupFolderBox", {140, 100, 460, 25}},
      {"Automatic Copies",
       &BackupWindow::automaticCopiesBox,
       "automaticCopiesBox",
       {140, 130, 460, 25}},
  };
  // Labels sit 5 below the top of their box: the box at y 40 has its label at y 45. They start at
  // x 10 and are 125 wide, ending at 135, just short of the boxes at 140.
  for (const auto& row : rows) {
    shell::TextLabel(w.window, {10, row.rect.y() + 5, 125, 20}, QLatin1String(row.label));
    QLineEdit* box = shell::InputBox(w.window, row.rect, {.readOnly = true});
    box->setObjectName(QLatin1String(row.name));
    w.*row.box = box;
  }
  // Built apart from the loop because it shares the line of the asset count, and the loop puts its
  // labels at the left edge.
  shell::TextLabel(w.window, {280, 75, 190, 20}, QStringLiteral("Assets/Items With A Picture"));
  w.pictureCountBox = shell::InputBox(w.window, {480, 70, 120, 25}, {.readOnly = true});
  w.pictureCountBox->setObjectName(QStringLiteral("pictureCountBox"));
  static const shell::ButtonSpec<BackupWindow> kButtons[] = {
      {&BackupWindow::backupButton,
       "backupButton",
       "&Back-Up",
       {110, 180, 90, 25},
       kBackUp,
       "Back Up The Register And Its Pictures To One File",
       Qt::Key_B},
      {&BackupWindow::restoreButton,
       "restoreButton",
       "&Restore",
       {265, 180, 90, 25},
       kRestore,
       "Restore The Register From A Back-Up File",
       Qt::Key_R},
      {&BackupWindow::exitButton,
       "exitButton",
       "&Exit",
       {420, 180, 70, 25},
       kExit,
       "Exit/Close Window",
       Qt::Key_E},
  };
  shell::AddButtons<BackupWindow>(w, kButtons);
  // Comes after the loop and the picture count box, since it writes to all six boxes through their
  // pointers.
  ShowRegisterFacts(w);
  shell::ShowStandardWindow(w.window, w.backupButton);
}

void BackUpRegister(BackupWindow& w) {
  shell::AppState& app = shell::App();
  if (!app.DatabaseId.IsOpen()) {
    shell::ShowError(QStringLiteral("There Is No Open Register To Back Up"));
    return;
  }
  const QString suggested =
      QDir(LastBackupFolder())
          .filePath(DefaultBackupName(app.SocietyName, QDateTime::currentDateTime()));
  QString target = ui::SaveFileDialog(QStringLiteral("Back Up The Register To"),
                                      QDir::toNativeSeparators(suggested), BackupFilters());
  w.backupButton->setFocus();
  if (target.isEmpty()) return;
  // A typed name without a suffix, such as "museum", becomes "museum.zip"; a name that has one
  // keeps it.
  if (QFileInfo(target).suffix().isEmpty()) target += QStringLiteral(".zip");
  const BackupResult result =
      WriteBackup(app.DatabaseId, app.ProgramFolder, app.VersionText, target,
                  ShowProgress(QStringLiteral("Backing Up The Register"), QStringLiteral("Step")));
  // Ends the progress before the result is looked at, so each of the three outcomes below shows
  // its message without it.
  ui::EndProgress();
  // Tested before ok, so that a cancel is told as a cancel and not as a failure.
  if (result.cancelled) {
    shell::ShowMessage(QStringLiteral("Back-Up Cancelled: No Back-Up File Was Written"));
    return;
  }
  if (!result.ok) {
    shell::ShowError(QStringLiteral("The Back-Up Failed And No Back-Up File Was Written\r") +
                     result.error);
    return;
  }
  // Reached only after success: a failed or cancelled back-up leaves the remembered folder alone.
  RememberBackupFolder(QFileInfo(target).absolutePath());
  // The arg calls bind to the last literal alone, so a path that contains "%1" is shown as it
  // stands.
  QString text = QStringLiteral("Back-Up Completed And Checked\r") +
                 QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()) +
                 QStringLiteral("\rAssets/Items: %1\tPicture Files: %2")
                     .arg(result.assets)
                     .arg(result.pictures);
  // Missing pictures do not make the back-up fail; they are listed in the closing message. With 18
  // missing, the heading says 18, 15 are named and the last line says 3 more; with exactly 15
  // there is no last line.
  if (!result.missingPictures.isEmpty()) {
    text +=
        QStringLiteral("\rPictures Named But Not Found (%1):").arg(result.missingPictures.size());
    for (qsizetype i = 0; i < result.missingPictures.size() && i < kMissingListed; ++i) {
      text += QLatin1Char('\r') + result.missingPictures[i];
    }
    if (result.missingPictures.size() > kMissingListed) {
      text +=
          QStringLiteral("\r... And %1 More").arg(result.missingPictures.size() - kMissingListed);
    }
  }
  shell::ShowMessage(text);
  ShowRegisterFacts(w);
}

void RestoreRegister(BackupWindow& w) {
  shell::AppState& app = shell::App();
  const QString path =
      ui::OpenFileDialog(QStringLiteral("Restore The Register From"),
                         QDir::toNativeSeparators(LastBackupFolder()), BackupFilters());
  w.restoreButton->setFocus();
  if (path.isEmpty()) return;
  // From here the unpacked files wait in the register folder, and the register in use is untouched
  // until CommitRestore. A staged restore that passes the checks must end in CommitRestore or
  // DiscardRestore.
  StagedRestore staged =
      CheckBackup(path, app.ProgramFolder,
                  ShowProgress(QStringLiteral("Checking The Back-Up"), QStringLiteral("File")));
  ui::EndProgress();
  if (staged.cancelled) {
    shell::ShowMessage(QStringLiteral("Restore Cancelled: Nothing Has Been Changed"));
    return;
  }
  if (!staged.error.isEmpty()) {
    shell::ShowError(QStringLiteral("This File Cannot Be Restored\r") + staged.error +
                     QStringLiteral("\rNothing Has Been Changed"));
    return;
  }
  // As in the back-up message, arg works on its own literal only, so a percent sign in the
  // society's name does no harm.
  const QString summary =
      QStringLiteral("Restore The Register From This Back-Up?\rSociety/Museum: ") +
      (staged.society.isEmpty() ? QStringLiteral("(No Name)") : staged.society) +
      QStringLiteral("\rAssets/Items: %1\tPicture Files: %2\rBacked Up: ")
          .arg(staged.assets)
          .arg(staged.pictures.size()) +
      staged.made.toString(QStringLiteral("dd/MM/yyyy hh:mm")) +
      QStringLiteral("\rThe Current Register Is Kept As Zovizavuro-before-restore-") +
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmm")) +
      QStringLiteral(".db");
  // Any answer but yes removes the unpacked files; returning without that would leave them in the
  // register folder.
  if (shell::Confirm(summary) != ui::kYes) {
    DiscardRestore(staged);
    return;
  }
  const RestoreResult result = CommitRestore(staged, app.DatabaseId);
  // Runs on failure as well as success, because CommitRestore may close the connection either way
  // and the rest of the program uses the same one.
  ReloadRegister();
  ShowRegisterFacts(w);
  if (!result.ok) {
    shell::ShowError(QStringLiteral("The Restore Failed\r") + result.error +
                     QStringLiteral("\rThe Register Is The One There Was"));
    return;
  }
  // The asset count was taken at the check, while the picture count is what the commit reports.
  QString text =
      QStringLiteral("The Register Has Been Restored\rAssets/Items: %1\tPicture Files: %2")
          .arg(staged.assets)
          .arg(result.pictures);
  if (result.renamedPictures > 0) {
    text += QStringLiteral("\r%1 Pictures Took New Names Beside Different Files Of The Same Name")
                .arg(result.renamedPictures);
  }
  if (!result.keptAs.isEmpty()) {
    text += QStringLiteral("\rThe Previous Register Is Kept As ") + result.keptAs;
  }
  shell::ShowMessage(text);
}

void RunBackupWindow(BackupWindow& w) {
  // Exit has no branch below: its id is handed to RunWindowLoop, and the handler returns false for
  // every event.
  shell::RunWindowLoop(w.window, kExit, [&](const ui::Event& e) {
    if (e.id == shell::kHelpCommand) {
      help::RunHelpCommand(QLatin1String(kBackupHelpSubject));
      shell::FocusFirst(w.backupButton);
    } else if (e.id == kBackUp) {
      BackUpRegister(w);
    } else if (e.id == kRestore) {
      RestoreRegister(w);
    }
    return false;
  });
}

}  // namespace backup
