#include "app/instance_guard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace app {
namespace {

int guardFd = -1;

std::string GuardPath() {
  // The user's runtime folder is private to the user and emptied at log-out; without one, a
  // per-user name in /tmp serves.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    return std::string(runtime) + "/ZaDiredezera.lock";
  }
  return "/tmp/ZaDiredezera-" + std::to_string(getuid()) + ".lock";
}

}  // namespace

bool AcquireInstanceGuard() {
  if (guardFd >= 0) return true;
  const int fd = open(GuardPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  guardFd = fd;
  return true;
}

void ReleaseInstanceGuard() {
  if (guardFd < 0) return;
  close(guardFd);
  guardFd = -1;
}

}  // namespace app
