// Loans beside the bare work each step stands on, in a register of 100,000 objects and 10,000
// loans (100,000 loan lines, a condition check of every object): the reminders' lists (ranges of
// their indexes) against the same statements stepped by bare SQLite, the start-up look of a day
// already reminded against one bare keyed read, and the agreement of a 500-object loan read and
// printed to PDF through the report frame against its lines drawn by a bare painter loop.
//   loans_bench [RUNS]
// Everything is written in a temporary folder.

#include <sqlite3.h>

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bare_sql.h"
#include "bench_common.h"
#include "loans/loan_documents.h"
#include "loans/loan_reminders.h"
#include "records/reminders.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "ui/dialogs.h"

namespace {

constexpr int kObjects = 100000;
constexpr int kLoans = 10000;
constexpr int kLinesPerLoan = 10;
constexpr int kAgreementObjects = 500;

// The register: every object in a store, loans spread over two years, a fifth of them still out,
// and a check of every object with its next date spread over a year.
void Fill(sqlite3* db) {
  BareExec(db, "BEGIN");
  BareExec(db,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
           "INSERT INTO assets(DELETED, ASSETNO, ASSETNAME, LOCATION) SELECT 'N', i, "
           "'OBJECT ' || i, 'STORE ' || (i % 50) FROM n");
  BareExec(
      db,
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
      "INSERT INTO parties(name, organisation) SELECT 'Borrower ' || i, 'Gallery ' || i FROM n");
  BareExec(db,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
           "INSERT INTO loans(reference, direction, party, due_on, status) SELECT 'LO2026.' || i, "
           "'out', 1 + i % 100, date('2026-01-01', '+' || (i % 730) || ' days'), "
           "CASE WHEN i % 5 = 0 THEN 'active' ELSE 'returned' END FROM n");
  BareExec(db,
           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999) "
           "INSERT INTO loan_objects(loan, record, agreed_value, condition_out, dispatched_on, "
           "returned_on) SELECT 1 + i / 10, 1 + i, '100.00', 'good', '2026-01-01', "
           "CASE WHEN (1 + i / 10) % 5 = 0 THEN '' ELSE '2026-02-01' END FROM n");
  BareExec(db,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
           "INSERT INTO condition_checks(record, checked_on, condition, next_check_on) SELECT i, "
           "'2026-01-01', 'good', date('2026-12-01', '+' || (i % 3650) || ' days') FROM n");
  BareExec(db, "COMMIT");
  BareExec(db, "ANALYZE");
}

// The reminders' statements as a C program would step them.
void BareReminders(sqlite3* db, const char* by, const char* today) {
  const char* sqls[] = {
      "SELECT l.loan, l.reference, l.direction, p.name, p.organisation, l.due_on, (SELECT "
      "count(*) FROM loan_objects o WHERE o.loan = l.loan AND o.returned_on = '') FROM loans l "
      "LEFT JOIN parties p ON p.party = l.party WHERE l.status = 'active' AND l.due_on <> '' AND "
      "l.due_on <= ?1 ORDER BY l.due_on, l.loan",
      "SELECT c.record, a.ASSETNO, o.object_number, a.ASSETNAME, c.condition, c.next_check_on "
      "FROM condition_checks c JOIN assets a ON a.record = c.record LEFT JOIN object_records o ON "
      "o.record = c.record WHERE c.next_check_on <> '' AND c.next_check_on <= ?2 AND NOT EXISTS "
      "(SELECT 1 FROM condition_checks d WHERE d.record = c.record AND d.check_no > c.check_no) "
      "ORDER BY c.next_check_on, c.record",
  };
  qint64 bytes = 0;
  for (const char* sql : sqls) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    sqlite3_bind_text(s, 1, by, -1, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, today, -1, SQLITE_STATIC);
    while (sqlite3_step(s) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(s); ++i) bytes += sqlite3_column_bytes(s, i);
    }
    sqlite3_finalize(s);
  }
  if (bytes < 0) std::puts("");
}

void BareShownLook(sqlite3* db) {
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM procedure_notes WHERE name = 'reminders_shown_on'", -1,
                     &s, nullptr);
  if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_bytes(s, 0) < 0) std::puts("");
  sqlite3_finalize(s);
}

// The agreement's lines drawn by a plain loop: the same texts at the same places in a bold
// fixed-pitch font of the report's size, one drawText per cell, a new page every 48 lines.
void BareAgreement(const QList<loans::PrintedLine>& lines, const QString& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  QPainter painter(&printer);
  const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
  const auto x = [&](float cm) { return int(cm * float(area.width()) / 21.0f); };
  const auto y = [&](float cm) { return int(cm * float(area.height()) / 29.7f); };
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setBold(true);
  font.setPixelSize(int(std::lround(double(y(0.2f)) * 96.0 / 72.0)));
  painter.setFont(font);
  float at = 3.0f;
  for (const loans::PrintedLine& line : lines) {
    for (const loans::PrintedCell& cell : line.cells) {
      painter.drawText(x(cell.x), y(at), cell.text);
    }
    at += 0.5f;
    if (at >= 27.0f) {
      printer.newPage();
      at = 3.0f;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  QTemporaryDir work;
  shell::ResetAppState(work.path());
  shell::OpenDatabaseFile();
  store::Database& db = shell::App().DatabaseId;
  const QByteArray file = work.filePath(QStringLiteral("Zovizavuro.db")).toUtf8();
  sqlite3* bare = nullptr;
  sqlite3_open(file.constData(), &bare);
  sqlite3_busy_timeout(bare, 20000);
  Fill(bare);
  const records::Date today{2026, 12, 21};
  shell::App().WorkingDate = today.Shown();

  std::size_t listed = 0;
  const double program = MedianMs(runs, [&] {
    const records::Reminders reminders = records::ReadReminders(db, today, 14);
    listed = std::size_t(reminders.overdue.size() + reminders.dueSoon.size() +
                         reminders.checksDue.size());
  });
  const QByteArray by = today.AddDays(14).Iso().toUtf8();
  const QByteArray now = today.Iso().toUtf8();
  const double baseline =
      MedianMs(runs, [&] { BareReminders(bare, by.constData(), now.constData()); });
  PrintRow("loans reminder lists (10,000 loans, 100,000 objects)", program, baseline);
  if (listed == 0) std::fprintf(stderr, "no reminders listed\n");

  records::NoteRemindersShown(db, today);
  PrintRow("loans reminder at start, already shown today",
           MedianMs(runs * 20, [] { loans::RemindAtStart(); }),
           MedianMs(runs * 20, [&] { BareShownLook(bare); }));

  // One loan of 500 objects.
  BareExec(bare, "BEGIN");
  BareExec(bare,
           "INSERT INTO loans(reference, direction, party, status) VALUES ('LO2027.1', 'out', "
           "1, 'agreed')");
  BareExec(bare,
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
           "INSERT INTO loan_objects(loan, record, agreed_value, condition_out) SELECT 10001, i, "
           "'250.00', 'fair — needs work but can be shown' FROM n");
  BareExec(bare, "COMMIT");
  int printed = 0;
  ui::SetPrintDialogHook([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(work.filePath(QStringLiteral("agreement-%1.pdf").arg(++printed)));
    return true;
  });
  const double agreement = MedianMs(runs, [] { loans::PrintLoanAgreement(kLoans + 1); });
  int drawn = 0;
  const QList<loans::PrintedLine> lines = loans::AgreementLines(db, kLoans + 1, QString());
  const double loop = MedianMs(runs, [&] {
    BareAgreement(lines, work.filePath(QStringLiteral("bare-%1.pdf").arg(++drawn)));
  });
  PrintRow("loan agreement of 500 objects to PDF", agreement, loop);
  ui::SetPrintDialogHook(nullptr);
  sqlite3_close(bare);
  store::CloseConnection(db);
  static_assert(kObjects == kLoans * kLinesPerLoan);
  static_assert(kAgreementObjects == 500);
  return 0;
}
