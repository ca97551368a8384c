#pragma once
// Pictures from files: JPEG, PNG, TIFF and BMP through Qt's image plugins, TGA of every common
// kind through a reader of our own (Qt's accepts only files with the TrueVision 2.0 footer,
// which most tools never write).

#include <QImage>
#include <QString>

namespace ui {

// Pictures of more pixels than this are not decoded: a scan of a whole wall would otherwise take
// the memory of the machine to fill a small box.
inline constexpr qint64 kMostPicturePixels = 120'000'000;

// The picture in `path`; a null image when the file is missing, unreadable, no picture or too
// large.
QImage LoadPicture(const QString& path);

// A TGA file's picture: uncompressed or run-length encoded, true colour (15, 16, 24 or 32 bits)
// or grey (8 bits); a null image for anything else.
QImage DecodeTga(const QByteArray& data);

}  // namespace ui
