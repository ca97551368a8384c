/*
 * Keeps a model of one folder beside the real one and answers what a power cut would leave of it.
 * Watch loads the folder into `disk`; from then on Open ties each file to an entry in
 * `disk.inodes`, and writes, truncations and deletions go to the real disk first and are then
 * queued as pending. Sync moves a file's pending changes into its durable bytes, and FolderSynced
 * does the same for names. Cut runs ahead of each such step, so Survivors, called from inside it,
 * sees the state before the change. All of this shares the single global `disk`, with no locking.
 */
#include "crash/power_cut_vfs.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <cstring>
#include <deque>
#include <new>
#include <vector>

namespace powercut {
namespace {

// What a disk writes in one piece; a write in flight may reach it in part, sector by sector.
constexpr qint64 kSector = 512;

// One unsynced change to a file: a write of `data` at `offset`, or a resize when `truncate` is
// set, in which case `data` stays empty.
struct Change {
  bool truncate = false;
  qint64 offset = 0;  // the new size of a truncation
  QByteArray data;
};

// A file's contents, apart from its names.
struct Inode {
  QByteArray durable;
  // Kept in the order the changes were made, since overlapping writes must be replayed with the
  // later one on top.
  std::vector<Change> pending;
};

// A name made (inode >= 0) or removed (-1) in the folder.
struct NameChange {
  QString name;
  int inode = -1;
};

struct Disk {
  QString folder;  // ends with '/'
  std::function<void()> atCut;
  bool watching = false;
  bool inCut = false;
  // Names refer to entries by index. Entries are not removed when a name is deleted, because
  // durableNames may still point at the old contents; a name made again gets a new entry.
  std::deque<Inode> inodes;
  QMap<QString, int> names;         // the folder as programs see it
  QMap<QString, int> durableNames;  // the folder as its last sync left it
  std::vector<NameChange> pendingNames;
};

Disk disk;
sqlite3_vfs* unixVfs = nullptr;
sqlite3_vfs powerCutVfs;

// SQLite sees only `base`, so it has to stay the first member for the casts between sqlite3_file
// and File to hold. The unix VFS's object follows in the same allocation, at kRealOffset, and
// `real` points to it.
struct File {
  sqlite3_file base;
  sqlite3_file* real;
  int inode;        // -1: not in the watched folder
  bool syncFolder;  // the unix VFS syncs the folder at this file's first sync
};

// Offset of the unix VFS's own file object inside ours, kept aligned for it.
constexpr int kRealOffset = int((sizeof(File) + 15) & ~size_t(15));

File* Of(sqlite3_file* file) {
  return reinterpret_cast<File*>(file);
}

// The file name when `path` is directly inside the watched folder, else "".
QString WatchedName(const char* path) {
  if (!disk.watching || !path) return QString();
  const QString full = QString::fromUtf8(path);
  if (!full.startsWith(disk.folder)) return QString();
  const QString name = full.mid(disk.folder.size());
  return name.contains(QLatin1Char('/')) ? QString() : name;
}

// Does nothing when called again from within atCut, so a callback that itself changes the folder
// cannot recurse.
void Cut() {
  if (!disk.watching || disk.inCut || !disk.atCut) return;
  disk.inCut = true;
  disk.atCut();
  disk.inCut = false;
}

// Writing past the end fills the gap with zeros, as a file system does: 10 bytes at offset 120 of
// a 100-byte file first grow it to 130, and bytes 100 to 119 stay zero.
void PutAt(QByteArray& content, qint64 offset, const char* data, qint64 size) {
  if (content.size() < offset + size) content.append(offset + size - content.size(), '\0');
  std::memcpy(content.data() + offset, data, size_t(size));
}

// Also grows: a size beyond the current end appends zeros.
void Truncate(QByteArray& content, qint64 size) {
  if (content.size() > size) {
    content.truncate(size);
  } else {
    content.append(size - content.size(), '\0');
  }
}

void Apply(QByteArray& content, const Change& change) {
  if (change.truncate) {
    Truncate(content, change.offset);
  } else {
    PutAt(content, change.offset, change.data.constData(), change.data.size());
  }
}

// Replays the name changes in order, which matters when one name was made, deleted and made again
// between two syncs: the last change decides which inode it ends up with.
void FolderSynced() {
  for (const NameChange& change : disk.pendingNames) {
    if (change.inode < 0) {
      disk.durableNames.remove(change.name);
    } else {
      disk.durableNames.insert(change.name, change.inode);
    }
  }
  disk.pendingNames.clear();
}

int Close(sqlite3_file* file) {
  sqlite3_file* real = Of(file)->real;
  return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  sqlite3_file* real = Of(file)->real;
  return real->pMethods->xRead(real, buffer, amount, offset);
}

// The cut point comes before the real write, so the state it offers does not hold this write yet.
// Only a write that succeeded is queued, and its bytes are copied because the buffer belongs to
// the caller.
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  File* f = Of(file);
  if (f->inode >= 0) Cut();
  const int rc = f->real->pMethods->xWrite(f->real, buffer, amount, offset);
  if (rc == SQLITE_OK && f->inode >= 0) {
    disk.inodes[size_t(f->inode)].pending.push_back(
        {false, offset, QByteArray(static_cast<const char*>(buffer), amount)});
  }
  return rc;
}

int TruncateFile(sqlite3_file* file, sqlite3_int64 size) {
  File* f = Of(file);
  if (f->inode >= 0) Cut();
  const int rc = f->real->pMethods->xTruncate(f->real, size);
  if (rc == SQLITE_OK && f->inode >= 0) {
    disk.inodes[size_t(f->inode)].pending.push_back({true, size, {}});
  }
  return rc;
}

// Cuts first, while the pending changes can still be lost, and then folds them into the durable
// bytes. It reports success for unwatched files too, without any sync reaching the disk.
int Sync(sqlite3_file* file, int flags) {
  File* f = Of(file);
  if (f->inode >= 0) Cut();
  // What a sync makes durable is in the model; the real disk need not wait for it.
  (void)flags;
  if (f->inode >= 0) {
    Inode& inode = disk.inodes[size_t(f->inode)];
    for (const Change& change : inode.pending) Apply(inode.durable, change);
    inode.pending.clear();
    if (f->syncFolder) FolderSynced();
  }
  // Cleared after the first sync, so later syncs of this file leave the pending names alone.
  f->syncFolder = false;
  return SQLITE_OK;
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  sqlite3_file* real = Of(file)->real;
  return real->pMethods->xFileSize(real, size);
}

int Lock(sqlite3_file* file, int level) {
  sqlite3_file* real = Of(file)->real;
  return real->pMethods->xLock(real, level);
}

int Unlock(sqlite3_file* file, int level) {
  sqlite3_file* real = Of(file)->real;
  return real->pMethods->xUnlock(real, level);
}

int CheckReservedLock(sqlite3_file* file, int* held) {
  sqlite3_file* real = Of(file)->real;
  return real->pMethods->xCheckReservedLock(real, held);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
  sqlite3_file* real = Of(file)->real;
  return real->pMethods->xFileControl(real, op, arg);
}

int SectorSize(sqlite3_file* file) {
  sqlite3_file* real = Of(file)->real;
  return real->pMethods->xSectorSize(real);
}

int DeviceCharacteristics(sqlite3_file* file) {
  sqlite3_file* real = Of(file)->real;
  return real->pMethods->xDeviceCharacteristics(real);
}

// Version 1: no shared memory and no memory mapping, as a rollback journal needs neither.
const sqlite3_io_methods kMethods = {
    1,
    Close,
    Read,
    Write,
    TruncateFile,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename path, sqlite3_file* file, int flags, int* outFlags) {
  File* f = Of(file);
  f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
  // Both method tables start out null: SQLite calls xClose after a failed open if the file's
  // pMethods is set, so ours is filled in only once the real open has succeeded.
  f->real->pMethods = nullptr;
  f->inode = -1;
  f->syncFolder = false;
  file->pMethods = nullptr;
  const QString name = WatchedName(path);
  // Decided before the real open, which may create the file; afterwards a new name could not be
  // told from an old one by looking at the disk.
  const bool made = !name.isEmpty() && !disk.names.contains(name);
  if (made && (flags & SQLITE_OPEN_CREATE)) Cut();
  // The unix VFS is handed its own object here and in the calls below, not ours, because its
  // methods read their private data from it.
  const int rc = unixVfs->xOpen(unixVfs, path, f->real, flags, outFlags);
  if (rc != SQLITE_OK) return rc;
  file->pMethods = &kMethods;
  if (name.isEmpty()) return rc;
  if (made) {
    disk.inodes.emplace_back();
    const int inode = int(disk.inodes.size() - 1);
    disk.names.insert(name, inode);
    disk.pendingNames.push_back({name, inode});
  }
  // Fixed for as long as the file is open, so a handle keeps writing to its own inode even after
  // the name is deleted.
  f->inode = disk.names.value(name);
  // As the unix VFS does: a journal it creates has its folder synced at the first sync, so that
  // the journal is found after a power cut.
  f->syncFolder =
      (flags & SQLITE_OPEN_CREATE) &&
      (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL));
  return rc;
}

int Delete(sqlite3_vfs*, const char* path, int syncFolder) {
  const QString name = WatchedName(path);
  if (!name.isEmpty()) Cut();
  // Passes 0 so that the real folder is not synced; the caller's request for a sync is honoured in
  // the model below.
  const int rc = unixVfs->xDelete(unixVfs, path, 0);
  if (rc == SQLITE_OK && !name.isEmpty() && disk.names.contains(name)) {
    disk.names.remove(name);
    disk.pendingNames.push_back({name, -1});
    if (syncFolder & 1) FolderSynced();
  }
  return rc;
}

int Access(sqlite3_vfs*, const char* path, int flags, int* result) {
  return unixVfs->xAccess(unixVfs, path, flags, result);
}

int FullPathname(sqlite3_vfs*, const char* path, int size, char* out) {
  return unixVfs->xFullPathname(unixVfs, path, size, out);
}

void* DlOpen(sqlite3_vfs*, const char* path) {
  return unixVfs->xDlOpen(unixVfs, path);
}

void DlError(sqlite3_vfs*, int size, char* out) {
  unixVfs->xDlError(unixVfs, size, out);
}

void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return unixVfs->xDlSym(unixVfs, handle, symbol);
}

void DlClose(sqlite3_vfs*, void* handle) {
  unixVfs->xDlClose(unixVfs, handle);
}

int Randomness(sqlite3_vfs*, int size, char* out) {
  return unixVfs->xRandomness(unixVfs, size, out);
}

int Sleep(sqlite3_vfs*, int microseconds) {
  return unixVfs->xSleep(unixVfs, microseconds);
}

int CurrentTime(sqlite3_vfs*, double* now) {
  return unixVfs->xCurrentTime(unixVfs, now);
}

int LastError(sqlite3_vfs*, int size, char* out) {
  return unixVfs->xGetLastError(unixVfs, size, out);
}

int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
  return unixVfs->xCurrentTimeInt64(unixVfs, now);
}

}  // namespace

void Use() {
  // The table is filled in once; later calls only register it again as the default, which SQLite
  // allows.
  if (!unixVfs) {
    unixVfs = sqlite3_vfs_find("unix");
    powerCutVfs = sqlite3_vfs{};
    // Version 2 is the first with xCurrentTimeInt64; with 1, SQLite would not look at that field.
    powerCutVfs.iVersion = 2;
    // SQLite allocates this much for each open file, so it must cover our File, its padding and
    // the unix VFS's object.
    powerCutVfs.szOsFile = kRealOffset + unixVfs->szOsFile;
    powerCutVfs.mxPathname = unixVfs->mxPathname;
    powerCutVfs.zName = "powercut";
    powerCutVfs.xOpen = Open;
    powerCutVfs.xDelete = Delete;
    powerCutVfs.xAccess = Access;
    powerCutVfs.xFullPathname = FullPathname;
    powerCutVfs.xDlOpen = DlOpen;
    powerCutVfs.xDlError = DlError;
    powerCutVfs.xDlSym = DlSym;
    powerCutVfs.xDlClose = DlClose;
    powerCutVfs.xRandomness = Randomness;
    powerCutVfs.xSleep = Sleep;
    powerCutVfs.xCurrentTime = CurrentTime;
    powerCutVfs.xGetLastError = LastError;
    powerCutVfs.xCurrentTimeInt64 = CurrentTimeInt64;
  }
  sqlite3_vfs_register(&powerCutVfs, 1);
}

// Replaces the whole model. Files opened under an earlier Watch must be closed first, as their
// inode numbers index the old list; files opened while nothing was watched stay unwatched.
void Watch(const QString& folder, std::function<void()> atCut) {
  Use();
  disk = Disk{};
  // WatchedName compares paths as text, so symbolic links are resolved here to match the full
  // paths SQLite opens.
  disk.folder = QDir(folder).canonicalPath() + QLatin1Char('/');
  disk.atCut = std::move(atCut);
  const QDir dir(disk.folder);
  for (const QString& name : dir.entryList(QDir::Files)) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    disk.inodes.push_back({file.readAll(), {}});
    disk.names.insert(name, int(disk.inodes.size() - 1));
  }
  disk.durableNames = disk.names;
  disk.watching = true;
}

void Stop() {
  disk.watching = false;
  disk.atCut = nullptr;
  sqlite3_vfs_unregister(&powerCutVfs);
  // Registered explicitly, because after an unregister SQLite does not promise which VFS becomes
  // the default.
  sqlite3_vfs_register(unixVfs, 1);
}

// Works on copies and leaves the model as it is, so one cut point can be asked for many outcomes.
// With Loss::Everything it draws nothing from `random`.
Files Survivors(Loss loss, QRandomGenerator& random) {
  QMap<QString, int> names = disk.durableNames;
  // How much of what was not synced gets through, this time.
  const double keep = loss == Loss::Everything ? 0.0 : 0.25 * (1 + random.bounded(3));
  const bool torn = loss == Loss::Some && random.bounded(2) == 1;
  if (loss == Loss::Some) {
    // The folder's changes reach the disk in the order they were made, up to some point.
    const size_t through = size_t(random.bounded(int(disk.pendingNames.size()) + 1));
    for (size_t i = 0; i < through; ++i) {
      const NameChange& change = disk.pendingNames[i];
      if (change.inode < 0) {
        names.remove(change.name);
      } else {
        names.insert(change.name, change.inode);
      }
    }
  }
  Files files;
  for (auto it = names.cbegin(); it != names.cend(); ++it) {
    // A name that got through without its writes yields an empty or partial file, and a deletion
    // that was lost brings the old contents back.
    const Inode& inode = disk.inodes[size_t(it.value())];
    QByteArray content = inode.durable;
    for (const Change& change : inode.pending) {
      if (keep == 0.0) break;
      if (change.truncate || !torn) {
        // Each change is drawn on its own, so a later write can survive while an earlier one is
        // lost. Truncations are never torn.
        if (random.generateDouble() < keep) Apply(content, change);
        continue;
      }
      // Torn: each sector the write touches is either all new or all old.
      const qint64 end = change.offset + change.data.size();
      for (qint64 at = change.offset; at < end;) {
        // Steps to the next sector boundary: 1000 bytes at offset 300 split into 300–511, 512–1023
        // and 1024–1299.
        const qint64 next = std::min(end, (at / kSector + 1) * kSector);
        if (random.generateDouble() < keep) {
          PutAt(content, at, change.data.constData() + (at - change.offset), next - at);
        }
        at = next;
      }
    }
    files.insert(it.key(), content);
  }
  return files;
}

}  // namespace powercut
