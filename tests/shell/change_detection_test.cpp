/*
 * Drives a small real window through scripted typing, clicks and key presses to pin down when
 * leaving it asks about unsaved changes. NameWindow registers its box under a key, starts change
 * detection and loops over events until the leave check lets it go. Save() and the leave check
 * tell each other how things stand through the shared DataChanged text, not through Save()'s
 * return value. The last two tests go round that loop: one calls the snapshot functions directly,
 * the other inspects the opened window.
 */
#include "shell/change_detection.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

#include "shell/app_state.h"
#include "shell/window_conventions.h"
#include "support/register_fixture.h"
#include "ui/events.h"

namespace {

using namespace testing_support;

// A one-box window with change detection under key "W9", run the way every such window runs:
// Save stores the box, Exit and the close box go through the leave check.
struct NameWindow {
  enum { kSave = 1, kExit = 2 };
  ui::Window window;
  QLineEdit* nameBox = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* exitButton = nullptr;
  QString stored;
  // Set to false by a test to make Save() take its failing path.
  bool saveSucceeds = true;
  int saves = 0;

  void Open() {
    window = shell::OpenStandardWindow({.title = QStringLiteral("  NAME >>>"),
                                        .width = 400,
                                        .height = 130,
                                        .help = true,
                                        .prompt = QStringLiteral(">>>>> Enter a Name Or Exit"),
                                        .objectName = QStringLiteral("nameWindow")});
    nameBox = shell::InputBox(window, {10, 10, 300, 25}, {.maxLength = 60});
    saveButton = ui::AddButton(window, {10, 50, 70, 25}, QStringLiteral("&Save"), kSave);
    exitButton = ui::AddButton(window, {100, 50, 70, 25}, QStringLiteral("&Exit"), kExit);
    shell::AltShortcut(window, Qt::Key_S, kSave, saveButton);
    shell::AltShortcut(window, Qt::Key_E, kExit, exitButton);
    nameBox->setText(stored);
    // Registered after setText(), so the box already holds the stored text when change detection
    // starts on it.
    shell::SetSnapshotControls(QStringLiteral("W9"), {nameBox});
    shell::ShowStandardWindow(window, nameBox);
  }

  // Returns false on both paths, also after storing, so a Yes at the leave question keeps the
  // window open. The outcome is told through DataChanged: "clear" after a store, empty after a
  // failure, which leaves the next leave free to ask again.
  bool Save() {
    ++saves;
    if (!saveSucceeds) {
      shell::App().DataChanged = QString();
      return false;
    }
    stored = nameBox->text();
    shell::App().DataChanged = QStringLiteral("clear");
    return false;
  }

  // Call after Open(), which fills and registers the box: the text it holds at this point is what
  // later edits are measured against. Returns only once a leave check has passed.
  void Run() {
    shell::BeginChangeDetection(QStringLiteral("W9"));
    // The lambda holds a pointer to this object, so the check must not outlive it; being local to
    // Run(), it does not.
    const shell::LeaveCheck leave{.key = QStringLiteral("W9"), .save = [this] { return Save(); }};
    for (;;) {
      const ui::Event e = ui::WaitEvent();
      // Handled before the window is compared, so a close event reaches the leave check whichever
      // window it names. A refused leave goes back to waiting.
      if (e.kind == ui::EventKind::Close) {
        if (shell::ConfirmLeave(leave)) break;
        continue;
      }
      if (e.window != window.frame) continue;
      // The result is dropped: the Save button stores the text and the loop goes on.
      if (e.id == kSave) Save();
      if (e.id == kExit && shell::ConfirmLeave(leave)) break;
    }
    // Undoes the registration made in Open(). A test that calls Open() without Run() has to do
    // this and destroy the window itself.
    shell::ForgetSnapshotControls(QStringLiteral("W9"));
    ui::DestroyWindow(window);
  }
};

class ChangeDetectionTest : public RegisterTest {};

// Typing a blank turns "Larkmoor" into "Larkmoor ", which does not count as a change, while
// "Larkmoor Mill" does. The question is expected in that last case alone, and answering No leaves
// the window without storing.
TEST_F(ChangeDetectionTest, LeavingAsksOnlyAboutRealChanges) {
  const QString question = QStringLiteral("Data Changed..Save Record Now?\rAre You Sure?.");
  const struct {
    const char* name;
    const char* typed;  // appended to the stored "Larkmoor"
    bool asked;
  } cases[] = {
      {"untouched", "", false},
      {"a blank after the text", " ", false},
      {"other text", " Mill", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NameWindow w;
    w.stored = QStringLiteral("Larkmoor");
    MessageResponder messages;
    if (c.asked) messages.Expect(question, ui::kNo);
    ScriptedInput script;
    // Steps are queued before Run(), which blocks until the window is left. The first one captures
    // by reference because nameBox is still null here and gets its value in Open().
    script.Then([&] { TypeInto(w.nameBox, QLatin1String(c.typed)); }).Then([] {
      PressAlt(Qt::Key_E);
    });
    w.Open();
    w.Run();
    EXPECT_EQ(w.stored, QStringLiteral("Larkmoor"));  // No stores nothing
    if (c.asked) {
      EXPECT_EQ(messages.Calls().at(0).title, QStringLiteral("CONFIRM >>>"));
      EXPECT_EQ(messages.Calls().at(0).buttons, ui::Buttons::YesNo);
    }
  }
}

// Just the first letter differs, "larkmoor" against "Larkmoor", and the question must still come.
// Leaving by the close box also takes the Close branch in Run(), which the Alt+E cases do not.
TEST_F(ChangeDetectionTest, ChangingLetterCaseCounts) {
  NameWindow w;
  w.stored = QStringLiteral("larkmoor");
  MessageResponder messages;
  messages.Expect(QStringLiteral("Data Changed..Save Record Now?\rAre You Sure?."), ui::kNo);
  ScriptedInput script;
  script
      .Then([&] {
        w.nameBox->selectAll();
        TypeInto(w.nameBox, QStringLiteral("Larkmoor"));
      })
      .Then([&] { CloseBox(w.window.frame); });
  w.Open();
  w.Run();
}

// One answer is prepared for two attempts to leave. The first asks, and Yes stores "Larkmoor" and
// sets DataChanged to "clear"; the second finds that mark and closes at once. So " Mill" is not
// stored and saves stays at 1.
TEST_F(ChangeDetectionTest, YesSavesAndStaysThenLeavesWithoutAQuestion) {
  NameWindow w;
  MessageResponder messages;
  messages.Expect(QStringLiteral("Data Changed..Save Record Now?\rAre You Sure?."), ui::kYes);
  ScriptedInput script;
  script.Then([&] { TypeInto(w.nameBox, QStringLiteral("Larkmoor")); })
      .Then([&] { Click(w.exitButton); })
      .Then([&] {
        EXPECT_TRUE(w.window.frame->isVisible()) << "the window stays open after saving";
        EXPECT_EQ(w.stored, QStringLiteral("Larkmoor"));
        // Edited again after the save: it still closes without asking.
        TypeInto(w.nameBox, QStringLiteral(" Mill"));
      })
      .Then([&] { PressAlt(Qt::Key_E); });
  w.Open();
  w.Run();
  EXPECT_EQ(w.saves, 1);
}

// Alt+S runs Save() directly and the Yes at the first Alt+E runs it again, which makes two saves.
// Both fail and leave DataChanged empty, so the second Alt+E asks once more, and No ends the run.
TEST_F(ChangeDetectionTest, FailedSaveKeepsAskingOnTheNextLeave) {
  NameWindow w;
  w.saveSucceeds = false;
  MessageResponder messages;
  const QString question = QStringLiteral("Data Changed..Save Record Now?\rAre You Sure?.");
  messages.Expect(question, ui::kYes).Expect(question, ui::kNo);
  ScriptedInput script;
  script.Then([&] { TypeInto(w.nameBox, QStringLiteral("Larkmoor")); })
      .Then([] { PressAlt(Qt::Key_S); })
      .Then([] { PressAlt(Qt::Key_E); })
      .Then([] { PressAlt(Qt::Key_E); });
  w.Open();
  w.Run();
  EXPECT_EQ(w.saves, 2);
}

// No controls are registered under "W77", so neither snapshot has anything to read. Comparing them
// must still replace the "true" set beforehand with "false".
TEST_F(ChangeDetectionTest, UnknownKeysDoNothing) {
  shell::App().WindowKey = QStringLiteral("W77");
  shell::App().DataChanged = QStringLiteral("true");
  shell::TakeOpenSnapshot();
  shell::TakeExitSnapshot();
  shell::CompareSnapshots();
  EXPECT_EQ(shell::App().DataChanged, QStringLiteral("false"));
  EXPECT_TRUE(shell::App().OpenSnapshot.isEmpty());
}

TEST_F(ChangeDetectionTest, StandardWindowFollowsTheConventions) {
  // One colour is a real value and has to show in the client's palette; the other is the default
  // and has to leave the box's palette as the toolkit made it.
  shell::App().WindowColour = ui::Rgb(204, 255, 204);
  shell::App().InputBoxColour = ui::kDefaultColour;
  NameWindow w;
  w.Open();
  // Lets the pending show, layout and focus events run before sizes and focus are checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(w.window.frame->windowTitle(), QStringLiteral("  NAME >>>"));
  // The width and height asked for are those of the client area, without the menu and status bars.
  EXPECT_EQ(w.window.client->size(), QSize(400, 130));
  ASSERT_NE(w.window.menuBar, nullptr);
  const QAction* menu = w.window.menuBar->actions().at(0);
  EXPECT_EQ(menu->text(), QStringLiteral("&Menu"));
  ASSERT_EQ(menu->menu()->actions().size(), 2);
  EXPECT_EQ(menu->menu()->actions().at(0)->text(), QStringLiteral("&Help"));
  EXPECT_TRUE(menu->menu()->actions().at(1)->isSeparator());
  EXPECT_EQ(w.window.statusPrompt->text(), QStringLiteral(">>>>> Enter a Name Or Exit"));
  EXPECT_EQ(w.window.statusDate->text(), shell::App().StatusBarDate);
  EXPECT_EQ(w.window.client->palette().color(QPalette::Window), QColor(204, 255, 204));
  // SYSTEM leaves the toolkit's own background.
  EXPECT_EQ(w.nameBox->palette().color(QPalette::Base),
            QApplication::palette(w.nameBox).color(QPalette::Base));
  EXPECT_TRUE(w.nameBox->hasFocus());
  EXPECT_EQ(w.nameBox->font(), shell::App().ControlFont);
  ui::DestroyWindow(w.window);
  shell::ForgetSnapshotControls(QStringLiteral("W9"));
}

}  // namespace
