// Start-up timed from outside the process: starts PROGRAM in FOLDER on the X display of
// $DISPLAY and watches the middle of the screen until the window's picture is there, which is
// when the window has been painted. A first run of each, not timed, finds the colour that its
// painted window shows at that point. The runs of PROGRAM and BASELINE take turns, so that the
// machine's moods fall on both alike. Prints the medians of RUNS timed runs of each in
// milliseconds: "program|baseline".
//   startup_probe RUNS FOLDER PROGRAM BASELINE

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

pid_t Start(const char* folder, const char* command) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder) != 0) _exit(127);
    execl(command, command, static_cast<char*>(nullptr));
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

// The colour the middle of the screen shows once `command` has painted; 0 when it never did.
unsigned long PaintedColour(const char* folder, const char* command) {
  const unsigned long empty = MiddlePixel();
  const pid_t child = Start(folder, command);
  if (!WaitFor([empty](unsigned long p) { return p != empty; })) {
    Stop(child);
    return 0;
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const unsigned long painted = MiddlePixel();
  Stop(child);
  return painted;
}

// One timed start of `command`, from exec to its colour in the middle; -1 when it never came.
double TimedStart(const char* folder, const char* command, unsigned long painted) {
  if (!WaitFor([painted](unsigned long p) { return p != painted; })) return -1;
  const auto start = Clock::now();
  const pid_t child = Start(folder, command);
  const bool shown = WaitFor([painted](unsigned long p) { return p == painted; });
  const auto end = Clock::now();
  Stop(child);
  return shown ? std::chrono::duration<double, std::milli>(end - start).count() : -1;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return 2;
  const int runs = std::max(1, std::atoi(argv[1]));
  const char* folder = argv[2];
  const char* commands[2] = {argv[3], argv[4]};
  display = XOpenDisplay(nullptr);
  if (!display) return 3;
  middleX = DisplayWidth(display, DefaultScreen(display)) / 2;
  middleY = DisplayHeight(display, DefaultScreen(display)) / 2;

  unsigned long painted[2];
  for (int i = 0; i < 2; ++i) {
    painted[i] = PaintedColour(folder, commands[i]);
    if (!painted[i]) return 4;
  }
  std::vector<double> times[2];
  for (int run = 0; run < runs; ++run) {
    for (int i = 0; i < 2; ++i) {
      const double ms = TimedStart(folder, commands[i], painted[i]);
      if (ms < 0) return 5;
      times[i].push_back(ms);
    }
  }
  std::printf("%.3f|%.3f\n", Median(times[0]), Median(times[1]));
  XCloseDisplay(display);
  return 0;
}
