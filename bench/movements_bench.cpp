// Where objects are and how they moved, beside the bare SQLite work each step stands on: the
// history begun for every asset (one INSERT … SELECT), a move of 1,000 objects in one
// transaction (the same reads and writes, prepared once), and one asset's history in a register
// of every size (a keyed query).
//   movements_bench REGISTER_FOLDER [RUNS]
// The register itself is only read; the writes run on a copy in a temporary folder.

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bare_sql.h"
#include "bench_common.h"
#include "records/movements.h"
#include "store/database.h"
#include "store/schema.h"

namespace {

// A history-less register, as an earlier version leaves it, for each run of the baseline.
void ForgetHistory(sqlite3* db) {
  BareExec(db, "DELETE FROM movement_lines; DELETE FROM movements; DELETE FROM reference_counters");
}

// The baseline's own statements, as a C program would write them.
void BareBaseline(sqlite3* db) {
  BareExec(db, "BEGIN IMMEDIATE");
  BareExec(db,
           "INSERT INTO movements(reference, moved_on, reason, note) VALUES ('M2026.1', "
           "'2026-12-21', 'Other', 'recorded when the history began')");
  BareExec(
      db,
      "INSERT INTO movement_lines(movement, record, from_location, to_location) SELECT "
      "last_insert_rowid(), record, '', LOCATION FROM assets WHERE LOCATION <> '' ORDER BY record");
  BareExec(db,
           "INSERT INTO reference_counters(kind, year, last) VALUES ('M', 2026, 1) ON "
           "CONFLICT(kind, year) DO UPDATE SET last = last + 1");
  BareExec(db, "DELETE FROM location_checks");
  BareExec(db, "COMMIT");
}

// The move's reads and writes for each object, prepared once, in one transaction.
void BareMove(sqlite3* db, int objects, int turn, const char* to) {
  BareExec(db, "BEGIN IMMEDIATE");
  const QByteArray movement = "INSERT INTO movements(reference, moved_on, reason) VALUES ('B" +
                              QByteArray::number(turn) + "', '2026-12-21', 'Storage')";
  BareExec(db, movement.constData());
  const sqlite3_int64 key = sqlite3_last_insert_rowid(db);
  sqlite3_stmt* where = nullptr;
  sqlite3_stmt* line = nullptr;
  sqlite3_stmt* place = nullptr;
  sqlite3_stmt* checked = nullptr;
  sqlite3_prepare_v2(db, "SELECT LOCATION FROM assets WHERE record = ?", -1, &where, nullptr);
  sqlite3_prepare_v2(db,
                     "INSERT INTO movement_lines(movement, record, from_location, to_location) "
                     "VALUES (?, ?, ?, ?)",
                     -1, &line, nullptr);
  sqlite3_prepare_v2(db, "UPDATE assets SET LOCATION = ? WHERE record = ?", -1, &place, nullptr);
  sqlite3_prepare_v2(db, "DELETE FROM location_checks WHERE record = ?", -1, &checked, nullptr);
  for (int record = 1; record <= objects; ++record) {
    sqlite3_bind_int(where, 1, record);
    QByteArray from;
    if (sqlite3_step(where) == SQLITE_ROW) {
      from = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(where, 0)));
    }
    sqlite3_reset(where);
    sqlite3_bind_int64(line, 1, key);
    sqlite3_bind_int(line, 2, record);
    sqlite3_bind_text(line, 3, from.constData(), int(from.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(line, 4, to, -1, SQLITE_STATIC);
    sqlite3_step(line);
    sqlite3_reset(line);
    sqlite3_bind_text(place, 1, to, -1, SQLITE_STATIC);
    sqlite3_bind_int(place, 2, record);
    sqlite3_step(place);
    sqlite3_reset(place);
    sqlite3_bind_int(checked, 1, record);
    sqlite3_step(checked);
    sqlite3_reset(checked);
  }
  for (sqlite3_stmt* s : {where, line, place, checked}) sqlite3_finalize(s);
  BareExec(db, "COMMIT");
}

void BareHistory(sqlite3* db, int record) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT m.reference, m.moved_on, l.from_location, l.to_location, m.reason, "
                     "m.note, m.moved_by, m.authorised_by FROM movement_lines l JOIN movements m "
                     "ON m.movement = l.movement WHERE l.record = ? ORDER BY l.line DESC",
                     -1, &s, nullptr);
  sqlite3_bind_int(s, 1, record);
  qint64 bytes = 0;
  while (sqlite3_step(s) == SQLITE_ROW) {
    for (int i = 0; i < 8; ++i) bytes += sqlite3_column_bytes(s, i);
  }
  sqlite3_finalize(s);
  if (bytes < 0) std::puts("");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc < 2) return 2;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  QTemporaryDir work;
  const QString copy = work.filePath(QLatin1String(store::kDatabaseFileName));
  if (!QFile::copy(
          QDir(QString::fromLocal8Bit(argv[1])).filePath(QLatin1String(store::kDatabaseFileName)),
          copy)) {
    return 1;
  }
  store::Database db;
  if (store::OpenConnection(db, copy) != store::OpenResult::Opened) return 1;
  store::CreateTables(db);
  sqlite3* bare = nullptr;
  sqlite3_open(copy.toUtf8().constData(), &bare);
  sqlite3_busy_timeout(bare, 20000);
  BareExec(bare, "PRAGMA synchronous=EXTRA");
  const records::Date today{2026, 12, 21};

  // The baseline of every asset, each run from a register without history.
  double program = 0;
  double baseline = 0;
  for (int i = 0; i < runs; ++i) {
    ForgetHistory(bare);
    program += MedianMs(1, [&] { records::RecordBaseline(db, today); });
    ForgetHistory(bare);
    baseline += MedianMs(1, [&] { BareBaseline(bare); });
  }
  PrintRow("history baseline", program / runs, baseline / runs);

  // A move of 1,000 objects (or all of a smaller register), back and forth.
  const int objects = int(
      std::min<qint64>(1000, store::CountRows(db, QStringLiteral("SELECT count(*) FROM assets"))));
  QList<records::MoveLine> there;
  QList<records::MoveLine> back;
  for (int record = 1; record <= objects; ++record) {
    there.append({record, QStringLiteral("Bench Store A")});
    back.append({record, QStringLiteral("Bench Store B")});
  }
  // Program and bare work take turns, so neither finds the other's pages waiting for it.
  std::vector<double> programTimes;
  std::vector<double> bareTimes;
  for (int turn = 0; turn < 2 * runs; ++turn) {
    if (turn % 2 == 0) {
      programTimes.push_back(MedianMs(1, [&] {
        const records::MoveResult moved = records::RecordMovement(
            db, {.movedOn = today, .reason = QStringLiteral("Storage")}, (turn % 4) ? back : there);
        if (!moved.ok || moved.moved != objects) std::fprintf(stderr, "the move failed\n");
      }));
    } else {
      bareTimes.push_back(MedianMs(
          1, [&] { BareMove(bare, objects, turn, (turn % 4 == 1) ? "Bench B" : "Bench A"); }));
    }
  }
  std::sort(programTimes.begin(), programTimes.end());
  std::sort(bareTimes.begin(), bareTimes.end());
  program = programTimes[programTimes.size() / 2];
  baseline = bareTimes[bareTimes.size() / 2];
  PrintRow("move 1000 objects", program, baseline);

  // One asset's history among every asset's lines.
  const int middle = std::max(1, objects / 2);
  program = MedianMs(runs * 20, [&] { records::MovementHistory(db, middle); });
  baseline = MedianMs(runs * 20, [&] { BareHistory(bare, middle); });
  PrintRow("history of one asset", program, baseline);

  sqlite3_close(bare);
  store::CloseConnection(db);
  return 0;
}
