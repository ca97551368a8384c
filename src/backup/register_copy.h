#pragma once
// Copies of the register taken while the program runs, the checks a register file must pass
// before it takes the place of another, and the automatic copies made on close.

#include <QDateTime>
#include <QString>
#include <functional>

#include "store/database.h"
#include "store/register_rebuild.h"

namespace backup {

// Copies the whole register open on `source` into a new file `target` with SQLite's online
// backup API, in one step under a read lock: the copy is one consistent state of the register
// even while another connection writes. `target` must not exist yet; it is written without a
// journal, so sync it (SyncFile) before it takes a name anybody reads.
bool CopyRegister(store::Database& source, const QString& target);

// "" when `path` is a sound register: PRAGMA integrity_check says ok, it is of no later version,
// the four tables are plain tables keyed by record with the catalogue's columns in table order,
// and each side table a back-up carries is absent or a table with its key
// (store::CheckRegisterShape). Otherwise what is wrong, for the person. A back-up and a restore
// check alike.
QString CheckRegisterFile(const QString& path);

// What stopped a rebuild of a register, for the person; "" when nothing did.
QString RebuildProblemText(const store::RebuildResult& result);

// Flushes a file, or a folder's entries, to the disk.
bool SyncFile(const QString& path);
bool SyncFolder(const QString& folder);
// Puts `from` in place of `to` in one step (rename(2)): a reader sees the one or the other.
bool ReplaceFile(const QString& from, const QString& to);

// Told of each of the three steps above as it is done, with its paths ("" for `to` but in a
// replace); for tests that check what is made durable before what.
enum class FileStep { SyncFile, SyncFolder, Replace };
void SetFileStepHook(std::function<void(FileStep, const QString& path, const QString& to)> hook);

// Whether the register changed during this run: rows changed on the connection since it was
// opened (other than the program's own note of the last back-up folder), or a restore.
bool RegisterChangedThisRun(store::Database& db);
// Told by the restore, which replaces the register and reopens the connection.
void NoteRegisterReplaced();
// Starts the count afresh on `db`, as a new run does once its register is open: what opening
// it wrote (the search index brought up to date) is no change of the run.
void ForgetRunChanges(store::Database& db);
// Changes the program makes to its own bookkeeping that are no change to the register.
void NoteBookkeepingChanges(int changes);

inline constexpr const char kAutomaticCopiesFolder[] = "Backups";
inline constexpr int kAutomaticCopiesKept = 10;

// The automatic copy on close: when the register changed during the run, a copy of it alone
// into Backups/ in the register folder, named by date and time and numbered in the order of
// making ("Zovizavuro-2026-12-21-083015-n12.db"), and only the ten made last kept, whatever the
// clock said when each was made. `now` is the clock's time (the current one when not given).
// Returns false when the copy could not be written; nothing is asked and nothing else is
// changed.
bool MakeAutomaticCopy(const QString& registerFolder, store::Database& db,
                       const QDateTime& now = QDateTime());

// What the program does on close: MakeAutomaticCopy, and one message when it failed. The
// program closes either way.
void CopyRegisterOnClose();

}  // namespace backup
