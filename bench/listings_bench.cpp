// The listing windows, the asset listing report and the memory of a large listing, each beside a
// bare piece of work doing the same reading and formatting in the same run.
//   listings_bench REGISTER_FOLDER [RUNS] [noprint | memory | report]
// Prints one line per measurement: name|program ms|baseline ms. With "memory" it measures only
// the peak memory of the whole asset listing open, in a process that has done nothing else:
// name|MB|MB of the listing's text. With "report" it measures only the report, on the platform
// it runs on (offscreen, or an X display): beside a bare painter loop drawing the same lines and
// headings, beside cairo's PDF surface writing them (when cairo is there to build with), beside
// the same report with no progress window, and its pages a second.

#include <sqlite3.h>
#ifdef QUENDALE_BENCH_CAIRO
#include <cairo-pdf.h>
#include <cairo.h>
#endif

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

// Connection used only by the bare side, so the baselines read the file without going through the
// program's own database code. main opens it read-only after the program has opened the same file,
// and BareLines needs it open. In memory mode it stays null, since that mode returns earlier.
sqlite3* raw = nullptr;

// Positions count from 0. The text is asked for before its byte count, so the count is that of the
// UTF-8 form, and fromUtf8 copies it before the next step makes the pointer stale. SQL NULL gives
// a null QString.
QString Column(sqlite3_stmt* s, int i) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  return text ? QString::fromUtf8(text, sqlite3_column_bytes(s, i)) : QString();
}

// The bare loop: the statement, its columns by position, `format` making the lines.
QStringList BareLines(const listings::ListingStatement& statement,
                      const std::function<void(sqlite3_stmt*, QStringList&)>& format) {
  // `format` is called once per row and decides what the row adds: one line for a selection row, a
  // pair for the two-line listing, nothing for a row the find baseline filters out.
  QStringList lines;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(raw, statement.sql.toUtf8().constData(), -1, &s, nullptr);
  for (int i = 0; i < statement.params.size(); ++i) {
    const QByteArray value = statement.params[i].toUtf8();
    // SQLite numbers parameters from 1, hence i + 1. SQLITE_TRANSIENT makes SQLite copy the bytes,
    // because `value` dies at the end of each turn, before the statement is stepped.
    sqlite3_bind_text(s, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
  }
  while (sqlite3_step(s) == SQLITE_ROW) format(s, lines);
  sqlite3_finalize(s);
  return lines;
}

// Shows `lines` in a list of the same kind and lets it paint, as a window would.
void ShowBare(const QStringList& lines) {
  // The list is given the address of `lines`, and the window is destroyed before returning, so
  // callers may pass a temporary.
  ui::Window window = ui::CreateWindow(QStringLiteral("bare"), 850, 560);
  QListView* list = ui::AddLineList(window, {10, 90, 830, 410}, ui::kDefaultColour);
  ui::ShowLines(list, &lines);
  ui::ShowWindow(window);
  // Showing a window only queues its painting. Running the events here brings the painting inside
  // the measured time.
  QCoreApplication::processEvents();
  ui::DestroyWindow(window);
}

// Reads one figure of Linux's process status. `field` must include the colon: for "VmRSS:", a line
// "VmRSS:   5120 kB" is cut after the field, trimmed and split, giving 5120. Returns 0 when the
// file can't be opened or no line starts with the field.
long ResidentKb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(int(qstrlen(field))).trimmed().split(' ')[0].toLong();
  }
  return 0;
}

// The unit is the caller's: milliseconds, megabytes or pages a second. Flushing after each line
// lets a reader of a pipe see results while later measurements still run.
void Print(const char* name, double program, double baseline) {
  std::printf("%s|%.3f|%.3f\n", name, program, baseline);
  std::fflush(stdout);
}

#ifdef QUENDALE_BENCH_CAIRO
// The report's lines and headings written by cairo's PDF surface with its text calls, on A4 at
// the report's places, fonts and size.
void CairoReport(const QString& path, const QStringList& lines, int count, const QString& society,
                 const QString& date, const QString& heading1, const QString& heading2,
                 int rowsPerPage) {
  constexpr double kWidth = 595.28, kHeight = 841.89;  // A4 in points
  // Places are given in centimetres of a 21.0 by 29.7 sheet and scaled to points, so x(0.35) is
  // about 9.9 points.
  const auto x = [](double cm) { return kWidth * cm / 21.0; };
  const auto y = [](double cm) { return kHeight * cm / 29.7; };
  cairo_surface_t* surface =
      cairo_pdf_surface_create(QFile::encodeName(path).constData(), kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  // 0.2 cm is about 5.67 points, and the factor 96 / 72 brings it to about 7.56.
  const double size = y(0.2) * 96 / 72;
  cairo_font_face_t* times = cairo_toy_font_face_create("Times New Roman", CAIRO_FONT_SLANT_NORMAL,
                                                        CAIRO_FONT_WEIGHT_BOLD);
  cairo_font_face_t* courier =
      cairo_toy_font_face_create("Courier New", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  // Measures a face and also leaves it and the size set on `cr`. The size is not set again later:
  // changing the face keeps it. The ascent is needed because cairo places text by its baseline,
  // while the report's places are the tops of lines.
  const auto ascentOf = [cr, size](cairo_font_face_t* face) {
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    return extents.ascent;
  };
  const double timesAscent = ascentOf(times);
  const double ascent = ascentOf(courier);
  const auto text = [cr](double atX, double atY, const QString& line) {
    cairo_move_to(cr, atX, atY);
    cairo_show_text(cr, line.toUtf8().constData());
  };
  int page = 1;
  // Reads `page` when called, so the number must be raised first. It ends with the fixed-pitch
  // face set, which the rows drawn after it rely on.
  const auto heading = [&] {
    cairo_set_font_face(cr, times);
    text(x(0.35), y(1.0) + timesAscent,
         QStringLiteral("HISTORICAL/MUSEUM ASSET/ITEMS LISTING REPORT >>>>"));
    text(x(0.35), y(1.5) + timesAscent, QStringLiteral("ACCOUNT ---> ") + society);
    text(x(0.35), y(2.0) + timesAscent, QStringLiteral("As At :-   ") + date);
    text(x(16.0), y(2.0) + timesAscent, QStringLiteral("Page No, :-   ") + QString::number(page));
    cairo_set_font_face(cr, courier);
    text(x(0.35), y(2.5) + ascent, heading1);
    text(x(0.35), y(3.0) + ascent, heading2);
    cairo_move_to(cr, x(0.35), y(3.5));
    cairo_line_to(cr, kWidth, y(3.5));
    cairo_stroke(cr);
  };
  heading();
  int row = 0;
  // Rows are held from index 1, so `lines` needs at least count + 1 entries; entry 0 is not drawn.
  for (int i = 1; i <= count; ++i) {
    // Rows stand 0.5 cm apart from 4.0 cm down: with 46 rows a page, the last (row 45) is at 26.5
    // cm.
    text(x(0.35), y(4.0 + 0.5 * row) + ascent, lines[i]);
    if (++row == rowsPerPage) {
      cairo_show_page(cr);
      ++page;
      heading();
      row = 0;
    }
  }
  // Ends the last page, which may be part filled or, when the count is an exact multiple of
  // rowsPerPage, hold headings alone.
  cairo_show_page(cr);
  cairo_font_face_destroy(times);
  cairo_font_face_destroy(courier);
  cairo_destroy(cr);
  // Finishing the surface completes the PDF, so that writing counts in the cairo time.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  // Has to be set before the QApplication is built, which picks its platform then. A platform
  // already chosen by the caller is kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt is shown only the program name, so it does not try to read the bench's own arguments.
  // QApplication keeps a reference to this count, so it must live as long as the application.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
  const QByteArray mode = argc > 3 ? QByteArray(argv[3]) : QByteArray();
  // The report is measured only for exactly "report". Any other text except "memory", or no third
  // argument, measures the lists.
  const bool printing = mode == "report";
  // Set before the database is opened, so that a question raised along the way is answered yes and
  // does not hold up an unattended run.
  ui::SetMessageHook(
      [](const QString&, const QString&, ui::Buttons, ui::Icon) { return ui::kYes; });
  shell::AppState& app = shell::App();
  if (mode == "memory") {
    shell::ResetAppState(folder);
    shell::OpenDatabaseFile();
    shell::LoadSettings();
    app.SortIndex = 1;
    // Taken after the database and settings are loaded, so what they occupy is left out of the
    // listing's figure.
    const long before = ResidentKb("VmRSS:");
    listings::ListingWindow w;
    listings::OpenAssetListingWindow(w);
    listings::BuildAssetListing();
    ui::ShowLines(w.listing, &app.ReportLines, 1, app.ReportLineCount);
    QCoreApplication::processEvents();
    // VmHWM is the highest resident size since the process began, not the present one. This is why
    // the mode runs alone: an earlier measurement could already have raised the mark.
    const long peak = ResidentKb("VmHWM:");
    qint64 textBytes = 0;
    // Counts UTF-16 units at 2 bytes each, so an 80-character line adds 160. The strings' own
    // headers and spare room are not in this figure.
    for (const QString& line : app.ReportLines) textBytes += line.size() * qint64(sizeof(QChar));
    Print("listing memory (MB)", (peak - before) / 1024.0, textBytes / 1048576.0);
    return 0;
  }

  shell::ResetAppState(folder);
  shell::OpenDatabaseFile();
  shell::LoadSettings();
  sqlite3_open_v2((folder + QStringLiteral("/Zovizavuro.db")).toUtf8().constData(), &raw,
                  SQLITE_OPEN_READONLY, nullptr);
  // Both sides depend on this shared state: the program's builders take no criterion, and
  // `statement` reads SortIndex at each call. Change it only between measurements, and for both
  // sides alike.
  app.SortIndex = 1;
  app.SortLabel = QStringLiteral("[ALL] BY NAME Excluding Disposal Asset/Items");
  app.CallerContext = QStringLiteral("Menu");
  using listings::ListingKind;
  const auto statement = [&](ListingKind kind) {
    return *listings::AssetCriterionStatement(kind, app.SortIndex, app.SortCategory);
  };

  if (!printing) {
    // Selection list.
    const double selection = MedianMs(runs, [&] {
      // The program's side covers the whole life of a window: opening, reading, showing, painting
      // and destroying. ShowBare goes through the same stages for the baseline.
      listings::AssetSelectionWindow w;
      listings::OpenAssetSelectionWindow(w);
      w.rows = listings::SelectionRowsByCriterion();
      ui::ShowLines(w.assetList, &w.rows);
      QCoreApplication::processEvents();
      // The list was given the address of w.rows, so the window is destroyed while `w` still
      // exists.
      ui::DestroyWindow(w.window);
    });
    const double selectionBase = MedianMs(runs, [&] {
      // One string serves all the rows of a run and starts empty in each, so nothing is carried
      // from one run to the next.
      QString held;
      ShowBare(BareLines(statement(ListingKind::Selection), [&](sqlite3_stmt* s, QStringList& out) {
        // Columns are taken by position, so these numbers must follow the Selection statement's
        // column list. A reordered column would raise no error; it would only put the wrong text
        // in the row.
        const QString word =
            listings::TypeWord({Column(s, 3), Column(s, 4), Column(s, 5), Column(s, 6)}, held);
        out << listings::SelectionRow(Column(s, 1), Column(s, 2), Column(s, 7), word, Column(s, 0));
      }));
    });
    Print("selection list", selection, selectionBase);

    // The two-line listing: all columns, two lines an asset.
    const auto bareRowPairs = [&](const listings::ListingStatement& st) {
      // Declared outside the row function so that it lasts through the whole statement. Asset and
      // location baselines both come here, so their Full statements must return columns in the
      // same order.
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
      // The report lines start at index 1, hence the 1 before the count. They belong to `app`, not
      // to the window, and so outlast it.
      ui::ShowLines(w.listing, &app.ReportLines, 1, app.ReportLineCount);
      QCoreApplication::processEvents();
      ui::DestroyWindow(w.window);
    });
    const double listingBase =
        MedianMs(runs, [&] { ShowBare(bareRowPairs(statement(ListingKind::Full))); });
    Print("asset listing", listing, listingBase);

    // Location listing: the location most assets share.
    app.SearchText = QStringLiteral("Barn - Bay 1");
    // The location baseline passes 0 and the same search text explicitly; the two sides must agree
    // or they would list different assets.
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
    // Put back for the values listing, whose baseline statement is chosen by SortIndex.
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
        // Plain totals: SQLite's own reading of the texts as numbers.
        for (int i = 0; i < 3; ++i) totals[i] += sqlite3_column_double(s, 7 + i);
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
                           // The bare side reads every asset and filters here. The number must
                           // match in full; the name needs only to contain the text, with case
                           // counting: "WALL CLOCK" matches, "Wall Clock" does not.
                           if (number == app.SearchText || name.contains(app.SearchText)) {
                             out << listings::FindResultRow(number, name, Column(s, 3),
                                                            Column(s, 0));
                           }
                         }));
    });
    Print("find results", find, findBase);
  }

  // The asset listing report to PDF, beside the same lines and headings drawn by a bare painter
  // loop with drawText, and beside the same report with no progress window at all.
  if (printing) {
    QTemporaryDir out;
    // The PDFs kept, to compare what each side wrote.
    if (!qEnvironmentVariableIsEmpty("LISTINGS_BENCH_KEEP")) {
      // Each run writes over the file of the run before. The runs with and without progress share
      // report.pdf, so the one kept comes from the latter.
      out.setAutoRemove(false);
      std::fprintf(stderr, "the PDFs are kept in %s\n", qPrintable(out.path()));
    }
    // Built once, outside the timing, so the painter and cairo loops measure drawing and writing
    // only.
    listings::BuildAssetListing();
    app.SocietyName = QStringLiteral("LARKMOOR MILL SOCIETY");
    app.StatusBarDate = QStringLiteral("21/12/2026");
    // Stands in for the print dialog: it directs the printer to a PDF and accepts. It holds a
    // reference to `out`, so it has to be cleared before this block ends.
    ui::SetPrintDialogHook([&out](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(out.filePath(QStringLiteral("report.pdf")));
      return true;
    });
    // Half the runs, but at least one: 5 gives 2, and 1 gives 1.
    const int printRuns = std::max(1, runs / 2);
    constexpr int kRowsPerPage = 46;
    // Agrees with loops that turn the page as soon as it is full: 100 lines take 3 pages (46, 46
    // and 8), and 92 also take 3, the last with headings only.
    const int pages = app.ReportLineCount / kRowsPerPage + 1;
    const double report = MedianMs(printRuns, [] { reports::PrintAssetListReport(); });
    // Set only around the quiet runs. The `report` figure must be taken before it, with the usual
    // progress window.
    ui::SetProgressHook([](int, int) { return true; });
    const double quiet = MedianMs(printRuns, [] { reports::PrintAssetListReport(); });
    ui::SetProgressHook(nullptr);
    // The blanks line the headings up with the rows in a fixed-pitch font: 19 characters and 35
    // blanks put "Date Acquired" at column 55.
    const QString blanks35(35, QLatin1Char(' '));
    const QString heading1 = QStringLiteral("Number#  Asset Name") + blanks35 +
                             QStringLiteral("Date Acquired Type   Category");
    const QString heading2 = QStringLiteral("Sourced From") + QString(29, QLatin1Char(' ')) +
                             QStringLiteral("Location") + QString(25, QLatin1Char(' ')) +
                             QStringLiteral("PictureID/Deleted");
    const double bare = MedianMs(printRuns, [&] {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(out.filePath(QStringLiteral("bare.pdf")));
      // Declared after the printer, so it is destroyed first and ends the document while the
      // printer still exists. That finishing falls within the timed run.
      QPainter painter(&printer);
      // The printable area in device pixels, without the margins. Centimetres are scaled to this
      // area, whereas the cairo loop scales them to the full sheet.
      const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
      const auto x = [&](double cm) { return int(area.width() * cm / 21.0); };
      const auto y = [&](double cm) { return int(area.height() * cm / 29.7); };
      // Whole-number arithmetic: if y(0.2) is 90 pixels, the font is 90 * 96 / 72 = 120 pixels
      // high.
      const int pixels = int(y(0.2) * 96 / 72);
      QFont times(QStringLiteral("Times New Roman"));
      times.setPixelSize(pixels);
      times.setBold(true);
      QFont courier(QStringLiteral("Courier New"));
      courier.setPixelSize(pixels);
      courier.setBold(true);
      painter.setFont(times);
      // Asked of the painter, so that it is measured for the printer's resolution and not the
      // screen's. drawText at a point takes the baseline, so the ascent is added to each line's
      // top.
      const int timesAscent = painter.fontMetrics().ascent();
      painter.setFont(courier);
      const int ascent = painter.fontMetrics().ascent();
      int page = 1;
      const auto heading = [&] {
        painter.setFont(times);
        painter.drawText(QPoint(x(0.35), y(1.0) + timesAscent),
                         QStringLiteral("HISTORICAL/MUSEUM ASSET/ITEMS LISTING REPORT >>>>"));
        painter.drawText(QPoint(x(0.35), y(1.5) + timesAscent),
                         QStringLiteral("ACCOUNT ---> ") + app.SocietyName);
        painter.drawText(QPoint(x(0.35), y(2.0) + timesAscent),
                         QStringLiteral("As At :-   ") + app.StatusBarDate);
        painter.drawText(QPoint(x(16.0), y(2.0) + timesAscent),
                         QStringLiteral("Page No, :-   ") + QString::number(page));
        painter.setFont(courier);
        painter.drawText(QPoint(x(0.35), y(2.5) + ascent), heading1);
        painter.drawText(QPoint(x(0.35), y(3.0) + ascent), heading2);
        painter.drawLine(x(0.35), y(3.5), x(0.35) + area.width(), y(3.5));
      };
      heading();
      int row = 0;
      for (int i = 1; i <= app.ReportLineCount; ++i) {
        painter.drawText(QPoint(x(0.35), y(4.0 + 0.5 * row) + ascent), app.ReportLines[i]);
        if (++row == kRowsPerPage) {
          // The order matters: new page, then the number, then the headings, which print that
          // number on the page now open.
          printer.newPage();
          ++page;
          heading();
          row = 0;
        }
      }
    });
    ui::SetPrintDialogHook(nullptr);
    const QByteArray platform = QGuiApplication::platformName().toUtf8();
    // Names the Qt platform in each label, so figures from offscreen and X runs can be told apart.
    const QByteArray suffix = " (" + platform + ")";
    Print(QByteArray("report" + suffix).constData(), report, bare);
#ifdef QUENDALE_BENCH_CAIRO
    const double cairo = MedianMs(printRuns, [&] {
      CairoReport(out.filePath(QStringLiteral("cairo.pdf")), app.ReportLines, app.ReportLineCount,
                  app.SocietyName, app.StatusBarDate, heading1, heading2, kRowsPerPage);
    });
    Print(QByteArray("report, cairo" + suffix).constData(), report, cairo);
#endif
    Print(QByteArray("report, progress" + suffix).constData(), report, quiet);
    // Times are in milliseconds, hence / 1000: 20 pages in 500 ms make 40 a second. On this line
    // the larger figure is the faster side.
    Print(QByteArray("report pages/s" + suffix).constData(), pages / (report / 1000.0),
          pages / (bare / 1000.0));
  }

  // SQLite refuses to close a connection that still has open statements; BareLines has finalized
  // each of its own by now.
  sqlite3_close(raw);
  return 0;
}
