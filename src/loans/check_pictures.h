#pragma once
// The files of the pictures taken at condition checks. A picture the person picks is checked (a
// JPEG, PNG, TIFF, TGA or BMP file that shows, as an asset's picture must be), then copied into
// the register folder's Images/ under a name the program makes from the check, so that nothing
// picked from outside chooses where a file goes. Back-up carries them and restore brings them
// back; when the asset goes, its checks' pictures go with it.

#include <QString>
#include <QStringList>
#include <optional>

#include "records/condition_checks.h"

namespace loans {

// Whether `name` is one the program makes for a check's picture (with the "-N" a back-up and
// the "-restored-N" a restore may add to keep names apart): anything else read from a register
// is no file of ours to load or remove.
bool IsCheckPictureName(const QString& name);
// The register folder's Images/ (ending in a separator).
QString CheckPicturesFolder();
// Where the picture is; "" for a name that is none of ours.
QString CheckPicturePath(const QString& fileName);

enum class PictureImportFault { None, NotAPicture, CopyFailed, WriteFailed };
struct PictureImport {
  PictureImportFault fault = PictureImportFault::None;
  records::CheckPicture picture;
};
// Copies the picture `source` in as the next picture of the saved check `check`: checked first,
// copied under a free name of the check's, then its row written; a failed write takes the copy
// away again, so nothing is left half done.
PictureImport ImportCheckPicture(qint64 check, const QString& source);

// Takes the picture off its check and removes its file.
bool RemoveCheckPictureAndFile(const records::CheckPicture& picture);

// Removes the files named (those of ours only) once their rows are gone.
void RemoveCheckPictureFiles(const QStringList& fileNames);

}  // namespace loans
