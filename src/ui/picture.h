#pragma once
// Pictures from files: JPEG, PNG, TIFF and BMP through Qt's image plugins, TGA of every common
// kind through a reader of our own, always (Qt's plugin reads only files with the TrueVision 2.0
// footer, and those it reads slowly and wrongly).

#include <QImage>
#include <QString>

namespace ui {

// Pictures of more pixels than this are not decoded: a scan of a whole wall would otherwise take
// the memory of the machine to fill a small box.
inline constexpr qint64 kMostPicturePixels = 120'000'000;

// Files larger than this are no picture of ours: an uncompressed picture at the pixel cap.
inline constexpr qint64 kMostPictureBytes = 4 * kMostPicturePixels + 65536;

// The picture in `path` scaled smoothly to exactly `size` (its own size when `size` is empty).
// Where the format allows it the file is decoded at about that size, which is faster and far
// smaller than decoding a photograph whole. A null image when the file is missing, not a
// regular file, unreadable, no picture or too large.
QImage LoadPicture(const QString& path, const QSize& size = QSize());

// A TGA file's picture: uncompressed or run-length encoded, true colour (15, 16, 24 or 32 bits)
// or grey (8 bits); a null image for anything else.
QImage DecodeTga(const QByteArray& data);

}  // namespace ui
