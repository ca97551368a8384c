#pragma once
// The one event queue of the program. Buttons, shortcuts, menu items, close boxes and the mouse
// presses a window asks for all become ui::Event values; the run loop of the window on top takes
// them one at a time with WaitEvent().

#include <QWidget>
#include <functional>

namespace ui {

enum class EventKind {
  Command,    // menu item or keyboard shortcut, id = command number
  Control,    // button click, id = control number
  Close,      // close box or Alt+F4 of any window
  MouseDown,  // left button pressed in a control that asked for it, id = control number
};

struct Event {
  EventKind kind = EventKind::Command;
  QWidget* window = nullptr;  // the top-level window the event came from
  int id = 0;
};

void Post(const Event& event);

// Blocks until an event is queued and returns the oldest one.
Event WaitEvent();

// Processes whatever Qt has pending and throws away the events that produced.
void DrainEvents();

// Tests replace the wait: the hook runs whenever WaitEvent finds the queue empty, instead of
// blocking. It is expected to act like a person (type, click, close) so that events get queued.
using WaitHook = std::function<void()>;
void SetWaitHook(WaitHook hook);

// Drops the queued events of `window`, which is going away: a second click on a closing window
// must not reach whichever window the loop runs next.
void ForgetEvents(QWidget* window);

// Routes the close box of `window` into the queue instead of closing it.
void InterceptClose(QWidget* window);

}  // namespace ui
