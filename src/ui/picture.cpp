#include "ui/picture.h"

#include <QFile>
#include <QImageReader>

namespace ui {
namespace {

constexpr int kHeaderSize = 18;

QRgb ReadPixel(const uchar* p, int bytes, bool grey) {
  if (grey) return qRgb(p[0], p[0], p[0]);
  switch (bytes) {
    case 2: {
      const int v = p[0] | (p[1] << 8);
      const auto scale = [](int five) { return (five << 3) | (five >> 2); };
      return qRgb(scale((v >> 10) & 31), scale((v >> 5) & 31), scale(v & 31));
    }
    case 3:
      return qRgb(p[2], p[1], p[0]);
    default:
      return qRgba(p[2], p[1], p[0], p[3]);
  }
}

}  // namespace

QImage DecodeTga(const QByteArray& data) {
  if (data.size() < kHeaderSize) return QImage();
  const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
  const int idLength = bytes[0];
  const int colourMapType = bytes[1];
  const int type = bytes[2];
  const int mapLength = bytes[5] | (bytes[6] << 8);
  const int mapEntryBits = bytes[7];
  const int width = bytes[12] | (bytes[13] << 8);
  const int height = bytes[14] | (bytes[15] << 8);
  const int depth = bytes[16];
  const int descriptor = bytes[17];
  const bool grey = type == 3 || type == 11;
  const bool rle = type == 10 || type == 11;
  if ((type != 2 && type != 3 && type != 10 && type != 11) || colourMapType > 1) return QImage();
  if (grey ? depth != 8 : (depth != 15 && depth != 16 && depth != 24 && depth != 32))
    return QImage();
  if (width == 0 || height == 0 || qint64(width) * height > kMostPicturePixels) return QImage();

  const int pixelBytes = (depth + 7) / 8;
  qsizetype at =
      kHeaderSize + idLength + (colourMapType ? mapLength * ((mapEntryBits + 7) / 8) : 0);
  QImage image(width, height, depth == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return QImage();
  const bool topDown = descriptor & 0x20;
  const bool rightToLeft = descriptor & 0x10;
  const qint64 total = qint64(width) * height;
  qint64 done = 0;
  const auto put = [&](QRgb colour) {
    const int row = int(done / width);
    const int col = int(done % width);
    image.setPixel(rightToLeft ? width - 1 - col : col, topDown ? row : height - 1 - row, colour);
    ++done;
  };
  while (done < total) {
    int count = 1;
    bool repeat = false;
    if (rle) {
      if (at >= data.size()) return QImage();
      const int packet = bytes[at++];
      count = (packet & 0x7f) + 1;
      repeat = packet & 0x80;
    } else {
      count = int(std::min<qint64>(total - done, width));
    }
    if (repeat) {
      if (at + pixelBytes > data.size()) return QImage();
      const QRgb colour = ReadPixel(bytes + at, pixelBytes, grey);
      at += pixelBytes;
      for (int i = 0; i < count && done < total; ++i) put(colour);
    } else {
      if (at + qsizetype(count) * pixelBytes > data.size()) return QImage();  // cut short
      for (int i = 0; i < count && done < total; ++i, at += pixelBytes) {
        put(ReadPixel(bytes + at, pixelBytes, grey));
      }
    }
  }
  return image;
}

QImage LoadPicture(const QString& path) {
  if (path.isEmpty()) return QImage();
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && qint64(size.width()) * size.height() > kMostPicturePixels) return QImage();
  QImage image;
  if (reader.read(&image)) return image;
  if (!path.endsWith(QStringLiteral(".tga"), Qt::CaseInsensitive)) return QImage();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > 4 * kMostPicturePixels) return QImage();
  return DecodeTga(file.readAll());
}

}  // namespace ui
