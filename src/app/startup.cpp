#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <future>

#include "app/instance_guard.h"
#include "app/main_window.h"
#include "backup/register_copy.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/records.h"
#include "shell/settings.h"

namespace app {
namespace {

// The icon drawn in every size the desktop asks for.
QList<QImage> ReadProgramIcons() {
  QList<QImage> icons;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    icons << QImage(QStringLiteral(":/icons/quendale-%1.png").arg(size));
  }
  return icons;
}

void SetProgramIdentity(const QList<QImage>& icons) {
  QIcon icon;
  for (const QImage& image : icons) icon.addPixmap(QPixmap::fromImage(image));
  QApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral("org.quendale.Quendale"));
}

// Calls `then` once, as soon as `window` has been painted for the first time.
struct AfterFirstPaint : QObject {
  std::function<void()> then;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // Queued: it runs once this paint has reached the screen.
      QMetaObject::invokeMethod(
          this,
          [this] {
            then();
            deleteLater();
          },
          Qt::QueuedConnection);
    }
    return false;
  }
};

}  // namespace

int RunProgram() {
  QApplication::setQuitOnLastWindowClosed(false);
  // Reading the icon's pictures (the first picture read also finds the picture readers) runs
  // beside the opening of the register and the building of the main window.
  std::future<QList<QImage>> icons = std::async(std::launch::async, ReadProgramIcons);
  shell::ResetAppState(QDir::currentPath());
  shell::OpenDatabaseFile();
  shell::LoadSettings();
  backup::ForgetRunChanges(shell::App().DatabaseId);
  SetProgramIdentity(icons.get());
  if (OpenMainWindow()) {
    // The checks that read the whole register run beside the person's work, started once the
    // main window is on the screen so that they take nothing from its first paint (until then
    // nobody has seen a menu); a change asked while the check runs waits for it.
    auto* checks = new AfterFirstPaint;
    checks->setParent(TheMainWindow().window.frame);
    checks->then = [] { shell::StartRegisterCheck(); };
    TheMainWindow().window.frame->installEventFilter(checks);
    // A second start from now on brings this copy's top window forward.
    ListenForSecondStarts();
    RunMainWindow();
  }
  ShutDown();
  return 0;
}

void SetProgramIdentity() {
  SetProgramIdentity(ReadProgramIcons());
}

int RefuseUnguardedStart() {
  SetProgramIdentity();
  shell::ShowError(QStringLiteral(
      "QUENDALE Cannot Make Sure It Runs Only Once\rNo Lock Could Be Taken In The Register "
      "Folder Or The Home Folder\rThe Program Will Close"));
  ReleaseInstanceGuard();
  return 1;
}

void ShutDown() {
  // A copy of a register changed in this run, before the connection goes; never in the way.
  backup::CopyRegisterOnClose();
  ReleaseInstanceGuard();
  store::CloseConnection(shell::App().DatabaseId);
}

}  // namespace app
