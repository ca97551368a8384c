#include "reports/report_frame.h"

#include <cmath>

#include "shell/app_state.h"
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
  const QRect printable = report.printer.pageLayout().paintRectPixels(report.printer.resolution());
  report.printableWidth = printable.width();
  report.printableHeight = printable.height();
  report.headingFont = ReportFont(QStringLiteral("Times New Roman"), report);
  report.bodyFont = ReportFont(QStringLiteral("Courier New"), report);
  report.bodyFont.setStyleHint(QFont::Monospace);
  report.bodyFont.setFixedPitch(true);
  // Beginning to paint starts the job and its first page.
  if (!report.painter.begin(&report.printer)) return false;
  report.painter.setBackgroundMode(Qt::TransparentMode);
  report.painter.setPen(QPen(Qt::black, 1));
  SelectHeadingFont(report);
  return true;
}

void EndReport(Report& report) {
  if (report.cancelled) report.printer.abort();
  report.painter.end();
}

void SelectHeadingFont(Report& report) {
  report.painter.setFont(report.headingFont);
  report.ascent = report.painter.fontMetrics().ascent();
}

void SelectBodyFont(Report& report) {
  report.painter.setFont(report.bodyFont);
  report.ascent = report.painter.fontMetrics().ascent();
}

void DrawText(Report& report, float x, float y, const QString& text) {
  // Anchored at the top-left corner: the baseline lies one ascent below it.
  report.painter.drawText(QPoint(CmToDeviceX(report, x), CmToDeviceY(report, y) + report.ascent),
                          text);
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
  shell::AppState& app = shell::App();
  Report report;
  if (!BeginReport(report, layout.jobName)) return;
  // The break comes after every row that fills a page, the last one included.
  const int pages = app.ReportLineCount / RowsPerPage(layout) + 1;
  ui::BeginProgress(QStringLiteral("Printing ") + layout.title, pages);
  DrawListingHeading(report, layout);
  double y = layout.firstRow;
  for (int i = 1; i <= app.ReportLineCount; ++i) {
    DrawText(report, kLeftMargin, float(y), app.ReportLines.value(i));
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
