// The search of all details beside the bare SQLite work it stands on: a common and a rare word
// from the key press to the results on the screen, beside the FTS5 query alone; a save with the
// index's triggers beside one without them; the index's size beside the register's; the
// one-time build on a register written before the index existed.
//   search_bench REGISTER_FOLDER [RUNS] [search]
// The register itself is only read; saves and the build run on copies in a temporary folder.

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "bench_common.h"
#include "search/detail_search.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "store/asset_rows.h"
#include "store/search_index.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace {

void Print(const char* name, double program, double baseline) {
  std::printf("%s|%.2f|%.2f\n", name, program, baseline);
  std::fflush(stdout);
}

QString Database(const QString& folder) {
  return QDir(folder).filePath(QLatin1String(store::kDatabaseFileName));
}

// The FTS5 query alone, every row stepped, as a C program would run it.
void BareSearch(sqlite3* db, const QByteArray& expression) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT rowid FROM assets_search WHERE assets_search MATCH ?1 ORDER BY rank",
                     -1, &s, nullptr);
  sqlite3_bind_text(s, 1, expression.constData(), int(expression.size()), SQLITE_TRANSIENT);
  sqlite3_int64 sum = 0;
  while (sqlite3_step(s) == SQLITE_ROW) sum += sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  if (sum < 0) std::puts("");
}

// The menu's search run by a scripted person: `word` typed, the clock started at Alt+S and
// stopped once the results list has drawn its rows, then the results closed.
double KeyPressToResults(const QString& word) {
  double ms = 0;
  QElapsedTimer timer;
  int step = 0;
  ui::SetWaitHook([&] {
    QWidget* active = QApplication::activeWindow();
    if (step == 0 && active) {
      ++step;
      active->findChild<QLineEdit*>(QStringLiteral("searchBox"))->setText(word);
      timer.start();
      QTest::keyClick(active, Qt::Key_S, Qt::AltModifier);
    } else if (step == 1 && active) {
      ++step;
      if (auto* list = active->findChild<QListView*>(QStringLiteral("resultsList"))) {
        list->repaint();
      }
      ms = double(timer.nsecsElapsed()) / 1e6;
      active->close();
    } else if (active) {
      active->close();
    }
  });
  search::SearchAllDetails();
  ui::SetWaitHook(nullptr);
  return ms;
}

double Median(int runs, const std::function<double()>& measure) {
  std::vector<double> times;
  times.reserve(std::size_t(runs));
  for (int i = 0; i < runs; ++i) times.push_back(measure());
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The register without its index and triggers, as an earlier build left it.
void DropIndex(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db,
               "DROP TRIGGER IF EXISTS assets_search_insert; DROP TRIGGER IF EXISTS "
               "assets_search_update; DROP TRIGGER IF EXISTS assets_search_delete; DROP TABLE IF "
               "EXISTS assets_search; VACUUM;",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
  ui::SetMessageHook([](const QString&, const QString&, ui::Buttons, ui::Icon) { return ui::kOk; });
  ui::SetProgressHook([](int, int) { return true; });
  shell::ResetAppState(folder);
  shell::OpenDatabaseFile();
  shell::AppState& app = shell::App();
  sqlite3* raw = nullptr;
  sqlite3_open_v2(Database(folder).toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);

  // A word nearly every other asset holds, and a serial number one or two do.
  QString rare = QStringLiteral("sn50000");
  {
    store::Query q(app.DatabaseId,
                   QStringLiteral("SELECT SERIALNO FROM assets WHERE SERIALNO <> '' ORDER BY "
                                  "record LIMIT 1 OFFSET (SELECT count(*) / 2 FROM assets WHERE "
                                  "SERIALNO <> '')"));
    if (q.Next()) rare = q.Text(0).toLower();
  }
  for (const auto& [name, typed] :
       {std::pair{"search common", QStringLiteral("mill")}, std::pair{"search rare", rare}}) {
    const QString word = typed;  // a lambda may not capture a structured binding before C++20's
                                 // last revision, which clang-tidy's front end does not have
    const QByteArray expression = store::SearchExpression(word).toUtf8();
    KeyPressToResults(word);  // warm the caches alike for both
    const double program = Median(runs, [&] { return KeyPressToResults(word); });
    const double baseline = MedianMs(runs, [&] { BareSearch(raw, expression); });
    Print(name, program, baseline);
  }
  sqlite3_close(raw);
  if (argc > 3 && QByteArray(argv[3]) == "search") return 0;  // the searches alone, to profile

  // Size: the index's pages beside the whole file's.
  {
    store::Query pages(app.DatabaseId,
                       QStringLiteral("SELECT sum(pgsize) FILTER (WHERE name LIKE "
                                      "'assets_search%'), sum(pgsize) FROM dbstat"));
    if (pages.Next()) {
      Print("index size (MB)", double(pages.Integer(0)) / 1048576.0,
            double(pages.Integer(1)) / 1048576.0);
    }
  }
  store::CloseConnection(app.DatabaseId);

  // Saves on two copies, one with the index and its triggers, one as an earlier build had it.
  QTemporaryDir scratch;
  const QString withIndex = scratch.filePath(QStringLiteral("with"));
  const QString without = scratch.filePath(QStringLiteral("without"));
  QDir().mkpath(withIndex);
  QDir().mkpath(without);
  QFile::copy(Database(folder), Database(withIndex));
  QFile::copy(Database(folder), Database(without));
  DropIndex(Database(without));
  {
    store::Database a, b;
    store::OpenConnection(a, Database(withIndex));
    store::OpenConnection(b, Database(without));
    const qint64 top = store::LastAssetRecord(a).value_or(QStringLiteral("1")).toLongLong();
    // The asset window stores the fields the person changed: here a new donor in Sourced From,
    // an indexed field, so the triggers work on every save. Each asset is saved in both copies
    // in turn, so that the disk's moods fall on both alike; only the update is timed.
    constexpr int kSaves = 200;
    std::vector<double> with, bare;
    for (int i = 0; i < std::max(kSaves, runs); ++i) {
      const QString record = QString::number(1 + (qint64(i) * 104729) % top);
      const QList<store::ColumnValue> changed = {
          {QStringLiteral("SOURCED"), QStringLiteral("MRS R. BENCHMARK %1").arg(i)}};
      with.push_back(MedianMs(1, [&] { store::UpdateAssetRow(a, record, changed); }));
      bare.push_back(MedianMs(1, [&] { store::UpdateAssetRow(b, record, changed); }));
    }
    std::sort(with.begin(), with.end());
    std::sort(bare.begin(), bare.end());
    const double program = with[with.size() / 2];
    const double baseline = bare[bare.size() / 2];
    Print("save with index", program, baseline);
    store::CloseConnection(a);
    store::CloseConnection(b);
  }

  // The one-time build at the start of the program on the copy without the index, beside the
  // same start once the index is there.
  {
    QElapsedTimer timer;
    timer.start();
    shell::ResetAppState(without);
    shell::OpenDatabaseFile();
    const double build = double(timer.nsecsElapsed()) / 1e6;
    const bool built =
        store::CheckSearchIndex(shell::App().DatabaseId) == store::SearchIndexState::InStep;
    store::CloseConnection(shell::App().DatabaseId);
    const double open = MedianMs(runs, [&] {
      shell::ResetAppState(without);
      shell::OpenDatabaseFile();
      store::CloseConnection(shell::App().DatabaseId);
    });
    Print(built ? "index build (ms)" : "index build FAILED", build, open);
  }
  return 0;
}
