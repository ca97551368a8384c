#pragma once
// The list of help subjects, from the main menu's "&View Help File".

#include <QStringList>

#include "ui/window.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace help {

// The subjects in the order shown, followed by the terminator "Last Entry".
const QStringList& HelpSubjects();

struct HelpSubjectsWindow {
  ui::Window window;
  QLabel* instruction = nullptr;
  QListWidget* subjectList = nullptr;
  QPushButton* exitButton = nullptr;
};

// Fills the shared subjects array from HelpSubjects.
void LoadHelpSubjects();

void OpenHelpSubjectsWindow(HelpSubjectsWindow& w);
void RunHelpSubjectsWindow(HelpSubjectsWindow& w);

}  // namespace help
