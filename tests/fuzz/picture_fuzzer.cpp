// libFuzzer target: any bytes as a TGA for the program's own reader, and as a picture file for
// the loader that the asset window, the enlarged window and the reports use.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdint>

#include "ui/picture.h"

namespace {

QString folder;

void WriteAs(const QString& name, const uint8_t* data, size_t size) {
  QFile file(folder + name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
  file.write(reinterpret_cast<const char*>(data), qint64(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int qtArgc = 1;
  static QGuiApplication application(qtArgc, *argv);
  (void)argc;
  folder = QDir::tempPath() +
           QStringLiteral("/quendale-fuzz-%1/").arg(QCoreApplication::applicationPid());
  QDir().mkpath(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QImage tga =
      ui::DecodeTga(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!tga.isNull() && qint64(tga.width()) * tga.height() > ui::kMostPicturePixels) abort();
  for (const char* name : {"input.tga", "input.jpg"}) {
    WriteAs(QLatin1String(name), data, size);
    const QImage shown = ui::LoadPicture(folder + QLatin1String(name), QSize(31, 22));
    if (!shown.isNull() && shown.size() != QSize(31, 22)) abort();
  }
  return 0;
}
