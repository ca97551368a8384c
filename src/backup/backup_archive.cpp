#include "backup/backup_archive.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "assets/asset_picture.h"
#include "backup/register_copy.h"
#include "backup/sha256.h"
#include "loans/check_pictures.h"
#include "store/columns.h"
#include "store/register_rebuild.h"

namespace backup {
namespace {

constexpr const char kProgramMark[] = "QUENDALE";
constexpr const char kContentsMark[] = "register back-up";
constexpr int kFormat = 1;
constexpr const char kHelpFileName[] = "AssetHelp.txt";
constexpr const char kBackgroundName[] = "Larkmoor_Mill.bmp";
// A manifest of 100,000 pictures stays well below this; anything larger is no manifest of ours.
constexpr qint64 kMostManifestBytes = qint64(64) * 1024 * 1024;
constexpr qint64 kChunk = 1 << 20;
// No member of a back-up is this large (2^53 bytes, the largest whole number a manifest's
// number holds exactly).
constexpr double kMostMemberBytes = 9007199254740992.0;

QByteArray Name(const QString& text) {
  return QFile::encodeName(text);
}

// Sums the first `size` bytes of an open file (all with -1); false when it cannot be read.
bool SumFile(QFile& file, qint64 size, Sha256& sum) {
  QByteArray buffer(kChunk, Qt::Uninitialized);
  qint64 left = size < 0 ? std::numeric_limits<qint64>::max() : size;
  while (left > 0) {
    const qint64 n = file.read(buffer.data(), std::min<qint64>(left, buffer.size()));
    if (n < 0) return false;
    if (n == 0) return size < 0;
    sum.Add(buffer.constData(), n);
    left -= n;
  }
  return true;
}

struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFile = std::unique_ptr<zip_file_t, ZipFileCloser>;

// SHA-256 of a file in hex, and its size; an empty result when it cannot be read.
QByteArray HashFile(const QString& path, qint64* size = nullptr) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  Sha256 sum;
  if (!SumFile(file, -1, sum)) return QByteArray();
  if (size) *size = file.size();
  return sum.Hex();
}

// The seal: the archive comment holds the SHA-256 of every byte before it, so a back-up that
// lost or changed even one byte anywhere (a member, a header, the directory) is known at once.
constexpr char kSealMark[] = "QUENDALE-SHA256:";
constexpr qint64 kSealSize = 16 + 64;
constexpr qint64 kEndRecordSize = 22;

// Pictures already compressed gain nothing from deflate; everything else shrinks well.
bool StoredAsIs(const QString& name) {
  const QString suffix = QFileInfo(name).suffix().toLower();
  return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ||
         suffix == QLatin1String("png") || suffix == QLatin1String("gif");
}

// A picture's file name as a member name: nothing a reader could take for a folder or a drive.
QString MemberFileName(const QString& fileName) {
  QString name = fileName;
  for (QChar& c : name) {
    if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char('/') ||
        c.unicode() < 32) {
      c = QLatin1Char('_');
    }
  }
  if (name.startsWith(QLatin1Char('.'))) name.replace(0, 1, QLatin1Char('_'));
  return name.isEmpty() ? QStringLiteral("picture") : name;
}

// Whether a member name would be written inside the register folder: relative, no "..", no
// empty part, no drive letter, either separator counted.
bool StaysInside(const QString& name) {
  if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
    return false;
  static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
  if (drive.match(name).hasMatch()) return false;
  static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
  for (const QString& part : name.split(separators)) {
    if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String(".")) return false;
  }
  return true;
}

// The longest file name the register folder's disk takes, in bytes.
constexpr qsizetype kMostNameBytes = 255;

// `base` + `tail`, `base` shortened (never `tail`) until the name fits on the disk.
QString FitName(QString base, const QString& tail) {
  const qsizetype tailBytes = QFile::encodeName(tail).size();
  while (!base.isEmpty() && QFile::encodeName(base).size() + tailBytes > kMostNameBytes) {
    base.chop(base.size() > 1 && base.back().isLowSurrogate() ? 2 : 1);
  }
  return base + tail;
}

// The members a back-up of ours holds. A back-up writes only these, and a restore takes only
// these: one check for both.
bool IsOurMember(const QString& name) {
  if (name == QLatin1String(store::kDatabaseFileName) || name == QLatin1String(kHelpFileName) ||
      name == QLatin1String(kBackgroundName)) {
    return true;
  }
  const QString images = QLatin1String(kImagesFolder) + QLatin1Char('/');
  if (!name.startsWith(images)) return false;
  const QString file = name.mid(images.size());
  return !file.isEmpty() && !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\')) &&
         !file.startsWith(QLatin1Char('.')) && QFile::encodeName(file).size() <= kMostNameBytes &&
         // A restored picture may need "-restored-N" beside a different file of its name; that
         // name is shortened to fit, so any name that fits restores.
         StaysInside(name);
}

// A temporary name in `folder`: `prefix`, a random part and the short `kind`, whatever the
// name of what it holds.
QString Unique(const QString& folder, const QString& prefix, const QString& kind) {
  return folder + prefix + QString::number(QRandomGenerator::global()->generate64(), 36) +
         QLatin1Char('-') + kind;
}

// How a condition check's picture is named among the pictures of a back-up's manifest: by its
// place below the register folder.
QString CheckPictureText(const QString& fileName) {
  return QLatin1String(kImagesFolder) + QLatin1Char('/') + fileName;
}

// The society name and asset count of a register file.
struct RegisterFacts {
  QString society;
  int assets = 0;
  QStringList pictures;       // distinct PICTURE texts
  QStringList checkPictures;  // the file names in Images/ of the condition checks' pictures
};

RegisterFacts ReadFacts(const QString& path, bool withPictures) {
  RegisterFacts facts;
  store::Database db;
  if (store::OpenConnection(db, path) != store::OpenResult::Opened) return facts;
  {
    store::Query query(db, QStringLiteral("SELECT ") + store::col::Society +
                               QStringLiteral(" FROM sundries WHERE ") + store::col::Record +
                               QStringLiteral("='1'"));
    while (query.Next()) facts.society = query.Text(0);
  }
  facts.assets = store::CountRows(db, store::CountAllStatement(store::AssetsTable()));
  if (withPictures) {
    store::Query query(db, QStringLiteral("SELECT DISTINCT ") + store::col::Picture +
                               QStringLiteral(" FROM assets WHERE ") + store::col::Picture +
                               QStringLiteral(" <> ''"));
    while (query.Next()) facts.pictures << query.Text(0);
    // Only names the program makes: a register's text never chooses a file outside Images/.
    store::Query checks(db, QStringLiteral("SELECT DISTINCT file_name FROM "
                                           "condition_check_pictures"));
    while (checks.Next()) {
      if (loans::IsCheckPictureName(checks.Text(0))) facts.checkPictures << checks.Text(0);
    }
  }
  store::CloseConnection(db);
  return facts;
}

struct Member {
  QString name;    // in the archive
  QString source;  // the file it comes from
  qint64 size = 0;
  QByteArray sha256;
  QStringList storedPaths;  // pictures: the PICTURE texts naming it
};

// Removes a file when it goes out of scope, unless kept.
struct TemporaryFile {
  QString path;
  explicit TemporaryFile(QString p) : path(std::move(p)) {}
  ~TemporaryFile() {
    if (!path.isEmpty()) QFile::remove(path);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
};

// A member's data as libzip reads it while writing the archive: the file, summed on the way,
// so that each byte is read once for the archive and once more only to check it.
struct SummingSource {
  Member* member;
  QFile file;
  Sha256 sum;
  qint64 read = 0;
  zip_error_t error;
  explicit SummingSource(Member* m) : member(m), file(m->source) { zip_error_init(&error); }
  ~SummingSource() { zip_error_fini(&error); }
};

zip_int64_t SummingSourceCall(void* state, void* data, zip_uint64_t length,
                              zip_source_cmd_t command) {
  auto* s = static_cast<SummingSource*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      s->file.close();
      if (!s->file.open(QIODevice::ReadOnly)) {
        zip_error_set(&s->error, ZIP_ER_OPEN, 0);
        return -1;
      }
      s->sum.Reset();
      s->read = 0;
      return 0;
    case ZIP_SOURCE_READ: {
      const qint64 n = s->file.read(static_cast<char*>(data), qint64(length));
      if (n < 0) {
        zip_error_set(&s->error, ZIP_ER_READ, 0);
        return -1;
      }
      s->sum.Add(static_cast<const char*>(data), n);
      s->read += n;
      return n;
    }
    case ZIP_SOURCE_CLOSE:
      s->file.close();
      s->member->size = s->read;
      s->member->sha256 = s->sum.Hex();
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &s->error);
      if (!stat) return -1;
      zip_stat_init(stat);
      const QFileInfo info(s->member->source);
      stat->size = zip_uint64_t(info.size());
      stat->mtime = time_t(info.lastModified().toSecsSinceEpoch());
      stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
      delete s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// The manifest, written last: made when libzip comes to it, once every member has been read
// and summed. A member not summed by then fails the back-up instead of listing a wrong sum.
struct ManifestSource {
  std::function<QByteArray()> make;
  QByteArray text;
  qint64 at = 0;
  zip_error_t error;
  explicit ManifestSource(std::function<QByteArray()> m) : make(std::move(m)) {
    zip_error_init(&error);
  }
  ~ManifestSource() { zip_error_fini(&error); }
};

zip_int64_t ManifestSourceCall(void* state, void* data, zip_uint64_t length,
                               zip_source_cmd_t command) {
  auto* s = static_cast<ManifestSource*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      s->text = s->make();
      s->at = 0;
      if (s->text.isEmpty()) {
        zip_error_set(&s->error, ZIP_ER_INTERNAL, 0);
        return -1;
      }
      return 0;
    case ZIP_SOURCE_READ: {
      const qint64 n = std::min<qint64>(qint64(length), s->text.size() - s->at);
      std::memcpy(data, s->text.constData() + s->at, size_t(n));
      s->at += n;
      return n;
    }
    case ZIP_SOURCE_CLOSE:
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &s->error);
      if (!stat) return -1;
      zip_stat_init(stat);  // its size is known only once it is made
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&s->error, data, length);
    case ZIP_SOURCE_FREE:
      delete s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

struct WriteState {
  const Progress* progress = nullptr;
  int base = 0;
  int files = 0;
  int total = 0;
  bool cancelled = false;
};

bool Step(WriteState& state, int done) {
  if (state.cancelled) return false;
  if (*state.progress && !(*state.progress)(done, state.total)) state.cancelled = true;
  return !state.cancelled;
}

void OnWriteProgress(zip_t*, double fraction, void* data) {
  auto* state = static_cast<WriteState*>(data);
  Step(*state, state->base + int(fraction * state->files));
}

int OnWriteCancel(zip_t*, void* data) {
  return static_cast<WriteState*>(data)->cancelled ? 1 : 0;
}

// Reads member `index` to its end: its size and sum must be the manifest's, and not one byte
// more than the manifest says is read. Writes it to `target` when one is given.
QString ReadMember(zip_t* archive, zip_uint64_t index, qint64 size, const QByteArray& sha256,
                   const QString& target) {
  QString damaged = QStringLiteral("The File Is Damaged");
  ZipFile member(zip_fopen_index(archive, index, 0));
  if (!member) return damaged;
  QFile out(target);
  if (!target.isEmpty() && !out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    return QStringLiteral("A File Could Not Be Written In The Register Folder");
  }
  Sha256 hash;
  QByteArray buffer(kChunk, Qt::Uninitialized);
  qint64 read = 0;
  for (;;) {
    const zip_int64_t n = zip_fread(member.get(), buffer.data(), zip_uint64_t(buffer.size()));
    if (n < 0) return damaged;
    if (n == 0) break;
    read += n;
    if (read > size) {
      return QStringLiteral("It Holds A File Larger Than Its Manifest Says");
    }
    hash.Add(buffer.constData(), n);
    if (!target.isEmpty() && out.write(buffer.constData(), n) != n) {
      return QStringLiteral("A File Could Not Be Written In The Register Folder (Disk Full?)");
    }
  }
  if (read != size || hash.Hex() != sha256) return damaged;
  if (!target.isEmpty() && !out.flush()) {
    return QStringLiteral("A File Could Not Be Written In The Register Folder (Disk Full?)");
  }
  return QString();
}

constexpr char kBackupLeftoverPrefix[] = ".QUENDALE-backup-";

void RemoveMatching(const QString& folder, const QStringList& patterns) {
  QDir dir(folder);
  if (!dir.exists()) return;
  for (const QString& stale : dir.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System)) {
    dir.remove(stale);
  }
}

// What a back-up written into `folder` leaves when it is stopped: the archive under its
// temporary name, and the file libzip writes that under first (".name.XXXXXX"); earlier builds
// named the archive ".<target>.zip.part".
void RemoveBackupLeftovers(const QString& folder) {
  RemoveMatching(folder, {QLatin1String(kBackupLeftoverPrefix) + QLatin1Char('*'),
                          QStringLiteral(".*.zip.part"), QStringLiteral(".*.zip.part.*")});
}

// A register file and whatever SQLite may have kept beside it.
void RemoveRegisterFile(const QString& path) {
  QFile::remove(path);
  for (const char* beside : {"-journal", "-wal", "-shm"})
    QFile::remove(path + QLatin1String(beside));
}

// How many threads sum and read back: a few, as the disk is shared by them all.
int Workers() {
  return std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
}

// Runs work(i, worker) for every i in [first, last) on Workers() threads, `worker` telling
// which; false when any returned false. Each call touches nothing shared but its own element
// and its worker's own things.
bool InParallel(qsizetype first, qsizetype last, const std::function<bool(qsizetype, int)>& work) {
  std::atomic<qsizetype> next{first};
  std::atomic<bool> ok{true};
  const auto run = [&](int worker) {
    for (qsizetype i = next++; i < last && ok; i = next++) {
      if (!work(i, worker)) ok = false;
    }
  };
  std::vector<std::thread> pool;
  for (int t = 1; t < Workers() && t < last - first; ++t) pool.emplace_back(run, t);
  run(0);
  for (std::thread& thread : pool) thread.join();
  return ok;
}

// Work in batches of this many files, the progress told between them.
constexpr qsizetype kBatch = 16;

// A file that begins as every SQLite database does: an automatic copy, or a register kept
// beside a restored one.
bool IsRegisterFile(const QString& path) {
  static constexpr char kHeader[] = "SQLite format 3";
  QFile file(path);
  return file.open(QIODevice::ReadOnly) &&
         file.read(sizeof kHeader) == QByteArray(kHeader, sizeof kHeader);
}

// A register file alone as what to restore: checked as a back-up's register is, and rebuilt in
// the program's own schema beside the register. It brings no pictures.
template <typename Refuse>
StagedRestore StageRegisterFile(const QString& path, StagedRestore& s, const Refuse& refuse) {
  if (const QString wrong = CheckRegisterFile(path); !wrong.isEmpty()) return refuse(wrong);
  const QString rebuilt = Unique(s.registerFolder, QStringLiteral(".Zovizavuro-restore-"),
                                 QStringLiteral("rebuilt.db"));
  const store::RebuildResult rebuild = store::RebuildRegister(path, rebuilt);
  if (!rebuild.Ok()) return refuse(RebuildProblemText(rebuild));
  s.temporaryRegister = rebuilt;
  const RegisterFacts facts = ReadFacts(s.temporaryRegister, false);
  s.society = facts.society;
  s.assets = facts.assets;
  s.made = QFileInfo(path).lastModified();
  return s;
}

}  // namespace

bool SealArchive(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  const qint64 size = file.size();
  if (size < kEndRecordSize || !file.seek(size - kEndRecordSize)) return false;
  const QByteArray end = file.read(kEndRecordSize);
  // An archive written without a comment ends with its end record.
  if (end.size() != kEndRecordSize || !end.startsWith(QByteArrayView("PK\x05\x06", 4)) ||
      end[20] != 0 || end[21] != 0) {
    return false;
  }
  if (!file.seek(size - 2)) return false;
  const char length[2] = {char(kSealSize & 0xff), char(kSealSize >> 8)};
  if (file.write(length, 2) != 2 || !file.flush() || !file.seek(0)) return false;
  Sha256 sum;
  if (!SumFile(file, size, sum)) return false;
  const QByteArray seal = QByteArray(kSealMark) + sum.Hex();
  return file.seek(size) && file.write(seal) == seal.size() && file.flush();
}

bool SealHolds(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  const qint64 body = size - kSealSize;
  if (body < kEndRecordSize || !file.seek(body - kEndRecordSize)) return false;
  const QByteArray end = file.read(kEndRecordSize);
  const QByteArray seal = file.read(kSealSize);
  if (!end.startsWith(QByteArrayView("PK\x05\x06", 4)) || uchar(end[20]) != (kSealSize & 0xff) ||
      uchar(end[21]) != (kSealSize >> 8) || !seal.startsWith(kSealMark) || !file.seek(0)) {
    return false;
  }
  Sha256 sum;
  return SumFile(file, body, sum) && sum.Hex() == seal.mid(16);
}

QString DefaultBackupName(const QString& society, const QDateTime& when) {
  QString name;
  for (const QChar c : society) {
    const bool plain = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                       (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                       (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    if (plain) {
      name += c;
    } else if (!name.isEmpty() && !name.endsWith(QLatin1Char('-'))) {
      name += QLatin1Char('-');
    }
  }
  while (name.endsWith(QLatin1Char('-'))) name.chop(1);
  if (name.isEmpty()) name = QStringLiteral("REGISTER");
  return QStringLiteral("QUENDALE-") + name + QLatin1Char('-') +
         when.toString(QStringLiteral("yyyy-MM-dd-HHmm")) + QStringLiteral(".zip");
}

BackupResult WriteBackup(store::Database& db, const QString& registerFolder,
                         const QString& versionText, const QString& target,
                         const Progress& progress) {
  BackupResult result;
  const QString folder = QDir(registerFolder).absolutePath() + QLatin1Char('/');
  const QFileInfo targetInfo(target);
  const QDir targetDir = targetInfo.absoluteDir();
  if (!targetDir.exists()) {
    result.error = QStringLiteral("The Folder ") + QDir::toNativeSeparators(targetDir.path()) +
                   QStringLiteral(" Does Not Exist");
    return result;
  }

  // What a back-up stopped by a power cut left behind, then the register as it stands now,
  // copied while the program runs.
  CleanLeftovers(folder);
  TemporaryFile copy(
      Unique(folder, QStringLiteral(".Zovizavuro-backup-"), QStringLiteral("copy.db")));
  if (!CopyRegister(db, copy.path)) {
    result.error = QStringLiteral("The Register Could Not Be Copied");
    return result;
  }
  // The integrity check reads the whole copy; it runs beside the summing and the writing, and
  // its verdict is waited for before the back-up takes its name.
  std::future<QString> registerCheck = std::async(std::launch::async, CheckRegisterFile, copy.path);
  const auto checkedRegister = [&registerCheck] {
    return registerCheck.valid() ? registerCheck.get() : QString();
  };
  struct WaitForCheck {
    std::future<QString>& check;
    ~WaitForCheck() {
      if (check.valid()) check.wait();  // before the copy it reads is removed
    }
  } waitForCheck{registerCheck};
  const RegisterFacts facts = ReadFacts(copy.path, true);
  result.assets = facts.assets;

  QList<Member> members;
  members.append({QLatin1String(store::kDatabaseFileName), copy.path});
  for (const char* extra : {kHelpFileName, kBackgroundName}) {
    const QString path = folder + QLatin1String(extra);
    if (QFileInfo(path).isFile()) members.append({QLatin1String(extra), path});
  }
  // Each picture file once, however many assets name it and however they spell its path.
  QHash<QString, qsizetype> byFile;
  QSet<QString> taken;
  // The condition checks' pictures are named by their place below the register folder.
  QList<std::pair<QString, QString>> named;  // the stored text, the file it names
  for (const QString& stored : facts.pictures) {
    named.append({stored, assets::PictureFileToLoad(stored, folder)});
  }
  for (const QString& name : facts.checkPictures) {
    const QString file = folder + QLatin1String(kImagesFolder) + QLatin1Char('/') + name;
    named.append({CheckPictureText(name), QFileInfo(file).isFile() ? file : QString()});
  }
  for (const auto& [stored, file] : named) {
    if (file.isEmpty()) {
      result.missingPictures << stored;
      continue;
    }
    const QString canonical = QFileInfo(file).canonicalFilePath();
    if (const auto it = byFile.constFind(canonical); it != byFile.cend()) {
      members[*it].storedPaths << stored;
      continue;
    }
    const QFileInfo info(canonical);
    const QString base = MemberFileName(info.completeBaseName());
    const QString suffix =
        info.suffix().isEmpty() ? QString() : QLatin1Char('.') + MemberFileName(info.suffix());
    QString name = FitName(base, suffix);
    for (int n = 2; taken.contains(name.toLower()); ++n) {
      name = FitName(base, QLatin1Char('-') + QString::number(n) + suffix);
    }
    taken.insert(name.toLower());
    byFile.insert(canonical, members.size());
    members.append(
        {QLatin1String(kImagesFolder) + QLatin1Char('/') + name, canonical, 0, {}, {stored}});
  }
  result.pictures = int(byFile.size());
  // Only what a restore takes: a back-up that is called checked restores.
  for (const Member& m : members) {
    if (!IsOurMember(m.name)) {
      result.error = QStringLiteral("A Picture Has A Name No Back-Up Can Hold: ") + m.source;
      return result;
    }
  }

  WriteState state{&progress, 0, int(members.size()), 2 * int(members.size())};
  const QDateTime made = QDateTime::currentDateTime();
  QByteArray manifestWritten;
  const auto makeManifest = [&]() -> QByteArray {
    QJsonArray list;
    for (const Member& m : members) {
      if (m.sha256.isEmpty()) return QByteArray();
      QJsonObject entry{{QStringLiteral("name"), m.name},
                        {QStringLiteral("size"), double(m.size)},
                        {QStringLiteral("sha256"), QString::fromLatin1(m.sha256)}};
      if (!m.storedPaths.isEmpty()) {
        entry.insert(QStringLiteral("pictureOf"), QJsonArray::fromStringList(m.storedPaths));
      }
      list.append(entry);
    }
    manifestWritten =
        QJsonDocument(QJsonObject{{QStringLiteral("program"), QLatin1String(kProgramMark)},
                                  {QStringLiteral("contents"), QLatin1String(kContentsMark)},
                                  {QStringLiteral("format"), kFormat},
                                  {QStringLiteral("version"), versionText},
                                  {QStringLiteral("made"), made.toString(Qt::ISODate)},
                                  {QStringLiteral("society"), facts.society},
                                  {QStringLiteral("assets"), facts.assets},
                                  {QStringLiteral("pictures"), result.pictures},
                                  {QStringLiteral("members"), list}})
            .toJson(QJsonDocument::Indented);
    return manifestWritten;
  };
  // Written under a name nobody takes for a back-up, and renamed once read back and found whole.
  // What a back-up into this folder left when it was stopped.
  RemoveBackupLeftovers(targetDir.path());
  // Short whatever the target's name, with room for the name libzip writes it under first.
  TemporaryFile part(Unique(targetDir.path() + QLatin1Char('/'),
                            QLatin1String(kBackupLeftoverPrefix), QStringLiteral("part.zip")));
  const QString cannotWrite = QStringLiteral("The Back-Up Could Not Be Written To ") +
                              QDir::toNativeSeparators(targetDir.path()) +
                              QStringLiteral("\r(Full Or Removed Disk, Or No Permission)");
  {
    int error = 0;
    Zip archive(zip_open(Name(part.path).constData(), ZIP_CREATE | ZIP_EXCL, &error));
    if (!archive) {
      result.error = cannotWrite;
      return result;
    }
    for (Member& m : members) {
      auto* state = new SummingSource(&m);
      zip_source_t* source = zip_source_function(archive.get(), SummingSourceCall, state);
      if (!source) {
        delete state;
        result.error = cannotWrite;
        return result;
      }
      const zip_int64_t index =
          zip_file_add(archive.get(), m.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
      if (index < 0) {
        zip_source_free(source);
        result.error = cannotWrite;
        return result;
      }
      // A plain file to whoever unpacks it by hand.
      zip_file_set_external_attributes(archive.get(), zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                       zip_uint32_t(S_IFREG | 0644) << 16);
      // The fastest deflate: a back-up is written far more often than it is read.
      zip_set_file_compression(archive.get(), zip_uint64_t(index),
                               StoredAsIs(m.name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 1);
    }
    auto* manifestState = new ManifestSource(makeManifest);
    zip_source_t* source = zip_source_function(archive.get(), ManifestSourceCall, manifestState);
    if (!source) delete manifestState;
    if (!source || zip_file_add(archive.get(), kManifestName, source, ZIP_FL_ENC_UTF_8) < 0) {
      if (source) zip_source_free(source);
      result.error = cannotWrite;
      return result;
    }
    zip_register_progress_callback_with_state(archive.get(), 0.001, OnWriteProgress, nullptr,
                                              &state);
    zip_register_cancel_callback_with_state(archive.get(), OnWriteCancel, nullptr, &state);
    if (zip_close(archive.get()) != 0) {
      result.cancelled = state.cancelled;
      if (!state.cancelled) result.error = cannotWrite;
      const int code = zip_error_code_zip(zip_get_error(archive.get()));
      for (const Member& m : members) {
        if (!state.cancelled && m.sha256.isEmpty() &&
            (code == ZIP_ER_OPEN || code == ZIP_ER_READ)) {
          result.error = QStringLiteral("A File Could Not Be Read: ") + m.source;
          break;
        }
      }
      return result;  // the archive is discarded with what libzip wrote so far
    }
    static_cast<void>(archive.release());  // zip_close freed it
  }
  if (state.cancelled) {
    result.cancelled = true;
    return result;
  }

  // Read back: every member whole, with the sum the manifest gives it; each thread reads
  // through an archive handle of its own.
  {
    int error = 0;
    Zip archive(zip_open(Name(part.path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    bool whole = archive && zip_get_num_entries(archive.get(), 0) == members.size() + 1;
    std::vector<Zip> readers;
    for (int t = 0; whole && t < Workers(); ++t) {
      int readerError = 0;
      readers.emplace_back(zip_open(Name(part.path).constData(), ZIP_RDONLY, &readerError));
      whole = readers.back() != nullptr;
    }
    const auto readMember = [&](qsizetype i, int worker) {
      zip_t* reader = readers[size_t(worker)].get();
      const zip_int64_t index = zip_name_locate(reader, members[i].name.toUtf8().constData(), 0);
      return index >= 0 &&
             ReadMember(reader, zip_uint64_t(index), members[i].size, members[i].sha256, QString())
                 .isEmpty();
    };
    if (whole) {
      zip_stat_t stat;
      zip_stat_init(&stat);
      whole = zip_stat(archive.get(), kManifestName, 0, &stat) == 0 &&
              stat.size == zip_uint64_t(manifestWritten.size());
      ZipFile file(whole ? zip_fopen(archive.get(), kManifestName, 0) : nullptr);
      QByteArray back(manifestWritten.size(), Qt::Uninitialized);
      whole = file &&
              zip_fread(file.get(), back.data(), zip_uint64_t(back.size())) ==
                  zip_int64_t(back.size()) &&
              back == manifestWritten;
    }
    for (qsizetype first = 0; whole && first < members.size(); first += kBatch) {
      if (!Step(state, int(members.size() + first))) break;
      whole = InParallel(first, std::min(first + kBatch, members.size()), readMember);
    }
    if (state.cancelled) {
      result.cancelled = true;
      return result;
    }
    if (!whole) {
      result.error = QStringLiteral("The Back-Up Did Not Read Back Whole From ") +
                     QDir::toNativeSeparators(targetDir.path());
      return result;
    }
  }
  if (const QString wrong = checkedRegister(); !wrong.isEmpty()) {
    result.error = QStringLiteral("The Register Did Not Pass Its Check: ") + wrong;
    return result;
  }
  if (!SealArchive(part.path) || !SealHolds(part.path) || !SyncFile(part.path) ||
      !ReplaceFile(part.path, targetInfo.absoluteFilePath())) {
    result.error = cannotWrite;
    return result;
  }
  part.path.clear();
  SyncFolder(targetDir.path());
  Step(state, state.total);
  result.ok = true;
  return result;
}

void CleanLeftovers(const QString& registerFolder) {
  const QString folder = QDir(registerFolder).absolutePath() + QLatin1Char('/');
  RemoveMatching(folder, {QStringLiteral(".Zovizavuro-restore-*"), QStringLiteral(".restore-*"),
                          QStringLiteral(".Zovizavuro-backup-*"),
                          QStringLiteral(".Zovizavuro-before-restore-*.part")});
  RemoveBackupLeftovers(folder);
  RemoveMatching(folder + QLatin1String(kImagesFolder), {QStringLiteral(".restore-*")});
  RemoveMatching(folder + QLatin1String(kAutomaticCopiesFolder),
                 {QStringLiteral(".Zovizavuro-*.part")});
}

StagedRestore CheckBackup(const QString& path, const QString& registerFolder,
                          const Progress& progress) {
  StagedRestore s;
  s.registerFolder = QDir(registerFolder).absolutePath() + QLatin1Char('/');
  const auto refuse = [&s](const QString& why) {
    DiscardRestore(s);
    s.error = why;
    return s;
  };
  const QString foreign = QStringLiteral("It Is Not A QUENDALE Back-Up");
  const QString damaged = QStringLiteral("The File Is Damaged Or Incomplete");
  const QString outside =
      QStringLiteral("It Holds A File That Would Be Written Outside The Register Folder:\r");

  // What an earlier restore left when it was stopped.
  CleanLeftovers(s.registerFolder);
  QDir folder(s.registerFolder);
  QDir images(folder.filePath(QLatin1String(kImagesFolder)));

  if (!QFileInfo(path).isFile()) return refuse(QStringLiteral("The File Cannot Be Read"));
  if (IsRegisterFile(path)) return StageRegisterFile(path, s, refuse);
  if (!SealHolds(path)) {
    // A whole zip without a manifest is somebody else's; anything else lost bytes on the way.
    int error = 0;
    Zip other(zip_open(Name(path).constData(), ZIP_RDONLY, &error));
    if (other && zip_name_locate(other.get(), kManifestName, 0) < 0) return refuse(foreign);
    if (!other && error == ZIP_ER_NOZIP) {
      return refuse(damaged + QStringLiteral(", Or It Is Not A QUENDALE Back-Up"));
    }
    return refuse(damaged);
  }
  int error = 0;
  Zip archive(zip_open(Name(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive)
    return refuse(error == ZIP_ER_NOZIP ? foreign + QStringLiteral(" (Or It Is Incomplete)")
                                        : damaged);

  // The manifest first: without it the file is somebody else's.
  const zip_int64_t manifestIndex = zip_name_locate(archive.get(), kManifestName, 0);
  if (manifestIndex < 0) return refuse(foreign);
  QByteArray manifestText;
  {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), zip_uint64_t(manifestIndex), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || stat.size > zip_uint64_t(kMostManifestBytes)) {
      return refuse(foreign);
    }
    ZipFile file(zip_fopen_index(archive.get(), zip_uint64_t(manifestIndex), 0));
    if (!file) return refuse(damaged);
    manifestText.resize(qsizetype(stat.size) + 1);
    const zip_int64_t n =
        zip_fread(file.get(), manifestText.data(), zip_uint64_t(manifestText.size()));
    if (n != zip_int64_t(stat.size)) return refuse(damaged);
    manifestText.resize(qsizetype(n));
  }
  QJsonParseError parseError;
  const QJsonObject manifest = QJsonDocument::fromJson(manifestText, &parseError).object();
  if (parseError.error != QJsonParseError::NoError ||
      manifest.value(QStringLiteral("program")).toString() != QLatin1String(kProgramMark) ||
      manifest.value(QStringLiteral("contents")).toString() != QLatin1String(kContentsMark)) {
    return refuse(foreign);
  }
  if (manifest.value(QStringLiteral("format")).toInt() != kFormat) {
    return refuse(QStringLiteral("It Was Written By A Later Version Of The Program"));
  }
  s.society = manifest.value(QStringLiteral("society")).toString();
  s.made = QDateTime::fromString(manifest.value(QStringLiteral("made")).toString(), Qt::ISODate);
  s.assets = manifest.value(QStringLiteral("assets")).toInt();

  QHash<QString, Member> listed;
  qint64 totalBytes = 0;
  for (const QJsonValue value : manifest.value(QStringLiteral("members")).toArray()) {
    const QJsonObject entry = value.toObject();
    Member m;
    m.name = entry.value(QStringLiteral("name")).toString();
    const double size = entry.value(QStringLiteral("size")).toDouble(-1);
    // Converted only when it is a whole number a file can have: 1e300 is no size.
    if (!(size >= 0 && size <= kMostMemberBytes) || size != std::floor(size))
      return refuse(foreign);
    m.size = qint64(size);
    m.sha256 = entry.value(QStringLiteral("sha256")).toString().toLatin1();
    for (const QJsonValue p : entry.value(QStringLiteral("pictureOf")).toArray())
      m.storedPaths << p.toString();
    if (!StaysInside(m.name)) return refuse(outside + m.name);
    if (!IsOurMember(m.name) || listed.contains(m.name) || size < 0 || double(m.size) != size ||
        m.sha256.size() != 64) {
      return refuse(foreign);
    }
    totalBytes += m.size;
    listed.insert(m.name, m);
  }
  if (!listed.contains(QLatin1String(store::kDatabaseFileName))) return refuse(foreign);

  // Every member: a plain file the manifest lists, inside the folder, of the manifest's size.
  const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
  QHash<QString, zip_uint64_t> indexOf;
  for (zip_int64_t i = 0; i < entries; ++i) {
    const char* raw = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (!raw) return refuse(damaged);
    const QString name = QString::fromUtf8(raw);
    if (!StaysInside(name)) return refuse(outside + name);
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive.get(), zip_uint64_t(i), 0, &system, &attributes) ==
            0 &&
        system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) != 0 &&
        ((attributes >> 16) & S_IFMT) != S_IFREG) {
      return refuse(QStringLiteral("It Holds A Link Or Other Special File:\r") + name);
    }
    if (indexOf.contains(name)) return refuse(foreign);
    indexOf.insert(name, zip_uint64_t(i));
    if (name == QLatin1String(kManifestName)) continue;
    const auto it = listed.constFind(name);
    if (it == listed.cend()) return refuse(foreign);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE)) {
      return refuse(damaged);
    }
    if (stat.size > zip_uint64_t(it->size)) {
      return refuse(QStringLiteral("It Holds A File Larger Than Its Manifest Says:\r") + name);
    }
    if (stat.size != zip_uint64_t(it->size)) return refuse(damaged);
  }
  if (indexOf.size() != listed.size() + 1) return refuse(damaged);
  const QStorageInfo disk(s.registerFolder);
  if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < totalBytes + kChunk) {
    return refuse(QStringLiteral("There Is Not Enough Room On The Disk Of The Register Folder"));
  }

  // Unpack and check each under a temporary name; the register first.
  QStringList order{QLatin1String(store::kDatabaseFileName)};
  for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
    if (it.key() != order.first()) order << it.key();
  }
  const int total = int(order.size());
  std::future<QString> registerCheck;
  for (int i = 0; i < total; ++i) {
    if (progress && !progress(i, total)) {
      refuse(QStringLiteral("The Restore Was Cancelled"));
      s.cancelled = true;
      return s;
    }
    const Member& m = listed[order[i]];
    QString temporary;
    if (m.name == QLatin1String(store::kDatabaseFileName)) {
      temporary = Unique(s.registerFolder, QStringLiteral(".Zovizavuro-restore-"),
                         QStringLiteral("register.db"));
      s.temporaryRegister = temporary;
    } else if (m.name.startsWith(QLatin1String(kImagesFolder) + QLatin1Char('/'))) {
      if (!images.exists()) {
        if (!folder.mkdir(QLatin1String(kImagesFolder))) {
          return refuse(QStringLiteral("The Images Folder Could Not Be Made"));
        }
        s.madeImagesFolder = true;
      }
      temporary = Unique(images.path() + QLatin1Char('/'), QStringLiteral(".restore-"),
                         QStringLiteral("picture"));
      s.pictures.append({m.name, temporary, m.sha256, m.storedPaths});
    } else {
      temporary = Unique(s.registerFolder, QStringLiteral(".restore-"), QStringLiteral("file"));
      s.extras.append({temporary, m.name});
    }
    const QString wrong =
        ReadMember(archive.get(), indexOf.value(m.name), m.size, m.sha256, temporary);
    if (!wrong.isEmpty()) return refuse(wrong + QStringLiteral(":\r") + m.name);
    // The register's integrity check runs beside the unpacking of the pictures.
    if (i == 0) registerCheck = std::async(std::launch::async, CheckRegisterFile, temporary);
  }
  if (const QString wrong = registerCheck.get(); !wrong.isEmpty()) return refuse(wrong);
  // Of the archive's register only the rows of the known tables come in, into a register of
  // the program's own schema: no trigger, view or setting of the file is carried.
  const QString archived = s.temporaryRegister;
  const QString rebuilt = Unique(s.registerFolder, QStringLiteral(".Zovizavuro-restore-"),
                                 QStringLiteral("rebuilt.db"));
  const store::RebuildResult rebuild = store::RebuildRegister(archived, rebuilt);
  RemoveRegisterFile(archived);
  s.temporaryRegister = rebuild.Ok() ? rebuilt : QString();
  if (!rebuild.Ok()) return refuse(RebuildProblemText(rebuild));
  const RegisterFacts facts = ReadFacts(s.temporaryRegister, false);
  if (facts.assets != s.assets || facts.society != s.society) return refuse(damaged);
  if (progress) progress(total, total);
  return s;
}

void DiscardRestore(StagedRestore& staged) {
  if (!staged.temporaryRegister.isEmpty()) RemoveRegisterFile(staged.temporaryRegister);
  for (const StagedPicture& p : staged.pictures) QFile::remove(p.temporary);
  for (const auto& extra : staged.extras) QFile::remove(extra.first);
  if (staged.madeImagesFolder) QDir(staged.registerFolder).rmdir(QLatin1String(kImagesFolder));
  staged.temporaryRegister.clear();
  staged.pictures.clear();
  staged.extras.clear();
  staged.madeImagesFolder = false;
}

RestoreResult CommitRestore(StagedRestore& staged, store::Database& db) {
  RestoreResult result;
  const QString folder = staged.registerFolder;
  const QString images = folder + QLatin1String(kImagesFolder) + QLatin1Char('/');

  // The pictures into Images/, beside whatever is there.
  QHash<QString, QString> newPath;
  for (const StagedPicture& p : staged.pictures) {
    const QFileInfo name(p.member.mid(7));
    QString target = images + name.fileName();
    for (int n = 1;; ++n) {
      if (QFile::rename(p.temporary, target)) break;  // never replaces an existing file
      if (!QFileInfo::exists(target)) {
        result.error = QStringLiteral("A Picture Could Not Be Put Into ") + images;
        DiscardRestore(staged);
        return result;
      }
      if (HashFile(target) == p.sha256) {
        QFile::remove(p.temporary);  // the same picture is there already
        break;
      }
      target = images + FitName(name.completeBaseName(),
                                QStringLiteral("-restored-") + QString::number(n) +
                                    (name.suffix().isEmpty() ? QString()
                                                             : QLatin1Char('.') + name.suffix()));
      if (n == 1) ++result.renamedPictures;
    }
    // On the disk before the register that names it: after a power cut the restored register
    // never points at an empty picture.
    if (!SyncFile(target)) {
      result.error = QStringLiteral("A Picture Could Not Be Put Into ") + images;
      DiscardRestore(staged);
      return result;
    }
    ++result.pictures;
    for (const QString& stored : p.storedPaths)
      newPath.insert(stored, QDir::toNativeSeparators(target));
  }
  if (!staged.pictures.isEmpty()) {
    SyncFolder(images);
    if (staged.madeImagesFolder) SyncFolder(folder);
  }
  staged.pictures.clear();

  // Each restored asset's PICTURE at its file, in one transaction on the restored register.
  {
    store::Database restored;
    bool ok =
        store::OpenConnection(restored, staged.temporaryRegister) == store::OpenResult::Opened &&
        store::Update(restored, QStringLiteral("BEGIN IMMEDIATE")).ok;
    QList<std::pair<QString, QString>> changes;
    if (ok) {
      store::Query query(restored, QStringLiteral("SELECT ") + store::col::Record +
                                       QStringLiteral(", ") + store::col::Picture +
                                       QStringLiteral(" FROM assets WHERE ") + store::col::Picture +
                                       QStringLiteral(" <> ''"));
      while (query.Next()) {
        const auto it = newPath.constFind(query.Text(1));
        if (it != newPath.cend() && *it != query.Text(1)) changes.append({query.Text(0), *it});
      }
      ok = !query.Failed();
    }
    for (const auto& [record, path] : changes) {
      if (!ok) break;
      ok =
          store::Update(restored,
                        QStringLiteral("UPDATE assets SET ") + store::col::Picture +
                            QStringLiteral("=? WHERE ") + store::col::Record + QStringLiteral("=?"),
                        {path, record})
              .ok;
    }
    // A check's picture that took a new name beside a different file of its own.
    QList<std::pair<QString, QString>> renamed;  // picture key, new file name
    if (ok) {
      store::Query query(restored,
                         QStringLiteral("SELECT picture, file_name FROM condition_check_pictures"));
      while (query.Next()) {
        const auto it = newPath.constFind(CheckPictureText(query.Text(1)));
        if (it == newPath.cend()) continue;
        const QString name = QFileInfo(*it).fileName();
        if (name != query.Text(1)) renamed.append({query.Text(0), name});
      }
      ok = !query.Failed();
    }
    for (const auto& [picture, name] : renamed) {
      if (!ok) break;
      ok = store::Update(restored,
                         QStringLiteral("UPDATE condition_check_pictures SET file_name=? "
                                        "WHERE picture=?"),
                         {name, picture})
               .ok;
    }
    ok = ok && store::Update(restored, QStringLiteral("COMMIT")).ok;
    if (!ok && restored.IsOpen()) store::Update(restored, QStringLiteral("ROLLBACK"));
    store::CloseConnection(restored);
    if (!ok) {
      result.error = QStringLiteral("The Restored Register Could Not Be Prepared");
      DiscardRestore(staged);
      return result;
    }
  }

  // The current register stays beside the restored one, under a name of its own.
  const QString live = folder + QLatin1String(store::kDatabaseFileName);
  const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmm"));
  QString kept = QStringLiteral("Zovizavuro-before-restore-") + stamp + QStringLiteral(".db");
  for (int n = 2; QFileInfo::exists(folder + kept); ++n) {
    kept = QStringLiteral("Zovizavuro-before-restore-%1-%2.db").arg(stamp).arg(n);
  }
  if (db.IsOpen() || QFileInfo::exists(live)) {
    const QString part = folder + QLatin1Char('.') + kept + QStringLiteral(".part");
    QFile::remove(part);
    // A sound register is copied as it stands; a damaged one, which SQLite cannot read whole,
    // byte for byte, and failing that it keeps its bytes under the new name as a second link.
    bool copied = db.IsOpen() && !db.damaged && CopyRegister(db, part);
    if (!copied) {
      QFile::remove(part);
      copied = QFile::copy(live, part);
    }
    if (!copied) {
      QFile::remove(part);
      copied =
          ::link(QFile::encodeName(live).constData(), QFile::encodeName(part).constData()) == 0;
    }
    if (!copied || !SyncFile(part) || !ReplaceFile(part, folder + kept)) {
      QFile::remove(part);
      result.error = QStringLiteral(
          "The Current Register Could Not Be Kept Beside The Restored "
          "One, So Nothing Was Replaced");
      DiscardRestore(staged);
      return result;
    }
    result.keptAs = kept;
  }

  // The help file and the background picture only where the folder has none.
  for (const auto& [temporary, name] : staged.extras) {
    if (QFileInfo::exists(folder + name) || !QFile::rename(temporary, folder + name)) {
      QFile::remove(temporary);
    } else {
      SyncFile(folder + name);
    }
  }
  staged.extras.clear();

  // The one step that changes the register: a rename, so it is the old one or the new one.
  store::CloseConnection(db);
  for (const char* leftover : {"-journal", "-wal", "-shm"})
    QFile::remove(live + QLatin1String(leftover));
  if (!SyncFile(staged.temporaryRegister) || !ReplaceFile(staged.temporaryRegister, live)) {
    result.error = QStringLiteral("The Restored Register Could Not Be Put In Place");
    DiscardRestore(staged);
    return result;
  }
  staged.temporaryRegister.clear();
  SyncFolder(folder);
  NoteRegisterReplaced();
  result.ok = true;
  return result;
}

}  // namespace backup
