// The keyed paths of the asset window, each beside the bare work it stands on, in one run: a
// Forward or Back key to the window repainted, a pick (the first and the last asset) to the
// window painted, opening on the last asset in a window already built, inserting a new asset and
// saving a changed one. Each must cost the same in a register of any size.
//   asset_steps REGISTER_FOLDER [RUNS]
// Prints one line per measurement: name|program ms|baseline ms.

#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

#include "assets/asset_record.h"
#include "assets/asset_saving.h"
#include "assets/asset_window.h"
#include "bench_common.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "ui/dialogs.h"
#include "ui/events.h"
#include "ui/window.h"

namespace {

sqlite3* raw = nullptr;

// One row read whole by its record into the window's boxes, as a bare load would.
void LoadRow(assets::AssetWindow& w, sqlite3_int64 record) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(raw, "SELECT * FROM assets WHERE record=?", -1, &statement, nullptr);
  sqlite3_bind_int64(statement, 1, record);
  const QList<QLineEdit*> boxes = w.DataBoxes();
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
      const QString value = text ? QString::fromUtf8(text) : QString();
      if (i < boxes.size()) boxes[i]->setText(value);
    }
  }
  sqlite3_finalize(statement);
}

sqlite3_int64 OneNumber(const char* sql) {
  sqlite3_stmt* s = nullptr;
  sqlite3_int64 value = 0;
  sqlite3_prepare_v2(raw, sql, -1, &s, nullptr);
  if (sqlite3_step(s) == SQLITE_ROW) value = sqlite3_column_int64(s, 0);
  sqlite3_finalize(s);
  return value;
}

// Runs the asset window's own loop on SelectedRecord; `keys` are pressed one after another, each
// once the one before has been handled and the window repainted. Returns the milliseconds from
// each press to the window repainted after it (the first entry: from the start to the window
// first painted), then leaves with Alt+E.
std::vector<double> RunWindowPressing(const std::vector<Qt::Key>& keys) {
  assets::AssetWindow w;
  std::vector<double> times;
  QElapsedTimer clock;
  size_t next = 0;
  clock.start();
  ui::SetWaitHook([&] {
    w.window.frame->repaint();
    times.push_back(double(clock.nsecsElapsed()) / 1e6);
    clock.start();
    QTest::keyClick(w.window.frame, next < keys.size() ? keys[next] : Qt::Key_E, Qt::AltModifier);
    ++next;
  });
  assets::OpenAssetWindow(w);
  assets::RunAssetWindow(w);
  ui::SetWaitHook(nullptr);
  return times;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Print(const char* name, double program, double baseline) {
  std::printf("%s|%.3f|%.3f\n", name, program, baseline);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
  ui::SetMessageHook(
      [](const QString&, const QString&, ui::Buttons, ui::Icon) { return ui::kYes; });
  shell::ResetAppState(folder);
  shell::OpenDatabaseFile();
  shell::AppState& app = shell::App();
  sqlite3_open_v2((folder + QStringLiteral("/Zovizavuro.db")).toUtf8().constData(), &raw,
                  SQLITE_OPEN_READWRITE, nullptr);
  // The baseline insert and update are as durable as the program's own: the folder is synced
  // too.
  sqlite3_exec(raw, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
  const sqlite3_int64 firstRecord = OneNumber("SELECT min(record) FROM assets");
  const sqlite3_int64 lastRecord = OneNumber("SELECT max(record) FROM assets");
  constexpr int kSteps = 20;

  // Forward and Back from the middle of the register, key press to window repainted.
  std::vector<double> stepTimes;
  for (int run = 0; run < runs; ++run) {
    app.NewRecordMode = QStringLiteral("false");
    app.SelectedRecord = QString::number(lastRecord / 2);
    std::vector<Qt::Key> keys(kSteps, Qt::Key_F);
    keys.insert(keys.end(), kSteps, Qt::Key_B);
    std::vector<double> times = RunWindowPressing(keys);
    // Not the first painting, nor the Exit.
    stepTimes.insert(stepTimes.end(), times.begin() + 1, times.end());
  }
  std::vector<double> stepBaseTimes;
  {
    assets::AssetWindow w;
    assets::OpenAssetWindow(w);
    ui::ShowWindow(w.window);
    QCoreApplication::processEvents();
    for (int run = 0; run < runs; ++run) {
      for (int i = 0; i < 2 * kSteps; ++i) {
        QElapsedTimer clock;
        clock.start();
        LoadRow(w, lastRecord / 2 + (i < kSteps ? i : 2 * kSteps - i));
        w.window.frame->repaint();
        stepBaseTimes.push_back(double(clock.nsecsElapsed()) / 1e6);
      }
    }
    ui::DestroyWindow(w.window);
  }
  Print("step (key to repaint)", Median(stepTimes), Median(stepBaseTimes));

  // A pick from a list hands SelectedRecord to the asset window, which is built, loads the asset
  // and paints.
  for (const auto& [name, record] :
       {std::pair{"pick first asset", firstRecord}, std::pair{"pick last asset", lastRecord}}) {
    std::vector<double> pick;
    for (int run = 0; run < runs; ++run) {
      app.SelectedRecord = QString::number(record);
      app.NewRecordMode = QStringLiteral("false");
      pick.push_back(RunWindowPressing({}).front());
    }
    const double base = MedianMs(runs, [record = record] {
      assets::AssetWindow w;
      assets::OpenAssetWindow(w);
      LoadRow(w, record);
      ui::ShowWindow(w.window);
      w.window.frame->repaint();
      ui::DestroyWindow(w.window);
    });
    Print(name, Median(pick), base);
  }

  // Opening on the last asset in a window already built (the menu's Last Asset/Item).
  assets::AssetWindow w;
  assets::OpenAssetWindow(w);
  const double open = MedianMs(runs, [&] {
    app.CallerContext = QStringLiteral("Menu");
    app.NewRecordMode = QStringLiteral("false");
    assets::SelectLastRecord();
    assets::LoadAssetRecord(w);
  });
  const double openBase =
      MedianMs(runs, [&] { LoadRow(w, OneNumber("SELECT max(record) FROM assets")); });
  Print("open on last asset", open, openBase);

  // Inserting a new asset through the window's save.
  const double insert = MedianMs(runs, [&] {
    app.NewRecordMode = QStringLiteral("true");
    assets::ClearAssetEntries(w);
    assets::NextRecordNumber(w);
    w.dateAcquiredBox->setText(QStringLiteral("01/02/2003"));
    w.giftBox->setText(QStringLiteral("Y"));
    w.newBox->setText(QStringLiteral("N"));
    w.usedBox->setText(QStringLiteral("N"));
    w.loanBox->setText(QStringLiteral("N"));
    w.assetNameBox->setText(QStringLiteral("BENCH ASSET"));
    w.categoryBox->setText(QStringLiteral("TOOLS"));
    w.locationBox->setText(QStringLiteral("Attic Store"));
    w.originalCostBox->setText(QStringLiteral("1.00"));
    w.replacementBox->setText(QStringLiteral("1.00"));
    w.insuredValueBox->setText(QStringLiteral("1.00"));
    assets::SaveAssetRecord(w);
  });
  const double insertBase = MedianMs(runs, [&] {
    sqlite3_exec(raw,
                 "INSERT INTO assets (DELETED,ASSETNAME,CATEGORY,LOCATION) "
                 "VALUES('N','BENCH BASE','TOOLS','Attic Store')",
                 nullptr, nullptr, nullptr);
  });
  Print("insert", insert, insertBase);

  // Saving a changed asset (the one just inserted) through the window.
  int edit = 0;
  const double save = MedianMs(runs, [&] {
    w.modelBox->setText(QStringLiteral("MODEL %1").arg(++edit));
    assets::SaveAssetRecord(w);
  });
  const QByteArray inserted = app.SelectedRecord.toUtf8();
  const double saveBase = MedianMs(runs, [&] {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw, "UPDATE assets SET MODELNO=? WHERE record=?", -1, &s, nullptr);
    const QByteArray model = QByteArray("BASE ") + QByteArray::number(++edit);
    sqlite3_bind_text(s, 1, model.constData(), int(model.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, inserted.constData(), int(inserted.size()), SQLITE_TRANSIENT);
    sqlite3_step(s);
    sqlite3_finalize(s);
  });
  Print("save", save, saveBase);
  ui::DestroyWindow(w.window);
  sqlite3_exec(raw, "DELETE FROM assets WHERE ASSETNAME IN ('BENCH ASSET','BENCH BASE')", nullptr,
               nullptr, nullptr);
  sqlite3_close(raw);
  return 0;
}
