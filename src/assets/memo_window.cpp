/*
 * Edits the memo lines of the asset that SelectedRecord names, in a window of their own.
 * OpenMemoWindow has to come first, since loading, saving and focusing all work on the line boxes
 * it creates. RunMemoWindow then loads the row, takes the snapshot that leaving is compared with,
 * and handles commands until the window closes. The boxes and storedLines run in parallel, and the
 * difference between them decides what a save writes.
 */
#include "assets/memo_window.h"

#include <QLineEdit>
#include <QPushButton>

#include "assets/asset_fields.h"
#include "help/help_view.h"
#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "store/asset_rows.h"
#include "ui/events.h"

namespace assets {
namespace {

// The button table in OpenMemoWindow ties these to the buttons and the handler in RunMemoWindow
// tells them apart; kExit has no branch there, as it is handed over as the leaving command.
enum { kSave = 1, kClear, kDelete, kExit };

// WindowKey is set first so that the snapshot is taken for this window's boxes and not for those
// of the asset window, which uses the same state.
void RetakeOpenSnapshot() {
  shell::AppState& app = shell::App();
  app.WindowKey = kMemoWindowKey;
  shell::TakeOpenSnapshot();
}

// Needs at least one line box: value(0) of an empty list is a null pointer.
void FocusFirstLine(MemoWindow& w) {
  w.lineBoxes.value(0)->setFocus();
}

}  // namespace

void OpenMemoWindow(MemoWindow& w) {
  w.window =
      shell::OpenStandardWindow({.title = QStringLiteral("  ENTER MEMO DETAILS FOR ASSET/ITEM >>>"),
                                 .width = 810,
                                 .height = 590,
                                 .help = true,
                                 .prompt = QStringLiteral(">>>>> Enter/Edit/Delete Memo Data"),
                                 .objectName = QStringLiteral("memoWindow")});
  static const shell::LabelSpec kLabels[] = {
      {"Asset/Item", {10, 15, 90, 20}},
      {">>> Additional Memo Details/Description/Information <<<", {180, 45, 420, 20}},
      {"Start Text", {10, 75, 90, 20}},
      {"End Text", {10, 405, 90, 20}},
      {"Each Line Accepts Up To 75 Characters...Tab/Shift+Tab Moves Between Lines.",
       {10, 445, 600, 20}},
      {"Text On Any Line When Highlighted Can Be Copied/Pasted To Another Line.",
       {10, 475, 600, 20}},
      {"(Right Mouse Button Click - Select From Pop-Up Menu.)", {10, 505, 360, 20}},
  };
  shell::TextLabels(w.window, kLabels);
  w.assetNameBox = shell::InputBox(w.window, {120, 10, 650, 25}, {.readOnly = true});
  w.assetNameBox->setObjectName(QStringLiteral("assetNameBox"));
  for (int line = 0; line < store::kMemoLines; ++line) {
    QLineEdit* box = shell::InputBox(w.window, {120, 70 + 30 * line, 650, 25}, kMemoLineOptions);
    box->setObjectName(QStringLiteral("memoLine%1").arg(line + 1));
    // The first and last lines take their captions as names; the lines between have none.
    if (line > 0 && line < store::kMemoLines - 1) {
      box->setAccessibleName(QStringLiteral("Memo Line %1").arg(line + 1));
    }
    w.lineBoxes << box;
  }
  static const shell::ButtonSpec<MemoWindow> kButtons[] = {
      {&MemoWindow::saveButton,
       "saveButton",
       "&Save",
       {450, 500, 60, 25},
       kSave,
       "Save Memo Data",
       Qt::Key_S},
      {&MemoWindow::clearButton,
       "clearButton",
       "&Clear",
       {530, 500, 60, 25},
       kClear,
       "Clear All Data",
       Qt::Key_C},
      {&MemoWindow::deleteButton,
       "deleteButton",
       "&Delete",
       {610, 500, 70, 25},
       kDelete,
       "Delete Memo Data",
       Qt::Key_D},
      {&MemoWindow::exitButton,
       "exitButton",
       "&Exit",
       {700, 500, 60, 25},
       kExit,
       "Exit/Close Window",
       Qt::Key_E},
  };
  shell::AddButtons<MemoWindow>(w, kButtons);
  // Only the lines are compared on leaving; the read-only name box stays out. They must be
  // registered before RunMemoWindow takes its first snapshot.
  shell::SetSnapshotControls(kMemoWindowKey, w.lineBoxes);
  shell::ShowStandardWindow(w.window, w.lineBoxes.value(0));
}

void LoadMemoLines(MemoWindow& w) {
  shell::AppState& app = shell::App();
  // One empty text per box, so that storedLines can be indexed even when the row is not found.
  w.storedLines = QStringList(w.lineBoxes.size(), QString());
  if (const auto row = store::ReadAssetRow(app.DatabaseId, app.SelectedRecord)) {
    w.assetNameBox->setText(row->value(store::col::AssetName));
    for (int line = 1; line <= store::kMemoLines; ++line) {
      w.storedLines[line - 1] = row->value(store::MemoLineColumn(line));
      ShowStoredValue(w.lineBoxes[line - 1], kMemoLineOptions, w.storedLines[line - 1]);
    }
  }
  FocusFirstLine(w);
}

void SaveMemoLines(MemoWindow& w) {
  shell::AppState& app = shell::App();
  QList<store::ColumnValue> values;
  for (int line = 1; line <= store::kMemoLines; ++line) {
    const QString text = w.lineBoxes[line - 1]->text();
    if (text != w.storedLines.value(line - 1)) values.append({store::MemoLineColumn(line), text});
  }
  // The lines travel as bound values, apostrophes and all; an asset removed meanwhile stored
  // nothing, and that is said.
  const store::ChangeResult result =
      store::UpdateAssetRow(app.DatabaseId, app.SelectedRecord, values);
  // An update that ran but touched no row counts as failed. storedLines moves on only after
  // success, so after a failure the same lines still differ and go out again with the next save.
  if (result.ok && result.changes > 0) {
    for (int line = 0; line < w.lineBoxes.size(); ++line) {
      w.storedLines[line] = w.lineBoxes[line]->text();
    }
    shell::ShowMessage(QStringLiteral("Existing Asset Record Has Been Updated In The Database"));
    app.DataChanged = shell::kClear;
  } else {
    shell::ShowMessage(
        QStringLiteral("Existing Asset Record Failed To Be Updated In The Database"));
    app.DataChanged = QString();
  }
}

// Empties the boxes only; storedLines keeps the old texts, which is how a later save notices that
// the lines are to be emptied in the row.
void ClearMemoLines(MemoWindow& w) {
  // A long line loaded from the row raised its box's limit to show it whole; cleared, the boxes
  // take what a line takes when typed again.
  for (QLineEdit* box : w.lineBoxes) {
    box->clear();
    box->setMaxLength(TypingLimit(kMemoLineOptions));
  }
  FocusFirstLine(w);
}

// The lines are loaded before the snapshot is taken; the other way round, the loaded text itself
// would look like an edit on leaving.
void RunMemoWindow(MemoWindow& w) {
  shell::AppState& app = shell::App();
  app.DataChanged = QString();
  LoadMemoLines(w);
  RetakeOpenSnapshot();
  // After a save the lines saved are the new baseline: later edits are asked about.
  const auto save = [&w] {
    SaveMemoLines(w);
    shell::StartAfreshAfterSave(kMemoWindowKey);
    FocusFirstLine(w);
  };
  const shell::LeaveCheck leave{.key = kMemoWindowKey, .save = [&save] {
                                  save();
                                  return false;
                                }};
  shell::RunLeaveCheckedWindow(w.window, kExit, leave, [&](const ui::Event& e) {
    if (e.id == shell::kHelpCommand) {
      help::RunHelpCommand(QLatin1String(kMemoHelpSubject));
      FocusFirstLine(w);
    } else if (e.id == kSave) {
      save();
    } else if (e.id == kClear) {
      ClearMemoLines(w);
    } else if (e.id == kDelete) {
      // The asset's row stays; just its memo lines are emptied. Clearing has to precede saving,
      // which then finds each line that held text changed and sends it as empty. Returning true
      // closes the window.
      if (shell::Confirm(QStringLiteral("Delete ALL Memo Data Now?"), ui::Icon::Question) ==
          ui::kYes) {
        ClearMemoLines(w);
        SaveMemoLines(w);
        return true;
      }
    }
    return false;
  });
}

}  // namespace assets
