// The start-up baseline: a bare Qt window with the same picture and menus as the main window,
// filling the desktop, run as a program of its own so that it is timed from outside as the
// program is. Runs until it is ended.
//   bare_main_window   (in a register folder, which holds the picture)

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

#include "ui/window.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QSize desktop = QGuiApplication::primaryScreen()->availableGeometry().size();
  const int width = desktop.width(), height = desktop.height();
  ui::Window window = ui::CreateWindow(QStringLiteral("bare"), width, height, ui::Frame::Main);
  const auto items = [](std::initializer_list<const char*> captions) {
    QList<ui::MenuItem> list;
    int command = 1;
    for (const char* caption : captions) {
      list << ui::MenuItem{QString::fromLatin1(caption), command++} << ui::MenuItem{QString(), 0};
    }
    return list;
  };
  ui::AddMenu(window, QStringLiteral("&Assets"),
              items({"&Select", "Sorted &List", "Location &Item List", "&Edit/View Last", "&New",
                     "&Find", "&Add Category", "Add/&View Location"}));
  ui::AddMenu(window, QStringLiteral("&Reports"),
              items({"&Asset List Report", "&Values Report", "&Location Report"}));
  ui::AddMenu(window, QStringLiteral("&Help"), items({"&View Help File", "&Help File Print"}));
  ui::AddMenu(window, QStringLiteral("&Sundry"),
              items({"&About", "&Back-Up/Restore", "Colours/&Font", "&Change Insurer",
                     "Society &Title", "&Delete Demo Data", "New Working Date", "&Program Close"}));
  window.client->setFixedSize(width, std::max(0, height - window.menuBar->sizeHint().height()));
  const QImage picture(QDir::current().filePath(QStringLiteral("Larkmoor_Mill.bmp")));
  ui::AddImageBox(window, {0, 0, width, std::max(0, height - 90)})
      ->setPixmap(QPixmap::fromImage(picture.scaled(
          width, std::max(1, height - 90), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  ui::ShowWindowAt(window, 0, 0);
  return QApplication::exec();
}
