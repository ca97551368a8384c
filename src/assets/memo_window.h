#pragma once
// The memo window: twelve lines of free text for the asset SelectedRecord, stored in its row.

#include <QList>

#include "ui/window.h"

class QLineEdit;
class QPushButton;

namespace assets {

struct MemoWindow {
  ui::Window window;
  QLineEdit* assetNameBox = nullptr;
  QList<QLineEdit*> lineBoxes;  // LINE1 to LINE12
  QPushButton* saveButton = nullptr;
  QPushButton* clearButton = nullptr;
  QPushButton* deleteButton = nullptr;
  QPushButton* exitButton = nullptr;
};

inline constexpr const char kMemoHelpSubject[] = "MEMO DETAILS";

bool OpenMemoWindow(MemoWindow& w);
// Reads SelectedRecord; writes AssetRecord's memo lines, DataChanged, WindowKey, ReplyCode.
void RunMemoWindow(MemoWindow& w);

// The asset name and the twelve lines of SelectedRecord into the boxes.
void LoadMemoLines(MemoWindow& w);
// The twelve boxes into the row of SelectedRecord, with the outcome's message; DataChanged
// "clear" on success, "" on failure.
void SaveMemoLines(MemoWindow& w);
void ClearMemoLines(MemoWindow& w);

}  // namespace assets
