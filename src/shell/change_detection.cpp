/*
 * Decides whether a window may close by comparing the texts of its boxes at opening with those at
 * leaving. A window first registers its controls under a key, then begins detection, which makes
 * the key current and takes the open snapshot; in the other order there is nothing to record. On
 * leaving, the exit snapshot is taken and compared, and the outcome passes through the shared
 * DataChanged, which a save can set to "clear" to skip the comparison. Closing forgets the
 * controls and both snapshots.
 */
#include "shell/change_detection.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <optional>

#include "shell/app_state.h"
#include "shell/messages.h"
#include "store/text.h"
#include "ui/events.h"

namespace shell {
namespace {

// The controls of each open window. Guarded pointers: a window destroyed without forgetting its
// key leaves no dangling control behind, only a key that behaves as unknown.
QMap<QString, QList<QPointer<QWidget>>> openWindows;

// What a box shows: an input box's text, a multi-line box's lines, a list's choice, a table's
// rows.
QString TextOf(const QWidget* box) {
  if (const auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
  if (const auto* lines = qobject_cast<const QPlainTextEdit*>(box)) return lines->toPlainText();
  if (const auto* combo = qobject_cast<const QComboBox*>(box)) return combo->currentText();
  if (const auto* view = qobject_cast<const QAbstractItemView*>(box)) {
    // A table becomes one text, tabs between cells and line breaks between rows: cells a, b over
    // c, d give "a\tb\nc\td". A view without a model gives an empty text.
    const QAbstractItemModel* model = view->model();
    QStringList rows;
    for (int row = 0; model && row < model->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < model->columnCount(); ++column) {
        cells << model->index(row, column).data().toString();
      }
      rows << cells.join(QLatin1Char('\t'));
    }
    return rows.join(QLatin1Char('\n'));
  }
  return {};
}

// The texts of WindowKey's controls, or nullopt when the key is unknown or its window not open.
std::optional<QStringList> CurrentTexts() {
  const auto it = openWindows.constFind(App().WindowKey);
  if (it == openWindows.constEnd()) return std::nullopt;
  QStringList texts;
  for (const QPointer<QWidget>& control : *it) {
    // One destroyed control makes the whole window unknown; leaving it out would shift the later
    // texts, which are compared by position.
    if (!control) return std::nullopt;
    texts << TextOf(control);
  }
  return texts;
}

}  // namespace

void SetSnapshotControls(const QString& key, const QList<QWidget*>& controls) {
  QList<QPointer<QWidget>> guarded;
  for (QWidget* control : controls) guarded << control;
  openWindows.insert(key, guarded);
}

void SetSnapshotControls(const QString& key, const QList<QLineEdit*>& boxes) {
  SetSnapshotControls(key, QList<QWidget*>(boxes.cbegin(), boxes.cend()));
}

void SetSnapshotControls(const QString& key, std::initializer_list<QWidget*> controls) {
  SetSnapshotControls(key, QList<QWidget*>(controls));
}

void ForgetSnapshotControls(const QString& key) {
  openWindows.remove(key);
  App().OpenSnapshot.remove(key);
  App().ExitSnapshot.remove(key);
}

void TakeOpenSnapshot() {
  if (const auto texts = CurrentTexts()) App().OpenSnapshot.insert(App().WindowKey, *texts);
}

void TakeExitSnapshot() {
  if (const auto texts = CurrentTexts()) App().ExitSnapshot.insert(App().WindowKey, *texts);
}

void CompareSnapshots() {
  AppState& app = App();
  app.DataChanged = kFalse;
  if (!CurrentTexts()) return;
  const QStringList opened = app.OpenSnapshot.value(app.WindowKey);
  const QStringList leaving = app.ExitSnapshot.value(app.WindowKey);
  // Goes by the longer list, since value(i) past the end is an empty text: an extra blank box is
  // no change, an extra filled one is.
  const qsizetype count = std::max(opened.size(), leaving.size());
  for (qsizetype i = 0; i < count; ++i) {
    if (store::TrimBlanks(opened.value(i)) != store::TrimBlanks(leaving.value(i))) {
      app.DataChanged = kTrue;
      return;
    }
  }
}

void BeginChangeDetection(const QString& key) {
  AppState& app = App();
  // Drops a "clear" left by an earlier save, which would let ConfirmLeave close the window without
  // comparing.
  app.DataChanged = QString();
  app.WindowKey = key;
  TakeOpenSnapshot();
}

bool ConfirmLeave(const LeaveCheck& check) {
  AppState& app = App();
  app.WindowKey = check.key;
  if (check.entryCheck && !check.entryCheck()) return false;
  TakeExitSnapshot();
  // Tested before the comparison, which would overwrite "clear". Edits made after a save are asked
  // about only if StartAfreshAfterSave has run since.
  if (app.DataChanged == kClear) return true;
  CompareSnapshots();
  if (app.DataChanged == kFalse) return true;
  // No gives up the edits and lets the window close. Otherwise the save step decides, and without
  // one the window stays open.
  if (Confirm(check.question) == ui::kNo) return true;
  return check.save ? check.save() : false;
}

LeaveRequest AskToLeave(const ui::Event& e, QWidget* window, int exitCommand,
                        const LeaveCheck& check) {
  const bool asked = e.kind == ui::EventKind::Close || (e.window == window && e.id == exitCommand);
  // The && keeps the entry check, question and save from running for events that do not ask to
  // leave.
  return {asked, asked && ConfirmLeave(check)};
}

void StartAfreshAfterSave(const QString& key) {
  AppState& app = App();
  // After a save that did not go through, the old open snapshot stays, so the unsaved edits still
  // count as changes.
  if (app.DataChanged != kClear) return;
  BeginChangeDetection(key);
}

void RunLeaveCheckedWindow(ui::Window& window, int exitCommand, const LeaveCheck& check,
                           const std::function<bool(const ui::Event& e)>& command,
                           const std::function<void()>& stayed) {
  for (;;) {
    const ui::Event e = ui::WaitEvent();
    const LeaveRequest leaving = AskToLeave(e, window.frame, exitCommand, check);
    if (leaving.close) break;
    if (leaving.asked) {
      if (stayed) stayed();
      continue;
    }
    if (e.window != window.frame) continue;
    // Ending the loop this way asks no leave question, so a command that returns true must have
    // settled any edits itself.
    if (command(e)) break;
  }
  ForgetSnapshotControls(check.key);
  ui::DestroyWindow(window);
}

}  // namespace shell
