#pragma once
// How every window except the main window is built: fixed size, centred, title bar and close box
// only, kept on top, "&Menu"/"&Help" where it has Help, a two-field status bar, and its controls
// in the role colours and the control font of the shared state.

#include <QKeySequence>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <span>

#include "records/date.h"
#include "ui/dialogs.h"
#include "ui/events.h"
#include "ui/window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace shell {

// The main window's title and working date field, which the preferences change while it stays
// on the screen; the main window registers them when it is built.
void RegisterMainWindow(const ui::Window& main);
void SetMainWindowTitle(const QString& title);
void ShowMainStatusDate(const QString& date);

// Command number of the Help menu item and F1, the same in every window.
constexpr int kHelpCommand = 900;

// The frame's objectName, for tests, screenshots and a reader. It has no default, so a window
// spec that leaves it out does not compile; the every-window test refuses an empty one.
struct ObjectName {
  ObjectName(QString name) : text(std::move(name)) {}      // NOLINT(google-explicit-constructor)
  ObjectName(QLatin1String name) : text(QString(name)) {}  // NOLINT(google-explicit-constructor)
  QString text;
};

struct WindowSpec {
  QString title;
  int width = 0;
  int height = 0;
  bool help = false;  // a "&Menu" menu with "&Help", and F1
  QString prompt;     // first status field
  bool statusBar = true;
  ObjectName objectName;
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
// A list of fixed-width lines the caller holds (ui::ShowLines), in ListViewColour.
QListView* LineList(ui::Window& window, const QRect& rect);

// A drop-down list of `choices`, named `caption` for a screen reader (its label's text, or what
// it chooses when it has no label). A change of choice raises `changedCommand` (none with 0).
QComboBox* ComboBox(ui::Window& window, const QRect& rect, const QString& caption,
                    const QStringList& choices, int changedCommand = 0);

// A box of several lines named `caption`; read-only ones in ReadOnlyColour (ui::ShowTextLines).
QPlainTextEdit* MultiLineBox(ui::Window& window, const QRect& rect, const QString& caption,
                             bool readOnly);

// A table over named columns, sortable by a click on a heading, its rows chosen with the keys
// (ui::ShowRows, ui::ChosenRow), named `caption` for a screen reader, in ListViewColour.
QTableView* Table(ui::Window& window, const QRect& rect, const QString& caption,
                  const QStringList& columns);

// A date typed as dd/mm/yyyy, with the date picker on a button beside it. The button and its
// Alt key (which works only while the box has the focus) raise `pickCommand`; the window runs
// the picker and shows its pick with ShowDate.
struct DateBox {
  QLineEdit* box = nullptr;
  QPushButton* pickerButton = nullptr;
};
struct DateBoxSpec {
  const char* name;  // the box's objectName
  QRect box;
  int maxLength = 10;
  const char* buttonName;
  const char* buttonCaption;
  QRect button;
  int pickCommand;
  const char* toolTip;
  Qt::Key altKey = Qt::Key_unknown;
};
DateBox AddDateBox(ui::Window& window, const DateBoxSpec& spec);
// The date the box holds, read strictly; nullopt for a blank box or a text that is no date.
std::optional<records::Date> TypedDate(const DateBox& box);
void ShowDate(const DateBox& box, const records::Date& date);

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

// How a window's run loop ended.
enum class WindowEnd {
  ExitCommand,  // its Exit button or key
  CloseBox,     // a close request (its own close box, Alt+F4 or any other window's)
  Finished,     // a command that ends the window (an accepted search, a picked date)
};

// The run loop of a window without a leave check: each event of `window` goes to `command`,
// which returns true when the window is finished, until then or `exitCommand` or the close box;
// `closing` runs next (with the window still there) and then the window is destroyed.
WindowEnd RunWindowLoop(ui::Window& window, int exitCommand,
                        const std::function<bool(const ui::Event& e)>& command,
                        const std::function<void()>& closing = {});

// The loop of a window a row is picked from. `pickCommand` comes from Enter and left presses;
// a pick is asked about with the text `question` makes of the chosen row, and only Yes ends the
// loop; No puts the focus back on the first row. With no row chosen a pick does nothing. The
// close box ends it with no pick.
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
  int row = -1;
  QString text;
};
Pick RunPickLoop(const PickLoop& loop);

}  // namespace shell
