/*
 * Checks how a picture file named in an asset window reaches the screen: stretched to a fixed box,
 * or shown as nothing when it cannot be read. The helpers write the test files, through Qt where
 * it can write the format and byte by byte where it cannot or where the file must be broken. The
 * first tests set the file box and call the display function directly, while the last two run
 * windows under a script of key presses.
 */
#include "assets/asset_picture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QtEndian>

#include "assets/asset_fixture.h"

namespace {

using namespace testing_support;

// An uncompressed 24-bit TGA; Qt reads the format but does not write it.
QByteArray TgaFile(int width, int height, QRgb colour) {
  QByteArray data(18, '\0');
  data[2] = 2;  // true colour
  // Header fields not set here stay zero. Width and height go in low byte first, so a width of 300
  // would be written as 44, 1.
  data[12] = char(width & 0xff);
  data[13] = char(width >> 8);
  data[14] = char(height & 0xff);
  data[15] = char(height >> 8);
  data[16] = 24;
  for (int i = 0; i < width * height; ++i) {
    data.append(char(qBlue(colour))).append(char(qGreen(colour))).append(char(qRed(colour)));
  }
  return data;
}

// A PNG whose header claims a picture of width x height; nothing follows it.
QByteArray PngHeaderOnly(quint32 width, quint32 height) {
  QByteArray data("\x89PNG\r\n\x1a\n", 8);
  QByteArray ihdr("IHDR");
  quint32 be[2] = {qToBigEndian(width), qToBigEndian(height)};
  // The explicit counts are needed because the data holds zero bytes, at which a plain string
  // append would stop.
  ihdr.append(reinterpret_cast<const char*>(be), 8).append("\x08\x02\x00\x00\x00", 5);
  // The length counts only the chunk's data, the 8 bytes of size and the 5 after them, and not its
  // four-letter name.
  const quint32 length = qToBigEndian(quint32(13));
  data.append(reinterpret_cast<const char*>(&length), 4).append(ihdr).append("\0\0\0\0", 4);
  return data;
}

class PictureTest : public OpenAssetWindowTest {
 protected:
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(PathOf(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return PathOf(name);
  }
  QString Save(const QString& name, const char* format, QSize size = {64, 64}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 160, 90));
    EXPECT_TRUE(image.save(PathOf(name), format)) << name.toStdString();
    return PathOf(name);
  }
};

TEST_F(PictureTest, EveryFormatIsStretchedToTheBox) {
  const QString files[] = {
      Save(QStringLiteral("a.jpg"), "JPEG"), Save(QStringLiteral("a.png"), "PNG"),
      Save(QStringLiteral("a.tif"), "TIFF"), Save(QStringLiteral("a.bmp"), "BMP"),
      Write(QStringLiteral("a.tga"), TgaFile(64, 64, qRgb(30, 160, 90)))};
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    w.pictureFileBox->setText(file);
    assets::ShowAssetPicture(w);
    EXPECT_EQ(shell::App().PicturePath, file);
    const QImage shown = w.pictureBox->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(310, 220));
    // The point is the centre of the 310 by 220 box. The margin of 6 allows for JPEG, which does
    // not keep colours exactly.
    const QColor middle = shown.pixelColor(155, 110);
    EXPECT_NEAR(middle.green(), 160, 6);
    EXPECT_NEAR(middle.red(), 30, 6);
  }
}

TEST_F(PictureTest, FilesThatAreNoPictureShowNothing) {
  QByteArray png;
  {
    QBuffer buffer(&png);
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(&buffer, "PNG", 0);
  }
  // A missing file, a text, a picture cut to its first third, a header claiming 60000 by 60000
  // pixels (14.4 GB at four bytes each) and a folder must all end the same way, with an empty box.
  const QString files[] = {
      PathOf(QStringLiteral("missing.jpg")),
      Write(QStringLiteral("letter.jpg"), QByteArray("Dear curator, ...")),
      Write(QStringLiteral("cut.png"), png.left(png.size() / 3)),
      Write(QStringLiteral("huge.png"), PngHeaderOnly(60000, 60000)),
      Folder(),
  };
  const QString good = Save(QStringLiteral("good.png"), "PNG");
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    // A good picture is shown first each time, since an empty box would prove nothing if it had
    // been empty before.
    w.pictureFileBox->setText(good);
    assets::ShowAssetPicture(w);
    ASSERT_FALSE(w.pictureBox->pixmap().isNull());
    w.pictureFileBox->setText(file);
    assets::ShowAssetPicture(w);
    EXPECT_TRUE(w.pictureBox->pixmap().isNull()) << "the old picture must not stay";
  }
}

TEST_F(PictureTest, EnlargedWindowShowsTheNameAndTheBigPicture) {
  const QString file = Save(QStringLiteral("square.png"), "PNG", {100, 100});
  w.assetNameBox->setText(QStringLiteral("SPINNING WHEEL"));
  w.pictureFileBox->setText(file);
  MessageResponder none;
  // The pass with a picture has to come first: the file box is cleared for the second pass and not
  // filled again.
  for (const bool withPicture : {true, false}) {
    if (!withPicture) w.pictureFileBox->clear();
    ScriptedInput script;
    script.Then([&] {
      QWidget* window = WindowTitled(QStringLiteral("  ENLARGED ASSET/ITEM IMAGE FILE >>>"));
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(Find<QLineEdit>(window, QStringLiteral("assetNameBox"))->text(),
                QStringLiteral("SPINNING WHEEL"));
      const QLabel* box = Find<QLabel>(window, QStringLiteral("enlargedPictureBox"));
      if (withPicture) {
        EXPECT_EQ(box->pixmap().size(), QSize(810, 500));
        EXPECT_EQ(box->geometry(), QRect(20, 60, 810, 500));
      } else {
        EXPECT_TRUE(box->pixmap().isNull());
      }
      PressAlt(Qt::Key_E);
    });
    assets::EnlargedPictureWindow enlarged;
    assets::OpenEnlargedPictureWindow(enlarged);
    assets::RunEnlargedPictureWindow(enlarged, w);
  }
}

TEST_F(PictureTest, SteppingShowsEachAssetsOwnPicture) {
  const QString file = Save(QStringLiteral("one.png"), "PNG");
  // SetUp has already opened the window on a new entry, and RunWindow opens the same w again, so
  // the first one is taken down here.
  ui::DestroyWindow(w.window);
  StoreAsset(QStringLiteral("WITH PICTURE"), QString(), file);
  StoreAsset(QStringLiteral("WITHOUT"));
  MessageResponder none;
  ScriptedInput script;
  script
      .Then([&] {
        EXPECT_TRUE(w.pictureBox->pixmap().isNull());
        PressAlt(Qt::Key_B);
      })
      .Then([&] {
        EXPECT_FALSE(w.pictureBox->pixmap().isNull());
        PressAlt(Qt::Key_F);
      })
      .Then([&] {
        EXPECT_TRUE(w.pictureBox->pixmap().isNull());
        EXPECT_EQ(shell::App().PicturePath, QString());
        PressAlt(Qt::Key_E);
      });
  RunWindow(QStringLiteral("false"), QStringLiteral("2"));
}

}  // namespace
