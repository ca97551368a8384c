// The listing windows, start-up, the asset listing report and the memory of a large listing,
// each beside a bare piece of work doing the same reading and formatting in the same run.
//   listings_bench REGISTER_FOLDER [RUNS] [noprint | memory]
// Prints one line per measurement: name|program ms|baseline ms. With "memory" it measures only
// the peak memory of the whole asset listing open, in a process that has done nothing else:
// name|MB|MB of the listing's text.

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>

#include "app/main_window.h"
#include "bench_common.h"
#include "listings/asset_listing.h"
#include "listings/asset_selection.h"
#include "listings/find_asset.h"
#include "listings/listing_queries.h"
#include "listings/listing_rows.h"
#include "listings/location_listing.h"
#include "reports/listing_reports.h"
#include "reports/values_listing.h"
#include "shell/app_state.h"
#include "shell/records.h"
#include "shell/settings.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace {

sqlite3* raw = nullptr;

QString Column(sqlite3_stmt* s, int i) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  return text ? QString::fromUtf8(text, sqlite3_column_bytes(s, i)) : QString();
}

// The bare loop: the statement, its columns by position, `format` making the lines.
QStringList BareLines(const listings::ListingStatement& statement,
                      const std::function<void(sqlite3_stmt*, QStringList&)>& format) {
  QStringList lines;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(raw, statement.sql.toUtf8().constData(), -1, &s, nullptr);
  for (int i = 0; i < statement.params.size(); ++i) {
    const QByteArray value = statement.params[i].toUtf8();
    sqlite3_bind_text(s, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
  }
  while (sqlite3_step(s) == SQLITE_ROW) format(s, lines);
  sqlite3_finalize(s);
  return lines;
}

// Shows `lines` in a list of the same kind and lets it paint, as a window would.
void ShowBare(const QStringList& lines) {
  ui::Window window = ui::CreateWindow(QStringLiteral("bare"), 850, 560);
  QListView* list = ui::AddLineList(window, {10, 90, 830, 410}, ui::kDefaultColour);
  ui::ShowLines(list, &lines);
  ui::ShowWindow(window);
  QCoreApplication::processEvents();
  ui::DestroyWindow(window);
}

long ResidentKb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ')[0].toLong();
  }
  return 0;
}

void Print(const char* name, double program, double baseline) {
  std::printf("%s|%.3f|%.3f\n", name, program, baseline);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
  const QByteArray mode = argc > 3 ? QByteArray(argv[3]) : QByteArray();
  const bool printing = mode != "noprint";
  ui::SetMessageHook([](const QString&, const QString&, ui::Buttons, ui::Icon) { return ui::kYes; });
  shell::AppState& app = shell::App();
  if (mode == "memory") {
    shell::ResetAppState(folder);
    shell::OpenDatabaseFile();
    shell::LoadSettings();
    app.SortIndex = 1;
    const long before = ResidentKb("VmRSS:");
    listings::ListingWindow w;
    listings::OpenAssetListingWindow(w);
    listings::BuildAssetListing();
    ui::ShowLines(w.listing, &app.ReportLines, 1, app.ReportLineCount);
    QCoreApplication::processEvents();
    const long peak = ResidentKb("VmHWM:");
    qint64 textBytes = 0;
    for (const QString& line : app.ReportLines) textBytes += line.size() * qint64(sizeof(QChar));
    Print("listing memory (MB)", (peak - before) / 1024.0, textBytes / 1048576.0);
    return 0;
  }
  // The start of the program up to its main window on the screen, beside a bare window.
  const double startup = MedianMs(runs, [&] {
    shell::ResetAppState(folder);
    shell::OpenDatabaseFile();
    shell::LoadSettings();
    app::OpenMainWindow();
    QCoreApplication::processEvents();
    ui::DestroyWindow(app::TheMainWindow().window);
  });
  const double startupBase = MedianMs(runs, [&] {
    ui::Window window = ui::CreateWindow(QStringLiteral("bare"), app.DesktopWidth,
                                         app.DesktopHeight, ui::Frame::Main);
    ui::AddMenu(window, QStringLiteral("&Assets"), {{QStringLiteral("&Select"), 2}});
    QImage picture(QDir(folder).filePath(QStringLiteral("Larkmoor_Mill.bmp")));
    ui::AddImageBox(window, {0, 0, app.DesktopWidth, app.DesktopHeight - 90})
        ->setPixmap(QPixmap::fromImage(picture.scaled(app.DesktopWidth, app.DesktopHeight - 90)));
    ui::ShowWindowAt(window, 0, 0);
    QCoreApplication::processEvents();
    ui::DestroyWindow(window);
  });
  Print("startup", startup, startupBase);

  shell::ResetAppState(folder);
  shell::OpenDatabaseFile();
  shell::LoadSettings();
  sqlite3_open_v2((folder + QStringLiteral("/Zovizavuro.db")).toUtf8().constData(), &raw,
                  SQLITE_OPEN_READONLY, nullptr);
  app.SortIndex = 1;
  app.SortLabel = QStringLiteral("[ALL] BY NAME Excluding Disposal Asset/Items");
  app.CallerContext = QStringLiteral("Menu");
  using listings::ListingKind;
  const auto statement = [&](ListingKind kind) {
    return *listings::AssetCriterionStatement(kind, app.SortIndex, app.SortCategory);
  };

  // Selection list.
  const double selection = MedianMs(runs, [&] {
    listings::AssetSelectionWindow w;
    listings::OpenAssetSelectionWindow(w);
    w.rows = listings::SelectionRowsByCriterion();
    ui::ShowLines(w.assetList, &w.rows);
    QCoreApplication::processEvents();
    ui::DestroyWindow(w.window);
  });
  const double selectionBase = MedianMs(runs, [&] {
    QString held;
    ShowBare(BareLines(statement(ListingKind::Selection), [&](sqlite3_stmt* s, QStringList& out) {
      const QString word =
          listings::TypeWord({Column(s, 3), Column(s, 4), Column(s, 5), Column(s, 6)}, held);
      out << listings::SelectionRow(Column(s, 1), Column(s, 2), Column(s, 7), word, Column(s, 0));
    }));
  });
  Print("selection list", selection, selectionBase);

  // The two-line listing: all columns, two lines an asset.
  const auto bareRowPairs = [&](const listings::ListingStatement& st) {
    QString held;
    return BareLines(st, [&](sqlite3_stmt* s, QStringList& out) {
      // Positions of the table's own column order.
      const QString word =
          listings::TypeWord({Column(s, 3), Column(s, 4), Column(s, 5), Column(s, 6)}, held);
      out << listings::ListingRowPair({Column(s, 1), Column(s, 7), Column(s, 2), Column(s, 15),
                                       Column(s, 8), Column(s, 18), Column(s, 25), Column(s, 0)},
                                      word);
    });
  };
  const double listing = MedianMs(runs, [&] {
    listings::ListingWindow w;
    listings::OpenAssetListingWindow(w);
    listings::BuildAssetListing();
    ui::ShowLines(w.listing, &app.ReportLines, 1, app.ReportLineCount);
    QCoreApplication::processEvents();
    ui::DestroyWindow(w.window);
  });
  const double listingBase =
      MedianMs(runs, [&] { ShowBare(bareRowPairs(statement(ListingKind::Full))); });
  Print("asset listing", listing, listingBase);

  // Location listing: the location most assets share.
  app.SearchText = QStringLiteral("Barn - Bay 1");
  app.SortIndex = 0;
  const double location = MedianMs(runs, [&] {
    listings::ListingWindow w;
    listings::OpenLocationListingWindow(w);
    listings::BuildLocationListing(w);
    ui::ShowLines(w.listing, &app.ReportLines, 1, app.ReportLineCount);
    QCoreApplication::processEvents();
    ui::DestroyWindow(w.window);
  });
  const double locationBase = MedianMs(runs, [&] {
    ShowBare(bareRowPairs(
        *listings::LocationCriterionStatement(ListingKind::Full, 0, app.SearchText)));
  });
  Print("location listing", location, locationBase);
  app.SortIndex = 1;

  // Values listing.
  const double values = MedianMs(runs, [&] {
    reports::ValuesListingWindow w;
    reports::OpenValuesListingWindow(w);
    reports::BuildValuesListing();
    ui::ShowLines(w.valuesList, &app.ReportLines, 1, app.ReportLineCount);
    QCoreApplication::processEvents();
    ui::DestroyWindow(w.window);
  });
  const double valuesBase = MedianMs(runs, [&] {
    QString held;
    double totals[3] = {0, 0, 0};
    ShowBare(BareLines(statement(ListingKind::Values), [&](sqlite3_stmt* s, QStringList& out) {
      const QString word =
          listings::TypeWord({Column(s, 2), Column(s, 3), Column(s, 4), Column(s, 5)}, held);
      out << listings::ValuesRow(Column(s, 1), Column(s, 6), Column(s, 7), Column(s, 8),
                                 Column(s, 9), word);
      for (int i = 0; i < 3; ++i) totals[i] += listings::LeadingNumber(Column(s, 7 + i));
    }));
  });
  Print("values listing", values, valuesBase);

  // Find results for a name many assets share.
  app.SearchText = QStringLiteral("CLOCK");
  const double find = MedianMs(runs, [&] {
    listings::FindResultsWindow w;
    listings::OpenFindResultsWindow(w);
    w.rows = listings::FillFindResults();
    ui::ShowLines(w.resultsList, &w.rows);
    ui::ShowWindow(w.window);
    QCoreApplication::processEvents();
    ui::DestroyWindow(w.window);
  });
  const double findBase = MedianMs(runs, [&] {
    ShowBare(BareLines({QStringLiteral("SELECT DELETED,ASSETNO,ASSETNAME,LOCATION FROM assets "
                                       "ORDER BY ASSETNAME ASC"),
                        {}},
                       [&](sqlite3_stmt* s, QStringList& out) {
                         const QString number = Column(s, 1), name = Column(s, 2);
                         if (number == app.SearchText || name.contains(app.SearchText)) {
                           out << listings::FindResultRow(number, name, Column(s, 3), Column(s, 0));
                         }
                       }));
  });
  Print("find results", find, findBase);

  // The asset listing report to PDF, beside the same lines drawn by a bare painter loop.
  if (printing) {
    QTemporaryDir out;
    listings::BuildAssetListing();
    ui::SetPrintDialogHook([&out](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(out.filePath(QStringLiteral("report.pdf")));
      return true;
    });
    const int printRuns = std::max(1, runs / 2);
    const double report = MedianMs(printRuns, [] { reports::PrintAssetListReport(); });
    const double reportBase = MedianMs(printRuns, [&] {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(out.filePath(QStringLiteral("bare.pdf")));
      QPainter painter(&printer);
      QFont font(QStringLiteral("Courier New"));
      const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
      font.setPixelSize(int(area.height() * 0.2 / 29.7 * 96 / 72));
      font.setBold(true);
      painter.setFont(font);
      const int ascent = painter.fontMetrics().ascent();
      const int step = int(area.height() * 0.5 / 29.7);
      int row = 0;
      for (int i = 1; i <= app.ReportLineCount; ++i) {
        painter.drawText(QPoint(int(area.width() * 0.35 / 21), int(area.height() * 4 / 29.7) +
                                                                   row * step + ascent),
                         app.ReportLines[i]);
        if (++row == 46) {
          printer.newPage();
          row = 0;
        }
      }
    });
    ui::SetPrintDialogHook(nullptr);
    Print("asset listing report", report, reportBase);
  }

  sqlite3_close(raw);
  return 0;
}
