#pragma once
// Printing labels: object labels for every asset, those of a sorting, those at a location or
// numbers typed (or scanned) one a line, or location labels for one location or all, on a chosen
// layout from a chosen position of the first sheet.

#include "ui/window.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace stocktake {

inline constexpr char kLabelsHelpSubject[] = "PRINT LABELS";

struct LabelWindow {
  ui::Window window;
  QComboBox* kindBox = nullptr;
  QComboBox* locationBox = nullptr;
  QPlainTextEdit* numbersBox = nullptr;
  QComboBox* layoutBox = nullptr;
  QLineEdit* startBox = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* exitButton = nullptr;
};

void OpenLabelWindow(LabelWindow& w);
void RunLabelWindow(LabelWindow& w);

// Opens and runs the window.
void PrintAssetLabels();

}  // namespace stocktake
