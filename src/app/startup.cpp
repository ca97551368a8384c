#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <future>

#include "app/instance_guard.h"
#include "app/main_window.h"
#include "backup/backup_archive.h"
#include "backup/register_copy.h"
#include "loans/loan_reminders.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/records.h"
#include "shell/settings.h"
#include "shell/version.h"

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

// The desktop entry's name: before any window, which some desktops read it for.
void SetDesktopName() {
  QGuiApplication::setDesktopFileName(QStringLiteral("org.quendale.Quendale"));
}

void SetProgramIcon(const QList<QImage>& icons) {
  QIcon icon;
  for (const QImage& image : icons) icon.addPixmap(QPixmap::fromImage(image));
  QApplication::setWindowIcon(icon);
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
  SetDesktopName();
  // The icon's pictures are read beside the opening of the register and the building of the
  // main window, and given to the windows once it has painted: the title bar's icon can wait,
  // the first sight of the window should not.
  std::future<QList<QImage>> icons = std::async(std::launch::async, ReadProgramIcons);
  shell::ResetAppState(QDir::currentPath());
  // What a back-up or restore stopped by a kill left behind; only this copy uses the folder.
  backup::CleanLeftovers(shell::App().ProgramFolder);
  shell::OpenDatabaseFile();
  shell::LoadSettings();
  backup::ForgetRunChanges(shell::App().DatabaseId);
  if (OpenMainWindow()) {
    // The checks that read the whole register run beside the person's work, started once the
    // main window is on the screen so that they take nothing from its first paint (until then
    // nobody has seen a menu); a change asked while the check runs waits for it.
    auto* painted = new AfterFirstPaint;
    painted->setParent(TheMainWindow().window.frame);
    painted->then = [&icons] {
      SetProgramIcon(icons.get());
      shell::StartRegisterCheck();
    };
    TheMainWindow().window.frame->installEventFilter(painted);
    // A second start from now on brings this copy's top window forward.
    ListenForSecondStarts();
    // Loans and checks due: one message at the first start of a day that has any, asked once
    // the main window is up, so that its question never holds back the window or the listener.
    QTimer::singleShot(0, TheMainWindow().window.frame, [] { loans::RemindAtStart(); });
    RunMainWindow();
  }
  ShutDown();
  return 0;
}

QString VersionLine() {
  return QStringLiteral("QUENDALE ") + shell::VersionAndBuild() + QLatin1Char('\n') +
         shell::LicenceLine() + QLatin1Char('\n');
}

void SetProgramIdentity() {
  SetProgramIcon(ReadProgramIcons());
  SetDesktopName();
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
