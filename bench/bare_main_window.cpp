// The start-up baseline: a plain QMainWindow written straight on Qt, with the main window's
// menus, its picture scaled to the desktop and a status bar of the same two fields, filling the
// desktop. It opens no register. Run as a program of its own so that it is timed from outside
// as the program is; runs until it is ended.
//   bare_main_window   (in a register folder, which holds the picture)

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
  QMainWindow window;
  window.setWindowTitle(QStringLiteral(" HISTORICAL/MUSEUM ASSET/ITEMS MAIN WINDOW >>>"));
  const auto menu = [&window](const char* title, std::initializer_list<const char*> captions) {
    QMenu* items = window.menuBar()->addMenu(QString::fromLatin1(title));
    for (const char* caption : captions) {
      items->addAction(QString::fromLatin1(caption));
      items->addSeparator();
    }
  };
  menu("&Assets", {"&Select Asset/Item", "Sorted Asset/Item &List", "Location Asset/&Item List",
                   "&Edit/View Last Asset/Item", "&New Asset/Item", "&Find Asset/Item",
                   "Search All Asset/Item &Details", "&Add/View Asset/Item Category",
                   "Add/&View Asset/Item Location"});
  menu("&Reports",
       {"&Asset/Item List Report", "Asset/Item &Values Report", "Asset/Item &Location Report"});
  menu("&Help", {"&View Help File", "&Help File Print"});
  menu("&Sundry", {"&About", "&Back-Up/Restore", "Set Display Colours/&Font Type",
                   "&Change Insurer/Policy Details", "New/Edit Society &Title", "&Delete Demo Data",
                   "New Working Date", "&Import Asset/Items From Spreadsheet",
                   "E&xport Asset/Items To Spreadsheet", "&Program Close"});

  // The picture leaves room for the title bar, menu and status bar, as the main window's does.
  const int width = desktop.width();
  const int height = std::max(1, desktop.height() - 90);
  auto* picture = new QLabel;
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const QImage image(QDir::current().filePath(QStringLiteral("Larkmoor_Mill.bmp")));
  picture->setPixmap(QPixmap::fromImage(
      image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  window.setCentralWidget(picture);

  for (const QString& text : {QStringLiteral(">>>> Select a Menu Item Or Exit Program <<<<"),
                              QStringLiteral("Current Working Date ---> 21/12/2026")}) {
    auto* field = new QLabel(text);
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    window.statusBar()->addWidget(field, 1);
  }
  window.setGeometry(desktop);
  window.show();
  return QApplication::exec();
}
