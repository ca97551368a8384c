// Back-up, restore and the automatic copy on close, each beside the plain tools doing the same
// work: sqlite3's .backup plus zip -r of the same pictures; unzip plus a copy of the register
// kept; sqlite3's .backup alone.
//   backup_bench REGISTER_FOLDER WORK_FOLDER [RUNS]

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

bool Run(const QString& program, const QStringList& arguments, const QString& folder = QString()) {
  QProcess process;
  if (!folder.isEmpty()) process.setWorkingDirectory(folder);
  process.start(program, arguments);
  return process.waitForFinished(-1) && process.exitCode() == 0;
}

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

  // Back-up.
  const QString zipFile = work + QStringLiteral("/backup.zip");
  const double backUp = MedianMs(runs, [&] {
    QFile::remove(zipFile);
    if (!backup::WriteBackup(db, folder, QStringLiteral("bench"), zipFile).ok) std::exit(4);
  });
  const QString plainDb = work + QStringLiteral("/plain.db");
  const QString plainZip = work + QStringLiteral("/plain.zip");
  const double plainBackUp = MedianMs(runs, [&] {
    QFile::remove(plainDb);
    QFile::remove(plainZip);
    if (!Run(QStringLiteral("sqlite3"), {registerPath, QStringLiteral(".backup ") + plainDb}) ||
        !Run(QStringLiteral("zip"),
             {QStringLiteral("-r"), QStringLiteral("-q"), plainZip, QStringLiteral("Images")},
             folder)) {
      std::exit(5);
    }
  });
  Report("back-up", backUp, plainBackUp);

  // Restore into a register folder on another computer.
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
    if (!Run(QStringLiteral("cp"), {target + QStringLiteral("/Zovizavuro.db"),
                                    target + QStringLiteral("/Zovizavuro-kept.db")}) ||
        !Run(QStringLiteral("unzip"), {QStringLiteral("-q"), QStringLiteral("-o"), plainZip,
                                       QStringLiteral("-d"), target}) ||
        !Run(QStringLiteral("cp"), {plainDb, target + QStringLiteral("/Zovizavuro.db")})) {
      return 7;
    }
    plainTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(restoreTimes.begin(), restoreTimes.end());
  std::sort(plainTimes.begin(), plainTimes.end());
  Report("restore", restoreTimes[restoreTimes.size() / 2], plainTimes[plainTimes.size() / 2]);

  // The automatic copy on close, after a change.
  const QString copyFolder = work + QStringLiteral("/copies");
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
    if (!Run(QStringLiteral("sqlite3"), {registerPath, QStringLiteral(".backup ") + plainDb})) {
      std::exit(9);
    }
  });
  Report("automatic copy", automatic, plainCopy);
  store::CloseConnection(db);
  if (qEnvironmentVariableIsEmpty("BACKUP_BENCH_KEEP")) QDir(work).removeRecursively();
  return 0;
}
