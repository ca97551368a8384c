/*
 * Copies the open register into a new file, checks register files, and keeps a short series of
 * automatic copies. MakeAutomaticCopy joins the parts: it asks RegisterChangedThisRun whether a
 * copy is due, writes one with CopyRegister under a hidden name, syncs it, renames it and removes
 * the oldest. Whether a copy is due rests on two values shared by the functions here, a flag for a
 * replaced register and a count of row changes to disregard. ForgetRunChanges must set their
 * starting point once the register is open.
 */
#include "backup/register_copy.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cstdio>

#include "shell/app_state.h"
#include "shell/messages.h"
#include "store/columns.h"
#include "store/register_rebuild.h"

namespace backup {
namespace {

// Needed beside the change count because a restore reopens the connection, and SQLite counts
// changes from zero on a new one.
bool replacedThisRun = false;
// The part of the connection's total that is no change of the register. If opening wrote 40 rows,
// this starts at 40; saving the back-up folder brings both to 41, still unchanged; one edited row
// makes 42 against 41, which is a change.
qint64 bookkeepingChanges = 0;

// A connection of its own on a file, closed when it goes.
struct Connection {
  sqlite3* handle = nullptr;
  Connection(const QString& path, int flags) {
    // SQLite usually gives a handle even when opening fails, and that handle must be closed too.
    // It is then set to null, which callers test and which the destructor may close without
    // effect.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr) !=
        SQLITE_OK) {
      sqlite3_close(handle);
      handle = nullptr;
    }
  }
  ~Connection() { sqlite3_close(handle); }
  // A copy would close the same handle twice.
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
};

}  // namespace

bool CopyRegister(store::Database& source, const QString& target) {
  // Refusing an existing target also means that the removal at the end can only take away a file
  // made here.
  if (!source.IsOpen() || QFile::exists(target)) return false;
  bool ok = false;
  {
    // The inner block closes the new file before it is removed on failure, or handed back to be
    // synced and renamed.
    Connection copy(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!copy.handle) return false;
    // A new file that nobody uses until it is complete and renamed: no journal and no syncing
    // of its own; whoever renames it syncs it once first.
    sqlite3_exec(copy.handle, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr,
                 nullptr);
    sqlite3_backup* job = sqlite3_backup_init(copy.handle, "main", source.handle, "main");
    if (job) {
      // One step copies every page under one read lock; a writer elsewhere waits for it (its
      // busy time-out) instead of restarting the copy again and again.
      int rc = SQLITE_OK;
      // A busy or locked database is tried again after 100 ms, up to 200 times, so the pauses come
      // to 20 seconds at most, besides SQLite's own waiting. Other results end the loop at once.
      for (int attempt = 0; attempt < 200; ++attempt) {
        rc = sqlite3_backup_step(job, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        QThread::msleep(100);
      }
      // Finish stands first so that it runs whatever the step returned, as it releases the job.
      // Both tests are needed: finish can report OK after a step that was merely busy, and only
      // SQLITE_DONE says that every page was copied.
      ok = sqlite3_backup_finish(job) == SQLITE_OK && rc == SQLITE_DONE;
    }
  }
  if (!ok) QFile::remove(target);
  return ok;
}

QString CheckRegisterFile(const QString& path) {
  // Read-only and no creating: a check changes nothing.
  Connection db(path, SQLITE_OPEN_READONLY);
  if (!db.handle) return QStringLiteral("The Register In It Cannot Be Opened");
  sqlite3_stmt* statement = nullptr;
  QString verdict;
  // The argument 1 stops the check at the first problem. If the statement cannot be prepared or
  // gives no row, as with a file that is no database, the verdict stays empty and the file is
  // called damaged.
  if (sqlite3_prepare_v2(db.handle, "PRAGMA integrity_check(1)", -1, &statement, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
  }
  sqlite3_finalize(statement);
  if (verdict != QLatin1String("ok")) return QStringLiteral("The Register In It Is Damaged");
  // The shape is looked at only after the pages are found sound.
  return RebuildProblemText(store::CheckRegisterShape(path));
}

QString RebuildProblemText(const store::RebuildResult& result) {
  const QString table = QLatin1Char('[') + result.table + QLatin1Char(']');
  // Every Problem value needs a case: one without would fall through to the empty text, which
  // callers take to mean that nothing is wrong.
  switch (result.problem) {
    case store::RebuildResult::Problem::None:
      return QString();
    case store::RebuildResult::Problem::CannotOpen:
      return QStringLiteral("The Register In It Cannot Be Opened");
    case store::RebuildResult::Problem::Newer:
      return QStringLiteral("It Was Written By A Later Version Of The Program");
    case store::RebuildResult::Problem::NotATable:
    case store::RebuildResult::Problem::Columns:
      return QStringLiteral("The Register In It Has No Proper ") + table + QStringLiteral(" Table");
    case store::RebuildResult::Problem::NoKey:
      return QStringLiteral("The Register In It Has No Proper ") + table +
             QStringLiteral(" Table: It Is Not Keyed By record");
    case store::RebuildResult::Problem::Rows:
      return QStringLiteral("The Rows Of The ") + table +
             QStringLiteral(" Table In It Do Not Fit The Program's Register");
    case store::RebuildResult::Problem::CannotWrite:
      return QStringLiteral("A File Could Not Be Written In The Register Folder");
  }
  return QString();
}

namespace {
std::function<void(FileStep, const QString&, const QString&)> fileStepHook;
// Called at the start of a step, so a step that then fails has been told of as well. The test is
// needed because calling an empty std::function throws.
void Tell(FileStep step, const QString& path, const QString& to = QString()) {
  if (fileStepHook) fileStepHook(step, path, to);
}
}  // namespace

void SetFileStepHook(std::function<void(FileStep, const QString&, const QString&)> hook) {
  fileStepHook = std::move(hook);
}

// fsync flushes what was written to the file through other descriptors too, so opening it
// read-only is enough.
bool SyncFile(const QString& path) {
  Tell(FileStep::SyncFile, path);
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Syncing a file does not by itself make its name durable; after a rename the folder holding the
// entry needs its own sync.
bool SyncFolder(const QString& folder) {
  Tell(FileStep::SyncFolder, folder);
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool ReplaceFile(const QString& from, const QString& to) {
  Tell(FileStep::Replace, from, to);
  // rename works only within one file system, so the temporary file has to be made on the same one
  // as its final name.
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool RegisterChangedThisRun(store::Database& db) {
  // Stands before the test for an open connection, so a restore counts even if the register could
  // not be reopened.
  if (replacedThisRun) return true;
  if (!db.IsOpen()) return false;
  return sqlite3_total_changes64(db.handle) > bookkeepingChanges;
}

void NoteRegisterReplaced() {
  replacedThisRun = true;
}

// Sets the count outright, while NoteBookkeepingChanges adds to it; calling this later in a run
// would forget real changes made until then.
void ForgetRunChanges(store::Database& db) {
  replacedThisRun = false;
  bookkeepingChanges = db.IsOpen() ? sqlite3_total_changes64(db.handle) : 0;
}

void NoteBookkeepingChanges(int changes) {
  bookkeepingChanges += changes;
}

namespace {

// An automatic copy's place in the order of making: copies of earlier builds (no number) first,
// by name, then by the number each was given.
struct MadeCopy {
  QString name;
  // Stays -1 for a name without a number, which sorts it before the numbered copies.
  qint64 number = -1;
};

QList<MadeCopy> AutomaticCopies(const QDir& copies) {
  // Stricter than the file filter below, so a register the person named Zovizavuro-old.db in this
  // folder is neither counted nor removed. Fifteen digits at most always fit a qint64.
  static const QRegularExpression pattern(
      QStringLiteral("^Zovizavuro-\\d{4}-\\d{2}-\\d{2}-\\d{6}(?:_\\d+)?(?:-n(\\d{1,15}))?\\.db$"));
  QList<MadeCopy> made;
  for (const QString& name : copies.entryList({QStringLiteral("Zovizavuro-*.db")}, QDir::Files)) {
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch()) continue;
    made.append({name, match.hasCaptured(1) ? match.captured(1).toLongLong() : -1});
  }
  std::sort(made.begin(), made.end(), [](const MadeCopy& a, const MadeCopy& b) {
    // Numbers are compared as numbers, so n9 comes before n10, which text order would reverse.
    // Equal numbers fall back to the name, whose leading date and time put unnumbered copies in
    // order of their stamps.
    return a.number != b.number ? a.number < b.number : a.name < b.name;
  });
  return made;
}

}  // namespace

bool MakeAutomaticCopy(const QString& registerFolder, store::Database& db, const QDateTime& now) {
  // True means that nothing went wrong, not that a copy was made: an unchanged register needs
  // none.
  if (!RegisterChangedThisRun(db)) return true;
  // A damaged register's copy would push sound ones out of the ten kept.
  if (db.damaged) return true;
  QDir folder(registerFolder);
  if (!folder.mkpath(QLatin1String(kAutomaticCopiesFolder))) return false;
  QDir copies(folder.filePath(QLatin1String(kAutomaticCopiesFolder)));
  const QString stamp = (now.isValid() ? now : QDateTime::currentDateTime())
                            .toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
  // The number says the order of making, whatever the clock said: a clock set back does not
  // make the newest copy look the oldest.
  const QList<MadeCopy> before = AutomaticCopies(copies);
  // One more than the highest number present: after n12 comes 13. When only unnumbered copies
  // exist the last has -1, which is raised to 0, and the new one gets 1.
  const qint64 number = before.isEmpty() ? 1 : std::max<qint64>(before.last().number, 0) + 1;
  const QString name =
      QStringLiteral("Zovizavuro-") + stamp + QStringLiteral("-n%1.db").arg(number);
  const QString target = copies.filePath(name);
  const QString temporary = copies.filePath(QStringLiteral(".") + name + QStringLiteral(".part"));
  // CopyRegister refuses a target that exists, so a leftover of the same name would make the copy
  // fail.
  QFile::remove(temporary);
  // The order is the point: the contents reach the disk before the file takes its final name, so a
  // power cut cannot leave a half-written copy under a name that the list accepts. The first step
  // to fail stops the rest.
  if (QFileInfo::exists(target) || !CopyRegister(db, temporary) || !SyncFile(temporary) ||
      !ReplaceFile(temporary, target)) {
    QFile::remove(temporary);
    return false;
  }
  // Puts the new name on the disk before older copies are removed.
  SyncFolder(copies.path());
  const QList<MadeCopy> all = AutomaticCopies(copies);
  // Removes from the oldest end. With 11 copies, i = 0 gives 10 < 11 and one goes; i = 1 gives 11
  // and the loop ends. The new copy has the highest number, so it is last and stays.
  for (qsizetype i = 0; i + kAutomaticCopiesKept < all.size(); ++i) copies.remove(all[i].name);
  return true;
}

// Has to run while the register is still open: on a closed connection the change count cannot be
// read, and ordinary edits would pass as no change.
void CopyRegisterOnClose() {
  shell::AppState& app = shell::App();
  if (MakeAutomaticCopy(app.ProgramFolder, app.DatabaseId)) return;
  shell::ShowInformation(
      QStringLiteral("The Automatic Copy Of The Register Could Not Be Written\rInto ") +
      app.ProgramFolder + QLatin1String(kAutomaticCopiesFolder) +
      QStringLiteral("\rThe Register Itself Is Unharmed And The Program Closes As Usual"));
}

}  // namespace backup
