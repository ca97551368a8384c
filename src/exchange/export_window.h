#pragma once
// The export window: the assets of a sort criterion (or all of them) written to a CSV file or an
// XLSX workbook.

#include <QString>

#include "ui/window.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace exchange {

inline constexpr const char kExportHelpSubject[] = "EXPORT SPREADSHEET";

struct ExportWindow {
  ui::Window window;
  QLineEdit* criterionBox = nullptr;
  QComboBox* fileTypeBox = nullptr;
  QComboBox* dateFormBox = nullptr;  // ISO dates (read as dates everywhere) or dd/mm/yyyy
  QLineEdit* fileBox = nullptr;
  QPushButton* sortButton = nullptr;
  QPushButton* allButton = nullptr;
  QPushButton* browseButton = nullptr;
  QPushButton* exportButton = nullptr;
  QPushButton* exitButton = nullptr;
  int criterion = -1;  // the sort criterion chosen, -1 for all assets by record number
  QString category;    // of a category criterion
};

void OpenExportWindow(ExportWindow& w);
// Runs the sort-criteria window when asked (which writes SortIndex, SortLabel and SortCategory
// as it always does); writes the file.
void RunExportWindow(ExportWindow& w);

}  // namespace exchange
