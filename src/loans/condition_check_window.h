#pragma once
// A condition check of one object: what the person found, when, why, and when to look again.
// Opened from the object record, and asked for by a loan's dispatch and return, which keep the
// condition found on the loan's line.

#include <QLatin1String>
#include <QList>
#include <QString>
#include <optional>

#include "records/condition_checks.h"
#include "shell/window_conventions.h"
#include "ui/window.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace loans {

inline constexpr QLatin1String kConditionCheckWindowKey("W160");
inline constexpr char kConditionCheckHelpSubject[] = "CONDITION CHECK";

struct ConditionCheckWindow {
  ui::Window window;
  qint64 record = 0;
  QLineEdit* assetNumberBox = nullptr;
  QLineEdit* assetNameBox = nullptr;
  shell::DateBox checkedOn;
  QLineEdit* checkedByBox = nullptr;
  QComboBox* reasonBox = nullptr;
  QComboBox* conditionBox = nullptr;
  QLineEdit* completenessBox = nullptr;
  QLineEdit* hazardsBox = nullptr;
  QPlainTextEdit* noteBox = nullptr;
  QPlainTextEdit* recommendationsBox = nullptr;
  shell::DateBox nextCheckOn;
  QTableView* earlierTable = nullptr;
  // The pictures of the check, small, in the order they were added.
  QListWidget* pictureList = nullptr;
  QPushButton* addPictureButton = nullptr;
  QPushButton* removePictureButton = nullptr;
  QList<records::CheckPicture> pictures;
  QPushButton* saveButton = nullptr;
  QPushButton* printButton = nullptr;
  QPushButton* exitButton = nullptr;
  std::optional<records::ConditionCheck> saved;
};

// Builds the window for a new check of the asset `record` for `reason` ("" for none chosen).
void OpenConditionCheckWindow(ConditionCheckWindow& w, qint64 record, const QString& reason);
// Fills the window with the saved check `check` (of the window's asset), to read and amend.
void ShowSavedConditionCheck(ConditionCheckWindow& w, const records::ConditionCheck& check);
void RunConditionCheckWindow(ConditionCheckWindow& w);

// Opens and runs the window; the check saved, if one was.
std::optional<records::ConditionCheck> CheckCondition(qint64 record, const QString& reason);
// Opens and runs the window on the saved check `check`; nothing when there is no such check.
void ReviewConditionCheck(qint64 check);

}  // namespace loans
