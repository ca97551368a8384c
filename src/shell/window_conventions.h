#pragma once
// How every window except the main window is built: fixed size, centred, title bar and close box
// only, kept on top, "&Menu"/"&Help" where it has Help, a two-field status bar, and its controls
// in the role colours and the control font of the shared state.

#include <QKeySequence>
#include <QRect>
#include <QString>
#include <span>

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

}  // namespace shell
