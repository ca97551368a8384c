#include "help/help_subjects.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "help/help_view.h"
#include "shell/app_state.h"
#include "shell/window_conventions.h"
#include "ui/events.h"

namespace help {
namespace {

constexpr int kShowSubject = 1;
constexpr int kExit = 2;
constexpr qsizetype kSubjectsArraySize = 101;

}  // namespace

const QStringList& HelpSubjects() {
  static const QStringList subjects = {
      QStringLiteral("AN OVERVIEW OF QUENDALE PROGRAM"),
      QStringLiteral("ASSET DETAILS"),
      QStringLiteral("ASSET SELECTION"),
      QStringLiteral("BACKUP/RESTORE"),
      QStringLiteral("CALENDAR"),
      QStringLiteral("CATEGORY"),
      QStringLiteral("COMMANDS"),
      QStringLiteral("COMMON ERRORS"),
      QStringLiteral("DATA ENTRY"),
      QStringLiteral("DELETE DEMO DATA"),
      QStringLiteral("DELETED"),
      QStringLiteral("FIND ASSET/ITEM"),
      QStringLiteral("FUNCTION KEYS"),
      QStringLiteral("HELP FILE"),
      QStringLiteral("HISTORICAL/MUSEUM NAME"),
      QStringLiteral("INPUTS"),
      QStringLiteral("LOCATION"),
      QStringLiteral("MAXIMUMS"),
      QStringLiteral("MEMO DETAILS"),
      QStringLiteral("MOVE ASSET/ITEMS"),
      QStringLiteral("NUMERIC INPUTS"),
      QStringLiteral("OBJECT RECORD"),
      QStringLiteral("PICTURE FILES"),
      QStringLiteral("REPORTS"),
      QStringLiteral("REPORTS OF MOVEMENTS AND LOCATIONS"),
      QStringLiteral("SORTING"),
      QStringLiteral("WINDOW COLOURS/FONTS"),
      QStringLiteral("WORKING DATE"),
      QStringLiteral("Last Entry"),
  };
  return subjects;
}

void LoadHelpSubjects() {
  QStringList& array = shell::App().HelpSubjectsArray;
  array = HelpSubjects();
  array.resize(kSubjectsArraySize);
}

void OpenHelpSubjectsWindow(HelpSubjectsWindow& w) {
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  HELP FILE SUBJECTS SELECTION >>>"),
       .width = 600,
       .height = 580,
       .prompt = QStringLiteral("---> Select Help File Subject to View")});
  w.instruction = shell::TextLabel(
      w.window, {10, 10, 510, 20},
      QStringLiteral("Single Click a Help Subject to View (or Arrow Keys Then Press ENTER)."));
  w.subjectList = shell::ListBox(w.window, {10, 35, 580, 480});
  w.subjectList->setObjectName(QStringLiteral("subjectList"));
  w.exitButton = ui::AddButton(w.window, {320, 520, 70, 25}, QStringLiteral("&Exit"), kExit);
  w.exitButton->setObjectName(QStringLiteral("exitButton"));
  LoadHelpSubjects();
  for (const QString& subject : shell::App().HelpSubjectsArray) {
    if (subject == QLatin1String("Last Entry")) break;
    w.subjectList->addItem(subject);
  }
  ui::PostLeftPresses(w.window, w.subjectList, kShowSubject);
  shell::EnterShortcut(w.window, kShowSubject);
  shell::AltShortcut(w.window, Qt::Key_E, kExit);
  shell::ShowStandardWindow(w.window, w.subjectList);
}

void RunHelpSubjectsWindow(HelpSubjectsWindow& w) {
  for (;;) {
    const ui::Event event = ui::WaitEvent();
    if (event.kind == ui::EventKind::Close) break;
    if (event.window != w.window.frame) continue;
    if (event.id == kExit) break;
    if (event.id == kShowSubject) {
      // A press counts only while the list has the keyboard focus.
      if (event.kind == ui::EventKind::MouseDown && !w.subjectList->hasFocus()) continue;
      const QListWidgetItem* item = w.subjectList->currentItem();
      if (!item) continue;
      RunHelpCommand(item->text());
      shell::FocusFirst(w.subjectList);
    }
  }
  ui::DestroyWindow(w.window);
  shell::App().HelpSubjectsArray.clear();
}

}  // namespace help
