#include "assets/asset_window.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "assets/asset_fields.h"
#include "assets/asset_picture.h"
#include "assets/asset_record.h"
#include "assets/asset_saving.h"
#include "assets/asset_validation.h"
#include "assets/memo_window.h"
#include "assets/object_record_window.h"
#include "help/help_view.h"
#include "listings/asset_selection.h"
#include "listings/listing_queries.h"
#include "listings/sort_criteria.h"
#include "lookups/lookup_lists.h"
#include "preferences/date_picker.h"
#include "reports/asset_report.h"
#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "store/text.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace assets {
namespace {

struct AssetButton {
  shell::ButtonSpec<AssetWindow> spec;
  // Creation order is the Tab order: a button follows this box, or comes after all boxes.
  AssetBox after = nullptr;
};

// clang-format off
const AssetButton kButtons[] = {
    {{&AssetWindow::datePickerButton, "datePickerButton", "&1", {420, 10, 25, 25}, kDatePicker, "Date Picker"}, &AssetWindow::dateAcquiredBox},
    {{&AssetWindow::categoryListButton, "categoryListButton", "&X", {810, 190, 25, 25}, kCategoryList, ""}, &AssetWindow::categoryBox},
    {{&AssetWindow::locationListButton, "locationListButton", "&Z", {490, 280, 25, 25}, kLocationList, ""}, &AssetWindow::locationBox},
    {{&AssetWindow::enlargeButton, "enlargeButton", "Enla&rge", {720, 220, 80, 25}, kEnlarge, "Print Asset Picture"}},
    {{&AssetWindow::pictureFileButton, "pictureFileButton", "&A", {810, 490, 25, 25}, kPictureFile, "Asset Picture"}},
    {{&AssetWindow::backButton, "backButton", "<--&Bck", {10, 530, 60, 25}, kBack, "<--Back"}},
    {{&AssetWindow::forwardButton, "forwardButton", "&Fwd-->", {75, 530, 60, 25}, kForward, "Formard-->"}},
    {{&AssetWindow::saveButton, "saveButton", "&Save", {150, 530, 60, 25}, kSave, "Save Asset to File"}},
    {{&AssetWindow::listButton, "listButton", "&List", {230, 530, 60, 25}, kList, "List Assets"}},
    {{&AssetWindow::newButton, "newButton", "&New", {310, 530, 50, 25}, kNew, "Enter New Asset"}},
    {{&AssetWindow::clearButton, "clearButton", "&Clear", {380, 530, 60, 25}, kClear, "Clear Asset Entries"}},
    {{&AssetWindow::deleteButton, "deleteButton", "&Delete", {460, 530, 70, 25}, kDelete, "Delete Asset"}},
    {{&AssetWindow::memoButton, "memoButton", "Mem&o", {550, 530, 60, 25}, kMemo, "Asset Details"}},
    {{&AssetWindow::printButton, "printButton", "&Print", {630, 530, 60, 25}, kPrint, "Print Asset"}},
    {{&AssetWindow::objectButton, "objectButton", "Ob&ject", {700, 530, 70, 25}, kObjectRecord, "Object Number, Normal Location And Movements"}},
    {{&AssetWindow::exitButton, "exitButton", "&Exit", {780, 530, 60, 25}, kExit, "Exit/Close Window"}},
};
// clang-format on

// The one label that names no column.
constexpr const char kPictureCaption[] = "Asset/Item Picture >>>>";
constexpr QRect kPictureCaptionRect{560, 225, 150, 20};

// The boxes in column order, each followed by the buttons that belong to it, then the rest.
void AddBoxesAndButtons(AssetWindow& w) {
  for (const AssetField& field : AssetFields()) {
    QLineEdit* box = shell::InputBox(w.window, field.rect, BoxOptions(field));
    box->setObjectName(QLatin1String(field.boxName));
    w.*field.box = box;
    for (const AssetButton& button : kButtons) {
      if (button.after == field.box) shell::AddButton(w, button.spec);
    }
  }
  for (const AssetButton& button : kButtons) {
    if (!button.after) shell::AddButton(w, button.spec);
  }
  // The two pick buttons show a single letter and no tool tip; a screen reader says what they do.
  w.categoryListButton->setAccessibleName(QStringLiteral("Pick a Category From the List"));
  w.locationListButton->setAccessibleName(QStringLiteral("Pick a Location From the List"));
  // Their Alt keys work only while their own box has the focus; a screen reader says so.
  w.datePickerButton->setAccessibleDescription(
      QStringLiteral("Alt+1 while the Date Acquired box has the focus"));
  w.categoryListButton->setAccessibleDescription(
      QStringLiteral("Alt+X while the Category box has the focus"));
  w.locationListButton->setAccessibleDescription(
      QStringLiteral("Alt+Z while the Location/Bin# box has the focus"));
}

// Whenever the boxes show another asset, a new entry or what was just saved, leaving compares
// them with that: DataChanged starts afresh, so no later edit is lost without a question.
void RetakeOpenSnapshot() {
  shell::AppState& app = shell::App();
  app.WindowKey = kAssetWindowKey;
  shell::TakeOpenSnapshot();
  app.DataChanged = QString();
}

// Whether the boxes differ from the open snapshot (blanks at either end ignored).
bool EntriesChanged() {
  shell::AppState& app = shell::App();
  app.WindowKey = kAssetWindowKey;
  shell::TakeExitSnapshot();
  shell::CompareSnapshots();
  return app.DataChanged == shell::kTrue;
}

void ChoosePictureFile(AssetWindow& w, const QString& title) {
  shell::AppState& app = shell::App();
  const QString images = app.ProgramFolder + QStringLiteral("Images") + QDir::separator();
  const QString chosen =
      ui::OpenFileDialog(title, images,
                         {{QStringLiteral("Image (*.jpg)"), QStringLiteral("*.jpg")},
                          {QStringLiteral("Image (*.bmp)"), QStringLiteral("*.bmp")},
                          {QStringLiteral("All files (*.*)"), QStringLiteral("*")}});
  w.pictureFileBox->setFocus();
  if (chosen.isEmpty()) return;
  app.PicturePath = QDir::toNativeSeparators(chosen);
  w.pictureFileBox->setText(app.PicturePath);
  ShowAssetPicture(w);
}

// The save step of Save and of Yes to the leaving question.
void CheckAndSave(AssetWindow& w) {
  if (!CheckAssetEntries(w)) return;
  SaveAssetRecord(w);
  shell::StartAfreshAfterSave(kAssetWindowKey);
}

// List and Quick list: the selection list, then the picked asset in the window; without a pick
// the window goes on as it was.
void ListAndPick(AssetWindow& w, bool quick) {
  shell::AppState& app = shell::App();
  const QString keptRecord = app.SelectedRecord;
  const QString keptMode = app.NewRecordMode;
  // A list from here is never one location's, whatever a menu command left.
  app.CallerContext.clear();
  if (quick) {
    const bool include =
        shell::Confirm(QStringLiteral("Include Any Disposal Assets/Items?.")) == ui::kYes;
    const bool byNumber =
        shell::Confirm(QStringLiteral("Sort List Using Record Numbers...(Alpha Sort Default)")) ==
        ui::kYes;
    app.SortIndex = (byNumber ? 2 : 0) + (include ? 0 : 1);
    app.SortLabel = listings::DirectCriterionLabel(app.SortIndex);
  } else {
    listings::ChooseSortCriterion();
  }
  listings::SelectAsset();
  if (store::TextToInteger(app.SelectedRecord) >= 1) {
    LoadAssetRecord(w);
    w.dateAcquiredBox->setFocus();
    RetakeOpenSnapshot();
  } else {
    app.SelectedRecord = keptRecord;
    app.NewRecordMode = keptMode;
  }
}

// Runs one command; returns true when the window is to close.
bool RunAssetCommand(AssetWindow& w, const ui::Event& e) {
  shell::AppState& app = shell::App();
  const bool fromButton = e.kind == ui::EventKind::Control;
  switch (e.id) {
    case shell::kHelpCommand:
      help::RunHelpCommand(QLatin1String(kAssetHelpSubject));
      w.dateAcquiredBox->setFocus();
      break;
    case kDatePicker:
      if (const auto picked = preferences::PickDate(w.window.frame)) {
        w.dateAcquiredBox->setText(picked->Shown());
      }
      w.dateAcquiredBox->setFocus();
      break;
    case kCategoryList:
    case kLocationList: {
      const bool category = e.id == kCategoryList;
      const QString name = category ? lookups::PickCategory() : lookups::PickLocation();
      QLineEdit* box = category ? w.categoryBox : w.locationBox;
      if (!name.isEmpty()) box->setText(name);
      box->setFocus();
      break;
    }
    case kBack:
      // A typed new entry is not thrown away without a question.
      if (app.NewRecordMode == shell::kTrue && EntriesChanged() &&
          shell::Confirm(QLatin1String(shell::kSaveRecordQuestion)) == ui::kYes) {
        CheckAndSave(w);
        w.dateAcquiredBox->setFocus();
        break;
      }
      if (ShowPreviousAsset(w)) RetakeOpenSnapshot();
      w.dateAcquiredBox->setFocus();
      break;
    case kForward:
      if (ShowNextAsset(w)) {
        if (fromButton) {
          app.AssetButtonMode = kExistingRecordButtons;
          ApplyButtonMode(w);
        }
        RetakeOpenSnapshot();
      }
      w.dateAcquiredBox->setFocus();
      break;
    case kSave:
      CheckAndSave(w);
      break;
    case kList:
    case kQuickList:
      ListAndPick(w, e.id == kQuickList);
      break;
    case kMemo: {
      if (app.NewRecordMode != shell::kFalse) break;  // only a stored asset has a memo
      // The two windows share DataChanged: what the memo's saves leave there says nothing about
      // this window's boxes.
      const QString dataChanged = app.DataChanged;
      MemoWindow memo;
      OpenMemoWindow(memo);
      RunMemoWindow(memo);
      app.DataChanged = dataChanged;
      app.WindowKey = kAssetWindowKey;
      w.dateAcquiredBox->setFocus();
      break;
    }
    case kObjectRecord: {
      if (app.NewRecordMode != shell::kFalse) break;  // only a stored asset has an object record
      const QString dataChanged = app.DataChanged;
      ShowObjectRecord(app.SelectedRecord.toLongLong());
      app.DataChanged = dataChanged;
      app.WindowKey = kAssetWindowKey;
      w.dateAcquiredBox->setFocus();
      break;
    }
    case kPrint:
      reports::PrintSingleAssetReport(w);
      ShowAssetPicture(w);
      break;
    case kNew:
      app.NewRecordMode = shell::kTrue;
      ClearAssetEntries(w);
      NextRecordNumber(w);
      RetakeOpenSnapshot();
      w.dateAcquiredBox->setFocus();
      break;
    case kClear:
      ClearAssetEntries(w);
      w.dateAcquiredBox->setFocus();
      break;
    case kDelete:
      return DeleteAssetRecord(w);
    case kPictureFile:
      ChoosePictureFile(w, fromButton ? QStringLiteral("Select Image File")
                                      : QStringLiteral("Select Asset/Item Image File"));
      break;
    case kEnlarge: {
      EnlargedPictureWindow enlarged;
      OpenEnlargedPictureWindow(enlarged);
      RunEnlargedPictureWindow(enlarged, w);
      break;
    }
    default:
      break;
  }
  return false;
}

}  // namespace

QList<QLineEdit*> AssetWindow::DataBoxes() const {
  QList<QLineEdit*> boxes;
  for (const AssetField& field : AssetFields()) {
    if (field.box != &AssetWindow::numberBox) boxes << this->*field.box;
  }
  return boxes;
}

void OpenAssetWindow(AssetWindow& w) {
  const shell::AppState& app = shell::App();
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  ENTER/EDIT/VIEW/PRINT/DELETE ASSET/ITEM DETAILS >>>"),
       .width = 850,
       .height = 630,
       .help = true,
       .prompt = QStringLiteral(">>>>>") + app.ReadOnlyColourName +
                 QStringLiteral(" BOX = UNABLE To ENTER/EDIT Data"),
       .objectName = QStringLiteral("assetWindow")});
  for (const AssetField& field : AssetFields()) {
    shell::TextLabel(w.window, field.captionRect, CaptionOf(field));
  }
  shell::TextLabel(w.window, kPictureCaptionRect, QLatin1String(kPictureCaption));
  AddBoxesAndButtons(w);
  w.pictureBox = ui::AddImageBox(w.window, {520, 250, 310, 220});
  w.pictureBox->setObjectName(QStringLiteral("pictureBox"));
  w.pictureBox->setAccessibleName(QStringLiteral("Asset/Item Picture"));
  w.pictureBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  w.exitButton->setDefault(true);
  // The boxes in the order they are filled in, each with its pick button, then the picture's
  // Enlarge button and the row of buttons.
  w.window.tabInBuildOrder = true;

  shell::AltShortcut(w.window, Qt::Key_B, kBack);
  shell::AltShortcut(w.window, Qt::Key_F, kForward, w.forwardButton);
  ui::AddShortcut(w.window, QKeySequence(Qt::ALT | Qt::Key_1), kDatePicker, w.dateAcquiredBox);
  ui::AddShortcut(w.window, QKeySequence(Qt::ALT | Qt::Key_X), kCategoryList, w.categoryBox);
  ui::AddShortcut(w.window, QKeySequence(Qt::ALT | Qt::Key_Z), kLocationList, w.locationBox);
  shell::AltShortcut(w.window, Qt::Key_S, kSave, w.saveButton);
  shell::AltShortcut(w.window, Qt::Key_L, kQuickList);
  shell::AltShortcut(w.window, Qt::Key_N, kNew, w.newButton);
  shell::AltShortcut(w.window, Qt::Key_C, kClear, w.clearButton);
  shell::AltShortcut(w.window, Qt::Key_D, kDelete, w.deleteButton);
  shell::AltShortcut(w.window, Qt::Key_O, kMemo, w.memoButton);
  shell::AltShortcut(w.window, Qt::Key_J, kObjectRecord, w.objectButton);
  shell::AltShortcut(w.window, Qt::Key_P, kPrint, w.printButton);
  shell::AltShortcut(w.window, Qt::Key_I, kPictureFile);
  shell::AltShortcut(w.window, Qt::Key_R, kEnlarge);
  shell::AltShortcut(w.window, Qt::Key_E, kExit);

  shell::SetSnapshotControls(kAssetWindowKey, w.DataBoxes());
  shell::ShowStandardWindow(w.window, w.dateAcquiredBox);
}

void RunAssetWindow(AssetWindow& w) {
  shell::AppState& app = shell::App();
  app.DataChanged = QString();
  if (app.NewRecordMode == shell::kTrue) {
    NextRecordNumber(w);
    ClearAssetPicture(w);
  } else if (app.NewRecordMode == shell::kFalse) {
    LoadAssetRecord(w);
  }
  RetakeOpenSnapshot();
  // A request's boxes are filled after the snapshot: leaving without saving them is asked about.
  if (w.request && app.NewRecordMode == shell::kTrue) {
    for (const store::ColumnValue& value : w.request->boxes) {
      for (const AssetField& field : AssetFields()) {
        if (field.column != value.column) continue;
        const store::Column& column = ColumnOf(field);
        const QString text = column.upper ? value.value.toUpper() : value.value;
        (w.*field.box)->setText(column.limit > 0 ? text.left(column.limit).trimmed() : text);
      }
    }
  }
  const shell::LeaveCheck leave{.key = kAssetWindowKey, .save = [&w] {
                                  CheckAndSave(w);
                                  w.dateAcquiredBox->setFocus();
                                  return false;
                                }};
  shell::RunLeaveCheckedWindow(w.window, kExit, leave,
                               [&w](const ui::Event& e) { return RunAssetCommand(w, e); });
}

qint64 EnterRequestedAsset(const NewAssetRequest& request) {
  shell::App().NewRecordMode = shell::kTrue;
  AssetWindow w;
  w.request = &request;
  OpenAssetWindow(w);
  RunAssetWindow(w);
  return w.requested;
}

}  // namespace assets
