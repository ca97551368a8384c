#pragma once
// The back-up file: one .zip that any archive tool opens, holding the register copied while the
// program runs (Zovizavuro.db), every picture an asset or a condition check names that exists
// (once each, under Images/), the help file, the background picture and manifest.json: program
// version, date, society, asset count, and each member's size and SHA-256. Reading one back checks
// all of it before anything is changed.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "store/database.h"

namespace backup {

inline constexpr const char kManifestName[] = "manifest.json";
inline constexpr const char kImagesFolder[] = "Images";

// Told how far a long job is (done of total); returns false to cancel it.
using Progress = std::function<bool(int done, int total)>;

// The archive comment of a back-up holds the SHA-256 of every byte before it. SealArchive adds
// it to a finished archive that has no comment; SealHolds checks it.
bool SealArchive(const QString& path);
bool SealHolds(const QString& path);

// "QUENDALE-<society as a file name>-<yyyy-mm-dd-hhmm>.zip".
QString DefaultBackupName(const QString& society, const QDateTime& when);

struct BackupResult {
  bool ok = false;
  bool cancelled = false;
  QString error;  // why it failed, for the person
  int assets = 0;
  int pictures = 0;             // picture files in the back-up
  QStringList missingPictures;  // named by an asset but not found
};

// Writes the back-up of the register open on `db` in `registerFolder` to `target`: first under a
// temporary name in the target folder, then read back, its sums and the copied register checked,
// and only then renamed. A failure or a cancel leaves no file behind.
BackupResult WriteBackup(store::Database& db, const QString& registerFolder,
                         const QString& versionText, const QString& target,
                         const Progress& progress = {});

// A back-up checked and unpacked beside the register under temporary names, waiting for the
// person's word.
struct StagedPicture {
  QString member;           // "Images/asset-0001.jpg"
  QString temporary;        // where it waits, in the register folder's Images/
  QByteArray sha256;        // hex
  QStringList storedPaths;  // the PICTURE texts that named it when it was backed up
};
struct StagedRestore {
  QString error;  // "" when the file is a sound back-up
  bool cancelled = false;
  QString society;
  QDateTime made;
  int assets = 0;
  QString registerFolder;
  QString temporaryRegister;
  QList<StagedPicture> pictures;
  QList<std::pair<QString, QString>> extras;  // temporary file, its name in the register folder
  bool madeImagesFolder = false;
};

// Reads and checks the back-up in `path` for `registerFolder`: the manifest, every member's name
// (no absolute path, no "..", no link, nothing the manifest does not list), size (never more than
// the manifest says, nor more than the disk holds) and sum, and the register's integrity and
// its four tables with their columns. Unpacks as it checks, under temporary names. The register
// that waits is made afresh in the program's own schema from the rows of the tables it knows
// (store::RebuildRegister). `path` may also be a register file alone (an automatic copy, or a
// register kept beside a restored one), checked the same way; it brings no pictures. When the
// file is refused, `error` says why and nothing is left behind.
StagedRestore CheckBackup(const QString& path, const QString& registerFolder,
                          const Progress& progress = {});

// Removes what a back-up or a restore stopped by a kill or a power cut left in the register
// folder (temporary registers, pictures and copies under hidden names); at start and before
// each back-up and restore. Files of other names are never touched.
void CleanLeftovers(const QString& registerFolder);

// Removes what CheckBackup unpacked.
void DiscardRestore(StagedRestore& staged);

struct RestoreResult {
  bool ok = false;
  QString error;
  QString keptAs;  // the previous register, "Zovizavuro-before-restore-<yyyy-mm-dd-hhmm>.db"
  int pictures = 0;
  int renamedPictures = 0;  // kept beside a different file of the same name
};

// Puts a staged back-up in place: the pictures into Images/ (a different file of the same name
// already there is kept and the restored one takes a new name), each restored asset's PICTURE
// pointed at its file in one transaction, the current register kept beside it as
// Zovizavuro-before-restore-<yyyy-mm-dd-hhmm>.db, and the restored register renamed over
// Zovizavuro.db in one step. `db` is the open connection to the register; it may be closed
// here, and the caller reopens it whatever the outcome. On a failure before the rename the
// register is the one there was.
RestoreResult CommitRestore(StagedRestore& staged, store::Database& db);

}  // namespace backup
