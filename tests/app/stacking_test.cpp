// On a real X display with a window manager (tests/app/on_x_display.sh): a window of the program
// stays above the window it was opened from, and another program's window can be brought in
// front of it, as the desktop's stacking order shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/window.h"

// Last: Xlib's macros would otherwise meet Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The client windows from bottom to top, as the window manager keeps them.
std::vector<::Window> Stacking(Display* display) {
  std::vector<::Window> windows;
  const Atom list = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_WINDOW,
                         &type, &format, &count, &after, &data) == Success &&
      data) {
    const auto* ids = reinterpret_cast<const ::Window*>(data);
    windows.assign(ids, ids + count);
    XFree(data);
  }
  return windows;
}

int Place(const std::vector<::Window>& stacking, ::Window window) {
  for (std::size_t i = 0; i < stacking.size(); ++i) {
    if (stacking[i] == window) return int(i);
  }
  return -1;
}

// Lets the program and the window manager work until `done` holds, for half a minute at most (a
// loaded machine, or one running the sanitizers, is slow to map and restack windows).
bool Eventually(Display* display, const std::function<bool()>& done) {
  for (int i = 0; i < 600; ++i) {
    QCoreApplication::processEvents();
    XSync(display, False);
    if (done()) return true;
    QThread::msleep(50);
  }
  return false;
}

// Asks the window manager, as a pager would, to bring `window` to the front.
void Activate(Display* display, ::Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 2;  // from a pager: always honoured
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

TEST(Stacking, AWindowStaysAboveItsOwnerAndBelowAnotherProgramsWindow) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    GTEST_SKIP() << "needs an X display (run through on_x_display.sh)";
  }
  // Another program: a client of its own on the same display.
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);

  ui::Window owner = ui::CreateWindow(QStringLiteral("OWNER >>>"), 400, 300, ui::Frame::Main);
  ui::ShowWindow(owner);
  ui::Window child = ui::CreateWindow(QStringLiteral("CHILD >>>"), 200, 100);
  ui::ShowWindow(child);
  const auto ownerId = ::Window(owner.frame->winId());
  const auto childId = ::Window(child.frame->winId());
  ASSERT_TRUE(Eventually(other, [&] {
    const auto s = Stacking(other);
    return Place(s, ownerId) >= 0 && Place(s, childId) > Place(s, ownerId);
  })) << "the child is shown above its owner";

  const ::Window foreign = XCreateSimpleWindow(other, DefaultRootWindow(other), 100, 100, 500, 400,
                                               0, 0, WhitePixel(other, 0));
  XStoreName(other, foreign, "ANOTHER PROGRAM");
  XMapRaised(other, foreign);
  XFlush(other);
  ASSERT_TRUE(Eventually(other, [&] { return Place(Stacking(other), foreign) >= 0; }));
  Activate(other, foreign);
  EXPECT_TRUE(Eventually(other, [&] {
    const auto s = Stacking(other);
    return Place(s, foreign) > Place(s, childId);
  })) << "another program's window comes in front of the program's window";

  // Bringing the owner forward brings its window with it, still above it.
  Activate(other, ownerId);
  EXPECT_TRUE(Eventually(other,
                         [&] {
                           const auto s = Stacking(other);
                           return Place(s, ownerId) > Place(s, foreign) &&
                                  Place(s, childId) > Place(s, ownerId);
                         }))
      << "the window stays above its owner: owner " << Place(Stacking(other), ownerId)
      << ", window " << Place(Stacking(other), childId) << ", other program "
      << Place(Stacking(other), foreign);

  XDestroyWindow(other, foreign);
  XCloseDisplay(other);
  ui::DestroyWindow(child);
  ui::DestroyWindow(owner);
}

}  // namespace
