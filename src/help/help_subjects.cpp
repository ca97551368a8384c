/*
 * Lists the help subjects and opens the help view for the one chosen. The subjects are taken from
 * the heading lines of the built-in help text, copied into the shared HelpSubjectsArray and from
 * there into the list box. The array is emptied when the window is left, so each opening has to
 * load it again, as OpenHelpSubjectsWindow does. The text shown for a subject is read from the
 * register folder's file, which need not contain every subject listed.
 */
#include "help/help_subjects.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include "help/help_view.h"
#include "shell/app_state.h"
#include "shell/window_conventions.h"
#include "store/text.h"
#include "ui/events.h"

namespace help {
namespace {

constexpr int kShowSubject = 1;
constexpr int kExit = 2;
// The shared array is brought to this length whatever the number of subjects; the places after
// "Last Entry" hold empty strings.
constexpr qsizetype kSubjectsArraySize = 101;

}  // namespace

QStringList HeadingSubjects(const QStringList& helpLines) {
  // Exactly four equals signs and one space must stand on each side: "==== LOANS ====" gives
  // "LOANS", while "=====  LOANS =====" is no heading. The second alternative admits a subject of
  // a single character.
  static const QRegularExpression heading(QStringLiteral("^==== (\\S.*\\S|\\S) ====$"));
  QStringList subjects;
  for (const QString& line : helpLines) {
    const QRegularExpressionMatch match = heading.match(line);
    if (match.hasMatch()) subjects << match.captured(1);
  }
  return subjects;
}

const QStringList& HelpSubjects() {
  static const QStringList subjects = [] {
    // The shipped file, built into the program (the register folder's copy may be edited or
    // missing; the list of subjects stays the program's own).
    QFile file(QStringLiteral(":/help/AssetHelp.txt"));
    QStringList list;
    // If the built-in file cannot be opened, the terminator is the only entry and the window shows
    // an empty list.
    if (file.open(QIODevice::ReadOnly)) {
      list = HeadingSubjects(store::SplitLines(store::DecodeText(file.readAll())));
    }
    list << QStringLiteral("Last Entry");
    return list;
  }();
  return subjects;
}

void LoadHelpSubjects() {
  QStringList& array = shell::App().HelpSubjectsArray;
  array = HelpSubjects();
  array.resize(kSubjectsArraySize);
}

void OpenHelpSubjectsWindow(HelpSubjectsWindow& w) {
  w.window =
      shell::OpenStandardWindow({.title = QStringLiteral("  HELP FILE SUBJECTS SELECTION >>>"),
                                 .width = 600,
                                 .height = 580,
                                 .prompt = QStringLiteral("---> Select Help File Subject to View"),
                                 .objectName = QStringLiteral("helpSubjectsWindow")});
  w.instruction = shell::TextLabel(
      w.window, {10, 10, 510, 20},
      QStringLiteral("Single Click a Help Subject to View (or Arrow Keys Then Press ENTER)."));
  w.subjectList = shell::ListBox(w.window, {10, 35, 580, 480});
  w.subjectList->setObjectName(QStringLiteral("subjectList"));
  static const shell::ButtonSpec<HelpSubjectsWindow> kButtons[] = {
      {&HelpSubjectsWindow::exitButton,
       "exitButton",
       "&Exit",
       {320, 520, 70, 25},
       kExit,
       "",
       Qt::Key_E},
  };
  shell::AddButtons<HelpSubjectsWindow>(w, kButtons);
  LoadHelpSubjects();
  for (const QString& subject : shell::App().HelpSubjectsArray) {
    // Stops before the terminator, which keeps it and the empty padding behind it out of the list.
    if (subject == QLatin1String("Last Entry")) break;
    w.subjectList->addItem(subject);
  }
  // A mouse press and ENTER both arrive as kShowSubject, so one branch of the loop serves both.
  ui::PostLeftPresses(w.window, w.subjectList, kShowSubject);
  shell::EnterShortcut(w.window, kShowSubject);
  shell::ShowStandardWindow(w.window, w.subjectList);
}

void RunHelpSubjectsWindow(HelpSubjectsWindow& w) {
  shell::RunWindowLoop(w.window, kExit, [&](const ui::Event& e) {
    if (e.id != kShowSubject) return false;
    // A press counts only while the list has the keyboard focus.
    if (e.kind == ui::EventKind::MouseDown && !w.subjectList->hasFocus()) return false;
    const QListWidgetItem* item = w.subjectList->currentItem();
    // There is no current item when the list is empty or nothing in it has been chosen yet.
    if (!item) return false;
    // Returns only when the help view has been left; this window stays open behind it.
    RunHelpCommand(item->text());
    shell::FocusFirst(w.subjectList);
    return false;
  });
  shell::App().HelpSubjectsArray.clear();
}

}  // namespace help
