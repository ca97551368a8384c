/*
 * Post fills a first-in, first-out queue and WaitEvent empties it, running a nested Qt loop while
 * there is nothing to take. Handlers called from that loop post events, which ends it. The queue
 * and loop pointer have no lock, so callers must share one thread.
 */
#include "ui/events.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <deque>

namespace ui {
namespace {

std::deque<Event> queue;
QEventLoop* waitingLoop = nullptr;
WaitHook waitHook;

// Turns a close request into a queued event; the window's loop decides whether it closes.
class CloseInterceptor : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      event->ignore();
      Post({EventKind::Close, qobject_cast<QWidget*>(watched), 0});
      // Returning true keeps the close from reaching the window's own handler.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void Post(const Event& event) {
  queue.push_back(event);
  if (waitingLoop) waitingLoop->quit();
}

Event WaitEvent() {
  // Checked again after each wait, since a loop or hook may end without queuing anything.
  while (queue.empty()) {
    if (waitHook) {
      waitHook();
      QCoreApplication::processEvents();
      continue;
    }
    QEventLoop loop;
    waitingLoop = &loop;
    loop.exec();
    waitingLoop = nullptr;
  }
  Event event = queue.front();
  queue.pop_front();
  return event;
}

void DrainEvents() {
  QCoreApplication::processEvents();
  queue.clear();
}

void ForgetEvents(QWidget* window) {
  std::erase_if(queue, [window](const Event& e) { return e.window == window; });
}

void SetWaitHook(WaitHook hook) {
  waitHook = std::move(hook);
}

void InterceptClose(QWidget* window) {
  // The window owns its filter, which is deleted with it.
  window->installEventFilter(new CloseInterceptor(window));
}

}  // namespace ui
