#include "app/instance_guard.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "shell/messages.h"
#include "ui/window.h"

namespace app {
namespace {

constexpr char kGuardName[] = "ZaDiredezera";
constexpr char kForwardRequest[] = "forward\n";
// The running copy's answer: its register folder and a line end.
constexpr qint64 kLongestFolderAnswer = 8192;

int userFd = -1;      // the user's lock
int runtimeFd = -1;   // the user's lock in the session's runtime folder, beside the first
int registerFd = -1;  // the lock on the register folder
// The folder of the user's lock, held or found busy; the socket lies beside the lock.
std::string guardFolder;
std::string runtimeGuardFolder;  // of runtimeFd
QLocalServer* server = nullptr;
QLocalServer* runtimeServer = nullptr;

// A folder only this user can write to: a real directory (not a link to one), owned by the
// user, closed to the group and to others.
bool IsPrivateFolder(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The runtime folder the session gives the user, when it is one.
std::optional<std::string> RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime || !IsPrivateFolder(runtime)) return std::nullopt;
  return std::string(runtime);
}

// A folder of the user's own in the temporary folder, made with mode 0700 when missing.
std::optional<std::string> TemporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = tmp && *tmp ? tmp : "/tmp";
  const std::string folder = base + "/" + kGuardName + "-" + std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  if (!IsPrivateFolder(folder)) return std::nullopt;
  return folder;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir && *entry->pw_dir == '/' ? entry->pw_dir : "";
}

// The program's folder in the home folder's state folder (~/.local/state/quendale), made (with
// its parents) when missing. Nobody else can plant anything in the home folder, and every copy
// of the user finds it whatever its runtime or temporary folder: the user's lock is taken here
// first.
std::optional<std::string> StateFolder() {
  const std::string home = HomeFolder();
  if (home.empty()) return std::nullopt;
  const std::string folder = home + "/.local/state/quendale";
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  if (!IsPrivateFolder(folder)) return std::nullopt;
  return folder;
}

enum class Attempt { Locked, Busy, Failed };

Attempt Lock(int fd, int& holder) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? Attempt::Busy : Attempt::Failed;
  }
  holder = fd;
  return Attempt::Locked;
}

Attempt LockIn(const std::string& folder, int& holder = userFd) {
  const std::string path = folder + "/" + kGuardName + ".lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Attempt::Failed;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
    close(fd);
    return Attempt::Failed;
  }
  return Lock(fd, holder);
}

// The register folder is locked as it is: no file is made in it.
Attempt LockRegisterFolder() {
  const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Attempt::Failed;
  return Lock(fd, registerFd);
}

QString SocketPath(const std::string& folder = guardFolder) {
  return QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(kGuardName) +
         QStringLiteral(".socket");
}

// The user's lock: in the state folder, and also in the runtime folder when there is one (so
// that a copy of an earlier build, which looked there only, is found too). Only when the state
// folder cannot hold it, in the runtime folder or else a private temporary one.
Attempt LockUser() {
  if (const std::optional<std::string> state = StateFolder()) {
    const Attempt attempt = LockIn(*state);
    if (attempt != Attempt::Failed) {
      guardFolder = *state;
      if (attempt == Attempt::Busy) return attempt;
      const std::optional<std::string> runtime = RuntimeFolder();
      if (runtime && *runtime != *state && LockIn(*runtime, runtimeFd) == Attempt::Busy) {
        guardFolder = *runtime;
        return Attempt::Busy;
      }
      if (runtimeFd >= 0) runtimeGuardFolder = *runtime;
      return attempt;
    }
  }
  for (const auto place : {RuntimeFolder, TemporaryFolder}) {
    const std::optional<std::string> folder = place();
    if (!folder) continue;
    const Attempt attempt = LockIn(*folder);
    if (attempt == Attempt::Failed) continue;
    guardFolder = *folder;
    return attempt;
  }
  return Attempt::Failed;
}

// Listens on the socket in `folder`, beside a lock this copy holds.
QLocalServer* Listen(const std::string& folder) {
  auto* listener = new QLocalServer(QCoreApplication::instance());
  listener->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket left by a copy that died is stale: this copy holds the lock beside it.
  QLocalServer::removeServer(SocketPath(folder));
  if (!listener->listen(SocketPath(folder))) return listener;
  QObject::connect(listener, &QLocalServer::newConnection, listener, [listener] {
    while (QLocalSocket* socket = listener->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
        if (!socket->canReadLine()) {
          if (socket->bytesAvailable() > 64) socket->disconnectFromServer();
          return;
        }
        if (socket->readLine(64) == kForwardRequest) {
          ui::BringForward();
          socket->write(QDir::currentPath().toUtf8() + '\n');
          socket->flush();
        }
        socket->disconnectFromServer();
      });
    }
  });
  return listener;
}

}  // namespace

GuardResult AcquireInstanceGuard() {
  if (userFd >= 0 || registerFd >= 0) return GuardResult::Acquired;
  if (LockUser() == Attempt::Busy) {
    ReleaseInstanceGuard();
    return GuardResult::HeldByAnother;
  }
  switch (LockRegisterFolder()) {
    case Attempt::Locked:
      return GuardResult::Acquired;
    case Attempt::Busy:
      // A copy started elsewhere, or by another user, runs on this register; it listens where
      // this copy cannot know.
      ReleaseInstanceGuard();
      guardFolder.clear();
      return GuardResult::HeldByAnother;
    case Attempt::Failed:
      break;
  }
  return userFd >= 0 ? GuardResult::Acquired : GuardResult::Unavailable;
}

bool BringRunningCopyForward(QString* runningFolder) {
  if (guardFolder.empty() || userFd >= 0) return false;
  QLocalSocket socket;
  // The running copy listens once its main window shows: a start just after it waits for that.
  for (int attempt = 0; attempt < 50; ++attempt) {
    socket.connectToServer(SocketPath());
    if (socket.waitForConnected(1000)) break;
    socket.abort();
    QThread::msleep(100);
  }
  if (socket.state() != QLocalSocket::ConnectedState) return false;
  socket.write(kForwardRequest);
  if (!socket.waitForBytesWritten(1000)) return false;
  // The running copy answers with its register folder and hangs up.
  QByteArray answer;
  while (!answer.contains('\n') && answer.size() < kLongestFolderAnswer &&
         socket.waitForReadyRead(1000)) {
    answer += socket.read(kLongestFolderAnswer);
  }
  if (runningFolder && answer.contains('\n')) {
    *runningFolder = QString::fromUtf8(answer.left(answer.indexOf('\n')));
  }
  socket.waitForDisconnected(1000);
  return true;
}

void ListenForSecondStarts() {
  if (server || userFd < 0) return;
  server = Listen(guardFolder);
  if (runtimeFd >= 0) runtimeServer = Listen(runtimeGuardFolder);
}

int SayRunningCopyUnreachable() {
  std::fputs("QUENDALE is already running and could not be asked to come forward\n", stderr);
  shell::ShowMessage(QStringLiteral(
      "QUENDALE Is Already Running On This Register Or For This User\rIt could not be asked to "
      "come forward: it may have been started by another user, or with another home "
      "folder.\rThis copy closes."));
  return 0;
}

void ReleaseInstanceGuard() {
  delete server;
  server = nullptr;
  delete runtimeServer;
  runtimeServer = nullptr;
  runtimeGuardFolder.clear();
  for (int* fd : {&userFd, &runtimeFd, &registerFd}) {
    if (*fd < 0) continue;
    close(*fd);
    *fd = -1;
  }
}

}  // namespace app
