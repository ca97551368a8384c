#include "ui/picture.h"

#include <gtest/gtest.h>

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
