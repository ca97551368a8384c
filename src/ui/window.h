#pragma once
// Windows and controls over Qt Widgets. A window's size is its client area: the menu bar sits
// above it, the status bar inside it along the bottom edge, and every control keeps its exact
// x, y, width and height inside that area. Nothing here knows about assets.

#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTableView;
class QListView;
class QListWidget;
class QMenuBar;
class QPushButton;
class QWidget;

namespace ui {

// A colour as red + green * 256 + blue * 65536, or -1 for the toolkit's default.
using Colour = int;
constexpr Colour kDefaultColour = -1;
constexpr Colour Rgb(int red, int green, int blue) {
  return red + green * 256 + blue * 65536;
}

struct Window {
  QWidget* frame = nullptr;   // the top-level widget
  QWidget* client = nullptr;  // the client area every control is placed in
  QMenuBar* menuBar = nullptr;
  QLabel* statusPrompt = nullptr;  // first status field
  QLabel* statusDate = nullptr;    // second status field
  bool shrinksToFit = false;       // KeepFrameOnScreen: the client gives up size, no scroll bars
  // Tab follows the layout, row by row, unless the window keeps the order it built its
  // controls in (a window whose areas are read one after the other).
  bool tabInBuildOrder = false;
};

enum class Frame {
  Child,  // title bar and close box only, kept on top
  Main,   // title bar, system menu and minimise button
};

// Builds a hidden, fixed-size window whose close box posts a Close event.
Window CreateWindow(const QString& title, int width, int height, Frame frame = Frame::Child);

// Centres the window on the primary screen, shows it and makes it the active window. A window
// never opens above or left of the screen's available area, and one whose frame is larger than
// that area opens inside it, title bar on the screen, with scroll bars around its client area
// (the object "clientScroll"); the controls keep their places inside the client area.
void ShowWindow(Window& window);
// Places the window at x, y of the screen, moved as little as keeps it inside the available area,
// and shows it as ShowWindow does.
void ShowWindowAt(Window& window, int x, int y);
// Keeps a full-screen window's frame, title bar included, inside the screen's available area:
// whenever the window manager's frame shows, the client area gives up the height it needs and
// the status bar moves up with its bottom edge.
void KeepFrameOnScreen(Window& window);

// Raises and activates the window whose loop runs (the last one shown that is still open), or the
// message box or dialog waiting for an answer, and brings back any of the program's windows that
// was minimised.
void BringForward();

// The window whose loop runs (the last one shown that is still open), or none: the owner of a
// message box or dialog opened now.
QWidget* TopWindow();

// Destroys the window and every control on it.
void DestroyWindow(Window& window);

// A menu title with its items. An item whose command is 0 is a separator line.
struct MenuItem {
  QString caption;
  int command = 0;
};
void AddMenu(Window& window, const QString& title, const QList<MenuItem>& items);

// Two-field status bar inside the client area, along its bottom edge. With `secondWidth` 0 the
// two fields share the width equally.
void AddStatusBar(Window& window, const QString& prompt, const QString& second,
                  int secondWidth = 100, bool centreSecond = true);
constexpr int kStatusBarHeight = 22;

// The font given to every control created from now on. Controls get it explicitly, so windows
// already on the screen keep their look when it changes.
void SetControlFont(const QFont& font);
QFont ControlFont();
// Font flags as the settings use them: 256 selects bold weight.
QFont LoadFont(const QString& faceName, int pointSize, int flags);
constexpr int kBoldFlag = 256;
// "Courier New", 9 points, bold, for lists whose rows are fixed-width columns.
QFont FixedWidthListFont();

QLabel* AddLabel(Window& window, const QRect& rect, const QString& text, Colour background);

struct InputOptions {
  bool readOnly = false;
  bool digits = false;
  bool upper = false;
  bool centred = false;
  int maxLength = 0;  // 0: no limit
};
QLineEdit* AddInputBox(Window& window, const QRect& rect, const InputOptions& options,
                       Colour background);

// A button whose click posts a Control event carrying `control`. Qt's automatic Alt mnemonic is
// cleared: shortcuts are registered one by one with AddShortcut.
QPushButton* AddButton(Window& window, const QRect& rect, const QString& caption, int control,
                       const QString& toolTip = QString());

// A single-selection list box; rows keep the order they are added in.
QListWidget* AddListBox(Window& window, const QRect& rect, Colour background,
                        const QFont* font = nullptr);
// Posts a MouseDown event carrying `control` when the left button is pressed in `area`: on a
// list, after the row under the mouse has been highlighted.
void PostLeftPresses(Window& window, QWidget* area, int control);
// Selects row `row` (when there is one) and gives the list the keyboard focus.
void FocusList(QListWidget* list, int row = 0);

// A single-selection list box showing lines the program holds elsewhere: it reads them when they
// are drawn and copies nothing, with rows of one height, so a list of a few hundred thousand
// lines fills at once and scrolls smoothly.
QListView* AddLineList(Window& window, const QRect& rect, Colour background,
                       const QFont* font = nullptr);
// Shows `count` lines of `*lines` from index `first` (all from there with -1). The lines must
// stay alive and unchanged while shown; call again after changing them.
void ShowLines(QListView* list, const QStringList* lines, int first = 0, int count = -1);
// Shows `count` lines that `line` makes when they are drawn, for lines that cost a read each:
// only the rows on the screen are asked for. `line` must stay valid while they are shown.
void ShowLinesFrom(QListView* list, int count, std::function<QString(int row)> line);
// The selected row, -1 for none, and its text ("" for none).
int CurrentRow(const QListView* list);
QString CurrentLine(const QListView* list);
// Selects row `row` (when there is one) and gives the list the keyboard focus.
void FocusLines(QListView* list, int row = 0);

// A drop-down list of fixed choices, none typed; a change of choice by the person or the program
// posts a Control event carrying `control` (none with 0).
QComboBox* AddComboBox(Window& window, const QRect& rect, const QStringList& choices,
                       Colour background, int control = 0);

// A box of several lines, shown as they are: not wrapped, blank lines kept.
QPlainTextEdit* AddMultiLineBox(Window& window, const QRect& rect, bool readOnly,
                                Colour background);
void ShowTextLines(QPlainTextEdit* box, const QStringList& lines);
QStringList TextLines(const QPlainTextEdit* box);

// A table of rows of texts under named columns. A click on a column's heading sorts the rows by
// it (numbers as numbers), a second click the other way; the arrow keys, Home, End and the page
// keys choose a row, one at a time; Tab leaves the table.
QTableView* AddTable(Window& window, const QRect& rect, const QStringList& columns,
                     Colour background);
// Shows `rows` (each one text a column) in the order given, the first row chosen when there is
// one; a sort of the rows shown before is undone.
void ShowRows(QTableView* table, const QList<QStringList>& rows);
// The chosen row as ShowRows was given it (whatever the sorting shows), -1 for none.
int ChosenRow(const QTableView* table);
// Chooses row `row` of those ShowRows was given.
void ChooseRow(QTableView* table, int row);
// Puts `texts` in place of row `row` of those ShowRows was given, repainting that row only.
void ChangeRow(QTableView* table, int row, const QStringList& texts);
// The texts of the rows as they are shown now, top to bottom.
QList<QStringList> ShownRows(const QTableView* table);

// Scrolls `area` to the control inside it that gets the focus, as Tab goes through them.
void KeepFocusInView(QScrollArea* area);

// A picture box showing nothing until SetPicture.
QLabel* AddImageBox(Window& window, const QRect& rect);

// A window-wide shortcut posting a Command event with `command`. With `onlyWhenFocused` set it
// fires only while that control has the keyboard focus; with `followsEnabled` set it fires only
// while that control is enabled.
void AddShortcut(Window& window, const QKeySequence& keys, int command,
                 QWidget* onlyWhenFocused = nullptr, QWidget* followsEnabled = nullptr);

// Gives `widget` the background `colour` in its palette role; -1 leaves the toolkit default.
void SetBackground(QWidget* widget, Colour colour);

}  // namespace ui
