#pragma once
// How every window except the main window is built: fixed size, centred, title bar and close box
// only, kept on top, "&Menu"/"&Help" where it has Help, a two-field status bar, and its controls
// in the role colours and the control font of the shared state.

#include <QKeySequence>
#include <QRect>
#include <QString>
#include <functional>
#include <span>

#include "ui/dialogs.h"
#include "ui/events.h"
#include "ui/window.h"

class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;

namespace shell {

// The main window's title and working date field, which the preferences change while it stays
// on the screen; the main window registers them when it is built.
void RegisterMainWindow(const ui::Window& main);
void SetMainWindowTitle(const QString& title);
void ShowMainStatusDate(const QString& date);

// Command number of the Help menu item and F1, the same in every window.
constexpr int kHelpCommand = 900;

struct WindowSpec {
  QString title;
  int width = 0;
  int height = 0;
  bool help = false;  // a "&Menu" menu with "&Help", and F1
  QString prompt;     // first status field
  bool statusBar = true;
  QString objectName;  // the frame's, for tests, screenshots and a reader
};

// Builds the window hidden, with its menu, status bar and background.
ui::Window OpenStandardWindow(const WindowSpec& spec);

// Focuses `first` (an input box, or a list set to its first row) and shows the window centred.
void ShowStandardWindow(ui::Window& window, QWidget* first);

// Gives `first` the focus back after a child window, the way opening the window did.
void FocusFirst(QWidget* first);

// Controls in their role colours.
QLabel* TextLabel(ui::Window& window, const QRect& rect, const QString& text);
struct LabelSpec {
  const char* text;
  QRect rect;
};
void TextLabels(ui::Window& window, std::span<const LabelSpec> labels);
QLineEdit* InputBox(ui::Window& window, const QRect& rect, const ui::InputOptions& options = {});
QListWidget* ListBox(ui::Window& window, const QRect& rect, bool fixedWidthRows = false);
// A list showing read-only text, in ReadOnlyColour.
QListWidget* ReadOnlyListBox(ui::Window& window, const QRect& rect);
// A list of fixed-width lines the caller holds (ui::ShowLines), in ListViewColour.
QListView* LineList(ui::Window& window, const QRect& rect);

// Alt+`key` raising `command` while `button` is enabled.
void AltShortcut(ui::Window& window, Qt::Key key, int command, QPushButton* button = nullptr);
// Enter (both keys) raising `command`.
void EnterShortcut(ui::Window& window, int command);

// One row of a window's button table: the member that keeps the button (none when nothing
// refers to it later), its objectName, caption, place, command, tool tip and the Alt key that
// raises its command (none: Qt::Key_unknown). Buttons are created in table order, which is their
// Tab order.
template <typename W>
struct ButtonSpec {
  QPushButton* W::*button;
  const char* name;
  const char* caption;
  QRect rect;
  int command;
  const char* toolTip = "";
  Qt::Key altKey = Qt::Key_unknown;
};

QPushButton* AddButton(ui::Window& window, const char* name, const char* caption, const QRect& rect,
                       int command, const char* toolTip, Qt::Key altKey = Qt::Key_unknown);

template <typename W>
QPushButton* AddButton(W& w, const ButtonSpec<W>& spec) {
  QPushButton* button = AddButton(w.window, spec.name, spec.caption, spec.rect, spec.command,
                                  spec.toolTip, spec.altKey);
  if (spec.button) w.*spec.button = button;
  return button;
}

// Every button of `specs`, into `w`'s members.
template <typename W>
void AddButtons(W& w, std::span<const ButtonSpec<W>> specs) {
  for (const ButtonSpec<W>& spec : specs) AddButton(w, spec);
}

// The run loop of a window without a leave check: each event of `window` goes to `command` until
// `exitCommand` or the close box, and then the window is destroyed.
void RunWindowLoop(ui::Window& window, int exitCommand,
                   const std::function<void(const ui::Event& e)>& command);

// The loop of a window a row is picked from. `pickCommand` comes from Enter and left presses;
// a pick is asked about with the text `question` makes of the row, and only Yes ends the loop;
// No puts the focus back on the first row. The close box ends it with no pick.
struct PickLoop {
  QWidget* frame;
  QListView* list;
  int pickCommand;
  std::function<void()> help;  // F1 and the Help item
  std::function<QString(const QString& rowText)> question;
  // A click counts only while the list has the focus (Enter always does).
  bool clicksNeedFocus = true;
  ui::Icon icon = ui::Icon::Question;
};
struct Pick {
  bool picked = false;
  int row = -1;  // -1 when Yes was given while no row was selected
  QString text;
};
Pick RunPickLoop(const PickLoop& loop);

}  // namespace shell
