#pragma once
// The window each movement and location report starts from: what the report is about (an
// object, two dates, a location, or nothing more), then Print or Save CSV.

#include "shell/window_conventions.h"
#include "ui/window.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace reports {

enum class MovementReportKind { History, Between, AtLocation, Away };
inline constexpr char kMovementReportsHelpSubject[] = "REPORTS OF MOVEMENTS AND LOCATIONS";

struct MovementReportWindow {
  MovementReportKind kind = MovementReportKind::History;
  ui::Window window;
  QLineEdit* numberBox = nullptr;  // History
  shell::DateBox from;             // Between
  shell::DateBox to;
  QComboBox* locationBox = nullptr;  // AtLocation
  QPushButton* printButton = nullptr;
  QPushButton* csvButton = nullptr;
  QPushButton* exitButton = nullptr;
};

void OpenMovementReportWindow(MovementReportWindow& w, MovementReportKind kind);
void RunMovementReportWindow(MovementReportWindow& w);

// Opens and runs the window of `kind`.
void ShowMovementReport(MovementReportKind kind);

}  // namespace reports
