// libFuzzer target: any bytes as a back-up file, sealed as the program seals a back-up (so that
// the check goes past the seal), then checked and unpacked as a restore does, and what was
// unpacked removed again. Nothing may be written outside the scratch register folder.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "backup/backup_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir scratch;
  if (!scratch.isValid()) abort();
  const QString archive = scratch.filePath(QStringLiteral("input.zip"));
  const QString folder = scratch.filePath(QStringLiteral("register"));
  QDir().mkpath(folder);
  {
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  backup::SealArchive(archive);
  backup::StagedRestore staged = backup::CheckBackup(archive, folder);
  if (staged.error.isEmpty() != !staged.temporaryRegister.isEmpty()) abort();
  backup::DiscardRestore(staged);
  // A refused or discarded restore leaves the folder as it was: empty.
  if (!QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty()) {
    abort();
  }
  QDir(folder).removeRecursively();
  // Written nowhere beside it.
  if (QDir(scratch.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) !=
      QStringList{QStringLiteral("input.zip")}) {
    abort();
  }
  return 0;
}
