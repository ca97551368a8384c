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
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "ui/window.h"

namespace app {
namespace {

constexpr char kGuardName[] = "ZaDiredezera";
constexpr char kForwardRequest[] = "forward\n";
// The running copy's answer: its register folder and a line end.
constexpr qint64 kLongestFolderAnswer = 8192;

int userFd = -1;      // the user's lock
int registerFd = -1;  // the lock on the register folder
// The folder of the user's lock, held or found busy; the socket lies beside the lock.
std::string guardFolder;
QLocalServer* server = nullptr;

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

// The program's folder in the user's state folder, made (with its parents) when missing. Nobody
// else can plant anything in the home folder, so this one is there when the others are not.
std::optional<std::string> StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string base = state && *state == '/' ? state : "";
  if (base.empty()) {
    const std::string home = HomeFolder();
    if (home.empty()) return std::nullopt;
    base = home + "/.local/state";
  }
  const std::string folder = base + "/quendale";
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

Attempt LockIn(const std::string& folder) {
  const std::string path = folder + "/" + kGuardName + ".lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Attempt::Failed;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
    close(fd);
    return Attempt::Failed;
  }
  return Lock(fd, userFd);
}

// The register folder is locked as it is: no file is made in it.
Attempt LockRegisterFolder() {
  const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Attempt::Failed;
  return Lock(fd, registerFd);
}

QString SocketPath() {
  return QString::fromLocal8Bit(guardFolder) + QLatin1Char('/') + QLatin1String(kGuardName) +
         QStringLiteral(".socket");
}

}  // namespace

GuardResult AcquireInstanceGuard() {
  if (userFd >= 0 || registerFd >= 0) return GuardResult::Acquired;
  // The temporary folder is made only when the runtime folder will not do, and the state folder
  // only when neither will.
  for (const auto place : {RuntimeFolder, TemporaryFolder, StateFolder}) {
    const std::optional<std::string> folder = place();
    if (!folder) continue;
    const Attempt attempt = LockIn(*folder);
    if (attempt == Attempt::Failed) continue;
    guardFolder = *folder;
    if (attempt == Attempt::Busy) return GuardResult::HeldByAnother;
    break;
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
  socket.connectToServer(SocketPath());
  if (!socket.waitForConnected(1000)) return false;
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
  server = new QLocalServer(QCoreApplication::instance());
  server->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket left by a copy that died is stale: this copy holds the lock beside it.
  QLocalServer::removeServer(SocketPath());
  if (!server->listen(SocketPath())) return;
  QObject::connect(server, &QLocalServer::newConnection, server, [] {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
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
}

void ReleaseInstanceGuard() {
  delete server;
  server = nullptr;
  for (int* fd : {&userFd, &registerFd}) {
    if (*fd < 0) continue;
    close(*fd);
    *fd = -1;
  }
}

}  // namespace app
