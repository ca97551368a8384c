// Back-up, restore and the automatic copy on close, each beside a bare piece of work doing the
// same with the same libraries:
//   back-up: SQLite's backup of the register, then libzip writing the same members (the
//     register, the help file, the background and every picture) at the same compression
//     (deflate at its fastest, pictures already compressed stored), under a temporary name,
//     synced and renamed as the program's is;
//   restore: the program's back-up unpacked by libzip under temporary names, each member's
//     SHA-256 checked against its manifest, the current register kept beside it, and all renamed
//     into place and synced;
//   the automatic copy: sqlite3's .backup of the register alone.
//   backup_bench REGISTER_FOLDER WORK_FOLDER [RUNS]

#include <fcntl.h>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <unistd.h>
#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "backup/backup_archive.h"
#include "backup/register_copy.h"
#include "bench_common.h"
#include "store/database.h"
#include "store/schema.h"

namespace {

// A register folder holding an empty register, as a new computer would have.
void FreshFolder(const QString& folder) {
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  store::Database db;
  store::OpenConnection(db, folder + QStringLiteral("/Zovizavuro.db"));
  store::CreateTables(db);
  store::CloseConnection(db);
}

void Report(const char* name, double program, double baseline) {
  std::printf("%s|%.0f|%.0f\n", name, program, baseline);
  std::fflush(stdout);
}

QByteArray Name(const QString& path) {
  return QFile::encodeName(path);
}

bool Sync(const QString& path) {
  const int fd = ::open(Name(path).constData(), O_RDONLY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// sqlite3's .backup: the whole file through the backup API in one step.
bool BareCopy(const QString& from, const QString& to) {
  sqlite3* source = nullptr;
  sqlite3* target = nullptr;
  bool ok = sqlite3_open_v2(Name(from).constData(), &source, SQLITE_OPEN_READONLY, nullptr) ==
                SQLITE_OK &&
            sqlite3_open(Name(to).constData(), &target) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
  }
  sqlite3_close(target);
  sqlite3_close(source);
  return ok;
}

bool AlreadyCompressed(const QString& name) {
  const QString suffix = QFileInfo(name).suffix().toLower();
  return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ||
         suffix == QLatin1String("png") || suffix == QLatin1String("gif");
}

// The bare back-up: the program's members, at its compression, written and synced as it does.
bool BareBackUp(const QString& folder, const QString& work, const QString& target) {
  const QString copy = work + QStringLiteral("/bare-copy.db");
  QFile::remove(copy);
  if (!BareCopy(folder + QStringLiteral("/Zovizavuro.db"), copy)) return false;
  QList<std::pair<QString, QString>> members{{QStringLiteral("Zovizavuro.db"), copy}};
  for (const char* extra : {"AssetHelp.txt", "Larkmoor_Mill.bmp"}) {
    const QString path = folder + QLatin1Char('/') + QLatin1String(extra);
    if (QFileInfo(path).isFile()) members.append({QLatin1String(extra), path});
  }
  const QDir images(folder + QStringLiteral("/Images"));
  for (const QString& file : images.entryList(QDir::Files, QDir::Name)) {
    members.append({QStringLiteral("Images/") + file, images.filePath(file)});
  }
  const QString part = work + QStringLiteral("/.bare.zip.part");
  QFile::remove(part);
  int error = 0;
  zip_t* archive = zip_open(Name(part).constData(), ZIP_CREATE | ZIP_EXCL, &error);
  if (!archive) return false;
  for (const auto& [name, path] : members) {
    zip_source_t* source = zip_source_file(archive, Name(path).constData(), 0, -1);
    const zip_int64_t index =
        source ? zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      zip_source_free(source);
      zip_discard(archive);
      return false;
    }
    zip_set_file_compression(archive, zip_uint64_t(index),
                             AlreadyCompressed(name) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 1);
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    return false;
  }
  const bool ok =
      Sync(part) && ::rename(Name(part).constData(), Name(target).constData()) == 0 && Sync(work);
  QFile::remove(copy);
  return ok;
}

// The bare restore: each member of the back-up unpacked under a temporary name and its sum
// checked against the manifest, the current register kept, then everything renamed into place.
bool BareRestore(const QString& zipFile, const QString& folder) {
  int error = 0;
  zip_t* archive = zip_open(Name(zipFile).constData(), ZIP_RDONLY, &error);
  if (!archive) return false;
  QByteArray manifestText;
  QByteArray buffer(1 << 20, Qt::Uninitialized);
  const auto readAll = [&](zip_int64_t index, QFile* out, EVP_MD_CTX* sum) {
    zip_file_t* member = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!member) return false;
    zip_int64_t n = 0;
    while ((n = zip_fread(member, buffer.data(), zip_uint64_t(buffer.size()))) > 0) {
      if (sum) EVP_DigestUpdate(sum, buffer.constData(), size_t(n));
      if (out) {
        out->write(buffer.constData(), n);
      } else {
        manifestText.append(buffer.constData(), n);
      }
    }
    zip_fclose(member);
    return n == 0;
  };
  bool ok = readAll(zip_name_locate(archive, "manifest.json", 0), nullptr, nullptr);
  const QJsonArray members =
      QJsonDocument::fromJson(manifestText).object().value(QStringLiteral("members")).toArray();
  QDir().mkpath(folder + QStringLiteral("/Images"));
  QList<std::pair<QString, QString>> renames;
  EVP_MD_CTX* sum = EVP_MD_CTX_new();
  for (const QJsonValue value : members) {
    if (!ok) break;
    const QJsonObject entry = value.toObject();
    const QString name = entry.value(QStringLiteral("name")).toString();
    const QString temporary = folder + QLatin1Char('/') + QFileInfo(name).path() +
                              QStringLiteral("/.restore-") + QFileInfo(name).fileName();
    QFile out(temporary);
    EVP_DigestInit_ex(sum, EVP_sha256(), nullptr);
    ok = out.open(QIODevice::WriteOnly) &&
         readAll(zip_name_locate(archive, name.toUtf8().constData(), 0), &out, sum);
    out.close();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(sum, digest, &length);
    ok = ok && QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex() ==
                   entry.value(QStringLiteral("sha256")).toString().toLatin1();
    renames.append({temporary, folder + QLatin1Char('/') + name});
  }
  EVP_MD_CTX_free(sum);
  zip_discard(archive);
  const QString live = folder + QStringLiteral("/Zovizavuro.db");
  ok = ok && QFile::copy(live, folder + QStringLiteral("/Zovizavuro-kept.db")) &&
       Sync(folder + QStringLiteral("/Zovizavuro-kept.db"));
  for (const auto& [from, to] : renames) {
    if (to == live) ok = ok && Sync(from);
    ok = ok && ::rename(Name(from).constData(), Name(to).constData()) == 0;
  }
  return ok && Sync(folder);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  QCoreApplication application(argc, argv);
  const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  const QString work = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
  const int runs = argc > 3 ? QByteArray(argv[3]).toInt() : 5;
  QDir().mkpath(work);
  const QString registerPath = folder + QStringLiteral("/Zovizavuro.db");
  store::Database db;
  if (store::OpenConnection(db, registerPath) != store::OpenResult::Opened) return 3;

  // Back-up, each run of the program beside a bare one, so that the disk's moods fall on both.
  const QString zipFile = work + QStringLiteral("/backup.zip");
  const QString plainZip = work + QStringLiteral("/plain.zip");
  std::vector<double> backUps, plainBackUps;
  for (int i = 0; i < runs; ++i) {
    QFile::remove(zipFile);
    backUps.push_back(MedianMs(1, [&] {
      if (!backup::WriteBackup(db, folder, QStringLiteral("bench"), zipFile).ok) std::exit(4);
    }));
    QFile::remove(plainZip);
    plainBackUps.push_back(MedianMs(1, [&] {
      if (!BareBackUp(folder, work, plainZip)) std::exit(5);
    }));
  }
  std::sort(backUps.begin(), backUps.end());
  std::sort(plainBackUps.begin(), plainBackUps.end());
  Report("back-up", backUps[backUps.size() / 2], plainBackUps[plainBackUps.size() / 2]);

  // Restore of the program's back-up into a register folder on another computer.
  const QString target = work + QStringLiteral("/restored");
  std::vector<double> restoreTimes, plainTimes;
  for (int i = 0; i < runs; ++i) {
    FreshFolder(target);
    store::Database live;
    store::OpenConnection(live, target + QStringLiteral("/Zovizavuro.db"));
    QElapsedTimer timer;
    timer.start();
    backup::StagedRestore staged = backup::CheckBackup(zipFile, target);
    if (!staged.error.isEmpty() || !backup::CommitRestore(staged, live).ok) return 6;
    restoreTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    store::CloseConnection(live);

    FreshFolder(target);
    timer.start();
    if (!BareRestore(zipFile, target)) return 7;
    plainTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(restoreTimes.begin(), restoreTimes.end());
  std::sort(plainTimes.begin(), plainTimes.end());
  Report("restore", restoreTimes[restoreTimes.size() / 2], plainTimes[plainTimes.size() / 2]);

  // The automatic copy on close, after a change.
  const QString copyFolder = work + QStringLiteral("/copies");
  const QString plainDb = work + QStringLiteral("/plain.db");
  store::Update(db, QStringLiteral("UPDATE assets SET MODELNO=MODELNO WHERE record=1"));
  const double automatic = MedianMs(runs, [&] {
    QDir(copyFolder + QStringLiteral("/Backups")).removeRecursively();
    QDir().mkpath(copyFolder);
    // The copy goes into the register folder's Backups/; measured in the work folder instead,
    // so the register's own folder is left as it is.
    if (!backup::MakeAutomaticCopy(copyFolder, db)) std::exit(8);
  });
  const double plainCopy = MedianMs(runs, [&] {
    QFile::remove(plainDb);
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {registerPath, QStringLiteral(".backup ") + plainDb});
    if (!sqlite.waitForFinished(-1) || sqlite.exitCode() != 0) std::exit(9);
  });
  Report("automatic copy", automatic, plainCopy);
  store::CloseConnection(db);
  if (qEnvironmentVariableIsEmpty("BACKUP_BENCH_KEEP")) QDir(work).removeRecursively();
  return 0;
}
