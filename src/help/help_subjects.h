#pragma once
// The list of help subjects, from the main menu's "&View Help File".

#include <QStringList>

#include "ui/window.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace help {

// The subjects of the help file the program ships: the text of each heading line
// "==== SUBJECT ====", in the file's order, followed by the terminator "Last Entry". A subject
// added to the file under such a heading is listed without further ado.
const QStringList& HelpSubjects();

// The subjects of the heading lines among `helpLines`, in their order.
QStringList HeadingSubjects(const QStringList& helpLines);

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
