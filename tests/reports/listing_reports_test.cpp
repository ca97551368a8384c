// The listing reports printed to PDF through the print dialog's seam and read back: texts, pages,
// the page breaks, the heading on every page and positions on the centimetre grid.

#include "reports/listing_reports.h"

#include <QFile>

#include "reports/report_frame.h"
#include "shell/app_state.h"
#include "support/printed_pdf.h"
#include "support/register_fixture.h"

namespace {

using namespace testing_support;

// The reports take their rows from the shared application state, so the tests put lines there
// directly and need no assets in the register.
class ListingReportsTest : public RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    shell::App().SocietyName = QStringLiteral("LARKMOOR MILL SOCIETY");
    shell::App().StatusBarDate = QStringLiteral("21/12/2026");
  }
  // ReportLines <- `count` lines "ROW-1", "ROW-2", ...
  static void HoldLines(int count) {
    shell::AppState& app = shell::App();
    // Entry 0 is a blank that is not printed and rows start at index 1. The count leaves the blank
    // out: three rows make four entries and a count of 3.
    app.ReportLines = QStringList{QString()};
    for (int i = 1; i <= count; ++i) app.ReportLines << QStringLiteral("ROW-%1 O'Brien").arg(i);
    app.ReportLineCount = count;
  }
  // The words of a page, joined.
  static QString PageText(const PrintedPdf& pdf, int page) {
    return pdf.Lines(page).join(QLatin1Char('\n'));
  }
};

TEST_F(ListingReportsTest, PagesBreakAfterTheRowsAPageHoldsAndRepeatTheHeading) {
  // The asset and location lists hold 46 rows a page and the values report 47. The break comes as
  // soon as a page is full, even if no row follows, so exactly 46 rows give a second page with a
  // heading and no rows. 93 rows are 46 + 46 + 1 on three pages, and an empty listing still prints
  // one page.
  const struct {
    const char* name;
    void (*print)();
    int lines;
    int pages;
    int onLastPage;  // rows on the last page
    const char* job;
    const char* title;
    const char* heading;
  } cases[] = {
      {"asset list, 46 rows", reports::PrintAssetListReport, 46, 2, 0, "Tessary AssetItemList",
       "HISTORICAL/MUSEUM ASSET/ITEMS LISTING REPORT >>>>", "Number# Asset Name"},
      {"asset list, 47 rows", reports::PrintAssetListReport, 47, 2, 1, "Tessary AssetItemList",
       "HISTORICAL/MUSEUM ASSET/ITEMS LISTING REPORT >>>>", "Sourced From Location"},
      {"location list, 93 rows", reports::PrintLocationListReport, 93, 3, 1,
       "Tessary AssetLocationList", "HISTORICAL/MUSEUM ASSET/ITEMS LOCATION LISTING REPORT >>>>",
       "PictureID/Deleted"},
      {"values, 47 rows", reports::PrintValuesReport, 47, 2, 0, "Tessary AssetValuesList",
       "[SORTED] ASSET/ITEMS VALUES REPORT >>>>", "InitialCost ReplaceCost InsuredValue Type"},
      {"empty listing", reports::PrintValuesReport, 0, 1, 0, "Tessary AssetValuesList",
       "[SORTED] ASSET/ITEMS VALUES REPORT >>>>", "Asset# Asset Name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HoldLines(c.lines);
    PrintResponder printer(Folder());
    c.print();
    ASSERT_EQ(printer.Printed().size(), 1);
    EXPECT_EQ(printer.JobNames(), QStringList{QLatin1String(c.job)});
    const PrintedPdf pdf = ReadPrintedPdf(printer.Printed()[0]);
    ASSERT_TRUE(pdf.ok);
    ASSERT_EQ(pdf.pages, c.pages);
    int rows = 0;
    for (int page = 1; page <= pdf.pages; ++page) {
      const QString text = PageText(pdf, page);
      // Comparing from the very start of the page shows that nothing is printed above the title
      // and that the page number moves on.
      EXPECT_TRUE(text.startsWith(QLatin1String(c.title) +
                                  QStringLiteral("\nACCOUNT ---> LARKMOOR MILL SOCIETY\nAs At :- "
                                                 "21/12/2026 Page No, :- ") +
                                  QString::number(page)))
          << text.left(200).toStdString();
      EXPECT_TRUE(text.contains(QLatin1String(c.heading)));
      const int onPage = int(text.count(QStringLiteral("ROW-")));
      if (page == pdf.pages) {
        EXPECT_EQ(onPage, c.onLastPage);
      }
      rows += onPage;
    }
    // The last page's count and this total together show that no row is lost or printed twice at a
    // break.
    EXPECT_EQ(rows, c.lines);
    // A last page without rows ends with its heading, so there is no final row to look for.
    if (c.onLastPage > 0) {
      EXPECT_TRUE(PageText(pdf, pdf.pages).endsWith(QStringLiteral("ROW-%1 O'Brien").arg(c.lines)));
    }
  }
}

TEST_F(ListingReportsTest, LinesStandOnTheCentimetreGridOfThePrintableArea) {
  HoldLines(3);
  struct Placed {
    double rowX, rowY, step, ruleGap, charHeight;
  };
  QList<Placed> placed;
  // The report is printed at both resolutions and the measurements are kept, so that the two runs
  // can be compared after the loop.
  for (int resolution : {300, 600}) {
    SCOPED_TRACE(resolution);
    PrintResponder printer(Folder(), resolution);
    reports::PrintAssetListReport();
    const PrintedPdf pdf = ReadPrintedPdf(printer.Printed().value(0));
    ASSERT_TRUE(pdf.ok);
    const QRectF area = printer.PrintableArea();
    const PrintedWord* first = pdf.Find(QStringLiteral("ROW-1"));
    const PrintedWord* second = pdf.Find(QStringLiteral("ROW-2"));
    const PrintedWord* title = pdf.Find(QStringLiteral("HISTORICAL/MUSEUM"));
    ASSERT_TRUE(first && second && title);
    // Positions are fractions of the printable area: 0.35 of 21 across, 4.0 of 29.7 down.
    EXPECT_NEAR(first->xMin, area.left() + area.width() * 0.35 / 21.0, 1.5);
    EXPECT_NEAR(first->yMin, area.top() + area.height() * 4.0 / 29.7, 2.0);
    // The distance between two rows is held to a tighter limit than a position, because any offset
    // between a row's place and the top of its letters cancels out.
    EXPECT_NEAR(second->yMin - first->yMin, area.height() * 0.5 / 29.7, 0.5);
    EXPECT_NEAR(title->yMin, area.top() + area.height() * 1.0 / 29.7, 2.0);
    placed.append({first->xMin, first->yMin, second->yMin - first->yMin, first->yMin - title->yMin,
                   first->yMax - first->yMin});
  }
  ASSERT_EQ(placed.size(), 2);
  // The same report at two resolutions: the same places and characters of the same size.
  EXPECT_NEAR(placed[0].rowX, placed[1].rowX, 0.5);
  EXPECT_NEAR(placed[0].rowY, placed[1].rowY, 0.5);
  EXPECT_NEAR(placed[0].step, placed[1].step, 0.3);
  // A font sized in device dots would come out half as tall at 600 as at 300 dots per inch.
  EXPECT_NEAR(placed[0].charHeight, placed[1].charHeight, 0.5);
}

TEST_F(ListingReportsTest, CancelledDialogOrStoppedJobPrintsNothingMore) {
  // At 46 rows a page, 200 rows make four full pages and a fifth with 16, which is the total of 5
  // the progress steps report.
  HoldLines(200);
  {
    MessageResponder none;
    PrintResponder printer(Folder());
    printer.Cancel();
    reports::PrintAssetListReport();
    EXPECT_TRUE(printer.Printed().isEmpty());
    // The job name is already set when the dialog is cancelled, so it is recorded although nothing
    // is printed.
    EXPECT_EQ(printer.JobNames(), QStringList{QStringLiteral("Tessary AssetItemList")});
  }
  // A long job shows each page as it goes and can be stopped there.
  QList<std::pair<int, int>> steps;
  // The hook's result decides whether printing goes on: true after page 1, false at page 2, so
  // pages 3 to 5 are never reached.
  ui::SetProgressHook([&steps](int done, int total) {
    steps.append({done, total});
    return done < 2;
  });
  PrintResponder printer(Folder());
  reports::PrintAssetListReport();
  // The hook holds a reference to the local list of steps and must be removed before that list
  // goes out of scope.
  ui::SetProgressHook(nullptr);
  EXPECT_EQ(steps, (QList<std::pair<int, int>>{{1, 5}, {2, 5}}));
  EXPECT_EQ(shell::App().PageNumber, 2) << "nothing is drawn after the stop";
}

TEST_F(ListingReportsTest, LinesBeyondPlainLatinPrintAsTheyReadToo) {
  // Plain Latin lines go out as glyph runs, anything else through the text layout; both read
  // back the same.
  shell::AppState& app = shell::App();
  app.ReportLines = {QString(), QStringLiteral("      1  PLAIN LINE O'BRIEN"),
                     QStringLiteral("      2  \u00c9LAN \u017dIVA \u00a31.50"),
                     QStringLiteral("      3  ARROW \u2192 ON"),
                     QStringLiteral("      4  SOFT\u00adHYPHEN")};
  // The count is 4 for five entries, as the blank first one is left out.
  app.ReportLineCount = 4;
  PrintResponder printer(Folder());
  reports::PrintAssetListReport();
  const PrintedPdf pdf = ReadPrintedPdf(printer.Printed().value(0));
  ASSERT_TRUE(pdf.ok);
  const QStringList lines = pdf.Lines(1);
  // The padding in front of the numbers and the double spaces do not survive reading back, so
  // single spaces are expected. The soft hyphen is not printed and its two halves join up.
  for (const QString& expected :
       {QStringLiteral("1 PLAIN LINE O'BRIEN"), QStringLiteral("2 \u00c9LAN \u017dIVA \u00a31.50"),
        QStringLiteral("3 ARROW \u2192 ON"), QStringLiteral("4 SOFTHYPHEN")}) {
    EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << " in\n"
                                          << lines.join(QLatin1Char('\n')).toStdString();
  }
  const PrintedWord* plain = pdf.Find(QStringLiteral("PLAIN"));
  const PrintedWord* arrow = pdf.Find(QStringLiteral("ARROW"));
  ASSERT_TRUE(plain && arrow);
  // Both words follow a prefix of the same nine characters in length, so any difference comes from
  // the way the line was drawn.
  EXPECT_NEAR(plain->xMin, arrow->xMin, 0.01) << "both ways put a column in the same place";
}

}  // namespace
