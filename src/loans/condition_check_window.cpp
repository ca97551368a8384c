/*
 * Lets a person record what condition an object was found in, look back at its earlier checks and
 * attach pictures. The window state carries the object's record number and, once a check has been
 * saved or loaded, that check in w.saved; pictures, printing and later saves all depend on it.
 * Opening builds the controls and fills in defaults, a saved check may then be shown over them,
 * and running starts change detection and handles the commands. The fields are written only on a
 * save, while pictures are added and removed at once.
 */
#include "loans/condition_check_window.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "help/help_view.h"
#include "loans/check_pictures.h"
#include "loans/loan_documents.h"
#include "preferences/date_picker.h"
#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "shell/messages.h"
#include "store/asset_rows.h"
#include "store/columns.h"
#include "ui/events.h"
#include "ui/picture.h"

namespace loans {
namespace {

enum { kSave = 1, kExit, kCheckedPicker, kNextPicker, kPrint, kAddPicture, kRemovePicture };

constexpr QSize kThumbnail(64, 48);

using W = ConditionCheckWindow;

// Each entry ties a button to a command number and an Alt key. A new command also needs a case in
// RunConditionCheckWindow, whose default branch ignores numbers it does not know.
const shell::ButtonSpec<W> kButtons[] = {
    {&W::addPictureButton,
     "addPictureButton",
     "&Add Picture",
     {500, 503, 130, 25},
     kAddPicture,
     "Copy A Picture Of The Object Into The Register For This Check",
     Qt::Key_A},
    {&W::removePictureButton,
     "removePictureButton",
     "&Remove Picture",
     {500, 538, 130, 25},
     kRemovePicture,
     "Remove The Chosen Picture From This Check",
     Qt::Key_R},
    {&W::saveButton,
     "saveButton",
     "&Save",
     {220, 590, 60, 25},
     kSave,
     "Save The Condition Check",
     Qt::Key_S},
    {&W::printButton,
     "printButton",
     "&Print",
     {300, 590, 100, 25},
     kPrint,
     "Print The Check Saved, Or A Blank Form To Fill In By Hand",
     Qt::Key_P},
    {&W::exitButton,
     "exitButton",
     "&Exit",
     {560, 590, 60, 25},
     kExit,
     "Exit/Close Window",
     Qt::Key_E},
};

// The five cells of a row must keep the order of the headings given to earlierTable when the
// window is opened. A check with no next date gets an empty last cell.
void ShowEarlierChecks(W& w) {
  QList<QStringList> rows;
  for (const records::ConditionCheck& check :
       records::ConditionChecksOf(shell::App().DatabaseId, w.record)) {
    rows.append({check.checkedOn.Shown(), check.condition, check.reason, check.checkedBy,
                 check.nextCheckOn ? check.nextCheckOn->Shown() : QString()});
  }
  ui::ShowRows(w.earlierTable, rows);
}

// Rebuilds w.pictures and the list together, so that row i of the list is w.pictures[i];
// RemovePicture relies on this to find the chosen picture. Before the first save there is no check
// to read pictures for, and both are empty.
void ShowPictures(W& w) {
  w.pictures = w.saved ? records::CheckPicturesOf(shell::App().DatabaseId, w.saved->check)
                       : QList<records::CheckPicture>();
  w.pictureList->clear();
  for (const records::CheckPicture& picture : w.pictures) {
    const QImage small = ui::LoadPicture(CheckPicturePath(picture.fileName), kThumbnail);
    // A pixmap made from a size alone has undefined contents, so it must be filled or replaced
    // before it is shown.
    QPixmap shown(kThumbnail);
    if (small.isNull()) {
      shown.fill(Qt::lightGray);  // the file is missing: the row still says which it was
    } else {
      shown = QPixmap::fromImage(small);
    }
    auto* item = new QListWidgetItem(QIcon(shown), QString::number(picture.position));
    item->setToolTip(picture.fileName);
    // The list widget takes ownership of the item here, and the clear() at the start of the next
    // rebuild deletes it.
    w.pictureList->addItem(item);
  }
  // Selects the last picture, which is the new one after an addition: with three pictures, row 2.
  // After a removal the selection also moves to the last one left.
  if (!w.pictures.isEmpty()) w.pictureList->setCurrentRow(int(w.pictures.size()) - 1);
}

// A picture's file name and its database row are both made from the number of the check, so the
// check has to be saved first.
void AddPicture(W& w) {
  if (!w.saved) {
    shell::ShowMessage(QStringLiteral("Save The Condition Check Before Adding Pictures"));
    w.saveButton->setFocus();
    return;
  }
  const QString chosen = ui::OpenFileDialog(
      QStringLiteral("Add A Picture To The Condition Check"), CheckPicturesFolder(),
      {{QStringLiteral("Image (*.jpg *.jpeg *.png *.tif *.tiff *.tga *.bmp)"),
        QStringLiteral("*.jpg *.jpeg *.png *.tif *.tiff *.tga *.bmp")},
       {QStringLiteral("All files (*.*)"), QStringLiteral("*")}});
  // Focus returns to the list before the test, so a cancelled dialog leaves it there too.
  w.pictureList->setFocus();
  if (chosen.isEmpty()) return;
  // This copies the file and writes the row immediately, without waiting for Save. On a fault no
  // row has been added, so the list is rebuilt only in the None case.
  const PictureImport import = ImportCheckPicture(w.saved->check, chosen);
  switch (import.fault) {
    case PictureImportFault::None:
      ShowPictures(w);
      shell::ShowMessage(QStringLiteral("Picture [ ") + import.picture.fileName +
                         QStringLiteral(" ] Has Been Added To The Condition Check"));
      break;
    case PictureImportFault::NotAPicture:
      shell::ShowMessage(QStringLiteral("File [ ") + QFileInfo(chosen).fileName() +
                         QStringLiteral(" ] Is Not A Picture That Can Be Shown\r"
                                        "Use A JPEG, PNG, TIFF, TGA Or BMP File\r"
                                        "Nothing Has Been Copied"));
      break;
    // Covers both a folder that could not be made and a file that could not be copied into it.
    case PictureImportFault::CopyFailed:
      shell::ShowMessage(QStringLiteral("The Picture Could Not Be Copied Into ") +
                         CheckPicturesFolder());
      break;
    case PictureImportFault::WriteFailed:
      shell::ShowMessage(QStringLiteral("Picture Failed To Be Saved In The Database"));
      break;
  }
  w.pictureList->setFocus();
}

void RemovePicture(W& w) {
  const int row = w.pictureList->currentRow();
  // currentRow() is -1 when nothing is selected, as in an empty list.
  if (row < 0 || row >= w.pictures.size()) {
    shell::ShowMessage(QStringLiteral("Must Select a Picture From List"));
    w.pictureList->setFocus();
    return;
  }
  // Taken as a copy, so the question and the removal concern the same picture without depending on
  // w.pictures, which ShowPictures replaces.
  const records::CheckPicture picture = w.pictures[row];
  if (shell::Confirm(QStringLiteral("Remove Picture ") + QString::number(picture.position) +
                     QStringLiteral(" [ ") + picture.fileName +
                     QStringLiteral(" ] From The Condition Check?\rAre You Sure?.")) == ui::kYes) {
    // The database row goes first and the file only after that has worked, so a failure here
    // leaves the file in place for the row that still names it.
    if (!RemoveCheckPictureAndFile(picture)) {
      shell::ShowMessage(QStringLiteral("Picture Failed To Be Removed From The Database"));
    }
    // Read again after a failure as well, so the list shows what the database holds.
    ShowPictures(w);
  }
  w.pictureList->setFocus();
}

// Reads the boxes, writes the check and returns true only when the write succeeded. Both the Save
// command and the question on leaving use it, so each refusal must return false, with the focus on
// the box to correct where there is one.
bool SaveCheck(W& w) {
  const std::optional<records::Date> on = shell::TypedDate(w.checkedOn);
  if (!on) {
    shell::ShowMessage(QStringLiteral("Invalid Date In"));
    w.checkedOn.box->setFocus();
    return false;
  }
  std::optional<records::Date> next;
  // The next date is optional: a box that is empty or holds only blanks gives no date. Any other
  // text must be a valid date, so a mistyped one is refused and not silently dropped.
  if (!w.nextCheckOn.box->text().trimmed().isEmpty()) {
    next = shell::TypedDate(w.nextCheckOn);
    if (!next) {
      shell::ShowMessage(QStringLiteral("Invalid Date In"));
      w.nextCheckOn.box->setFocus();
      return false;
    }
  }
  records::ConditionCheck check{.record = w.record,
                                .checkedOn = *on,
                                .checkedBy = w.checkedByBox->text().trimmed(),
                                .reason = w.reasonBox->currentText(),
                                .condition = w.conditionBox->currentText(),
                                .completeness = w.completenessBox->text().trimmed(),
                                .hazards = w.hazardsBox->text().trimmed(),
                                .note = w.noteBox->toPlainText().trimmed(),
                                .recommendations = w.recommendationsBox->toPlainText().trimmed(),
                                .nextCheckOn = next};
  // Carries over the number of the check already saved or loaded, so that saving again concerns
  // that check and not a new one.
  if (w.saved) check.check = w.saved->check;
  switch (records::SaveConditionCheck(shell::App().DatabaseId, check)) {
    case records::CheckFault::None:
      // From here on pictures can be added and Print has a check to work from. It is set only on
      // success, so after a failed save w.saved still holds the last check that was written.
      w.saved = check;
      shell::ShowMessage(QStringLiteral("Condition Check Has Been Saved In The Database"));
      shell::App().DataChanged = shell::kClear;
      ShowEarlierChecks(w);
      w.checkedByBox->setFocus();
      return true;
    // The condition and the order of the two dates are judged by SaveConditionCheck; this switch
    // only turns its answer into a message and a focus. A next check of 1 May for a check made on
    // 10 May ends in NextBeforeChecked.
    case records::CheckFault::BadCondition:
      shell::ShowMessage(QStringLiteral("Must Select a Condition From List"));
      w.conditionBox->setFocus();
      return false;
    case records::CheckFault::NextBeforeChecked:
      shell::ShowMessage(QStringLiteral("Next Check Date Is Before The Date Checked"));
      w.nextCheckOn.box->setFocus();
      return false;
    // These two have no box to point at, so they share the general failure message below the
    // switch.
    case records::CheckFault::NoObject:
    case records::CheckFault::WriteFailed:
      break;
  }
  shell::ShowMessage(QStringLiteral("Condition Check Failed To Be Saved In The Database"));
  shell::App().DataChanged = QString();
  w.checkedByBox->setFocus();
  return false;
}

// When no date is picked the box keeps its text, and the focus goes back to it either way.
void PickInto(W& w, const shell::DateBox& box) {
  if (const std::optional<records::Date> picked = preferences::PickDate(w.window.frame)) {
    shell::ShowDate(box, *picked);
  }
  box.box->setFocus();
}

}  // namespace

void OpenConditionCheckWindow(ConditionCheckWindow& w, qint64 record, const QString& reason) {
  w.record = record;
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  CONDITION CHECK >>>"),
       .width = 640,
       .height = 640,
       .help = true,
       .prompt = QStringLiteral(">>>>> What The Asset/Item Was Found Like, And When To Look Again"),
       .objectName = QStringLiteral("conditionCheckWindow")});
  static const shell::LabelSpec kLabels[] = {
      {"Asset/Item #", {10, 15, 120, 20}},
      {"Name", {220, 15, 45, 20}},
      {"Date Checked", {10, 50, 120, 20}},
      {"Checked By", {260, 50, 90, 20}},
      {"Reason", {10, 85, 120, 20}},
      {"Condition", {10, 120, 120, 20}},
      {"Completeness", {10, 155, 120, 20}},
      {"Hazards", {10, 190, 120, 20}},
      {"Note", {10, 225, 120, 20}},
      {"Recommendations", {10, 280, 120, 20}},
      {"Next Check", {10, 340, 120, 20}},
      {"Earlier Checks (Newest First)", {10, 368, 300, 20}},
      {"Pictures Of This Check", {10, 483, 300, 20}},
  };
  shell::TextLabels(w.window, kLabels);
  // The pointer to member lets one helper create a line box, store it in its field of w and name
  // it, so the field is set before later code uses it.
  const auto box = [&w](QLineEdit* W::*member, const char* name, const QRect& rect,
                        const ui::InputOptions& options) {
    w.*member = shell::InputBox(w.window, rect, options);
    (w.*member)->setObjectName(QLatin1String(name));
  };
  box(&W::assetNumberBox, "assetNumberBox", {130, 10, 80, 25}, {.readOnly = true});
  box(&W::assetNameBox, "assetNameBox", {270, 10, 360, 25}, {.readOnly = true});
  w.checkedOn = shell::AddDateBox(w.window, {.name = "checkedOnBox",
                                             .box = {130, 45, 90, 25},
                                             .buttonName = "checkedOnPickerButton",
                                             .buttonCaption = "&1",
                                             .button = {220, 45, 25, 25},
                                             .pickCommand = kCheckedPicker,
                                             .toolTip = "Date Picker",
                                             .altKey = Qt::Key_1});
  box(&W::checkedByBox, "checkedByBox", {350, 45, 280, 25}, {.maxLength = 40});
  // The blank first entry lets the box stand for no choice yet; the condition box below has one
  // too.
  w.reasonBox = shell::ComboBox(w.window, {130, 80, 200, 25}, QStringLiteral("Reason"),
                                QStringList{QString()} + records::ConditionCheckReasons());
  w.reasonBox->setObjectName(QStringLiteral("reasonBox"));
  w.conditionBox = shell::ComboBox(w.window, {130, 115, 300, 25}, QStringLiteral("Condition"),
                                   QStringList{QString()} + records::ConditionGrades());
  w.conditionBox->setObjectName(QStringLiteral("conditionBox"));
  box(&W::completenessBox, "completenessBox", {130, 150, 500, 25}, {.maxLength = 120});
  box(&W::hazardsBox, "hazardsBox", {130, 185, 500, 25}, {.maxLength = 120});
  w.noteBox = shell::MultiLineBox(w.window, {130, 220, 500, 50}, QStringLiteral("Note"), false);
  w.noteBox->setObjectName(QStringLiteral("noteBox"));
  w.recommendationsBox =
      shell::MultiLineBox(w.window, {130, 275, 500, 50}, QStringLiteral("Recommendations"), false);
  w.recommendationsBox->setObjectName(QStringLiteral("recommendationsBox"));
  w.nextCheckOn = shell::AddDateBox(w.window, {.name = "nextCheckBox",
                                               .box = {130, 335, 90, 25},
                                               .buttonName = "nextCheckPickerButton",
                                               .buttonCaption = "&2",
                                               .button = {220, 335, 25, 25},
                                               .pickCommand = kNextPicker,
                                               .toolTip = "Date Picker",
                                               .altKey = Qt::Key_2});
  w.earlierTable =
      shell::Table(w.window, {10, 388, 620, 85}, QStringLiteral("Earlier Checks"),
                   {QStringLiteral("Date"), QStringLiteral("Condition"), QStringLiteral("Reason"),
                    QStringLiteral("By"), QStringLiteral("Next Check")});
  w.earlierTable->setObjectName(QStringLiteral("earlierTable"));
  w.pictureList = shell::ListBox(w.window, {10, 503, 480, 72});
  w.pictureList->setObjectName(QStringLiteral("pictureList"));
  w.pictureList->setViewMode(QListView::IconMode);
  w.pictureList->setFlow(QListView::LeftToRight);
  // Icon mode wraps its items and lets them be dragged by default; this and the next call keep the
  // pictures in one fixed row.
  w.pictureList->setWrapping(false);
  w.pictureList->setMovement(QListView::Static);
  w.pictureList->setIconSize(kThumbnail);
  // The extra space leaves room for the number under each picture: 64 + 12 by 48 + 20 gives cells
  // of 76 by 68, which fit the list's height of 72.
  w.pictureList->setGridSize(QSize(kThumbnail.width() + 12, kThumbnail.height() + 20));
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kButtons));

  store::Database& db = shell::App().DatabaseId;
  const std::optional<store::AssetRow> asset = store::ReadAssetRow(db, QString::number(record));
  // An object that cannot be read still opens the window, with its record number in place of the
  // asset number and a blank name.
  w.assetNumberBox->setText(asset ? asset->value(store::col::AssetNo) : QString::number(record));
  w.assetNameBox->setText(asset ? asset->value(store::col::AssetName) : QString());
  w.reasonBox->setCurrentText(reason);
  shell::ShowDate(w.checkedOn, shell::WorkingDay());
  ShowEarlierChecks(w);
  // Lists the nine controls a person can edit. A new input must be added here, or changes to it
  // would go unnoticed on leaving. The picture list is left out because its changes are already
  // written and do not wait for Save.
  shell::SetSnapshotControls(
      kConditionCheckWindowKey,
      {w.checkedOn.box, w.checkedByBox, w.reasonBox, w.conditionBox, w.completenessBox,
       w.hazardsBox, w.noteBox, w.recommendationsBox, w.nextCheckOn.box});
  shell::ShowStandardWindow(w.window, w.checkedByBox);
}

// Call this after OpenConditionCheckWindow, which creates the boxes, and before
// RunConditionCheckWindow, so that the loaded values are in place when change detection begins.
// w.saved is set first because ShowPictures reads the check's number from it.
void ShowSavedConditionCheck(ConditionCheckWindow& w, const records::ConditionCheck& check) {
  w.saved = check;
  shell::ShowDate(w.checkedOn, check.checkedOn);
  w.checkedByBox->setText(check.checkedBy);
  w.reasonBox->setCurrentText(check.reason);
  w.conditionBox->setCurrentText(check.condition);
  w.completenessBox->setText(check.completeness);
  w.hazardsBox->setText(check.hazards);
  w.noteBox->setPlainText(check.note);
  w.recommendationsBox->setPlainText(check.recommendations);
  // Set as text and not through ShowDate, because there may be no date, and the box must then be
  // empty.
  w.nextCheckOn.box->setText(check.nextCheckOn ? check.nextCheckOn->Shown() : QString());
  ShowPictures(w);
}

void RunConditionCheckWindow(ConditionCheckWindow& w) {
  shell::BeginChangeDetection(kConditionCheckWindowKey);
  const shell::LeaveCheck leave{.key = kConditionCheckWindowKey,
                                .save = [&w] { return SaveCheck(w); }};
  shell::RunLeaveCheckedWindow(w.window, kExit, leave, [&](const ui::Event& e) {
    switch (e.id) {
      case shell::kHelpCommand:
        help::RunHelpCommand(QLatin1String(kConditionCheckHelpSubject));
        w.checkedByBox->setFocus();
        break;
      case kSave:
        // Change detection starts again only after a successful save; after a refusal the typed
        // values still count as unsaved.
        if (SaveCheck(w)) shell::StartAfreshAfterSave(kConditionCheckWindowKey);
        break;
      case kPrint:
        // Passes the check last saved or loaded, not the contents of the boxes, so typing since
        // then is not printed. Before any save the optional is empty.
        PrintConditionReport(w.record, w.saved);
        w.checkedByBox->setFocus();
        break;
      case kCheckedPicker:
        PickInto(w, w.checkedOn);
        break;
      case kNextPicker:
        PickInto(w, w.nextCheckOn);
        break;
      case kAddPicture:
        AddPicture(w);
        break;
      case kRemovePicture:
        RemovePicture(w);
        break;
      default:
        break;
    }
    // No command handled here closes the window; leaving goes through kExit and the leave check.
    return false;
  });
}

// Returns nothing when the person leaves without saving. After several saves it returns the check
// as last written.
std::optional<records::ConditionCheck> CheckCondition(qint64 record, const QString& reason) {
  ConditionCheckWindow w;
  OpenConditionCheckWindow(w, record, reason);
  RunConditionCheckWindow(w);
  return w.saved;
}

// Does nothing when the check cannot be read. Otherwise the window works on the loaded check, so a
// save goes back to that check and its pictures can be changed straight away.
void ReviewConditionCheck(qint64 check) {
  const std::optional<records::ConditionCheck> saved =
      records::ReadConditionCheck(shell::App().DatabaseId, check);
  if (!saved) return;
  ConditionCheckWindow w;
  OpenConditionCheckWindow(w, saved->record, saved->reason);
  ShowSavedConditionCheck(w, *saved);
  RunConditionCheckWindow(w);
}

}  // namespace loans
