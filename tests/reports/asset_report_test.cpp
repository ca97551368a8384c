// The single-asset report and the picture page printed to PDF and read back: captions and fields
// on the centimetre grid, the stored memo lines, and the picture's box on the page.

#include "reports/asset_report.h"

#include <QImage>
#include <QLineEdit>
#include <QProcess>

#include "assets/asset_fixture.h"
#include "assets/asset_record.h"
#include "support/printed_pdf.h"

namespace {

using namespace testing_support;

// Each test stores an asset, opens it with Show, prints it and measures the PDF. `area_` must be
// taken from the test's PrintResponder before X, Y or ExpectAt is used; until then it is an empty
// rectangle and every position comes out as 0.
class AssetReportTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    shell::App().SocietyName = QStringLiteral("LARKMOOR MILL");
    shell::App().StatusBarDate = QStringLiteral("21/12/2026");
    // Apart from the accepted date, so that the report shows which of the two it prints.
    shell::App().WorkingDate = QStringLiteral("not a date");
    // The picture is one plain red saved as PNG, which keeps colours exactly, so RedBox can find
    // it by colour alone.
    picture_ = PathOf(QStringLiteral("red.png"));
    QImage square(300, 300, QImage::Format_RGB32);
    square.fill(QColor(230, 0, 0));
    ASSERT_TRUE(square.save(picture_));
  }
  void TearDown() override {
    // The window may already be gone, since the memo test destroys its own in each round. It has
    // to be closed before the base class takes down what it was opened on.
    if (w.window.frame) ui::DestroyWindow(w.window);
    AssetTest::TearDown();
  }
  // The asset window open on asset `record` as a person would see it.
  void Show(const QString& record) {
    // The record to load is not an argument of either call below but is taken from the shared
    // application state, so both fields are set first.
    shell::App().SelectedRecord = record;
    shell::App().NewRecordMode = QStringLiteral("false");
    assets::OpenAssetWindow(w);
    assets::LoadAssetRecord(w);
  }
  // The grid divides the printable area, whatever its size, into 21.0 by 29.7 units, so a
  // centimetre here is a share of that area and not a measured length. X(10.5) is always its
  // middle.
  double X(double cm) const { return area_.left() + area_.width() * cm / 21.0; }
  double Y(double cm) const { return area_.top() + area_.height() * cm / 29.7; }
  // Expects `text` to begin at (x, y) cm.
  void ExpectAt(const PrintedPdf& pdf, const char* text, double x, double y) {
    // The lookup is for a single word, so a longer text is located by one of its words, such as
    // SPINNING for SPINNING WHEEL.
    const PrintedWord* word = pdf.Find(QLatin1String(text));
    ASSERT_NE(word, nullptr) << text;
    EXPECT_NEAR(word->xMin, X(x), 1.5) << text;
    EXPECT_NEAR(word->yMin, Y(y), 2.0) << text;
  }
  // The box of the red picture on page 1, in points, found on the page drawn at 72 dpi.
  QRect RedBox(const QString& pdf) {
    // pdftoppm adds the .png ending to the name it is given, hence the ending appears only when
    // the image is read. At 72 dpi one pixel is one point, so the box compares directly with X and
    // Y. If the tool does not run, the image is empty, the loops do nothing and an empty box is
    // returned.
    const QString png = PathOf(QStringLiteral("page"));
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, png});
    const QImage page(png + QStringLiteral(".png"));
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
      for (int x = 0; x < page.width(); ++x) {
        const QColor c = page.pixelColor(x, y);
        // The limits leave some room around the fill of 230, 0, 0 for pixels altered in drawing.
        // Uniting with the empty starting box gives just the first red pixel, and the box grows
        // from there.
        if (c.red() > 200 && c.green() < 40 && c.blue() < 40) box |= QRect(x, y, 1, 1);
      }
    }
    return box;
  }

  QString picture_;
  QRectF area_;
};

TEST_F(AssetReportTest, EveryCaptionAndFieldStandsOnItsRowWithThePictureAndTheStoredMemo) {
  const QString record = StoreAsset(QStringLiteral("SPINNING WHEEL"), QString(), picture_);
  Exec(QStringLiteral("UPDATE assets SET PCODE='4021', MOBILE='07700 900123', "
                      "LINE3='Mended in 1987', LINE9='Shown at the 1911 show' WHERE record=?"),
       {record});
  Show(record);
  w.modelBox->setText(QStringLiteral("UNSAVED-MK2"));  // the boxes as they stand are printed
  MessageResponder none;
  PrintResponder printer(Folder());
  reports::PrintSingleAssetReport(w);
  ASSERT_EQ(printer.JobNames(), QStringList{QStringLiteral("Tessary Asset")});
  area_ = printer.PrintableArea();
  const PrintedPdf pdf = ReadPrintedPdf(printer.Printed().value(0));
  ASSERT_TRUE(pdf.ok);
  EXPECT_EQ(pdf.pages, 1);
  const QStringList lines = pdf.Lines(1);
  EXPECT_EQ(lines.value(0), QStringLiteral("SINGLE ASSET/ITEM DETAILS --->"));
  EXPECT_EQ(lines.value(1), QStringLiteral("ACCOUNT ---> LARKMOOR MILL"));
  EXPECT_EQ(lines.value(2), QStringLiteral("As At :- 21/12/2026 Page No, :- 1"))
      << "the status date heads the page, not what a date check left";
  ExpectAt(pdf, "Number", 0.35, 3.0);
  ExpectAt(pdf, "Date", 6.7, 3.0);
  ExpectAt(pdf, "01/02/2003", 9.7, 3.0);
  ExpectAt(pdf, "Loan", 18.7, 3.0);
  ExpectAt(pdf, "SPINNING", 4.7, 3.5);
  ExpectAt(pdf, "Towm/City", 0.35, 5.0);
  ExpectAt(pdf, "Post/Zip", 14.0, 5.0);
  ExpectAt(pdf, "4021", 17.0, 5.0);
  ExpectAt(pdf, "Mobile", 7.7, 6.0);
  ExpectAt(pdf, "07700", 9.2, 6.0);
  ExpectAt(pdf, "TOOLS", 14.9, 6.0);
  ExpectAt(pdf, "UNSAVED-MK2", 4.7, 6.5);
  ExpectAt(pdf, "Attic", 4.7, 7.5);
  ExpectAt(pdf, "Asset/Item", 0.35, 11.0);
  ExpectAt(pdf, "<<<<", 0.35, 11.5);
  // Memo text starts at 12.0 and takes half a centimetre a line. The ninth line follows the third
  // directly at 12.5, and one empty row separates it from the closing word at 13.5.
  ExpectAt(pdf, "Mended", 0.35, 12.0);
  ExpectAt(pdf, "Shown", 0.35, 12.5);
  ExpectAt(pdf, "End", 0.35, 13.5);
  // The square picture is stretched to 6.1 x 4.1 cm at (14.0, 7.0).
  const QRect box = RedBox(printer.Printed().value(0));
  EXPECT_NEAR(box.left(), X(14.0), 2.0);
  EXPECT_NEAR(box.top(), Y(7.0), 2.0);
  // X and Y include the offset of the printable area, so a length is the difference from the value
  // at 0.
  EXPECT_NEAR(box.width(), X(6.1) - X(0), 2.0);
  EXPECT_NEAR(box.height(), Y(4.1) - Y(0), 2.0);
  // Printing leaves the shared line list with its blank first entry alone and hands the focus back
  // to the acquisition date.
  EXPECT_TRUE(shell::App().ReportLines.size() == 1 && shell::App().ReportLines[0].isEmpty());
  EXPECT_TRUE(w.dateAcquiredBox->hasFocus());
}

TEST_F(AssetReportTest, MemoLinesTakeRoomOnlyWhenTheyHoldText) {
  // The end is 12.0 plus 0.5 for each line plus 0.5 for the empty row: 12.5 for none, 13.5 for two
  // and 18.5 for twelve.
  const struct {
    const char* name;
    QList<int> lines;
    double end;
  } cases[] = {{"no memo", {}, 12.5},
               {"lines 3 and 9", {3, 9}, 13.5},
               {"all twelve", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 18.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString record = StoreAsset(QStringLiteral("CLOCK"), QString(), picture_);
    for (int line : c.lines) {
      Exec(QStringLiteral("UPDATE assets SET LINE%1='MEMO-%1' WHERE record=?").arg(line), {record});
    }
    Show(record);
    MessageResponder none;
    PrintResponder printer(Folder());
    reports::PrintSingleAssetReport(w);
    area_ = printer.PrintableArea();
    const PrintedPdf pdf = ReadPrintedPdf(printer.Printed().value(0));
    double y = 12.0;
    for (int line : c.lines) {
      ExpectAt(pdf, QStringLiteral("MEMO-%1").arg(line).toLatin1().constData(), 0.35, y);
      y += 0.5;
    }
    ExpectAt(pdf, "End", 0.35, c.end);
    // Each round opens a new window through Show, so this one is destroyed first.
    ui::DestroyWindow(w.window);
  }
}

TEST_F(AssetReportTest, PictureThatCannotBeLoadedIsSaidAndTheRestPrinted) {
  const QString record =
      StoreAsset(QStringLiteral("LAMP"), QString(), PathOf(QStringLiteral("gone.jpg")));
  Show(record);
  MessageResponder messages;
  // The expected message is registered before printing, since it comes up in the middle of the
  // report.
  messages.Expect(QStringLiteral("Can't load the image"));
  PrintResponder printer(Folder());
  reports::PrintSingleAssetReport(w);
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].title, QStringLiteral("Error"));
  const PrintedPdf pdf = ReadPrintedPdf(printer.Printed().value(0));
  // Only the presence of the words matters here: the name and the closing word show that the
  // report ran to its end without the picture.
  EXPECT_NE(pdf.Find(QStringLiteral("LAMP")), nullptr);
  EXPECT_NE(pdf.Find(QStringLiteral("End")), nullptr);

  // Cancelling the print dialog prints nothing and says nothing.
  printer.Cancel();
  reports::PrintSingleAssetReport(w);
  // The one job counted is the report printed before the cancel.
  EXPECT_EQ(printer.Printed().size(), 1);
}

TEST_F(AssetReportTest, PicturePageShowsThePictureLargeUnderTheAssetsName) {
  const QString record = StoreAsset(QStringLiteral("BUTTER CHURN"), QString(), picture_);
  Show(record);
  MessageResponder none;
  PrintResponder printer(Folder());
  reports::PrintAssetPicture(w);
  ASSERT_EQ(printer.JobNames(), QStringList{QStringLiteral("Tessary ImageFile")});
  area_ = printer.PrintableArea();
  const PrintedPdf pdf = ReadPrintedPdf(printer.Printed().value(0));
  EXPECT_EQ(pdf.Lines(1).value(0), QStringLiteral("PICTURE FILE IMAGE --> BUTTER CHURN"));
  EXPECT_EQ(pdf.Lines(1).value(2), QStringLiteral("As At :- 21/12/2026 Page No, :- 1"));
  const QRect box = RedBox(printer.Printed().value(0));
  // The square picture fills 19.0 by 13.0 cm at (1.0, 4.0), so its proportions are not kept on
  // this page either.
  EXPECT_NEAR(box.left(), X(1.0), 2.0);
  EXPECT_NEAR(box.top(), Y(4.0), 2.0);
  EXPECT_NEAR(box.width(), X(19.0) - X(0), 2.0);
  EXPECT_NEAR(box.height(), Y(13.0) - Y(0), 2.0);
}

}  // namespace
