/*
 * Drives the ui layer through real Qt widgets and checks geometry, ownership, events, typing
 * rules, fonts and the line list. The event tests share one path: build a window, send synthetic
 * clicks and keys, drain the queue, then compare kinds, ids and window. That queue and the control
 * font are set through free functions rather than a window object, so the order of calls matters:
 * a window is created, filled, shown and finally destroyed. List tests skip the queue and ask the
 * view directly which row is chosen.
 */
#include "ui/window.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "support/gui_test.h"
#include "ui/events.h"

namespace {

using namespace testing_support;

// Handles into one shown window. Tests hand the window to DestroyWindow once and never delete the
// widget pointers themselves.
struct Built {
  ui::Window window;
  QPushButton* button = nullptr;
  QLineEdit* box = nullptr;
  QLineEdit* other = nullptr;
};

// Gives the tests known numbers to look for: menu item 50, button 7, and a client area of 400 x
// 200. The two boxes exist so that a shortcut bound to one can be tried from the other.
Built BuildWindow() {
  Built b;
  b.window = ui::CreateWindow(QStringLiteral("  TEST WINDOW >>>"), 400, 200);
  ui::AddMenu(b.window, QStringLiteral("&Menu"), {{QStringLiteral("&Help"), 50}, {QString(), 0}});
  ui::AddStatusBar(b.window, QStringLiteral("prompt"), QStringLiteral("01/02/2026"));
  b.box = ui::AddInputBox(b.window, {10, 10, 100, 25}, {}, ui::kDefaultColour);
  b.other = ui::AddInputBox(b.window, {10, 40, 100, 25}, {}, ui::kDefaultColour);
  b.button = ui::AddButton(b.window, {200, 100, 70, 25}, QStringLiteral("&Exit"), 7);
  ui::ShowWindow(b.window);
  // Lets pending show and layout events run before a test reads sizes or sends input.
  QCoreApplication::processEvents();
  return b;
}

// Empties the queue without blocking. The hook runs when WaitEvent has nothing left to give, and
// posts a Close with id -1 as an end mark. With a click and a close queued, two calls return them,
// the third runs the hook and gets the mark, and two events are returned.
std::vector<ui::Event> TakeQueued() {
  std::vector<ui::Event> events;
  bool more = true;
  ui::SetWaitHook([&more] {
    more = false;
    ui::Post({ui::EventKind::Close, nullptr, -1});
  });
  while (more) {
    ui::Event e = ui::WaitEvent();
    // Both parts of the test are needed: a Close without the -1 is a window's own request and
    // belongs in the result.
    if (e.kind == ui::EventKind::Close && e.id == -1) break;
    events.push_back(e);
  }
  // The hook holds a reference to the local flag, so it has to be removed before this function
  // returns.
  ui::SetWaitHook(nullptr);
  return events;
}

TEST(Window, ClientAreaKeepsItsExactSizeBelowTheMenu) {
  Built b = BuildWindow();
  // The size given to CreateWindow is the client area's. The menu bar is added on top of it, so
  // the frame grows by the bar's height instead of the client shrinking.
  EXPECT_EQ(b.window.client->size(), QSize(400, 200));
  EXPECT_EQ(b.window.client->y(), b.window.menuBar->height());
  EXPECT_EQ(b.window.frame->height(), 200 + b.window.menuBar->height());
  EXPECT_EQ(b.box->geometry(), QRect(10, 10, 100, 25));
  // The status bar lies inside the client area along its bottom; the second field is 100 wide.
  EXPECT_EQ(b.window.statusDate->width(), 100);
  // The prompt takes what the date field leaves: 400 - 100 = 300.
  EXPECT_EQ(b.window.statusPrompt->width(), 300);
  // The label's own y is relative to its parent, so it is mapped into client coordinates before
  // the comparison.
  EXPECT_EQ(b.window.statusDate->mapTo(b.window.client, QPoint(0, 0)).y(),
            200 - ui::kStatusBarHeight);
  EXPECT_TRUE(b.window.statusDate->alignment() & Qt::AlignHCenter);
  const Qt::WindowFlags flags = b.window.frame->windowFlags();
  EXPECT_FALSE(flags & Qt::WindowStaysOnTopHint) << "above its owner only, not other programs";
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  ui::DestroyWindow(b.window);
}

// No owner is passed to CreateWindow. It follows from which window is open at that moment, so each
// one must be shown before the next is created.
TEST(Window, AWindowIsOwnedByTheOneItWasOpenedFrom) {
  ui::Window main = ui::CreateWindow(QStringLiteral("MAIN"), 300, 200, ui::Frame::Main);
  ui::ShowWindow(main);
  ui::Window child = ui::CreateWindow(QStringLiteral("CHILD"), 200, 100);
  ui::ShowWindow(child);
  ui::Window grandchild = ui::CreateWindow(QStringLiteral("GRANDCHILD"), 100, 50);
  ui::ShowWindow(grandchild);
  // A widget has no window handle until its native window exists, and the checks below dereference
  // it.
  ASSERT_NE(child.frame->windowHandle(), nullptr);
  EXPECT_EQ(child.frame->windowHandle()->transientParent(), main.frame->windowHandle());
  EXPECT_EQ(grandchild.frame->windowHandle()->transientParent(), child.frame->windowHandle());
  EXPECT_EQ(main.frame->windowHandle()->transientParent(), nullptr);
  EXPECT_EQ(ui::TopWindow(), grandchild.frame) << "the owner of a message shown now";
  // Innermost first, so that no owner goes before the window it opened.
  for (ui::Window* w : {&grandchild, &child, &main}) ui::DestroyWindow(*w);
}

TEST(Window, ButtonsAndShortcutsPostTheirNumbers) {
  Built b = BuildWindow();
  // Qt would give "&Exit" an automatic Alt+E; only registered shortcuts may fire.
  QTest::keyClick(b.box, Qt::Key_E, Qt::AltModifier);
  EXPECT_TRUE(TakeQueued().empty());

  // Follows the button: the shortcut posts Command 3 itself, not the button's Control 7, and is
  // silent while the button is disabled.
  ui::AddShortcut(b.window, QKeySequence(Qt::ALT | Qt::Key_E), 3, nullptr, b.button);
  // Tied to one box: it posts only while that box has the focus.
  ui::AddShortcut(b.window, QKeySequence(Qt::ALT | Qt::Key_1), 4, b.other);
  QTest::mouseClick(b.button, Qt::LeftButton);
  QTest::keyClick(b.box, Qt::Key_E, Qt::AltModifier);
  QTest::keyClick(b.box, Qt::Key_1, Qt::AltModifier);  // not in its box: nothing
  b.other->setFocus();
  QTest::keyClick(b.other, Qt::Key_1, Qt::AltModifier);
  b.button->setEnabled(false);
  QTest::keyClick(b.other, Qt::Key_E, Qt::AltModifier);  // follows the disabled button
  // Reaches the Help entry through the menu, as a user would, to get its number 50.
  b.window.menuBar->actions().first()->menu()->actions().first()->trigger();
  b.window.frame->close();

  const auto events = TakeQueued();
  // Seven inputs, five events in the order sent: click 7, Alt+E 3, Alt+1 in its own box 4, Help
  // 50, close. Alt+1 from the wrong box and Alt+E with the button disabled add nothing.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, ui::EventKind::Control);
  EXPECT_EQ(events[0].id, 7);
  EXPECT_EQ(events[1].kind, ui::EventKind::Command);
  EXPECT_EQ(events[1].id, 3);
  EXPECT_EQ(events[2].id, 4);
  EXPECT_EQ(events[3].kind, ui::EventKind::Command);
  EXPECT_EQ(events[3].id, 50);
  EXPECT_EQ(events[4].kind, ui::EventKind::Close);
  for (const auto& e : events) EXPECT_EQ(e.window, b.window.frame);
  EXPECT_TRUE(b.window.frame->isVisible()) << "a close request must not close the window itself";
  ui::DestroyWindow(b.window);
}

// Two clicks and a close are waiting when the first window is destroyed. Events identify their
// window by a frame pointer, and a new frame may be given the old address, so stale ones could
// pass for the next window's. The queue is therefore read only after the second window is up.
TEST(Window, EventsOfAClosedWindowDoNotReachTheNextOne) {
  Built first = BuildWindow();
  QTest::mouseClick(first.button, Qt::LeftButton);
  QTest::mouseClick(first.button, Qt::LeftButton);  // clicked twice; the first closes it
  first.window.frame->close();
  ui::DestroyWindow(first.window);
  Built next = BuildWindow();
  EXPECT_TRUE(TakeQueued().empty());
  ui::DestroyWindow(next.window);
}

TEST(Window, InputBoxOptionsShapeWhatCanBeTyped) {
  ui::Window window = ui::CreateWindow(QStringLiteral("T"), 300, 200);
  QLineEdit* upper =
      ui::AddInputBox(window, {0, 0, 100, 25}, {.upper = true, .maxLength = 5}, ui::kDefaultColour);
  QLineEdit* digits =
      ui::AddInputBox(window, {0, 30, 100, 25}, {.digits = true}, ui::kDefaultColour);
  QLineEdit* readOnly = ui::AddInputBox(
      window, {0, 60, 100, 25}, {.readOnly = true, .centred = true}, ui::Rgb(255, 255, 204));
  ui::ShowWindow(window);
  QTest::keyClicks(upper, QStringLiteral("tools and more"));
  QTest::keyClicks(digits, QStringLiteral("1a2-3"));
  QTest::keyClicks(readOnly, QStringLiteral("x"));
  // Both options act on the same typing: letters are raised and input stops at five, so "tools and
  // more" ends as TOOLS.
  EXPECT_EQ(upper->text(), QStringLiteral("TOOLS"));
  // Refused characters are dropped one by one and typing goes on: "1a2-3" leaves 123.
  EXPECT_EQ(digits->text(), QStringLiteral("123"));
  EXPECT_EQ(readOnly->text(), QString());
  EXPECT_TRUE(readOnly->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(readOnly->palette().color(QPalette::Base), QColor(255, 255, 204));
  // Loading a stored text is not typing: it shows as stored.
  upper->setText(QStringLiteral("lower"));
  EXPECT_EQ(upper->text(), QStringLiteral("lower"));
  ui::DestroyWindow(window);
}

// The font is a setting that controls pick up when they are created. The first label must keep its
// normal weight after the setting turns bold, while the second gets the new one.
TEST(Window, ControlFontIsGivenToControlsCreatedAfterIt) {
  ui::SetControlFont(ui::LoadFont(QStringLiteral("Times_New_Roman"), 9, 0));
  ui::Window window = ui::CreateWindow(QStringLiteral("T"), 300, 200);
  QLabel* before = ui::AddLabel(window, {0, 0, 100, 20}, QStringLiteral("a"), ui::kDefaultColour);
  ui::SetControlFont(ui::LoadFont(QStringLiteral("Times_New_Roman"), 9, ui::kBoldFlag));
  QLabel* after = ui::AddLabel(window, {0, 30, 100, 20}, QStringLiteral("b"), ui::kDefaultColour);
  EXPECT_EQ(before->font().weight(), QFont::Normal);
  EXPECT_EQ(after->font().weight(), QFont::Bold);
  EXPECT_EQ(after->font().pointSize(), 9);
  // The underscored face name resolves to the face it means.
  EXPECT_EQ(QFontInfo(after->font()).family(),
            QFontInfo(QFont(QStringLiteral("Times New Roman"))).family());
  ui::DestroyWindow(window);
}

// A list of `count` numbered lines in a shown window, with the keyboard focus, nothing chosen.
struct LineListWindow {
  ui::Window window;
  QListView* list = nullptr;
  // ShowLines is given this list's address, so the strings are a member that lives as long as the
  // window, not a local of the constructor.
  QStringList lines;
  explicit LineListWindow(int count) {
    for (int i = 0; i < count; ++i) lines << QStringLiteral("ROW %1").arg(i);
    window = ui::CreateWindow(QStringLiteral("T"), 300, 200);
    list = ui::AddLineList(window, {10, 10, 280, 150}, ui::kDefaultColour);
    ui::ShowLines(list, &lines);
    ui::ShowWindow(window);
    list->setFocus();
    QCoreApplication::processEvents();
  }
  // Closes the window at the end of each scope, which gives every case in a loop a fresh one. A
  // copy would destroy the same window twice.
  ~LineListWindow() { ui::DestroyWindow(window); }
};

TEST(Window, LineListShowsNoRowChosenUntilOneIs) {
  LineListWindow w(5);
  ASSERT_EQ(ui::CurrentRow(w.list), -1);
  // The view would make a row current on getting the focus; none is, so none looks chosen or is
  // announced as the current one.
  EXPECT_TRUE(w.list->hasFocus());
  EXPECT_FALSE(w.list->currentIndex().isValid()) << "no row current before one is chosen";
  // Taken before any choice, as the picture to compare with: choosing row 0 must change what is
  // drawn, not just the stored number.
  const QImage shown = w.list->grab().toImage();
  ui::FocusLines(w.list, 0);
  EXPECT_FALSE(w.list->grab().toImage() == shown) << "a chosen row shows";
}

// With nothing chosen, the first key has no row to start from. Down therefore lands on row 0, not
// 1, and Page Up and Up also give row 0.
TEST(Window, MovingKeysChooseTheRowTheyMoveTo) {
  const struct {
    const char* name;
    int rows;
    Qt::Key key;
    int chosen;  // -2: a row further down, as far as the view's page goes
  } cases[] = {
      {"Home", 100, Qt::Key_Home, 0},
      {"End", 100, Qt::Key_End, 99},
      {"Page Up", 100, Qt::Key_PageUp, 0},
      {"Page Down", 100, Qt::Key_PageDown, -2},
      {"Down", 100, Qt::Key_Down, 0},
      {"Up", 100, Qt::Key_Up, 0},
      {"Page Down, one row", 1, Qt::Key_PageDown, 0},
      {"End, one row", 1, Qt::Key_End, 0},
  };
  // Each case runs twice, since the view may or may not hold a current row of its own when the key
  // arrives. The result must be the same.
  for (const bool keptCurrent : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(keptCurrent ? "the view keeps a row current" : "no row current");
      LineListWindow w(c.rows);
      if (!keptCurrent) w.list->selectionModel()->clearCurrentIndex();
      QTest::keyClick(w.list, c.key);
      const int chosen = ui::CurrentRow(w.list);
      if (c.chosen == -2) {
        // How far a page goes depends on row height and font, so only movement past the first row
        // is required.
        EXPECT_GT(chosen, 0);
      } else {
        EXPECT_EQ(chosen, c.chosen);
      }
      // CurrentRow and the view's own index must agree, or the highlight and the program's choice
      // would part.
      EXPECT_EQ(w.list->currentIndex().row(), chosen) << "the row chosen is the row shown";
    }
  }
  // Once a row is chosen, the keys move on from it.
  LineListWindow w(100);
  // From row 40, Home gives 0, Down then gives 1 because a row is already chosen, and End gives
  // 99.
  ui::FocusLines(w.list, 40);
  QTest::keyClick(w.list, Qt::Key_Home);
  EXPECT_EQ(ui::CurrentRow(w.list), 0);
  QTest::keyClick(w.list, Qt::Key_Down);
  EXPECT_EQ(ui::CurrentRow(w.list), 1);
  QTest::keyClick(w.list, Qt::Key_End);
  EXPECT_EQ(ui::CurrentRow(w.list), 99);
}

}  // namespace
