// Start-up timed from outside the process: starts COMMAND in FOLDER on the X display of
// $DISPLAY and watches the middle of the screen until the window's picture is there, which is
// when the window has been painted. A first run, not timed, finds the colour that the painted
// window shows at that point. Prints the median of RUNS timed runs in milliseconds.
//   startup_probe RUNS FOLDER COMMAND [ARGS...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(20);

Display* display = nullptr;
int middleX = 0, middleY = 0;

unsigned long MiddlePixel() {
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), middleX, middleY, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return pixel;
}

pid_t Start(const char* folder, char** command) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder) != 0) _exit(127);
    execvp(command[0], command);
    _exit(127);
  }
  return child;
}

void Stop(pid_t child) {
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
}

// Waits until `done` says yes about the middle pixel; false after kGiveUp.
template <typename Done>
bool WaitFor(Done done) {
  const auto start = Clock::now();
  while (!done(MiddlePixel())) {
    if (Clock::now() - start > kGiveUp) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const int runs = std::max(1, std::atoi(argv[1]));
  const char* folder = argv[2];
  char** command = argv + 3;
  display = XOpenDisplay(nullptr);
  if (!display) return 3;
  middleX = DisplayWidth(display, DefaultScreen(display)) / 2;
  middleY = DisplayHeight(display, DefaultScreen(display)) / 2;

  const unsigned long empty = MiddlePixel();
  pid_t child = Start(folder, command);
  if (!WaitFor([empty](unsigned long p) { return p != empty; })) return 4;
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const unsigned long painted = MiddlePixel();
  Stop(child);

  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    if (!WaitFor([painted](unsigned long p) { return p != painted; })) return 5;
    const auto start = Clock::now();
    child = Start(folder, command);
    const bool shown = WaitFor([painted](unsigned long p) { return p == painted; });
    const auto end = Clock::now();
    Stop(child);
    if (!shown) return 6;
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("%.3f\n", times[times.size() / 2]);
  XCloseDisplay(display);
  return 0;
}
