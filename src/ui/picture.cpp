#include "ui/picture.h"

#include <QFile>
#include <QFileInfo>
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
  // A header that promises more pixels than the file could hold is refused before anything is
  // allocated: a run-length packet covers at most 128 pixels.
  const qint64 pixels = qint64(width) * height;
  const qint64 leastBytes = rle ? (pixels + 127) / 128 * (1 + pixelBytes) : pixels * pixelBytes;
  if (at + leastBytes > data.size()) return QImage();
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

namespace {

// The footer TrueVision 2.0 files end with.
bool HasTgaFooter(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() < 26) return false;
  file.seek(file.size() - 18);
  return file.read(18) == QByteArray("TRUEVISION-XFILE.\0", 18);
}

QImage ReadTgaFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QImage();
  // read(n) sets aside n bytes first: ask for what the file holds, within the cap.
  return DecodeTga(file.read(std::min(file.size(), kMostPictureBytes)));
}

// Decodes with Qt's plugins, at about `size` where the format can do that.
QImage ReadWithPlugin(QImageReader& reader, const QSize& size) {
  const QSize own = reader.size();
  if (own.isValid() && qint64(own.width()) * own.height() > kMostPicturePixels) return QImage();
  if (size.isValid() && own.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
    // The decoded picture must cover the box in both directions before the final scale; a
    // picture turned on its side by its own orientation mark is decoded turned back.
    QSize target = size;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) target.transpose();
    const QSize scaled = own.scaled(target, Qt::KeepAspectRatioByExpanding);
    if (scaled.width() < own.width() && scaled.height() < own.height()) {
      reader.setScaledSize(scaled);
    }
  }
  QImage image;
  return reader.read(&image) ? image : QImage();
}

}  // namespace

QImage LoadPicture(const QString& path, const QSize& size) {
  if (path.isEmpty()) return QImage();
  // A pipe or a device behind a picture's name would block or never end.
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kMostPictureBytes) return QImage();
  // Qt's own limit (128 MB) would refuse photographs well under the cap above.
  static const bool limitSet = [] {
    QImageReader::setAllocationLimit(int(kMostPictureBytes / (qint64(1024) * 1024)) + 1);
    return true;
  }();
  Q_UNUSED(limitSet);
  QImage image;
  if (path.endsWith(QStringLiteral(".tga"), Qt::CaseInsensitive)) {
    image = ReadTgaFile(path);
  } else {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    image = reader.format() == "tga" ? ReadTgaFile(path) : ReadWithPlugin(reader, size);
    // A TGA under another name may look like some other format to Qt (an icon, say).
    if (image.isNull() && HasTgaFooter(path)) image = ReadTgaFile(path);
  }
  if (image.isNull() || !size.isValid() || image.size() == size) return image;
  return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace ui
