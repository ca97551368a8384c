/*
 * Records objects leaving the museum's care and prints the receipt of the exit last saved. The
 * scan box queues each entered text in scans and posts a kScan command; the event loop turns the
 * queue into listed objects through AddTyped. Save checks the form, hands the whole list to
 * records::ExitObjects and empties the form for the next exit. The records and rows lists run in
 * parallel, one entry each per table line, so they have to change together. The window has to be
 * opened before it is run, since opening creates the boxes that running uses.
 */
#include "loans/object_exit_window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "help/help_view.h"
#include "loans/loan_documents.h"
#include "preferences/date_picker.h"
#include "records/loans.h"
#include "records/object_record.h"
#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "shell/messages.h"
#include "store/asset_rows.h"
#include "store/columns.h"
#include "ui/events.h"

namespace loans {
namespace {

// kScan has no button: the scan box posts it when Enter is pressed. The other commands come from
// the buttons and the two date pickers.
enum { kScan = 1, kRemove, kSave, kPrint, kExit, kDatePicker, kSignedPicker };

using W = ObjectExitWindow;

// Kept apart from kButtons so that Remove is created between the scan box and the table; Qt's tab
// order follows creation order unless it is set otherwise.
const shell::ButtonSpec<W> kListButtons[] = {
    {&W::removeButton,
     "removeButton",
     "&Remove",
     {330, 185, 80, 25},
     kRemove,
     "Remove The Chosen Asset/Item From The List",
     Qt::Key_R},
};
const shell::ButtonSpec<W> kButtons[] = {
    {&W::saveButton, "saveButton", "&Save", {120, 470, 60, 25}, kSave, "Save The Exit", Qt::Key_S},
    {&W::printButton,
     "printButton",
     "Print Re&ceipt",
     {300, 470, 120, 25},
     kPrint,
     "Print The Receipt Of The Last Exit Saved",
     Qt::Key_C},
    {&W::exitButton,
     "exitButton",
     "&Exit",
     {630, 470, 60, 25},
     kExit,
     "Exit/Close Window",
     Qt::Key_E},
};

store::Database& Db() {
  return shell::App().DatabaseId;
}

// Resolves one typed or scanned number and appends the object to the list. Blank text is dropped
// without a message, an unknown number shows an error, and an object already listed is skipped, so
// the list holds no duplicates.
void AddTyped(W& w, const QString& typed) {
  const QString number = typed.trimmed();
  if (number.isEmpty()) return;
  const std::optional<qint64> record = records::RecordOfTypedNumber(Db(), number);
  // The asset row is read only when the number gave a record, so an empty asset covers both a
  // number that is not known and a record whose row cannot be read.
  const std::optional<store::AssetRow> asset =
      record ? store::ReadAssetRow(Db(), QString::number(*record)) : std::nullopt;
  if (!asset) {
    shell::ShowError(QStringLiteral("Asset/Item Or Object Number [ ") + number +
                     QStringLiteral(" ] Is Not On File"));
    return;
  }
  // The comparison is on the record, not on the typed text, so two different texts that resolve to
  // one record list it once.
  if (w.records.contains(*record)) return;
  w.records.append(*record);
  // The values follow the table's columns: asset number, object number, name, present location.
  // Save takes value 0 for its message, so the asset number has to stay first.
  w.rows.append({asset->value(store::col::AssetNo),
                 records::ReadObjectRecord(Db(), *record).objectNumber,
                 asset->value(store::col::AssetName), asset->value(store::col::Location)});
  ui::ShowRows(w.objectTable, w.rows);
}

// Checks the form and stops at the first fault, with the focus in the box concerned, then stores
// the exit. It returns true only after records::ExitObjects has succeeded, and it serves both the
// Save button and the leave check. A refused or failed save leaves the boxes and the list as they
// were.
bool Save(W& w) {
  const std::optional<records::Date> on = shell::TypedDate(w.exitedOn);
  if (!on) {
    shell::ShowMessage(QStringLiteral("Invalid Date In"));
    w.exitedOn.box->setFocus();
    return false;
  }
  // The signing date is optional: a blank box leaves signedOn empty, but text that is not a date
  // stops the save instead of being dropped.
  std::optional<records::Date> signedOn;
  if (!w.signedOn.box->text().trimmed().isEmpty()) {
    signedOn = shell::TypedDate(w.signedOn);
    if (!signedOn) {
      shell::ShowMessage(QStringLiteral("Invalid Date In"));
      w.signedOn.box->setFocus();
      return false;
    }
  }
  if (w.recipientBox->text().trimmed().isEmpty()) {
    shell::ShowMessage(QStringLiteral("Must Enter The Recipient"));
    w.recipientBox->setFocus();
    return false;
  }
  if (w.records.isEmpty()) {
    shell::ShowMessage(QStringLiteral("No Asset/Items Listed To Leave"));
    w.scanBox->setFocus();
    return false;
  }
  // The exit number and the reference are not set here; both are read back from this object once
  // ExitObjects has succeeded.
  records::ObjectExit exit{.exitedOn = *on,
                           .reason = w.reasonBox->text().trimmed(),
                           .method = w.methodBox->text().trimmed(),
                           .recipient = w.recipientBox->text().trimmed(),
                           .authorisedBy = w.authorisedByBox->text().trimmed(),
                           .signedBy = w.signedByBox->text().trimmed(),
                           .signedOn = signedOn};
  qint64 away = 0;
  // away tells two failures apart: a record number means that this object stopped the save, while
  // 0 means that the save itself failed.
  if (!records::ExitObjects(Db(), exit, w.records, &away)) {
    if (away != 0) {
      // Because the two lists run in parallel, the position of away in records is also its row.
      // With records 12 and 7 and away equal to 7, the message names the asset number in rows[1].
      // This relies on away being one of the records passed in.
      shell::ShowMessage(QStringLiteral("Asset/Item [ ") +
                         w.rows[w.records.indexOf(away)].value(0) +
                         QStringLiteral(" ] Is Out On A Loan Or Has Left Already\tNothing Saved"));
    } else {
      shell::ShowMessage(QStringLiteral("Object Exit Has Failed To Be Saved In The Database"));
      shell::App().DataChanged = QString();
    }
    w.scanBox->setFocus();
    return false;
  }
  shell::ShowMessage(QStringLiteral("Object Exit [ ") + exit.reference +
                     QStringLiteral(" ] Has Been Saved In The Database\tAsset/Items  ") +
                     QString::number(w.records.size()));
  shell::App().DataChanged = shell::kClear;
  // Taken from exit before the form is emptied, since the receipt is printed from this number
  // alone.
  w.lastSaved = exit.exit;
  w.referenceBox->setText(exit.reference);
  // The next exit starts afresh; the receipt of this one stays to print.
  w.records.clear();
  // Emptied together with records to keep the two in step. An empty records list also means that
  // the entry check in RunObjectExitWindow asks nothing when the user leaves after a save.
  w.rows.clear();
  ui::ShowRows(w.objectTable, w.rows);
  // The exit date is not among these boxes, so it carries over to the next exit, and the reference
  // box goes on showing the exit just saved.
  for (QLineEdit* box : {w.reasonBox, w.methodBox, w.recipientBox, w.authorisedByBox, w.signedByBox,
                         w.signedOn.box}) {
    box->clear();
  }
  w.scanBox->setFocus();
  return true;
}

// A pick that returns no date leaves the box as it was; the focus goes back to the box either way.
void PickInto(W& w, const shell::DateBox& box) {
  if (const std::optional<records::Date> picked = preferences::PickDate(w.window.frame)) {
    shell::ShowDate(box, *picked);
  }
  box.box->setFocus();
}

}  // namespace

void OpenObjectExitWindow(ObjectExitWindow& w) {
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  OBJECT EXIT >>>"),
       .width = 700,
       .height = 510,
       .help = true,
       .prompt = QStringLiteral(">>>>> Asset/Items Leaving The Museum's Care, And Who Took Them"),
       .objectName = QStringLiteral("objectExitWindow")});
  static const shell::LabelSpec kLabels[] = {
      {"Reference", {10, 15, 105, 20}},     {"Date", {250, 15, 45, 20}},
      {"Reason", {10, 50, 105, 20}},        {"Method", {10, 85, 105, 20}},
      {"Recipient", {390, 85, 75, 20}},     {"Authorised By", {10, 120, 105, 20}},
      {"Signed By", {390, 120, 75, 20}},    {"Signed On", {10, 155, 105, 20}},
      {"Asset/Item #", {10, 190, 105, 20}}, {"Asset/Items Leaving", {10, 215, 250, 20}},
  };
  shell::TextLabels(w.window, kLabels);
  // Creates a box, stores it through the given pointer to member and names the widget, so a new
  // text box needs only a member and one call here.
  const auto box = [&w](QLineEdit* W::*member, const char* name, const QRect& rect,
                        const ui::InputOptions& options) {
    w.*member = shell::InputBox(w.window, rect, options);
    (w.*member)->setObjectName(QLatin1String(name));
  };
  box(&W::referenceBox, "referenceBox", {120, 10, 110, 25}, {.readOnly = true});
  w.exitedOn = shell::AddDateBox(w.window, {.name = "exitedOnBox",
                                            .box = {300, 10, 90, 25},
                                            .buttonName = "datePickerButton",
                                            .buttonCaption = "&1",
                                            .button = {390, 10, 25, 25},
                                            .pickCommand = kDatePicker,
                                            .toolTip = "Date Picker",
                                            .altKey = Qt::Key_1});
  box(&W::reasonBox, "reasonBox", {120, 45, 570, 25}, {.maxLength = 80});
  box(&W::methodBox, "methodBox", {120, 80, 250, 25}, {.maxLength = 40});
  box(&W::recipientBox, "recipientBox", {470, 80, 220, 25}, {.maxLength = 60});
  box(&W::authorisedByBox, "authorisedByBox", {120, 115, 250, 25}, {.maxLength = 40});
  box(&W::signedByBox, "signedByBox", {470, 115, 220, 25}, {.maxLength = 60});
  w.signedOn = shell::AddDateBox(w.window, {.name = "signedOnBox",
                                            .box = {120, 150, 90, 25},
                                            .buttonName = "signedPickerButton",
                                            .buttonCaption = "&2",
                                            .button = {210, 150, 25, 25},
                                            .pickCommand = kSignedPicker,
                                            .toolTip = "Date Picker",
                                            .altKey = Qt::Key_2});
  box(&W::scanBox, "scanBox", {120, 185, 200, 25}, {.maxLength = 40});
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kListButtons));
  w.objectTable = shell::Table(w.window, {10, 235, 680, 220}, QStringLiteral("Asset/Items Leaving"),
                               {QStringLiteral("Asset#"), QStringLiteral("Object#"),
                                QStringLiteral("Asset/Item Name"), QStringLiteral("Now At")});
  w.objectTable->setObjectName(QStringLiteral("objectTable"));
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kButtons));
  // The text is queued and the box cleared at once, so another scan can be entered before the loop
  // has looked up the first. The lambda holds w by reference, so w has to outlive the scan box.
  QObject::connect(w.scanBox, &QLineEdit::returnPressed, w.scanBox, [&w] {
    w.scans.append(w.scanBox->text());
    w.scanBox->clear();
    ui::Post({ui::EventKind::Command, w.window.frame, kScan});
  });
  shell::ShowDate(w.exitedOn, shell::WorkingDay());
  // Changes are watched in these five text boxes only. The listed objects are covered by the entry
  // check in RunObjectExitWindow instead.
  shell::SetSnapshotControls(kObjectExitWindowKey, {w.reasonBox, w.methodBox, w.recipientBox,
                                                    w.authorisedByBox, w.signedByBox});
  shell::ShowStandardWindow(w.window, w.scanBox);
}

void RunObjectExitWindow(ObjectExitWindow& w) {
  shell::BeginChangeDetection(kObjectExitWindowKey);
  const shell::LeaveCheck leave{
      .key = kObjectExitWindowKey,
      .entryCheck =
          [&w] {
            // With nothing listed there is no question, and true lets the leaving go on. Otherwise
            // the answer decides, and anything but yes returns the user to the scan box.
            if (w.records.isEmpty()) return true;
            const bool leave =
                shell::Confirm(QStringLiteral("Listed Asset/Items Have Not Been Saved As Leaving\r"
                                              "Leave Without Saving Them?")) == ui::kYes;
            if (!leave) w.scanBox->setFocus();
            return leave;
          },
      .save = [&w] { return Save(w); }};
  // The handler returns false for every command, so none of them ends the loop; kExit is passed
  // separately, together with the leave check.
  shell::RunLeaveCheckedWindow(w.window, kExit, leave, [&](const ui::Event& e) {
    switch (e.id) {
      case shell::kHelpCommand:
        help::RunHelpCommand(QLatin1String(kObjectExitHelpSubject));
        w.scanBox->setFocus();
        break;
      // One command empties the whole queue. If three scans are waiting, the first kScan adds all
      // three and the two that follow find nothing to do.
      case kScan:
        while (!w.scans.isEmpty()) AddTyped(w, w.scans.takeFirst());
        w.scanBox->setFocus();
        break;
      case kRemove: {
        const int row = ui::ChosenRow(w.objectTable);
        // The bounds test covers a table with no chosen row. The same index then removes the
        // object from both lists.
        if (row >= 0 && row < w.records.size()) {
          w.records.removeAt(row);
          w.rows.removeAt(row);
          ui::ShowRows(w.objectTable, w.rows);
        }
        w.objectTable->setFocus();
        break;
      }
      case kSave:
        // Change detection restarts only after a successful save; after a refused one the boxes
        // still hold what the user entered.
        if (Save(w)) shell::StartAfreshAfterSave(kObjectExitWindowKey);
        break;
      case kPrint:
        if (w.lastSaved == 0) {
          shell::ShowMessage(QStringLiteral("Save The Exit First"));
        } else {
          PrintExitReceipt(w.lastSaved);
        }
        w.scanBox->setFocus();
        break;
      case kDatePicker:
        PickInto(w, w.exitedOn);
        break;
      case kSignedPicker:
        PickInto(w, w.signedOn);
        break;
      default:
        break;
    }
    return false;
  });
}

// Each call starts with a fresh ObjectExitWindow, so lastSaved is 0 and Print Receipt covers only
// exits saved since this window was opened.
void RecordObjectExits() {
  ObjectExitWindow w;
  OpenObjectExitWindow(w);
  RunObjectExitWindow(w);
}

}  // namespace loans
