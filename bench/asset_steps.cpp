// Stepping through a register in the asset window, opening it on the last asset and inserting a
// new one, each beside the bare SQLite work it stands on. It uses only what every build of the
// asset window has, so that older builds can be measured with it too.
//   asset_steps REGISTER_FOLDER [RUNS]

#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <cstdio>

#include "assets/asset_record.h"
#include "assets/asset_saving.h"
#include "assets/asset_window.h"
#include "bench_common.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "ui/dialogs.h"

namespace {

// One row read whole by its record, as the window's load does.
void LoadRow(sqlite3* db, sqlite3_int64 record) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT * FROM assets WHERE record=?", -1, &statement, nullptr);
  sqlite3_bind_int64(statement, 1, record);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
      QString value = text ? QString::fromUtf8(text) : QString();
      Q_UNUSED(value);
    }
  }
  sqlite3_finalize(statement);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
  ui::SetMessageHook([](const QString&, const QString&, ui::Buttons, ui::Icon) { return ui::kYes; });
  shell::ResetAppState(folder);
  shell::OpenDatabaseFile();
  shell::AppState& app = shell::App();
  sqlite3* raw = nullptr;
  sqlite3_open_v2((folder + QStringLiteral("/Zovizavuro.db")).toUtf8().constData(), &raw,
                  SQLITE_OPEN_READWRITE, nullptr);
  // The baseline insert is as durable as the program's own: the folder is synced too.
  sqlite3_exec(raw, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
  sqlite3_int64 lastRecord = 0;
  {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw, "SELECT max(record) FROM assets", -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW) lastRecord = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
  }
  constexpr int kSteps = 20;

  // Opening on the last asset, then stepping back and forth from the middle.
  assets::AssetWindow w;
  const double open = MedianMs(runs, [&] {
    app.CallerContext = QStringLiteral("Menu");
    app.NewRecordMode = QStringLiteral("false");
    assets::SelectLastRecord();
    assets::OpenAssetWindow(w);
    assets::LoadAssetRecord(w);
    ui::DestroyWindow(w.window);
  });
  const double openBase = MedianMs(runs, [&] {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw, "SELECT max(record) FROM assets", -1, &s, nullptr);
    sqlite3_step(s);
    sqlite3_finalize(s);
    LoadRow(raw, lastRecord);
  });
  app.NewRecordMode = QStringLiteral("false");
  app.SelectedRecord = QString::number(lastRecord / 2);
  assets::LocateSelectedRecord();
  assets::OpenAssetWindow(w);
  assets::LoadAssetRecord(w);
  const double step = MedianMs(runs, [&] {
    for (int i = 0; i < kSteps; ++i) assets::ShowNextAsset(w);
    for (int i = 0; i < kSteps; ++i) assets::ShowPreviousAsset(w);
  }) / (2 * kSteps);
  const double stepBase = MedianMs(runs, [&] {
    for (int i = 0; i < 2 * kSteps; ++i) LoadRow(raw, lastRecord / 2 + i % kSteps);
  }) / (2 * kSteps);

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
  ui::DestroyWindow(w.window);
  sqlite3_exec(raw, "DELETE FROM assets WHERE ASSETNAME IN ('BENCH ASSET','BENCH BASE')", nullptr,
               nullptr, nullptr);
  sqlite3_close(raw);
  std::printf("step|%.3f|%.3f\nopen-last|%.3f|%.3f\ninsert|%.3f|%.3f\n", step, stepBase, open,
              openBase, insert, insertBase);
  return 0;
}
