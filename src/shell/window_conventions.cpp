/*
 * Builds windows and their controls through the ui layer, adding the role colours from AppState,
 * and runs their event loops. A window is made hidden by OpenStandardWindow, filled with controls,
 * shown by ShowStandardWindow and then driven by RunWindowLoop or RunPickLoop, which take events
 * from ui::WaitEvent and match them by window frame and command number. Colours are read when a
 * control is made, so a later change in AppState does not reach controls that already exist.
 */
#include "shell/window_conventions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include "shell/app_state.h"
#include "shell/messages.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace shell {
namespace {

// A QPointer turns null when its widget is destroyed, so the two setters below skip the widget
// before registration and after the main window has gone.
QPointer<QWidget> mainFrame;
QPointer<QLabel> mainStatusDate;

}  // namespace

void RegisterMainWindow(const ui::Window& main) {
  mainFrame = main.frame;
  mainStatusDate = main.statusDate;
}

void SetMainWindowTitle(const QString& title) {
  App().MainWindowTitle = title;
  if (mainFrame) mainFrame->setWindowTitle(title);
}

// Changes the label only: StatusBarDate in AppState, which newly opened windows show, is not
// touched here.
void ShowMainStatusDate(const QString& date) {
  if (mainStatusDate) mainStatusDate->setText(QStringLiteral("Current Working Date ---> ") + date);
}

ui::Window OpenStandardWindow(const WindowSpec& spec) {
  AppState& app = App();
  ui::Window window = ui::CreateWindow(spec.title, spec.width, spec.height);
  if (spec.help) {
    ui::AddMenu(window, QStringLiteral("&Menu"),
                {{QStringLiteral("&Help"), kHelpCommand}, {QString(), 0}});
    ui::AddShortcut(window, QKeySequence(Qt::Key_F1), kHelpCommand);
  }
  if (spec.statusBar) {
    ui::AddStatusBar(window, spec.prompt, app.StatusBarDate);
  }
  ui::SetBackground(window.frame, app.WindowColour);
  ui::SetBackground(window.client, app.WindowColour);
  window.frame->setObjectName(spec.objectName.text);
  return window;
}

void FocusFirst(QWidget* first) {
  if (!first) return;
  // QListWidget derives from QListView, so it has to be tested first; the other way round the
  // second cast would catch both kinds.
  if (auto* list = qobject_cast<QListWidget*>(first)) {
    ui::FocusList(list);
  } else if (auto* lines = qobject_cast<QListView*>(first)) {
    ui::FocusLines(lines);
  } else {
    first->setFocus();
  }
}

void ShowStandardWindow(ui::Window& window, QWidget* first) {
  ui::ShowWindow(window);
  FocusFirst(first);
}

QLabel* TextLabel(ui::Window& window, const QRect& rect, const QString& text) {
  return ui::AddLabel(window, rect, text, App().TextItemColour);
}

void TextLabels(ui::Window& window, std::span<const LabelSpec> labels) {
  for (const LabelSpec& label : labels) TextLabel(window, label.rect, QLatin1String(label.text));
}

QLineEdit* InputBox(ui::Window& window, const QRect& rect, const ui::InputOptions& options) {
  const AppState& app = App();
  // The colour follows options.readOnly at creation; a box made read-only later keeps the input
  // colour unless it is set again.
  return ui::AddInputBox(window, rect, options,
                         options.readOnly ? app.ReadOnlyColour : app.InputBoxColour);
}

QListWidget* ListBox(ui::Window& window, const QRect& rect, bool fixedWidthRows) {
  if (fixedWidthRows) {
    const QFont font = ui::FixedWidthListFont();
    return ui::AddListBox(window, rect, App().ListViewColour, &font);
  }
  return ui::AddListBox(window, rect, App().ListViewColour);
}

QListView* LineList(ui::Window& window, const QRect& rect) {
  const QFont font = ui::FixedWidthListFont();
  return ui::AddLineList(window, rect, App().ListViewColour, &font);
}

QComboBox* ComboBox(ui::Window& window, const QRect& rect, const QString& caption,
                    const QStringList& choices, int changedCommand) {
  QComboBox* combo = ui::AddComboBox(window, rect, choices, App().InputBoxColour, changedCommand);
  combo->setAccessibleName(caption);
  return combo;
}

QPlainTextEdit* MultiLineBox(ui::Window& window, const QRect& rect, const QString& caption,
                             bool readOnly) {
  const AppState& app = App();
  QPlainTextEdit* box = ui::AddMultiLineBox(window, rect, readOnly,
                                            readOnly ? app.ReadOnlyColour : app.InputBoxColour);
  box->setAccessibleName(caption);
  return box;
}

QTableView* Table(ui::Window& window, const QRect& rect, const QString& caption,
                  const QStringList& columns) {
  QTableView* table = ui::AddTable(window, rect, columns, App().ListViewColour);
  table->setAccessibleName(caption);
  return table;
}

DateBox AddDateBox(ui::Window& window, const DateBoxSpec& spec) {
  DateBox date;
  date.box = InputBox(window, spec.box, {.maxLength = spec.maxLength});
  date.box->setObjectName(QLatin1String(spec.name));
  date.pickerButton = AddButton(window, spec.buttonName, spec.buttonCaption, spec.button,
                                spec.pickCommand, spec.toolTip);
  // Passing the box ties the key to it, so several date boxes in one window can share an Alt key,
  // each answering only while it has the focus.
  if (spec.altKey != Qt::Key_unknown) {
    ui::AddShortcut(window, QKeySequence(Qt::ALT | spec.altKey), spec.pickCommand, date.box);
  }
  return date;
}

std::optional<records::Date> TypedDate(const DateBox& box) {
  return records::Date::FromShown(box.box->text());
}

void ShowDate(const DateBox& box, const records::Date& date) {
  box.box->setText(date.Shown());
}

void AltShortcut(ui::Window& window, Qt::Key key, int command, QPushButton* button) {
  ui::AddShortcut(window, QKeySequence(Qt::ALT | key), command, nullptr, button);
}

void EnterShortcut(ui::Window& window, int command) {
  // Qt tells the main Return key from the keypad's Enter key, so each needs its own shortcut.
  ui::AddShortcut(window, QKeySequence(Qt::Key_Return), command);
  ui::AddShortcut(window, QKeySequence(Qt::Key_Enter), command);
}

QPushButton* AddButton(ui::Window& window, const char* name, const char* caption, const QRect& rect,
                       int command, const char* toolTip, Qt::Key altKey) {
  QPushButton* button =
      ui::AddButton(window, rect, QLatin1String(caption), command, QLatin1String(toolTip));
  button->setObjectName(QLatin1String(name));
  if (altKey != Qt::Key_unknown) AltShortcut(window, altKey, command);
  return button;
}

// Returns only after the window is destroyed, so whatever the caller needs from its controls must
// be read in `command` or `closing`. `command` also receives events whose number it does not know,
// and should return false for them.
WindowEnd RunWindowLoop(ui::Window& window, int exitCommand,
                        const std::function<bool(const ui::Event& e)>& command,
                        const std::function<void()>& closing) {
  WindowEnd end = WindowEnd::CloseBox;
  for (;;) {
    const ui::Event e = ui::WaitEvent();
    // Tested before the window filter, so a close request for another window ends this loop too;
    // other events from foreign windows are dropped.
    if (e.kind == ui::EventKind::Close) break;
    if (e.window != window.frame) continue;
    if (e.id == exitCommand) {
      end = WindowEnd::ExitCommand;
      break;
    }
    if (command(e)) {
      end = WindowEnd::Finished;
      break;
    }
  }
  if (closing) closing();
  ui::DestroyWindow(window);
  return end;
}

// Leaves the window standing, unlike RunWindowLoop, so the caller has to destroy it. For example,
// a pick on row 2 answered Yes returns {true, 2, its text}; after No the loop goes on, and closing
// returns {false, -1, ""}.
Pick RunPickLoop(const PickLoop& loop) {
  for (;;) {
    const ui::Event e = ui::WaitEvent();
    if (e.kind == ui::EventKind::Close) return {};
    if (e.window != loop.frame) continue;
    // Handled before the pick tests, since Help must work with no row chosen; the list then gets
    // the focus back.
    if (e.id == kHelpCommand) {
      if (loop.help) loop.help();
      FocusFirst(loop.list);
      continue;
    }
    if (e.id != loop.pickCommand) continue;
    // Only mouse presses are held to the focus rule, so a pick from the keyboard passes even when
    // clicksNeedFocus is set.
    if (loop.clicksNeedFocus && e.kind == ui::EventKind::MouseDown && !loop.list->hasFocus()) {
      continue;
    }
    // Row and text are taken before the question is asked, so the answer applies to the row named
    // in it.
    Pick candidate{true, ui::CurrentRow(loop.list), ui::CurrentLine(loop.list)};
    // With no row chosen there is nothing to ask about.
    if (candidate.row < 0) continue;
    if (Confirm(loop.question(candidate.text), loop.icon) == ui::kYes) return candidate;
    FocusFirst(loop.list);
  }
}

}  // namespace shell
