// The print seam the reports go through: an accepted dialog prints to a PDF in the test folder
// that reads back with its words where they were drawn; a cancelled one prints nothing.

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "support/gui_test.h"
#include "support/printed_pdf.h"
#include "ui/dialogs.h"

namespace {

using namespace testing_support;

// Prints `pages` pages, each with "Page N" at the top-left and "Larkmoor & Mill" an inch lower.
bool PrintPages(const QString& job, int pages) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(job);
  if (!ui::ChoosePrinter(printer)) return false;
  QPainter painter(&printer);
  const int inch = printer.resolution();
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) printer.newPage();
    painter.drawText(QRect(0, 0, 4 * inch, inch), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Page %1").arg(page));
    painter.drawText(QRect(inch, inch, 4 * inch, inch), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Larkmoor & Mill"));
  }
  return true;
}

TEST(PrintSeam, AcceptedDialogsPrintToPdfAndCancelledOnesPrintNothing) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  {
    PrintResponder printer(folder.path());
    printer.Cancel();
    EXPECT_FALSE(PrintPages(QStringLiteral("Cancelled Job"), 1));
    EXPECT_TRUE(PrintPages(QStringLiteral("Two Pages"), 2));
    EXPECT_EQ(printer.JobNames(),
              (QStringList{QStringLiteral("Cancelled Job"), QStringLiteral("Two Pages")}));
    ASSERT_EQ(printer.Printed().size(), 1);

    const PrintedPdf pdf = ReadPrintedPdf(printer.Printed()[0]);
    ASSERT_TRUE(pdf.ok) << "pdftotext could not read the printed file";
    EXPECT_EQ(pdf.pages, 2);
    EXPECT_EQ(pdf.Lines(2),
              (QStringList{QStringLiteral("Page 2"), QStringLiteral("Larkmoor & Mill")}));
    const PrintedWord* mill = pdf.Find(QStringLiteral("Larkmoor"));
    const PrintedWord* page = pdf.Find(QStringLiteral("Page"));
    ASSERT_TRUE(mill && page);
    // One inch is 72 points, measured from the printable area's corner.
    EXPECT_NEAR(mill->xMin - page->xMin, 72.0, 2.0);
    EXPECT_NEAR(mill->yMin - page->yMin, 72.0, 2.0);
  }
}

}  // namespace
