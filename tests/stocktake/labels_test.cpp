// Labels printed through the real window to PDF, rendered to images and read back by a real
// barcode decoder (ZXing, which reads Code 128's accented letters and QR's Latin-1 as a
// scanner does): every code holds exactly the number printed beside it, on each layout, with
// accents and object numbers of the longest length.

#include <ZXing/ReadBarcode.h>

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>

#include "app/main_window.h"
#include "listings/listing_fixture.h"
#include "records/object_record.h"
#include "stocktake/label_sheet.h"
#include "support/printed_pdf.h"

namespace {

using namespace testing_support;

// The choices of the Labels Of list.
enum { kAll, kSorting, kAtLocation, kTyped, kLocationLabels };

// What the decoder reads of one label: its QR code and its Code 128 ("" when none is read).
struct Decoded {
  QString qr;
  QString code128;
  bool operator==(const Decoded&) const = default;
};
void PrintTo(const Decoded& d, std::ostream* out) {
  *out << "{qr \"" << d.qr.toStdString() << "\", code 128 \"" << d.code128.toStdString() << "\"}";
}

QString ReadOne(const QImage& label, ZXing::BarcodeFormat format) {
  const ZXing::ImageView view(label.constBits(), label.width(), label.height(),
                              ZXing::ImageFormat::Lum, int(label.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(format);
  // Code 128's extended set is Latin-1 by definition; the decoder would guess otherwise.
  if (format == ZXing::BarcodeFormat::Code128) hints.setCharacterSet("ISO-8859-1");
  hints.setTryHarder(true);
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

// Each of `count` labels printed on `layout` from position `start`, as pdftoppm renders the
// pages at `dpi` and the decoder reads each label's place.
QList<Decoded> DecodeLabels(const QString& pdf, const QString& folder,
                            const stocktake::LabelLayout& layout, int start, int count, int dpi) {
  QList<Decoded> labels;
  const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
  QProcess render;
  render.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                QStringLiteral("-png"), pdf, prefix});
  if (!render.waitForFinished(120000) || render.exitCode() != 0) return labels;
  const QStringList pages =
      QDir(folder).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
  QImageReader::setAllocationLimit(0);  // an A4 page at 600 dpi
  QList<QImage> images;
  for (const QString& page : pages) {
    const QString path = QDir(folder).filePath(page);
    images << QImage(path).convertToFormat(QImage::Format_Grayscale8);
    QFile::remove(path);
  }
  const double pixelsPerMm = dpi / 25.4;
  for (int i = 0; i < count; ++i) {
    const int n = start + i;
    const QImage page = images.value(n / layout.PerPage());
    const QRectF mm = stocktake::LabelPlace(layout, n % layout.PerPage());
    const QImage label = page.copy(QRectF(mm.x() * pixelsPerMm, mm.y() * pixelsPerMm,
                                          mm.width() * pixelsPerMm, mm.height() * pixelsPerMm)
                                       .toRect());
    labels.append({ReadOne(label, ZXing::BarcodeFormat::QRCode),
                   ReadOne(label, ZXing::BarcodeFormat::Code128)});
  }
  return labels;
}

class LabelsTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    AddLocation(QStringLiteral("Attic"));
    AddLocation(QString::fromUtf8("Grenier Été"));
    AddCategory(QStringLiteral("TOOLS"));
    const QString churn = AddAsset(QStringLiteral("CHURN"));
    AddAsset(QString::fromUtf8("MÉTIER À TISSER"));
    const QString quern = AddAsset(QStringLiteral("QUERN"));
    SetNumber(churn, QStringLiteral("1994.37.1"));
    // The longest object number, with accents.
    SetNumber(quern, QString::fromUtf8("É1994.37.3-ÀÇÈÉÊËÎÏÔÙÛÜ-0123456789ABCDEF"));
    ASSERT_EQ(records::ReadObjectRecord(Db(), quern.toLongLong()).objectNumber.size(), 40);
  }
  void SetNumber(const QString& record, const QString& number) {
    records::ObjectRecord object = records::ReadObjectRecord(Db(), record.toLongLong());
    object.objectNumber = number;
    ASSERT_EQ(records::SaveObjectRecord(Db(), object), records::ObjectRecordFault::None);
  }
  // Prints through the window: the numbers typed, then the location labels, on `layout`.
  QStringList PrintBoth(int layout, const QString& start) {
    PrintResponder printer(dir_.path());
    MessageResponder messages;
    ScriptedInput script;
    script
        .Then([&] {
          InWindow<QComboBox>("labelWindow", "kindBox")->setCurrentIndex(kTyped);
          InWindow<QComboBox>("labelWindow", "layoutBox")->setCurrentIndex(layout);
          InWindow<QLineEdit>("labelWindow", "startBox")->setText(start);
          InWindow<QPlainTextEdit>("labelWindow", "numbersBox")
              ->setPlainText(QStringLiteral("1994.37.1\n2\n") +
                             QString::fromUtf8("É1994.37.3-ÀÇÈÉÊËÎÏÔÙÛÜ-0123456789abcdef"));
          PressAlt(Qt::Key_P);
        })
        .Then([&] {
          InWindow<QComboBox>("labelWindow", "kindBox")->setCurrentIndex(kLocationLabels);
          PressAlt(Qt::Key_P);
        })
        .Then([&] { PressAlt(Qt::Key_E); });
    app::RunMainCommand(app::kPrintLabels);
    return printer.Printed();
  }
};

TEST_F(LabelsTest, EveryCodeOnEveryLayoutDecodesToTheNumberPrinted) {
  const QString longNumber = QString::fromUtf8("É1994.37.3-ÀÇÈÉÊËÎÏÔÙÛÜ-0123456789ABCDEF");
  const QStringList objects = {QStringLiteral("1994.37.1"), QStringLiteral("2"), longNumber};
  const QString grenier = QString::fromUtf8("L:Grenier Été");
  struct Case {
    int layout;
    int start;               // 1-based, as typed
    int pages;               // of the object labels
    bool longNumberHasBars;  // the 40 characters' Code 128 is readable at the label's width
  };
  const Case cases[] = {
      // Started at the last label of a sheet: the next two go on a second sheet.
      {0, 24, 2, true},
      {1, 3, 1, false},
      {2, 1, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const stocktake::LabelLayout& layout = stocktake::LabelLayouts()[std::size_t(c.layout)];
    const QStringList printed = PrintBoth(c.layout, QString::number(c.start));
    ASSERT_EQ(printed.size(), 2);
    const PrintedPdf pdf = ReadPrintedPdf(printed[0]);
    ASSERT_TRUE(pdf.ok);
    EXPECT_EQ(pdf.pages, c.pages);
    // The numbers in large type, as the codes hold them.
    for (const QString& number : objects) {
      EXPECT_NE(pdf.Find(number), nullptr) << number.toStdString();
    }
    EXPECT_EQ(DecodeLabels(printed[0], dir_.path(), layout, c.start - 1, 3, 600),
              (QList<Decoded>{{objects[0], objects[0]},
                              {objects[1], objects[1]},
                              {longNumber, c.longNumberHasBars ? longNumber : QString()}}));
    EXPECT_EQ(DecodeLabels(printed[1], dir_.path(), layout, c.start - 1, 2, 600),
              (QList<Decoded>{{QStringLiteral("L:Attic"), QStringLiteral("L:Attic")},
                              {grenier, grenier}}));
  }
}

TEST_F(LabelsTest, AllAssetsASortingOrOneLocationChooseTheLabels) {
  const QString lamp = AddAsset(QStringLiteral("LAMP"),
                                {{QStringLiteral("LOCATION"), QString::fromUtf8("Grenier Été")}});
  const QString anvil =
      AddAsset(QStringLiteral("ANVIL"), {{QStringLiteral("DISPOSAL"), QStringLiteral("Sold")},
                                         {QStringLiteral("DELETED"), QStringLiteral("Y")}});
  SetNumber(lamp, QStringLiteral("N-LAMP"));
  SetNumber(anvil, QStringLiteral("N-ANVIL"));
  PrintResponder printer(dir_.path());
  MessageResponder messages;
  messages.Expect(
      QStringLiteral("Sorting Criteria [ [ALL] BY NAME Excluding Disposal Asset/Items ] "
                     "Selected ?."),
      ui::kYes);
  const auto print = [](int kind, const char* location) {
    InWindow<QComboBox>("labelWindow", "kindBox")->setCurrentIndex(kind);
    InWindow<QComboBox>("labelWindow", "locationBox")->setCurrentText(QString::fromUtf8(location));
    PressAlt(Qt::Key_P);
  };
  ScriptedInput script;
  script.Then([&] { print(kAll, ""); })
      .Then([&] { print(kSorting, ""); })
      .Then([] { ClickRow(InWindow("sortCriteriaWindow", "criteriaList"), 1); })
      .Then([&] { print(kAtLocation, "Grenier Été"); })
      .Then([] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kPrintLabels);
  ASSERT_EQ(printer.Printed().size(), 3);
  const auto printed = [&](int n) {
    QStringList found;
    const PrintedPdf pdf = ReadPrintedPdf(printer.Printed()[n]);
    for (const char* number : {"1994.37.1", "N-LAMP", "N-ANVIL"}) {
      if (pdf.Find(QLatin1String(number))) found << QLatin1String(number);
    }
    return found;
  };
  EXPECT_EQ(printed(0), (QStringList{QStringLiteral("1994.37.1"), QStringLiteral("N-LAMP"),
                                     QStringLiteral("N-ANVIL")}));
  EXPECT_EQ(printed(1), (QStringList{QStringLiteral("1994.37.1"), QStringLiteral("N-LAMP")}))
      << "the disposed anvil is not of that sorting";
  EXPECT_EQ(printed(2), QStringList{QStringLiteral("N-LAMP")});
}

TEST_F(LabelsTest, PositionsFillASheetAcrossThenDownFromTheStart) {
  const stocktake::LabelLayout& sheet = stocktake::LabelLayouts()[1];
  EXPECT_EQ(sheet.PerPage(), 65);
  EXPECT_EQ(stocktake::LabelPlace(sheet, 0).topLeft(), QPointF(4.75, 10.7));
  EXPECT_EQ(stocktake::LabelPlace(sheet, 6).topLeft(), QPointF(4.75 + 40.6, 10.7 + 21.2));
  // The last label ends inside the sheet on every layout.
  for (const stocktake::LabelLayout& layout : stocktake::LabelLayouts()) {
    const QRectF last = stocktake::LabelPlace(layout, layout.PerPage() - 1);
    EXPECT_LE(last.right(), layout.page.width() + 1e-9) << layout.name;
    EXPECT_LE(last.bottom(), layout.page.height() + 1e-9) << layout.name;
  }
}

}  // namespace
