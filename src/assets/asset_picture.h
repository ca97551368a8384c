#pragma once
// The asset's picture: in the asset window at 310 x 220, and enlarged in a window of its own.

#include <QString>

#include "ui/window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace assets {

struct AssetWindow;

// The file to load for a stored picture path: the path itself while it exists; otherwise, for a
// register folder that was renamed, moved or restored elsewhere, the path's tail below the
// register folder (longest first, "Old/Images/a.jpg" found as "Images/a.jpg" in the folder) and
// then the same file name in the folder's Images/. "" when none exists. Only the loading looks
// there; what is stored stays as it is.
QString PictureFileToLoad(const QString& stored);
// The same for the register folder `folder` (ending in a separator).
QString PictureFileToLoad(const QString& stored, const QString& folder);

// The file named in the Asset/Item File box, scaled smoothly to exactly 310 x 220.
void ShowAssetPicture(AssetWindow& w);
// PicturePath <- "" and an empty picture box.
void ClearAssetPicture(AssetWindow& w);

struct EnlargedPictureWindow {
  ui::Window window;
  QLineEdit* assetNameBox = nullptr;
  QLabel* pictureBox = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* exitButton = nullptr;
};

void OpenEnlargedPictureWindow(EnlargedPictureWindow& e);
// Shows the asset window's picture at 810 x 500 until the person leaves; closes the window.
void RunEnlargedPictureWindow(EnlargedPictureWindow& e, AssetWindow& w);
void ShowEnlargedPicture(EnlargedPictureWindow& e, AssetWindow& w);

}  // namespace assets
