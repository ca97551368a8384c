#pragma once
// Change detection: the texts of a window's data boxes when it opened, compared with their texts
// when the person leaves, so that unsaved edits are never lost without a question.

#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

#include "ui/events.h"
#include "ui/window.h"

class QLineEdit;
class QWidget;

namespace shell {

// Each window with change detection declares its own key beside it (kAssetWindowKey in
// asset_window.h, …); the open window of `key` names its controls, in snapshot order (the
// snapshot holds one text for each: a box's or a multi-line box's text, a combo's shown text, a
// small table's rows);
// ForgetSnapshotControls when it closes. A key whose window is not open behaves as unknown.
void SetSnapshotControls(const QString& key, const QList<QWidget*>& controls);
void SetSnapshotControls(const QString& key, const QList<QLineEdit*>& boxes);
void SetSnapshotControls(const QString& key, std::initializer_list<QWidget*> controls);
void ForgetSnapshotControls(const QString& key);

// These work on the window named by WindowKey; an unknown key does nothing.
void TakeOpenSnapshot();
void TakeExitSnapshot();
// DataChanged <- "true" when a box differs (blanks at either end ignored, case counts), else
// "false".
void CompareSnapshots();

// After a save that stored the boxes (DataChanged "clear"), what they show now is the window's
// new starting point: the open snapshot of `key` is taken afresh and DataChanged starts again
// from "", so later edits are asked about.
void StartAfreshAfterSave(const QString& key);

// What the run step does first in a window with change detection; also what a window does once it
// shows another record in its boxes (the leave question, ConfirmLeave, comes before they change).
void BeginChangeDetection(const QString& key);

// The question of a leave check that found a change.
inline constexpr char kSaveRecordQuestion[] = "Data Changed..Save Record Now?\rAre You Sure?.";

struct LeaveCheck {
  QString key;
  // The colours window's entry check; false keeps the window open.
  std::function<bool()> entryCheck;
  // The window's save step; returns true when the window is to close after it.
  std::function<bool()> save;
  QString question = QLatin1String(kSaveRecordQuestion);
};

// The leave check of Exit and the close box: true when the window may close. Also asked before
// a window shows another record in the same boxes: true when they may be replaced.
bool ConfirmLeave(const LeaveCheck& check);

// For the run loop of a window with a leave check: whether `e` asks to leave `window` (its close
// box, or its `exitCommand`), and then whether the check lets it close.
struct LeaveRequest {
  bool asked = false;
  bool close = false;
};
LeaveRequest AskToLeave(const ui::Event& e, QWidget* window, int exitCommand,
                        const LeaveCheck& check);

// The run loop of a window with a leave check. Each event of `window` that is not a request to
// leave goes to `command`, which returns true to end the loop at once; a request to leave ends
// it when the check lets the window close, and otherwise runs `stayed`. On return the window's
// snapshot boxes are forgotten and the window is destroyed.
void RunLeaveCheckedWindow(ui::Window& window, int exitCommand, const LeaveCheck& check,
                           const std::function<bool(const ui::Event& e)>& command,
                           const std::function<void()>& stayed = {});

}  // namespace shell
