// Spreadsheets in and out, each beside a bare piece of work doing the same in the same run:
//   import of the register's CSV (read, mapped, every row checked, one transaction) beside
//     sqlite3's own .import of the same file into a plain table, and beside a bare loop writing
//     the same rows into a register like the program's, indexes, full-text index and all;
//   CSV export beside a plain loop writing the same statement's rows with the same quoting;
//   XLSX export beside libxlsxwriter writing the same cells.
//   exchange_bench REGISTER_FOLDER [RUNS] [import | export]
// Prints one line per measurement: name|program ms|baseline ms.
//   exchange_bench SHEET.csv 1 sheet
// imports one sheet into an empty register as the import window does (the file read a block at
// a time, the rows checked and written in one pass) and prints: rows|milliseconds|peak memory in
// MB|file size in MB.

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_common.h"
#include "exchange/csv_reader.h"
#include "exchange/import_rows.h"
#include "exchange/sheet_export.h"
#include "records/sheet_fields.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "store/columns.h"
#include "store/database.h"
#include "store/schema.h"

namespace {

const QString kAll = QStringLiteral("SELECT ") + store::AssetsTable().ColumnList() +
                     QStringLiteral(" FROM assets ORDER BY record ASC");

bool NoCancel(int) {
  return true;
}

void Export(const QString& path, exchange::SheetType type) {
  exchange::ExportRequest request{.sql = kAll, .type = type, .path = path};
  if (!exchange::ExportAssets(shell::App().DatabaseId, request, NoCancel).ok) {
    std::fprintf(stderr, "export failed\n");
  }
}

// The bare CSV loop: the statement's texts by position, quoted as RFC 4180 asks.
void BareCsv(sqlite3* db, const char* path) {
  FILE* out = std::fopen(path, "wb");
  std::fputs("\xEF\xBB\xBF", out);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, kAll.toUtf8().constData(), -1, &s, nullptr);
  const int columns = sqlite3_column_count(s);
  std::string line;
  while (sqlite3_step(s) == SQLITE_ROW) {
    line.clear();
    for (int c = 0; c < columns; ++c) {
      if (c) line += ',';
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
      if (!text) continue;
      const std::string value(text);
      if (!value.empty() &&
          (value[0] == '=' || value[0] == '+' || value[0] == '-' || value[0] == '@')) {
        line += '\'';
      }
      if (value.find_first_of(",\"\r\n") == std::string::npos) {
        line += value;
        continue;
      }
      line += '"';
      for (const char ch : value) {
        if (ch == '"') line += '"';
        line += ch;
      }
      line += '"';
    }
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), out);
  }
  sqlite3_finalize(s);
  std::fclose(out);
}

// Bare libxlsxwriter: the same cells (numbers for amounts, dates for dates, strings for the
// rest) with the same formats.
void BareXlsx(sqlite3* db, const char* path) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(path, &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Asset Items");
  lxw_format* money = workbook_add_format(book);
  format_set_num_format(money, "0.00");
  lxw_format* day = workbook_add_format(book);
  format_set_num_format(day, "dd/mm/yyyy");
  const QList<records::SheetField>& fields = records::ExportFields();
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, kAll.toUtf8().constData(), -1, &s, nullptr);
  lxw_row_t row = 0;
  while (sqlite3_step(s) == SQLITE_ROW) {
    ++row;
    for (int c = 0; c < int(fields.size()); ++c) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
      if (!text || !*text) continue;
      int d = 0, m = 0, y = 0;
      if (fields[c].kind == store::ColumnKind::Amount) {
        worksheet_write_number(sheet, row, lxw_col_t(c), std::strtod(text, nullptr), money);
      } else if (fields[c].kind == store::ColumnKind::Date &&
                 std::sscanf(text, "%d/%d/%d", &d, &m, &y) == 3) {
        lxw_datetime date{y, m, d, 0, 0, 0};
        worksheet_write_datetime(sheet, row, lxw_col_t(c), &date, day);
      } else {
        worksheet_write_string(sheet, row, lxw_col_t(c), text, nullptr);
      }
    }
  }
  sqlite3_finalize(s);
  workbook_close(book);
}

// The sheet checked and written as the import window does it when nothing is to be asked: in
// one pass, with the columns matched by their headings.
exchange::ImportOutcome ImportAsTheWindowDoes(store::Database& db,
                                              const exchange::CsvSheet& sheet) {
  exchange::ImportMapping mapping;
  mapping.columnOf = records::MatchColumns(sheet.header);
  mapping.defaultType = QStringLiteral("GIFT");
  mapping.defaultDate = QStringLiteral("01/01/2026");
  exchange::ImportPlan plan;
  const exchange::ImportOutcome outcome = exchange::ImportAtOnce(
      db, sheet, mapping, exchange::ReadListNames(db), false, QStringLiteral("x"),
      QStringLiteral("x.csv"), QStringLiteral("01/01/2026"), NoCancel, {}, &plan);
  if (!plan.problems.isEmpty()) {
    std::fprintf(stderr, "%d problems\n", int(plan.problems.size()));
  }
  return outcome;
}

void ImportInto(const QString& folder, const QByteArray& bytes) {
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  shell::ResetAppState(folder);
  shell::OpenDatabaseFile();
  store::Database& db = shell::App().DatabaseId;
  QElapsedTimer timer;
  timer.start();
  const exchange::CsvSheet sheet = exchange::OpenCsv(bytes);
  const qint64 read = timer.restart();
  // As the window does it for a sheet with nothing to ask: every row checked and written in one
  // pass.
  if (ImportAsTheWindowDoes(db, sheet) != exchange::ImportOutcome::Done) {
    std::fprintf(stderr, "import failed\n");
  }
  // The parts, on stderr: reading, checking and writing.
  std::fprintf(stderr, "import: read %lld ms, import %lld ms\n", read, timer.elapsed());
  store::CloseConnection(db);
}

// One import of the sheet into an empty register; false when it did not come in whole.
bool ImportSheetFile(const QString& path) {
  QTemporaryDir scratch;
  shell::ResetAppState(scratch.path() + QLatin1Char('/'));
  shell::OpenDatabaseFile();
  store::Database& db = shell::App().DatabaseId;
  QByteArray digest;
  QElapsedTimer timer;
  timer.start();
  const std::optional<exchange::CsvSheet> opened = exchange::OpenCsvFile(path, &digest);
  if (!opened) return false;
  const exchange::CsvSheet& sheet = *opened;
  const qint64 read = timer.restart();
  const bool done = ImportAsTheWindowDoes(db, sheet) == exchange::ImportOutcome::Done;
  if (!done) std::fprintf(stderr, "import failed\n");
  // The parts, on stderr: reading, checking and writing.
  std::fprintf(stderr, "import: read %lld ms, import %lld ms\n", read, timer.elapsed());
  store::CloseConnection(db);
  return done;
}

void SqliteImport(const QString& folder, const QString& csv) {
  QFile::remove(folder + QStringLiteral("/plain.db"));
  QProcess shell;
  shell.start(QStringLiteral("sqlite3"), {folder + QStringLiteral("/plain.db")});
  shell.waitForStarted();
  shell.write(".mode csv\n.import '" + QFile::encodeName(csv) + "' plain\n.quit\n");
  shell.closeWriteChannel();
  shell.waitForFinished(-1);
}

// A bare reader of the sheet the export wrote: RFC 4180 fields of one line each record.
QList<QList<QByteArray>> BareCsvRows(const QByteArray& bytes) {
  QList<QList<QByteArray>> rows;
  QList<QByteArray> row;
  QByteArray field;
  bool quoted = false;
  qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  for (; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row << field;
      field.clear();
    } else if (c == '\n') {
      if (field.endsWith('\r')) field.chop(1);
      row << field;
      field.clear();
      rows << row;
      row.clear();
    } else {
      field += c;
    }
  }
  if (!field.isEmpty() || !row.isEmpty()) rows << (row << field);
  return rows;
}

// The bare import: a new register with the program's tables, indexes, full-text index and
// triggers, and the sheet's rows written into it by one prepared INSERT in one transaction, the
// categories and locations they name added, with the program's pragmas.
void BareImport(const QString& folder, const QByteArray& bytes) {
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  const QString path = folder + QStringLiteral("/Zovizavuro.db");
  {
    store::Database db;
    store::OpenConnection(db, path);
    store::CreateTables(db);
    store::CloseConnection(db);
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "PRAGMA synchronous=EXTRA; PRAGMA cache_size=-65536; BEGIN IMMEDIATE", nullptr,
               nullptr, nullptr);
  const QList<QList<QByteArray>> rows = BareCsvRows(bytes);
  const QList<records::SheetField>& fields = records::ExportFields();
  QStringList columns;
  int category = -1, location = -1;
  QList<int> kept;  // the sheet's columns the assets table has (not the object number)
  for (int i = 0; i < int(fields.size()); ++i) {
    const records::SheetField& field = fields[i];
    if (!store::AssetsTable().Find(QLatin1String(field.column.toLatin1()))) continue;
    kept << i;
    if (field.column == QLatin1String(store::col::Category)) category = i;
    if (field.column == QLatin1String(store::col::Location)) location = i;
    columns << field.column;
  }
  // The object number goes to the object records, as the program's import puts it.
  int objectNumber = -1;
  for (int i = 0; i < int(fields.size()); ++i) {
    if (!store::AssetsTable().Find(QLatin1String(fields[i].column.toLatin1()))) objectNumber = i;
  }
  const QByteArray sql =
      (QStringLiteral("INSERT INTO assets (") + columns.join(QLatin1Char(',')) +
       QStringLiteral(") VALUES(") +
       QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'))
          .toUtf8();
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* addCategory = nullptr;
  sqlite3_stmt* addLocation = nullptr;
  sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
  sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO categories(CATEGORYNAME) VALUES(?1)", -1,
                     &addCategory, nullptr);
  sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO locations(LOCATIONNAME) VALUES(?1)", -1,
                     &addLocation, nullptr);
  QSet<QByteArray> named;
  const auto addName = [&named](sqlite3_stmt* s, const QByteArray& name, char list) {
    if (name.isEmpty() || named.contains(list + name)) return;
    named.insert(list + name);
    sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_STATIC);
    sqlite3_step(s);
    sqlite3_reset(s);
  };
  sqlite3_stmt* addObject = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO object_records(record, object_number) VALUES "
                     "(last_insert_rowid(), NULLIF(?1, ''))",
                     -1, &addObject, nullptr);
  for (qsizetype r = 1; r < rows.size(); ++r) {
    const QList<QByteArray>& row = rows[r];
    for (int c = 0; c < int(columns.size()); ++c) {
      const int at = kept[c];
      const QByteArray value = at < row.size() ? row[at] : QByteArray();
      sqlite3_bind_text(insert, c + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
    if (objectNumber >= 0 && objectNumber < row.size() && !row[objectNumber].isEmpty()) {
      sqlite3_bind_text(addObject, 1, row[objectNumber].constData(), int(row[objectNumber].size()),
                        SQLITE_TRANSIENT);
      sqlite3_step(addObject);
      sqlite3_reset(addObject);
    }
    if (category >= 0 && category < row.size()) addName(addCategory, row[category], 'c');
    if (location >= 0 && location < row.size()) addName(addLocation, row[location], 'l');
  }
  sqlite3_finalize(insert);
  sqlite3_finalize(addCategory);
  sqlite3_finalize(addLocation);
  sqlite3_finalize(addObject);
  // Each new asset's history begins where it came in, as the program's import starts it.
  sqlite3_exec(db,
               "INSERT INTO movements(reference, moved_on, reason, note) VALUES ('M2026.1', "
               "'2026-12-21', 'Other', 'recorded when imported'); "
               "INSERT INTO movement_lines(movement, record, from_location, to_location) SELECT "
               "last_insert_rowid(), record, '', LOCATION FROM assets WHERE LOCATION <> ''; "
               "DELETE FROM location_checks; "
               "INSERT INTO imported_files(FILEHASH, FILENAME, IMPORTED, ASSETS) VALUES('x', "
               "'x.csv', '01/01/2026', 0); COMMIT",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc < 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const QByteArray only = argc > 3 ? QByteArray(argv[3]) : QByteArray();
  if (only == "sheet") {
    // What the import adds to the process: its peak less what the process holds before it.
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      long size = 0;
      if (std::fscanf(statm, "%ld %ld", &size, &pages) != 2) pages = 0;
      std::fclose(statm);
    }
    const double startMb = double(pages) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    QTemporaryDir scratch;
    bool done = true;
    const PairedMs times = MedianPairMs(
        runs, [&] { done = ImportSheetFile(folder) && done; },
        [&] { SqliteImport(scratch.path(), folder); });
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("import sheet|%.1f|%.1f|%.1f|%.1f|%.3f\n", times.program, times.baseline,
                double(usage.ru_maxrss) / 1024.0 - startMb,
                double(QFileInfo(folder).size()) / (1024.0 * 1024.0), times.ratio);
    return done ? 0 : 1;
  }
  QTemporaryDir scratch;
  const QString csv = scratch.filePath(QStringLiteral("register.csv"));

  shell::ResetAppState(folder);
  shell::OpenDatabaseFile();
  if (only == "write-sheet" && argc > 4) {
    Export(QString::fromLocal8Bit(argv[4]), exchange::SheetType::Csv);
    return 0;
  }
  sqlite3* raw = nullptr;
  sqlite3_open_v2(QFile::encodeName(folder + QStringLiteral("/Zovizavuro.db")).constData(), &raw,
                  SQLITE_OPEN_READONLY, nullptr);

  // The register's own export is the sheet the import reads.
  const double csvProgram =
      MedianMs(only == "import" ? 1 : runs, [&] { Export(csv, exchange::SheetType::Csv); });
  if (only != "import") {
    const QByteArray bare = QFile::encodeName(scratch.filePath(QStringLiteral("bare.csv")));
    const double csvBare = MedianMs(runs, [&] { BareCsv(raw, bare.constData()); });
    std::printf("export csv|%.1f|%.1f\n", csvProgram, csvBare);

    const QString xlsx = scratch.filePath(QStringLiteral("register.xlsx"));
    const double xlsxProgram = MedianMs(runs, [&] { Export(xlsx, exchange::SheetType::Xlsx); });
    const QByteArray bareXlsx = QFile::encodeName(scratch.filePath(QStringLiteral("bare.xlsx")));
    const double xlsxBare = MedianMs(runs, [&] { BareXlsx(raw, bareXlsx.constData()); });
    std::printf("export xlsx|%.1f|%.1f\n", xlsxProgram, xlsxBare);
  }
  if (only == "export") return 0;
  sqlite3_close(raw);
  store::CloseConnection(shell::App().DatabaseId);

  QFile file(csv);
  file.open(QIODevice::ReadOnly);
  const QByteArray bytes = file.readAll();
  const QString target = scratch.filePath(QStringLiteral("import"));
  const PairedMs import = MedianPairMs(
      runs, [&] { ImportInto(target, bytes); }, [&] { SqliteImport(scratch.path(), csv); });
  const double importProgram = import.program;
  std::printf("import csv|%.1f|%.1f\n", importProgram, import.baseline);
  const QString bareTarget = scratch.filePath(QStringLiteral("bare-import"));
  const double importRegister = MedianMs(runs, [&] { BareImport(bareTarget, bytes); });
  std::printf("import csv, bare register|%.1f|%.1f\n", importProgram, importRegister);
  std::fflush(stdout);
  return 0;
}
