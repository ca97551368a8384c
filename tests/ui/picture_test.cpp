#include "ui/picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray Header(int type, int width, int height, int depth, int descriptor) {
  QByteArray h(18, '\0');
  h[2] = char(type);
  h[12] = char(width);
  h[14] = char(height);
  h[16] = char(depth);
  h[17] = char(descriptor);
  return h;
}

TEST(DecodeTga, ReadsTheCommonKinds) {
  // 2 x 2, bottom-up rows, uncompressed BGR: bottom row blue, red; top row green, white.
  QByteArray plain = Header(2, 2, 2, 24, 0);
  plain.append(
      "\xff\x00\x00"
      "\x00\x00\xff"
      "\x00\xff\x00"
      "\xff\xff\xff",
      12);
  QImage image = ui::DecodeTga(plain);
  ASSERT_EQ(image.size(), QSize(2, 2));
  EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0));

  // Run-length encoded, rows from the top: a run of three red, then one raw green.
  QByteArray rle = Header(10, 2, 2, 24, 0x20);
  rle.append(
      "\x82"
      "\x00\x00\xff"
      "\x00"
      "\x00\xff\x00",
      9);
  image = ui::DecodeTga(rle);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(0, 1), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(1, 1), qRgb(0, 255, 0));

  QByteArray grey = Header(3, 1, 1, 8, 0);
  grey.append('\x80');
  EXPECT_EQ(ui::DecodeTga(grey).pixel(0, 0), qRgb(128, 128, 128));
}

TEST(DecodeTga, RefusesWhatItCannotRead) {
  QByteArray cut = Header(2, 4, 4, 24, 0);
  cut.append(QByteArray(20, '\x10'));  // 48 bytes needed
  EXPECT_TRUE(ui::DecodeTga(cut).isNull());
  EXPECT_TRUE(ui::DecodeTga(Header(1, 4, 4, 8, 0)).isNull());  // colour-mapped
  EXPECT_TRUE(ui::DecodeTga(Header(2, 0, 4, 24, 0)).isNull());
  EXPECT_TRUE(ui::DecodeTga(QByteArray("short")).isNull());
}

}  // namespace

namespace {

// A TGA file with the TrueVision 2.0 footer, which makes Qt's own plugin take it on.
QByteArray WithFooter(QByteArray tga) {
  return tga.append(QByteArray(8, '\0')).append("TRUEVISION-XFILE.\0", 18);
}

QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  QString path = dir.filePath(QLatin1String(name));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

TEST(LoadPicture, TgaFilesAreAlwaysReadByOurOwnReader) {
  QTemporaryDir dir;
  // 16 bits a pixel, 2 x 1, top-down: pure red (0x7c00) and pure blue (0x001f), no alpha bit.
  QByteArray sixteen = Header(2, 2, 1, 16, 0x20);
  sixteen.append("\x00\x7c\x1f\x00", 4);
  // 24 bits, 2 x 1, right to left: the first pixel stored is the rightmost one.
  QByteArray mirrored = Header(2, 2, 1, 24, 0x30);
  mirrored.append("\x00\x00\xff\x00\xff\x00", 6);
  // 75 bytes whose header claims 768 x 34816 pixels.
  QByteArray tiny = Header(10, 0, 0, 24, 0);
  tiny[13] = 3;           // width 768
  tiny[15] = char(0x88);  // height 34816
  tiny = WithFooter(tiny.append(QByteArray(75 - 18 - 26, '\x01')));
  ASSERT_EQ(tiny.size(), 75);
  for (const char* name : {"colours.tga", "colours.jpg"}) {  // whatever the name says
    SCOPED_TRACE(name);
    const QImage image = ui::LoadPicture(WriteFile(dir, name, WithFooter(sixteen)));
    ASSERT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_FALSE(image.hasAlphaChannel());
  }
  const QImage flipped = ui::LoadPicture(WriteFile(dir, "mirrored.tga", WithFooter(mirrored)));
  ASSERT_EQ(flipped.size(), QSize(2, 1));
  EXPECT_EQ(flipped.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(flipped.pixel(1, 0), qRgb(255, 0, 0));
  EXPECT_TRUE(ui::LoadPicture(WriteFile(dir, "tiny.tga", tiny)).isNull());
  EXPECT_TRUE(ui::DecodeTga(tiny).isNull());
}

TEST(LoadPicture, PhotographsOverQtsOwnLimitAreShownUpToTheCap) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("camera.png"));
  {
    // 8000 x 6000 decodes to 192 MB, over the 128 MB Qt allows by itself; flat, it is small.
    QImage photo(8000, 6000, QImage::Format_RGB888);
    photo.fill(QColor(200, 120, 40));
    ASSERT_TRUE(photo.save(path, "PNG", 9));
  }
  const QImage box = ui::LoadPicture(path, QSize(310, 220));
  ASSERT_EQ(box.size(), QSize(310, 220));
  EXPECT_EQ(box.pixelColor(150, 100), QColor(200, 120, 40));

  // A JPEG is decoded at about the box's size, not whole, and still fills the box exactly.
  const QString jpeg = dir.filePath(QStringLiteral("camera.jpg"));
  {
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(QColor(40, 90, 200));
    ASSERT_TRUE(photo.save(jpeg, "JPEG"));
  }
  const QImage small = ui::LoadPicture(jpeg, QSize(310, 220));
  ASSERT_EQ(small.size(), QSize(310, 220));
  EXPECT_NEAR(small.pixelColor(10, 10).blue(), 200, 6);
  EXPECT_EQ(ui::LoadPicture(jpeg).size(), QSize(4000, 3000)) << "no size: the picture's own";
}

TEST(LoadPicture, OnlyRegularFilesAreRead) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
  ASSERT_EQ(mkfifo(fifo.toUtf8().constData(), 0600), 0);
  EXPECT_TRUE(ui::LoadPicture(fifo, QSize(310, 220)).isNull()) << "a pipe would block for good";
  // An endless device behind a picture's name would be read until memory runs out.
  const QString device = dir.filePath(QStringLiteral("zero.tga"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
  EXPECT_TRUE(ui::LoadPicture(device).isNull());
  EXPECT_TRUE(ui::LoadPicture(dir.path()).isNull());
  EXPECT_TRUE(ui::LoadPicture(dir.filePath(QStringLiteral("missing.png"))).isNull());
}

}  // namespace
