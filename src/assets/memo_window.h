#pragma once
// The memo window: twelve lines of free text for the asset SelectedRecord, stored in its row.

#include <QLatin1String>
#include <QList>

#include "ui/window.h"

class QLineEdit;
class QPushButton;

namespace assets {

// Change detection of the twelve memo lines.
inline constexpr QLatin1String kMemoWindowKey("W2");

struct MemoWindow {
  ui::Window window;
  QLineEdit* assetNameBox = nullptr;
  QList<QLineEdit*> lineBoxes;  // LINE1 to LINE12
  // Each line as loaded or last saved: a save writes only the lines that differ, so a line the
  // person did not touch stays in the row byte for byte (NULL, or in another encoding).
  QStringList storedLines;
  QPushButton* saveButton = nullptr;
  QPushButton* clearButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QPushButton* exitButton = nullptr;
};

inline constexpr const char kMemoHelpSubject[] = "MEMO DETAILS";

void OpenMemoWindow(MemoWindow& w);
// Reads SelectedRecord; writes AssetRecord's memo lines, DataChanged, WindowKey.
void RunMemoWindow(MemoWindow& w);

// The asset name and the twelve lines of SelectedRecord into the boxes.
void LoadMemoLines(MemoWindow& w);
// The lines that changed into the row of SelectedRecord, with the outcome's message;
// DataChanged "clear" on success, "" on failure.
void SaveMemoLines(MemoWindow& w);
// Empties the twelve boxes and gives them their typing limit again.
void ClearMemoLines(MemoWindow& w);

}  // namespace assets
