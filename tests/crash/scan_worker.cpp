// Scans into the Stocktake window's own code, one code after another, for the kill test: the
// window resumes the running stocktake (or starts one of every location), and after each scan
// is answered the worker prints "ACK" and how many scans it has taken, so whoever kills it knows
// which scans were acknowledged.
//   scan_worker FOLDER

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

#include "records/stocktake.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "stocktake/stocktake_window.h"
#include "ui/dialogs.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  shell::ResetAppState(QString::fromLocal8Bit(argv[1]));
  shell::OpenDatabaseFile();
  ui::SetMessageHook([](const QString&, const QString&, ui::Buttons, ui::Icon) { return ui::kOk; });
  store::Database& db = shell::App().DatabaseId;
  if (!records::RunningStocktake(db)) {
    records::StartStocktake(db, {}, true, records::Date::Today());
  }
  stocktake::StocktakeWindow w;
  stocktake::OpenStocktakeWindow(w);
  // Two stores' labels and the objects' asset numbers, round and round.
  const QStringList codes = {
      QStringLiteral("L:Attic"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("NOPE"),
      QStringLiteral("L:Barn"),  QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("4")};
  for (int step = 0;; ++step) {
    QTest::keyClicks(w.scanBox, codes[step % codes.size()]);
    QTest::keyClick(w.scanBox, Qt::Key_Return);
    stocktake::TakeScans(w);
    std::printf("ACK %d\n", step + 1);
    std::fflush(stdout);
  }
}
