#include "loans/check_pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include "shell/app_state.h"
#include "ui/picture.h"

namespace loans {
namespace {

// The suffix a copy takes: from what the file holds, not from the name it came under.
QString SuffixFor(const QString& source) {
  QImageReader reader(source);
  const QByteArray format = reader.format();
  if (format == "jpeg" || format == "jpg") return QStringLiteral("jpg");
  if (format == "png") return QStringLiteral("png");
  if (format == "tiff" || format == "tif") return QStringLiteral("tif");
  if (format == "bmp") return QStringLiteral("bmp");
  // TGA has no mark Qt's reader is sure of; the program's own reader goes by the name.
  if (format == "tga" || source.endsWith(QStringLiteral(".tga"), Qt::CaseInsensitive)) {
    return QStringLiteral("tga");
  }
  return QString();
}

}  // namespace

bool IsCheckPictureName(const QString& name) {
  static const QRegularExpression ours(
      QStringLiteral("^check-[0-9]{1,18}-[0-9]{1,9}(-[0-9]{1,9})?(-restored-[0-9]{1,9})?"
                     "\\.(jpg|png|tif|bmp|tga)$"));
  return ours.match(name).hasMatch();
}

QString CheckPicturesFolder() {
  return shell::App().ProgramFolder + QStringLiteral("Images/");
}

QString CheckPicturePath(const QString& fileName) {
  return IsCheckPictureName(fileName) ? CheckPicturesFolder() + fileName : QString();
}

PictureImport ImportCheckPicture(qint64 check, const QString& source) {
  PictureImport result;
  const QString suffix = SuffixFor(source);
  if (suffix.isEmpty() || ui::LoadPicture(source, QSize(64, 48)).isNull()) {
    result.fault = PictureImportFault::NotAPicture;
    return result;
  }
  store::Database& db = shell::App().DatabaseId;
  const QString folder = CheckPicturesFolder();
  if (!QDir().mkpath(folder)) {
    result.fault = PictureImportFault::CopyFailed;
    return result;
  }
  // A free name: one left by a check of a removed demonstration register is never replaced.
  const QList<records::CheckPicture> before = records::CheckPicturesOf(db, check);
  int n = before.isEmpty() ? 1 : before.last().position + 1;
  QString name = records::CheckPictureFileName(check, n, suffix);
  while (QFileInfo::exists(folder + name)) name = records::CheckPictureFileName(check, ++n, suffix);
  // QFile::copy writes a temporary file and renames it, and never replaces a file.
  if (!QFile::copy(source, folder + name)) {
    result.fault = PictureImportFault::CopyFailed;
    return result;
  }
  const std::optional<records::CheckPicture> added = records::AddCheckPicture(db, check, name);
  if (!added) {
    QFile::remove(folder + name);
    result.fault = PictureImportFault::WriteFailed;
    return result;
  }
  result.picture = *added;
  return result;
}

bool RemoveCheckPictureAndFile(const records::CheckPicture& picture) {
  if (!records::RemoveCheckPicture(shell::App().DatabaseId, picture.picture)) return false;
  RemoveCheckPictureFiles({picture.fileName});
  return true;
}

void RemoveCheckPictureFiles(const QStringList& fileNames) {
  for (const QString& name : fileNames) {
    const QString path = CheckPicturePath(name);
    if (!path.isEmpty()) QFile::remove(path);
  }
}

}  // namespace loans
