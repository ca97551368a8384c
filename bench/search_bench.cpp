// The search of all details beside the bare work it stands on: a common and a rare word from the
// key press to the results on the screen, beside the same FTS5 query with FTS5's snippets in a
// plain window's list drawn once; a save with the index's triggers beside a bare UPDATE with the
// same pragma and triggers, and beside one with neither; the index's size beside the register's;
// the one-time build on a register written before the index existed.
//   search_bench REGISTER_FOLDER [RUNS] [search]
// The register itself is only read; saves and the build run on copies in a temporary folder.

#include <sqlite3.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "bench_common.h"
#include "listings/listing_rows.h"
#include "search/detail_search.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "store/asset_rows.h"
#include "store/search_index.h"
#include "ui/dialogs.h"
#include "ui/events.h"
#include "ui/window.h"

namespace {

void Print(const char* name, double program, double baseline) {
  std::printf("%s|%.2f|%.2f\n", name, program, baseline);
  std::fflush(stdout);
}

QString Database(const QString& folder) {
  return QDir(folder).filePath(QLatin1String(store::kDatabaseFileName));
}

// The same query's rows, each line made when the list asks for it (the second with FTS5's own
// snippet of the match), as a bare model.
class BareHits : public QAbstractListModel {
 public:
  BareHits(sqlite3* db, const QByteArray& expression) : expression_(expression) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rowid FROM assets_search WHERE assets_search MATCH ?1 ORDER BY rank",
                       -1, &s, nullptr);
    sqlite3_bind_text(s, 1, expression_.constData(), int(expression_.size()), SQLITE_STATIC);
    while (sqlite3_step(s) == SQLITE_ROW) records_.push_back(sqlite3_column_int64(s, 0));
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db,
                       "SELECT a.ASSETNO, a.ASSETNAME, a.LOCATION, a.DELETED, "
                       "snippet(assets_search, -1, '\u00ab', '\u00bb', '...', 10) FROM "
                       "assets_search JOIN assets a ON a.record = assets_search.rowid WHERE "
                       "assets_search MATCH ?1 AND assets_search.rowid = ?2",
                       -1, &line_, nullptr);
  }
  ~BareHits() override { sqlite3_finalize(line_); }
  int LinesMade() const { return int(lines_.size()); }
  BareHits(const BareHits&) = delete;
  BareHits& operator=(const BareHits&) = delete;
  int rowCount(const QModelIndex& = QModelIndex()) const override {
    return 2 * int(records_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return QVariant();
    const qint64 record = records_[std::size_t(index.row() / 2)];
    auto cached = lines_.constFind(record);
    if (cached == lines_.constEnd()) {
      QStringList pair{QString(), QString()};
      sqlite3_reset(line_);
      sqlite3_bind_text(line_, 1, expression_.constData(), int(expression_.size()), SQLITE_STATIC);
      sqlite3_bind_int64(line_, 2, record);
      if (sqlite3_step(line_) == SQLITE_ROW) {
        const auto text = [this](int i) {
          return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(line_, i)));
        };
        pair = {listings::FindResultRow(text(0), text(1), text(2), text(3)),
                QString(10, QLatin1Char(' ')) + QStringLiteral("Found In >>> ") + text(4)};
      }
      cached = lines_.insert(record, pair);
    }
    return cached->value(index.row() % 2);
  }

 private:
  QByteArray expression_;
  std::vector<qint64> records_;
  sqlite3_stmt* line_ = nullptr;
  mutable QHash<qint64, QStringList> lines_;
};

// The bare results: the query, a plain window of the results window's size with its captions
// and a list of the same font over the model, drawn once.
void BareSearch(sqlite3* db, const QByteArray& expression) {
  QWidget window;
  window.setWindowTitle(QStringLiteral(" HISTORICAL/MUSEUM ASSET/ITEM DETAILS SEARCH RESULTS >>>"));
  window.setFixedSize(920, 390);
  for (const auto& [y, text] :
       {std::pair{10, "Single Click an Asset/Item (or Arrow Keys Then Press ENTER)."},
        std::pair{40, "Click [X] Close Box or ALT+F4 to Return With NO Asset/Item Selection."},
        std::pair{70, "Number          Asset/Item Name          Location          Disposal"}}) {
    auto* label = new QLabel(QString::fromLatin1(text), &window);
    label->setGeometry(10, y, 900, 20);
  }
  BareHits hits(db, expression);
  auto* list = new QListView(&window);
  list->setGeometry(10, 90, 900, 240);
  list->setFont(ui::FixedWidthListFont());
  list->setUniformItemSizes(true);
  list->setModel(&hits);
  auto* status =
      new QLabel(QStringLiteral("---> %1 Asset/Items Found: Select One From List or Exit")
                     .arg(hits.rowCount() / 2),
                 &window);
  status->setGeometry(0, 368, 920, 22);
  window.show();
  QCoreApplication::processEvents();
  list->repaint();
  if (qEnvironmentVariableIsSet("SEARCH_BENCH_LINES")) {
    std::fprintf(stderr, "bare lines made: %d\n", hits.LinesMade());
  }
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

  // Saves on three copies: the program's on one with the index and its triggers; bare UPDATEs
  // on a second with them and the program's pragma (synchronous=EXTRA), and on a third as an
  // earlier build had it, without the index and with SQLite's own settings.
  QTemporaryDir scratch;
  const QString withIndex = scratch.filePath(QStringLiteral("with"));
  const QString bareCopy = scratch.filePath(QStringLiteral("bare"));
  const QString without = scratch.filePath(QStringLiteral("without"));
  for (const QString& copy : {withIndex, bareCopy, without}) {
    QDir().mkpath(copy);
    QFile::copy(Database(folder), Database(copy));
  }
  DropIndex(Database(without));
  {
    store::Database a;
    store::OpenConnection(a, Database(withIndex));
    sqlite3* same = nullptr;
    sqlite3* plain = nullptr;
    sqlite3_open_v2(Database(bareCopy).toUtf8().constData(), &same, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(same, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
    sqlite3_open_v2(Database(without).toUtf8().constData(), &plain, SQLITE_OPEN_READWRITE, nullptr);
    const auto bareUpdate = [](sqlite3* db, const QByteArray& value, qint64 record) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db, "UPDATE assets SET SOURCED=?1 WHERE record=?2", -1, &s, nullptr);
      sqlite3_bind_text(s, 1, value.constData(), int(value.size()), SQLITE_STATIC);
      sqlite3_bind_int64(s, 2, record);
      sqlite3_step(s);
      sqlite3_finalize(s);
    };
    const qint64 top = store::LastAssetRecord(a).value_or(QStringLiteral("1")).toLongLong();
    // The asset window stores the fields the person changed: here a new donor in Sourced From,
    // an indexed field, so the triggers work on every save. Each asset is saved in every copy
    // in turn, so that the disk's moods fall on all alike; only the update is timed.
    constexpr int kSaves = 200;
    std::vector<double> with, bare, barePlain;
    for (int i = 0; i < std::max(kSaves, runs); ++i) {
      const qint64 record = 1 + (qint64(i) * 104729) % top;
      const QString donor = QStringLiteral("MRS R. BENCHMARK %1").arg(i);
      const QByteArray value = donor.toUtf8();
      const QList<store::ColumnValue> changed = {{QStringLiteral("SOURCED"), donor}};
      with.push_back(
          MedianMs(1, [&] { store::UpdateAssetRow(a, QString::number(record), changed); }));
      bare.push_back(MedianMs(1, [&] { bareUpdate(same, value, record); }));
      barePlain.push_back(MedianMs(1, [&] { bareUpdate(plain, value, record); }));
    }
    for (auto* times : {&with, &bare, &barePlain}) std::sort(times->begin(), times->end());
    const auto median = [](const std::vector<double>& times) { return times[times.size() / 2]; };
    Print("save with index", median(with), median(bare));
    Print("save, bare plain", median(with), median(barePlain));
    store::CloseConnection(a);
    sqlite3_close(same);
    sqlite3_close(plain);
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
