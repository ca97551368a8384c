#include "reports/report_frame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QTemporaryFile>
#include <cmath>
#include <filesystem>
#include <limits>

#include "shell/app_state.h"
#include "shell/messages.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace reports {
namespace {

constexpr float kPageWidthCm = 21.0f;
constexpr float kPageHeightCm = 29.7f;
constexpr float kLeftMargin = 0.35f;
constexpr float kLineStep = 0.5f;
constexpr int kPageBreakAt = 27;
// The screen's vertical pixels per inch that the report font size is reckoned with.
constexpr int kScreenDpi = 96;
// Characters drawn as glyph runs: printable Latin ones, which need no shaping and no other face.
// Anything else (and a character the face lacks) sends its line through drawText.
constexpr char16_t kGlyphTableSize = 0x0300;
constexpr quint32 kUnknownGlyph = std::numeric_limits<quint32>::max();

int Scale(float cm, int extent, float nominal) {
  // nearbyint rounds an exact half to the even neighbour in the default rounding mode.
  return int(std::nearbyint(double(cm) * double(extent) / double(nominal)));
}

QFont ReportFont(const QString& family, const Report& report) {
  QFont font(family);
  font.setPixelSize(std::max(1, int(std::lround(CmToDeviceY(report, 0.2f) * kScreenDpi / 72.0))));
  font.setBold(true);
  font.setStyleStrategy(QFont::PreferQuality);
  return font;
}

void DrawListingHeading(Report& report, const ListingLayout& layout) {
  SelectHeadingFont(report);
  DrawHeadingBlock(report, layout.title, shell::App().StatusBarDate,
                   QStringLiteral("Page No, :-   "));
  SelectBodyFont(report);
  float y = 2.5f;
  for (const QString& heading : layout.headings) {
    DrawText(report, kLeftMargin, y, heading);
    y += kLineStep;
  }
  DrawRule(report, layout.rule);
}

bool InGlyphTable(char16_t c) {
  // Not the controls, nor the soft hyphen, which drawText shows only where a line breaks.
  return c < kGlyphTableSize && c >= 0x20 && (c < 0x7F || c >= 0xA0) && c != 0xAD;
}

void LayOutGlyphs(GlyphTable& table, const QFont& font) {
  table.font = QRawFont::fromFont(font);
  table.glyphs.assign(kGlyphTableSize, kUnknownGlyph);
  table.advances.assign(kGlyphTableSize, 0);
}

// Draws `text` with its baseline starting at `origin` as one run of glyphs; false (nothing
// drawn) when a character is not one the table serves.
bool DrawGlyphLine(Report& report, const QPointF& origin, const QString& text) {
  GlyphTable& table = report.bodyGlyphs;
  if (!table.font.isValid()) return false;
  table.lineGlyphs.clear();
  table.linePositions.clear();
  qreal x = 0;
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (!InGlyphTable(c)) return false;
    if (table.glyphs[c] == kUnknownGlyph) {
      quint32 glyph = 0;
      int count = 1;
      if (!table.font.glyphIndexesForChars(&ch, 1, &glyph, &count) || count != 1) glyph = 0;
      QPointF advance;
      if (glyph != 0) table.font.advancesForGlyphIndexes(&glyph, &advance, 1);
      table.glyphs[c] = glyph;
      table.advances[c] = advance.x();
    }
    if (table.glyphs[c] == 0) return false;  // not in the face: drawText finds another
    // A blank shows nothing: its room is kept, its glyph not written. Half of a listing line is
    // blanks, and the PDF writer spends most of a report on writing glyphs one by one.
    if (c != u' ') {
      table.lineGlyphs.push_back(table.glyphs[c]);
      table.linePositions.emplace_back(x, 0);
    }
    x += table.advances[c];
  }
  if (table.lineGlyphs.empty()) return true;
  QGlyphRun run;
  run.setRawFont(table.font);
  run.setRawData(table.lineGlyphs.data(), table.linePositions.data(), int(table.lineGlyphs.size()));
  report.painter.drawGlyphRun(origin, run);
  return true;
}

// The temporary file a report to `path` is written to, reserved in the same folder so that the
// rename at the end stays on one file system; "" when the folder takes no file.
QString ReservePartFile(const QString& path) {
  const QFileInfo target(path);
  QTemporaryFile part(target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() +
                                                    QStringLiteral(".XXXXXX.part")));
  part.setAutoRemove(false);
  if (!part.open()) return QString();
  return part.fileName();
}

// Whether the PDF at `path` was written to its end: its last lines point at the cross-reference
// table, which is written last of all. A job that ran out of room stops before them.
bool PdfComplete(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() < 32) return false;
  const qint64 size = file.size();
  const qint64 tailSize = std::min<qint64>(size, 64);
  if (!file.seek(size - tailSize)) return false;
  const QByteArray tail = file.read(tailSize);
  const qsizetype at = tail.lastIndexOf("startxref\n");
  if (at < 0 || !tail.trimmed().endsWith("%%EOF")) return false;
  bool ok = false;
  const qint64 offset = tail.mid(at + 10).split('\n').value(0).trimmed().toLongLong(&ok);
  if (!ok || offset <= 0 || offset >= size || !file.seek(offset)) return false;
  return file.read(4) == "xref";
}

// Puts the finished file `part` in place of `path` once its bytes are on the disk.
bool PlaceFile(const QString& part, const QString& path) {
  const int fd = ::open(QFile::encodeName(part).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The temporary file was made private; the report gets the modes any new file of the person's
  // would get.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (!synced) return false;
  std::error_code error;
  std::filesystem::rename(QFile::encodeName(part).toStdString(),
                          QFile::encodeName(path).toStdString(), error);
  return !error;
}

void SayFileFailed(const QString& path) {
  shell::ShowError(QStringLiteral("Report Could Not Be Written To File\r") +
                   QDir::toNativeSeparators(path) +
                   QStringLiteral("\rThe Disk May Be Full Or The Folder Not Writable"));
}

void SayPrinterFailed(const QPrinter& printer) {
  const QString name = printer.printerName();
  shell::ShowError(QStringLiteral("Report Could Not Be Sent To The Printer") +
                   (name.isEmpty() ? QString() : QStringLiteral("\r") + name));
}

}  // namespace

int CmToDeviceX(const Report& report, float cm) {
  return Scale(cm, report.printableWidth, kPageWidthCm);
}

int CmToDeviceY(const Report& report, float cm) {
  return Scale(cm, report.printableHeight, kPageHeightCm);
}

bool BeginReport(Report& report, const QString& jobName) {
  shell::App().PageNumber = 1;
  report.printer.setDocName(jobName);
  if (!ui::ChoosePrinter(report.printer)) return false;
  ui::DrainEvents();
  if (report.printer.outputFormat() == QPrinter::PdfFormat &&
      !report.printer.outputFileName().isEmpty()) {
    report.outputPath = report.printer.outputFileName();
    report.partPath = ReservePartFile(report.outputPath);
    if (report.partPath.isEmpty()) {
      SayFileFailed(report.outputPath);
      return false;
    }
    report.printer.setOutputFileName(report.partPath);
  }
  const QRect printable = report.printer.pageLayout().paintRectPixels(report.printer.resolution());
  report.printableWidth = printable.width();
  report.printableHeight = printable.height();
  report.headingFont = ReportFont(QStringLiteral("Times New Roman"), report);
  report.bodyFont = ReportFont(QStringLiteral("Courier New"), report);
  report.bodyFont.setStyleHint(QFont::Monospace);
  report.bodyFont.setFixedPitch(true);
  // Beginning to paint starts the job and its first page.
  if (!report.painter.begin(&report.printer)) {
    if (report.partPath.isEmpty()) {
      SayPrinterFailed(report.printer);
    } else {
      QFile::remove(report.partPath);
      SayFileFailed(report.outputPath);
    }
    return false;
  }
  // The raw font at the size the painter draws the body font in on this printer.
  LayOutGlyphs(report.bodyGlyphs, QFont(report.bodyFont, report.painter.device()));
  report.painter.setBackgroundMode(Qt::TransparentMode);
  report.painter.setPen(QPen(Qt::black, 1));
  SelectHeadingFont(report);
  return true;
}

void EndReport(Report& report) {
  if (report.cancelled) report.printer.abort();
  const bool ended = report.painter.end();
  if (report.partPath.isEmpty()) {
    if (!report.cancelled && (!ended || report.printer.printerState() == QPrinter::Error)) {
      SayPrinterFailed(report.printer);
    }
    return;
  }
  if (report.cancelled) {
    QFile::remove(report.partPath);
    return;
  }
  if (!ended || !PdfComplete(report.partPath) || !PlaceFile(report.partPath, report.outputPath)) {
    QFile::remove(report.partPath);
    SayFileFailed(report.outputPath);
  }
}

void SelectHeadingFont(Report& report) {
  report.painter.setFont(report.headingFont);
  report.ascent = report.painter.fontMetrics().ascent();
  report.bodySelected = false;
}

void SelectBodyFont(Report& report) {
  report.painter.setFont(report.bodyFont);
  report.ascent = report.painter.fontMetrics().ascent();
  report.bodySelected = true;
}

void DrawText(Report& report, float x, float y, const QString& text) {
  // Anchored at the top-left corner: the baseline lies one ascent below it.
  const QPoint origin(CmToDeviceX(report, x), CmToDeviceY(report, y) + report.ascent);
  // The body font is fixed-pitch and its texts plain: its lines need no shaping.
  if (report.bodySelected && DrawGlyphLine(report, origin, text)) return;
  report.painter.drawText(origin, text);
}

void DrawHeadingBlock(Report& report, const QString& title, const QString& asAt,
                      const QString& pageLabel) {
  const shell::AppState& app = shell::App();
  DrawText(report, kLeftMargin, 1.0f, title);
  DrawText(report, kLeftMargin, 1.5f, QStringLiteral("ACCOUNT ---> ") + app.SocietyName);
  DrawText(report, kLeftMargin, 2.0f, QStringLiteral("As At :-   ") + asAt);
  DrawText(report, 16.0f, 2.0f, pageLabel + QString::number(app.PageNumber));
}

void DrawRule(Report& report, float y) {
  const int x = CmToDeviceX(report, kLeftMargin);
  const int top = CmToDeviceY(report, y);
  report.painter.drawLine(x, top, x + report.printableWidth, top);
}

int RowsPerPage(const ListingLayout& layout) {
  int rows = 0;
  for (double y = layout.firstRow; y < kPageBreakAt; y += kLineStep) ++rows;
  return rows;
}

void PrintListing(const ListingLayout& layout) {
  const shell::AppState& app = shell::App();
  PrintLines(layout, app.ReportLines, 1, app.ReportLineCount);
}

void PrintLines(const ListingLayout& layout, const QStringList& lines, int first, int count) {
  shell::AppState& app = shell::App();
  if (count < 0) count = int(lines.size()) - first;
  Report report;
  if (!BeginReport(report, layout.jobName)) return;
  // The break comes after every row that fills a page, the last one included.
  const int pages = count / RowsPerPage(layout) + 1;
  ui::BeginProgress(QStringLiteral("Printing ") + layout.title, pages);
  DrawListingHeading(report, layout);
  double y = layout.firstRow;
  for (int i = first; i < first + count; ++i) {
    DrawText(report, kLeftMargin, float(y), lines.value(i));
    y += kLineStep;
    if (y < kPageBreakAt) continue;
    if (!ui::StepProgress(app.PageNumber)) {
      report.cancelled = true;
      break;
    }
    ++app.PageNumber;
    report.printer.newPage();
    DrawListingHeading(report, layout);
    y = layout.firstRow;
  }
  ui::EndProgress();
  EndReport(report);
}

}  // namespace reports
