// A stocktake beside the bare work each step stands on: starting one over every asset (one
// INSERT ... SELECT, against the same statements run bare), one scan typed into the real window
// and answered (against the same keyed reads and writes done bare, and a repainted box), and 1,000
// labels printed to PDF (against the same shapes drawn by a bare QPainter loop).
//   stocktake_bench REGISTER_FOLDER [RUNS]
// The register itself is only read; the work runs on a copy in a temporary folder.

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "bare_sql.h"
#include "bench_common.h"
#include "records/stocktake.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "shell/settings.h"
#include "stocktake/barcodes.h"
#include "stocktake/label_sheet.h"
#include "stocktake/stocktake_window.h"
#include "store/database.h"
#include "ui/dialogs.h"

namespace {

// Empties the five stocktake tables, the rows that name a stocktake before the stocktakes
// themselves, an order that also holds where foreign keys are enforced. Assets and locations stay,
// so each start that follows has the same work to do.
void ForgetStocktakes(sqlite3* db) {
  BareExec(db,
           "DELETE FROM stocktake_objects; DELETE FROM stocktake_locations; DELETE FROM "
           "stocktake_scans; DELETE FROM stocktake_unknown; DELETE FROM stocktakes");
}

// The start's own statements, as a C program would write them.
void BareStart(sqlite3* db, int turn) {
  // Takes the write lock at once and makes the statements below one commit, so the disk is waited
  // for once and not after every statement.
  BareExec(db, "BEGIN IMMEDIATE");
  const QByteArray insert =
      "INSERT INTO stocktakes(reference, started_on, every_location) VALUES ('B" +
      QByteArray::number(turn) + "', '2026-12-21', 1)";
  BareExec(db, insert.constData());
  // Read straight after the insert, because the inserts below change the connection's last rowid.
  // It is kept as text to be joined into their SQL.
  const QByteArray key = QByteArray::number(sqlite3_last_insert_rowid(db));
  // An asset may stand at a location that the locations table lacks, so both sources are read.
  // UNION drops repeats: a name in both tables gives one row.
  BareExec(db, ("INSERT OR IGNORE INTO stocktake_locations(stocktake, location) SELECT " + key +
                ", LOCATIONNAME FROM locations WHERE LOCATIONNAME <> '' UNION SELECT " + key +
                ", LOCATION FROM assets WHERE LOCATION <> ''"));
  // Needs the location rows just written, as the join picks the assets through them. An asset with
  // an empty LOCATION matches none and gets no row.
  BareExec(db,
           ("INSERT INTO stocktake_objects(stocktake, record, expected_at) SELECT " + key +
            ", a.record, a.LOCATION FROM assets a JOIN stocktake_locations l ON l.stocktake = " +
            key + " AND l.location = a.LOCATION"));
  BareExec(db, ("UPDATE stocktakes SET expected = (SELECT count(*) FROM stocktake_objects WHERE "
                "stocktake = " +
                key + ") WHERE stocktake = " + key));
  BareExec(db, "COMMIT");
}

// Gives the first column of the first row, or an empty string when there is no row. The text is
// copied into the QString before the finalize, which frees SQLite's own buffer.
QString FirstText(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  QString text;
  if (sqlite3_step(s) == SQLITE_ROW) {
    text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  }
  sqlite3_finalize(s);
  return text;
}

// Sends real key events, one for each character and then Return, so the box's own handlers run as
// they would for a scanner.
void Type(QLineEdit* box, const QString& text) {
  QTest::keyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Return);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  // Must be set before QApplication is made, which picks its platform then. A platform chosen by
  // the caller is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  // Text that is not a number reads as 0 and is raised to 1, so the lists of times below are never
  // empty when their middle is taken.
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  QTemporaryDir work;
  const QString copy = work.filePath(QLatin1String(store::kDatabaseFileName));
  if (!QFile::copy(
          QDir(QString::fromLocal8Bit(argv[1])).filePath(QLatin1String(store::kDatabaseFileName)),
          copy)) {
    return 1;
  }
  // Answers each message with Yes, so that no box waits for a person during a run.
  ui::SetMessageHook(
      [](const QString&, const QString&, ui::Buttons, ui::Icon) { return ui::kYes; });
  shell::ResetAppState(work.path());
  shell::OpenDatabaseFile();
  shell::LoadSettings();
  store::Database& db = shell::App().DatabaseId;
  sqlite3* bare = nullptr;
  // A second connection to the same copy: what one side commits, the other sees. The timeout makes
  // it wait up to 20 seconds for a lock the program holds, where it would otherwise fail at once.
  sqlite3_open(copy.toUtf8().constData(), &bare);
  sqlite3_busy_timeout(bare, 20000);
  // This setting belongs to a connection and is not kept in the file, so it has to be given here
  // for the bare commits.
  BareExec(bare, "PRAGMA synchronous=EXTRA");
  const records::Date today{2026, 12, 21};

  // Starting a stocktake of every location, program and bare taking turns.
  std::vector<double> programTimes;
  std::vector<double> bareTimes;
  for (int turn = 0; turn < runs; ++turn) {
    ForgetStocktakes(bare);
    // Timed as a single run, so that the clearing before it stays off the clock.
    programTimes.push_back(MedianMs(1, [&] {
      if (records::StartStocktake(db, {}, true, today).fault != records::StartFault::None) {
        std::fprintf(stderr, "the start failed\n");
      }
    }));
    ForgetStocktakes(bare);
    bareTimes.push_back(MedianMs(1, [&] { BareStart(bare, turn); }));
  }
  std::sort(programTimes.begin(), programTimes.end());
  std::sort(bareTimes.begin(), bareTimes.end());
  PrintRow("start stocktake of every asset", programTimes[programTimes.size() / 2],
           bareTimes[bareTimes.size() / 2]);

  // One scan through the real window: the keys of a scanner's burst in, the counts repainted.
  ForgetStocktakes(bare);
  // Left open for both halves of the scan test: the window works on it first, and the baseline
  // then finds it by its empty closed_on.
  records::StartStocktake(db, {}, true, today);
  const QString location = FirstText(bare,
                                     "SELECT LOCATION FROM assets WHERE LOCATION <> '' "
                                     "ORDER BY record LIMIT 1");
  QStringList numbers;
  {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(bare, "SELECT ASSETNO FROM assets ORDER BY record LIMIT 200", -1, &s,
                       nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
      numbers << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    }
    sqlite3_finalize(s);
  }
  // Each scan uses up one number, so the count may not pass the numbers read. On a large register
  // 5 runs give 100 scans, and 10 or more give 200.
  const int scans = int(std::min<qsizetype>(numbers.size(), qsizetype(runs) * 20));
  double program = 0;
  {
    stocktake::StocktakeWindow w;
    stocktake::OpenStocktakeWindow(w);
    // The location is entered before the clock starts, so only object scans are timed.
    Type(w.scanBox, QStringLiteral("L:") + location);
    stocktake::TakeScans(w);
    QCoreApplication::processEvents();
    int next = 0;
    program = MedianMs(scans, [&] {
      Type(w.scanBox, numbers[next++]);
      // Called directly, so that taking the scan falls inside the timed step. repaint() likewise
      // draws at once, where update() would only queue the drawing.
      stocktake::TakeScans(w);
      w.foundBox->repaint();
      w.answerLabel->repaint();
    });
    ui::DestroyWindow(w.window);
  }
  double baseline = 0;
  {
    QWidget frame;
    auto* box = new QLineEdit(&frame);
    auto* answer = new QLineEdit(&frame);
    answer->move(0, 30);
    frame.show();
    QCoreApplication::processEvents();
    const QByteArray stocktake =
        FirstText(bare, "SELECT stocktake FROM stocktakes WHERE closed_on = ''").toUtf8();
    const QByteArray here = location.toUtf8();
    // The scan's own reads and writes, prepared once: the number looked up as an object number
    // and as an asset number, the object's row read and written, the counts moved and the scan
    // kept, in one transaction.
    const char* const sql[] = {
        "SELECT record FROM object_records WHERE object_number = ?",
        "SELECT record FROM assets WHERE ASSETNO = ?",
        "SELECT expected_at, found_at FROM stocktake_objects WHERE stocktake = ? AND record = ?",
        "INSERT INTO stocktake_objects(stocktake, record, expected_at, found_at) VALUES (?, ?, "
        "NULL, ?) ON CONFLICT(stocktake, record) DO UPDATE SET found_at = excluded.found_at",
        "UPDATE stocktakes SET found = found + 1, missing = missing - 1 WHERE stocktake = ?",
        "INSERT INTO stocktake_scans(stocktake, scanned, location, record, outcome) VALUES (?, ?, "
        "?, ?, 'found')",
    };
    std::vector<sqlite3_stmt*> s(std::size(sql), nullptr);
    for (std::size_t i = 0; i < s.size(); ++i) sqlite3_prepare_v2(bare, sql[i], -1, &s[i], nullptr);
    const auto text = [](sqlite3_stmt* st, int n, const QByteArray& value) {
      // SQLite takes its own copy of the value, so the caller's bytes need not outlive the call.
      sqlite3_bind_text(st, n, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    };
    // Steps a statement to its end and returns the first column of its last row, or 0 without
    // rows. The reset readies it for the next scan; its bound values stay until they are bound
    // again.
    const auto run = [](sqlite3_stmt* st) {
      sqlite3_int64 first = 0;
      while (sqlite3_step(st) == SQLITE_ROW) first = sqlite3_column_int64(st, 0);
      sqlite3_reset(st);
      return first;
    };
    QStringList typed;
    // Clearing the box keeps the next number from being added to this one. Key events are
    // delivered before Type returns, so the text is already in the list when it is taken below.
    QObject::connect(box, &QLineEdit::returnPressed, box, [&] {
      typed << box->text();
      box->clear();
    });
    int next = 0;
    baseline = MedianMs(scans, [&] {
      Type(box, numbers[next++]);
      const QByteArray number = typed.takeFirst().toUtf8();
      text(s[0], 1, number);
      // Run for its cost alone: the record used below comes from the asset number.
      run(s[0]);
      text(s[1], 1, number);
      const QByteArray record = QByteArray::number(run(s[1]));
      BareExec(bare, "BEGIN IMMEDIATE");
      text(s[2], 1, stocktake);
      text(s[2], 2, record);
      run(s[2]);
      text(s[3], 1, stocktake);
      text(s[3], 2, record);
      text(s[3], 3, here);
      run(s[3]);
      text(s[4], 1, stocktake);
      run(s[4]);
      text(s[5], 1, stocktake);
      text(s[5], 2, number);
      text(s[5], 3, here);
      text(s[5], 4, record);
      run(s[5]);
      BareExec(bare, "COMMIT");
      answer->setText(QString::fromUtf8(record));
      answer->repaint();
    });
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    for (sqlite3_stmt* st : s) sqlite3_finalize(st);
  }
  PrintRow("one scan (keys in, counts repainted)", program, baseline);

  // 1,000 labels on A4 sheets of 24 to PDF, against the same shapes drawn by a bare loop.
  QList<stocktake::Label> labels;
  for (int i = 0; i < 1000; ++i) {
    // Fifty numbers to a group, all different: label 123 becomes 2026.2.23.
    const QString number = QStringLiteral("2026.%1.%2").arg(i / 50).arg(i % 50);
    labels.append({number, number, QStringLiteral("SPINNING WHEEL %1").arg(i)});
  }
  const stocktake::LabelLayout& layout = stocktake::LabelLayouts()[0];
  const QString pdf = work.filePath(QStringLiteral("labels.pdf"));
  // Stands in for the print dialog and sends the job to a file. It refers to the local pdf path,
  // so it is taken away again after the timing.
  ui::SetPrintDialogHook([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  ui::SetProgressHook([](int, int) { return true; });
  program = MedianMs(runs, [&] { stocktake::PrintLabels(layout, 0, labels); });
  baseline = MedianMs(runs, [&] {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(work.filePath(QStringLiteral("bare.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    // Puts the painter's origin at the paper's corner instead of the margin's, so that places
    // measured from the sheet's edge fit.
    printer.setFullPage(true);
    QPainter painter(&printer);
    // Resolution is in dots per inch and an inch is 25.4 mm: at 1200 dots, one millimetre is about
    // 47.2 units.
    const double unitsPerMm = printer.resolution() / 25.4;
    for (int i = 0; i < labels.size(); ++i) {
      // With 24 labels to a sheet, label 24 opens the second one and 1,000 labels fill 42. Label 0
      // is left out because the printer already starts on a page.
      if (i > 0 && i % layout.PerPage() == 0) printer.newPage();
      const QRectF mm = stocktake::LabelPlace(layout, i % layout.PerPage());
      const QRectF box(mm.x() * unitsPerMm, mm.y() * unitsPerMm, mm.width() * unitsPerMm,
                       mm.height() * unitsPerMm);
      // The same codes, encoded and drawn, and the same two texts.
      stocktake::PaintCode(painter, stocktake::EncodeCode(stocktake::CodeKind::Qr, labels[i].code),
                           QRectF(box.topLeft(), QSizeF(box.height() / 2, box.height() / 2)));
      // The bar code starts 60% down the label and takes 30% of its height, which leaves a tenth
      // free below.
      stocktake::PaintCode(
          painter, stocktake::EncodeCode(stocktake::CodeKind::Code128, labels[i].code),
          QRectF(box.left(), box.top() + box.height() * 0.6, box.width(), box.height() * 0.3));
      // Both texts start to the right of the square code, whose side is half the label's height.
      // In a box 40 units high they begin 20 units in, the second one 10 units lower.
      painter.drawText(box.adjusted(box.height() / 2, 0, 0, 0), labels[i].big);
      painter.drawText(box.adjusted(box.height() / 2, box.height() / 4, 0, 0), labels[i].small);
    }
  });
  ui::SetPrintDialogHook(nullptr);
  PrintRow("1000 labels to PDF", program, baseline);

  sqlite3_close(bare);
  store::CloseConnection(db);
  return 0;
}
