#include "app/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace app {
namespace {

constexpr char kGuardName[] = "ZaDiredezera";

int guardFd = -1;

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

enum class Attempt { Locked, Busy, Failed };

Attempt LockIn(const std::string& folder) {
  const std::string path = folder + "/" + kGuardName + ".lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Attempt::Failed;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != getuid()) {
    close(fd);
    return Attempt::Failed;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? Attempt::Busy : Attempt::Failed;
  }
  guardFd = fd;
  return Attempt::Locked;
}

}  // namespace

GuardResult AcquireInstanceGuard() {
  if (guardFd >= 0) return GuardResult::Acquired;
  // The temporary folder is made only when the runtime folder will not do.
  for (const auto place : {RuntimeFolder, TemporaryFolder}) {
    const std::optional<std::string> folder = place();
    if (!folder) continue;
    switch (LockIn(*folder)) {
      case Attempt::Locked:
        return GuardResult::Acquired;
      case Attempt::Busy:
        return GuardResult::HeldByAnother;
      case Attempt::Failed:
        break;
    }
  }
  return GuardResult::Unavailable;
}

void ReleaseInstanceGuard() {
  if (guardFd < 0) return;
  close(guardFd);
  guardFd = -1;
}

}  // namespace app
