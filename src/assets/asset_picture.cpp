/*
 * Finds the image file for an asset's picture path and draws it in the asset window or, larger, in
 * a separate window. Both ways copy the text of the asset window's file box to PicturePath and
 * resolve it only for loading, so PicturePath holds the path as entered, not the file found.
 * OpenEnlargedPictureWindow has to run before RunEnlargedPictureWindow, which fills the boxes it
 * creates.
 */
#include "assets/asset_picture.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "assets/asset_window.h"
#include "reports/asset_report.h"
#include "shell/app_state.h"
#include "shell/window_conventions.h"
#include "ui/events.h"
#include "ui/picture.h"

namespace assets {
namespace {

enum { kPrintPicture = 1, kExitPicture };

bool IsFile(const QString& path) {
  return QFileInfo(path).isFile();
}

}  // namespace

QString PictureFileToLoad(const QString& stored) {
  return PictureFileToLoad(stored, shell::App().ProgramFolder);
}

QString PictureFileToLoad(const QString& stored, const QString& folder) {
  if (stored.isEmpty()) return QString();
  if (IsFile(stored)) return stored;
  // Without a folder the tails below would be relative paths, looked up in the current directory.
  if (folder.isEmpty()) return QString();
  // Paths chosen on another system may carry either separator.
  static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
  QStringList parts = stored.split(separators, Qt::SkipEmptyParts);
  // A path made only of separators leaves no parts, and last() needs at least one.
  if (parts.isEmpty()) return QString();
  const QString name = parts.last();
  if (name == QLatin1String("..") || name == QLatin1String(".")) return QString();
  // Tails that climb out of the folder are no tail below it.
  parts.removeIf([](const QString& part) { return part == QLatin1String(".."); });
  // For "C:\Old\Images\a.jpg" this tries "C:/Old/Images/a.jpg", "Old/Images/a.jpg", "Images/a.jpg"
  // and "a.jpg" below the folder. The longest match wins, so a file in the same subfolder is
  // preferred to a namesake higher up.
  for (qsizetype first = 0; first < parts.size(); ++first) {
    QString candidate = folder + parts.mid(first).join(QLatin1Char('/'));
    if (IsFile(candidate)) return candidate;
  }
  const QString inImages = folder + QStringLiteral("Images/") + name;
  return IsFile(inImages) ? inImages : QString();
}

void ShowAssetPicture(AssetWindow& w) {
  shell::AppState& app = shell::App();
  app.PicturePath = w.pictureFileBox->text();
  const QImage image = ui::LoadPicture(PictureFileToLoad(app.PicturePath), QSize(310, 220));
  // Clearing here keeps an earlier picture from staying beside a path that cannot be loaded.
  if (image.isNull()) {
    w.pictureBox->clear();
    return;
  }
  w.pictureBox->setPixmap(QPixmap::fromImage(image));
}

void ClearAssetPicture(AssetWindow& w) {
  shell::App().PicturePath = QString();
  w.pictureBox->clear();
}

void OpenEnlargedPictureWindow(EnlargedPictureWindow& e) {
  e.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  ENLARGED ASSET/ITEM IMAGE FILE >>>"),
       .width = 850,
       .height = 630,
       .prompt = QStringLiteral(">>>>> Print Asset/Item Image File or Exit"),
       .objectName = QStringLiteral("enlargedPictureWindow")});
  shell::TextLabel(e.window, {10, 15, 100, 20}, QStringLiteral("Asset/Item Name"));
  e.assetNameBox = shell::InputBox(e.window, {120, 10, 710, 25}, {.readOnly = true});
  e.assetNameBox->setObjectName(QStringLiteral("assetNameBox"));
  e.pictureBox = ui::AddImageBox(e.window, {10, 40, 810, 500});
  e.pictureBox->setObjectName(QStringLiteral("enlargedPictureBox"));
  e.pictureBox->setAccessibleName(QStringLiteral("Enlarged Asset/Item Picture"));
  e.pictureBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  static const shell::ButtonSpec<EnlargedPictureWindow> kButtons[] = {
      {&EnlargedPictureWindow::printButton,
       "printButton",
       "&Print",
       {260, 570, 70, 25},
       kPrintPicture,
       "Print Image File",
       Qt::Key_P},
      {&EnlargedPictureWindow::exitButton,
       "exitButton",
       "&Exit",
       {460, 570, 70, 25},
       kExitPicture,
       "Exit/Close Window",
       Qt::Key_E},
  };
  shell::AddButtons<EnlargedPictureWindow>(e, kButtons);
  shell::ShowStandardWindow(e.window, nullptr);
}

void ShowEnlargedPicture(EnlargedPictureWindow& e, AssetWindow& w) {
  shell::AppState& app = shell::App();
  app.PicturePath = w.pictureFileBox->text();
  const QImage image = ui::LoadPicture(PictureFileToLoad(app.PicturePath), QSize(810, 500));
  if (image.isNull()) return;
  e.pictureBox->setPixmap(QPixmap::fromImage(image));
  // Moves the box from its first place at 10, 40 but keeps it at 810 x 500, the size asked of
  // LoadPicture.
  e.pictureBox->setGeometry(20, 60, 810, 500);
}

void RunEnlargedPictureWindow(EnlargedPictureWindow& e, AssetWindow& w) {
  e.assetNameBox->setText(w.assetNameBox->text());
  ShowEnlargedPicture(e, w);
  // The loop is given the Exit number itself, so the callback deals only with Print, which works
  // from the asset window rather than this one.
  shell::RunWindowLoop(e.window, kExitPicture, [&](const ui::Event& event) {
    if (event.id == kPrintPicture) reports::PrintAssetPicture(w);
    return false;
  });
}

}  // namespace assets
