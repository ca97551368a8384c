/*
 * Moves a batch of assets in one go. Typed or scanned numbers, picks from the selection list and
 * whole locations all end up in w.objects, which the table mirrors row for row; saving turns that
 * list into move lines and passes them with one Movement to RecordMovement. OpenMoveWindow has to
 * run before RunMoveWindow, because it builds the boxes and connects Enter in the scan box to the
 * kScan command. A successful save empties the list, so the window can then be left without a
 * question; a failed one keeps it for another try.
 */
#include "movements/move_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "help/help_view.h"
#include "listings/asset_selection.h"
#include "listings/sort_criteria.h"
#include "lookups/lookup_lists.h"
#include "preferences/date_picker.h"
#include "records/movements.h"
#include "records/object_record.h"
#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "shell/messages.h"
#include "store/asset_rows.h"
#include "store/columns.h"
#include "store/lookup_rows.h"
#include "ui/events.h"

namespace movements {
namespace {

// The ids by which RunMoveWindow's switch tells commands apart. kExit has no case there: it is
// handed to RunLeaveCheckedWindow as the command that ends the window.
enum {
  kScan = 1,
  kPick,
  kAtLocation,
  kRemove,
  kDatePicker,
  kReturnDatePicker,
  kSave,
  kReturnToNormal,
  kExit,
};

using W = MoveWindow;

// Kept apart from kButtons so that these can be created between the scan box and the table; Qt's
// default Tab order follows the order of creation.
const shell::ButtonSpec<W> kListButtons[] = {
    {&W::pickButton,
     "pickButton",
     "&Pick From List",
     {370, 10, 120, 25},
     kPick,
     "Pick An Asset/Item From The Selection List",
     Qt::Key_P},
    {&W::atLocationButton,
     "atLocationButton",
     "All At &Location",
     {500, 10, 130, 25},
     kAtLocation,
     "List Every Asset/Item At A Location",
     Qt::Key_L},
    {&W::removeButton,
     "removeButton",
     "&Remove",
     {640, 10, 80, 25},
     kRemove,
     "Remove The Chosen Asset/Item From The List",
     Qt::Key_R},
};
const shell::ButtonSpec<W> kButtons[] = {
    {&W::saveButton,
     "saveButton",
     "&Save",
     {150, 520, 60, 25},
     kSave,
     "Save The Movement",
     Qt::Key_S},
    {&W::returnButton,
     "returnButton",
     "Return To &Normal Location",
     {260, 520, 200, 25},
     kReturnToNormal,
     "Move Each Listed Asset/Item Back To Its Normal Location",
     Qt::Key_N},
    {&W::exitButton,
     "exitButton",
     "&Exit",
     {710, 520, 60, 25},
     kExit,
     "Exit/Close Window",
     Qt::Key_E},
};

// Takes the table and the query from the Locations list instead of having its own, so a change to
// pickQuery reaches the Move To box as well.
QStringList LocationNames() {
  const lookups::LookupList& locations = lookups::Locations();
  return store::ReadNames(shell::App().DatabaseId, *locations.table, locations.pickQuery);
}

// Rebuilds the whole table from w.objects in the same order, so a row number is also an index into
// w.objects. Removing a row relies on that, so call this after every change to the list.
void ShowObjects(W& w) {
  QList<QStringList> rows;
  rows.reserve(w.objects.size());
  for (const ListedObject& object : w.objects) {
    rows.append({object.assetNumber, object.objectNumber, object.name, object.location,
                 object.normalLocation});
  }
  ui::ShowRows(w.objectTable, rows);
  // Chooses the last row, which after an addition is the newest object: with three listed, row 2.
  // An empty list would give -1, hence the check.
  if (!rows.isEmpty()) ui::ChooseRow(w.objectTable, int(rows.size()) - 1);
}

// Compares record numbers, not the typed text, so an object found by its asset number and again by
// its object number counts as the same one. This keeps a movement from getting two lines for one
// object.
bool Listed(const W& w, qint64 record) {
  return std::any_of(w.objects.cbegin(), w.objects.cend(),
                     [record](const ListedObject& object) { return object.record == record; });
}

// Lists the asset `record` unless it is listed already; false when there is no such asset.
bool AddRecord(W& w, qint64 record) {
  // An object listed already counts as success, so scanning a label twice brings no error and no
  // second row.
  if (Listed(w, record)) return true;
  store::Database& db = shell::App().DatabaseId;
  const std::optional<store::AssetRow> asset = store::ReadAssetRow(db, QString::number(record));
  if (!asset) return false;
  // The object number and the normal location come from this second read; the asset row supplies
  // the number, name and present location.
  const records::ObjectRecord object = records::ReadObjectRecord(db, record);
  ListedObject listed{record,
                      asset->value(store::col::AssetNo),
                      object.objectNumber,
                      asset->value(store::col::AssetName),
                      asset->value(store::col::Location),
                      object.normalLocation};
  // An object without a normal location is never away. With normal location STORE and location
  // WORKSHOP the flag is true; with STORE in both it is false.
  listed.away = !listed.normalLocation.isEmpty() && listed.normalLocation != listed.location;
  w.objects.append(listed);
  return true;
}

// The movement the boxes describe; nullopt, with the message and the focus in the box, when a
// box is not filled as a movement needs.
std::optional<records::Movement> MovementOfBoxes(W& w, const QString& reason) {
  const std::optional<records::Date> on = shell::TypedDate(w.date);
  if (!on) {
    shell::ShowMessage(QStringLiteral("Invalid Date In"));
    w.date.box->setFocus();
    return std::nullopt;
  }
  // Stays nullopt when the box is blank or holds only spaces, since a planned return is optional.
  // Once something is typed, it must be a date or the whole movement is refused.
  std::optional<records::Date> back;
  if (!w.plannedReturn.box->text().trimmed().isEmpty()) {
    back = shell::TypedDate(w.plannedReturn);
    if (!back) {
      shell::ShowMessage(QStringLiteral("Invalid Date In"));
      w.plannedReturn.box->setFocus();
      return std::nullopt;
    }
  }
  // The reason comes from the caller and not from the reason box, because Return To Normal
  // Location records its own fixed reason whatever the box shows.
  return records::Movement{.movedOn = *on,
                           .reason = reason,
                           .note = w.noteBox->text().trimmed(),
                           .movedBy = w.movedByBox->text().trimmed(),
                           .authorisedBy = w.authorisedByBox->text().trimmed(),
                           .plannedReturn = back};
}

// The common end of both kinds of save. On failure it returns early and leaves the list and the
// boxes as they are, so the same movement can be saved again. `skipped` counts the objects
// ReturnToNormal left out; SaveMove passes 0.
void Saved(W& w, const records::MoveResult& result, int skipped) {
  if (!result.ok) {
    shell::ShowMessage(QStringLiteral("Movement Has Failed To Be Saved In The Database"));
    w.scanBox->setFocus();
    return;
  }
  if (result.moved == 0) {
    shell::ShowMessage(QStringLiteral("Every Listed Asset/Item Is There Already\tNothing Moved"));
  } else {
    QString text = QStringLiteral("Movement [ ") + result.reference +
                   QStringLiteral(" ] Has Been Saved In The Database\tMoved  ") +
                   QString::number(result.moved) + QStringLiteral("  Asset/Items");
    // With five listed and two of them lacking a normal location, `skipped` is 2 and the second
    // sentence is added, so the person knows why fewer were moved than listed.
    if (skipped > 0) {
      text +=
          QStringLiteral("\r") + QString::number(skipped) +
          QStringLiteral("  Listed Asset/Items Have No Normal Location And Stay Where They Are");
    }
    shell::ShowMessage(text);
  }
  // Cleared also when nothing moved, so the same batch is not saved twice and leaving asks
  // nothing. The destination, date, names and note keep their values for the next batch.
  w.objects.clear();
  ShowObjects(w);
  w.scanBox->setFocus();
}

// True means there is nothing to save and the person has been told; both saves stop on it before
// they look at the other boxes.
bool NothingListed(W& w) {
  if (!w.objects.isEmpty()) return false;
  shell::ShowMessage(QStringLiteral("No Asset/Items Listed To Move"));
  w.scanBox->setFocus();
  return true;
}

void SaveMove(W& w) {
  if (NothingListed(w)) return;
  // The Move To box starts with an empty entry, so a destination has to be chosen on purpose; this
  // check stops a save without one.
  const QString destination = w.destinationBox->currentText();
  if (destination.isEmpty()) {
    shell::ShowMessage(QStringLiteral("Must Select a Location From List"));
    w.destinationBox->setFocus();
    return;
  }
  const std::optional<records::Movement> movement = MovementOfBoxes(w, w.reasonBox->currentText());
  if (!movement) return;
  QList<records::MoveLine> lines;
  // One line for each object, all with the same destination. Objects that are there already are
  // not filtered out here.
  for (const ListedObject& object : w.objects) lines.append({object.record, destination});
  Saved(w, records::RecordMovement(shell::App().DatabaseId, *movement, lines), 0);
}

// Takes no notice of the Move To and Reason boxes: each object gets its own destination and the
// reason is fixed. The dates, the names and the note still come from the boxes.
void ReturnToNormal(W& w) {
  if (NothingListed(w)) return;
  const std::optional<records::Movement> movement =
      MovementOfBoxes(w, records::kReasonReturnToNormal);
  if (!movement) return;
  store::Database& db = shell::App().DatabaseId;
  QList<records::MoveLine> lines;
  int skipped = 0;
  for (const ListedObject& object : w.objects) {
    // Read afresh: the normal place may have been set since the object was listed.
    const QString normal = records::ReadObjectRecord(db, object.record).normalLocation;
    if (normal.isEmpty()) {
      ++skipped;
    } else {
      lines.append({object.record, normal});
    }
  }
  Saved(w, records::RecordMovement(db, *movement, lines), skipped);
}

// The two list windows answer through the application state: the sort choice is read from
// SortLabel and the chosen asset from SelectedRecord. An empty SortLabel skips the selection list
// altogether.
void PickFromList(W& w) {
  shell::AppState& app = shell::App();
  listings::ChooseSortCriterion();
  if (!app.SortLabel.isEmpty()) {
    listings::SelectAsset();
    bool number = false;
    // SelectedRecord is text; an empty or non-numeric one sets `number` to false, and then nothing
    // is added.
    const qint64 record = app.SelectedRecord.toLongLong(&number);
    if (number && record > 0 && AddRecord(w, record)) ShowObjects(w);
  }
  w.scanBox->setFocus();
}

// Without a picked date the box keeps what it had; the focus goes to the box either way.
void PickDate(W& w, const shell::DateBox& box) {
  if (const std::optional<records::Date> picked = preferences::PickDate(w.window.frame)) {
    shell::ShowDate(box, *picked);
  }
  box.box->setFocus();
}

}  // namespace

bool AddTypedNumber(MoveWindow& w, const QString& typed) {
  const QString number = typed.trimmed();
  // Enter in an empty scan box ends up here: false, but without a message.
  if (number.isEmpty()) return false;
  const std::optional<qint64> record =
      records::RecordOfTypedNumber(shell::App().DatabaseId, number);
  // Two failures share one message: the number leads to no record, or the record has no asset row.
  // A number already listed is neither, because AddRecord returns true for it.
  if (!record || !AddRecord(w, *record)) {
    shell::ShowError(QStringLiteral("Asset/Item Or Object Number [ ") + number +
                     QStringLiteral(" ] Is Not On File"));
    return false;
  }
  ShowObjects(w);
  return true;
}

// Appends the placed objects as the query returns them, without AddRecord's reads for each one. If
// three are at the location and one of them is listed, two are added and 2 is returned.
int AddObjectsAt(MoveWindow& w, const QString& location) {
  int added = 0;
  store::Database& db = shell::App().DatabaseId;
  for (const records::PlacedObject& placed : records::ObjectsAtLocation(db, location)) {
    if (Listed(w, placed.record)) continue;
    w.objects.append(placed);
    ++added;
  }
  ShowObjects(w);
  return added;
}

void OpenMoveWindow(MoveWindow& w) {
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  MOVE ASSET/ITEMS >>>"),
       .width = 780,
       .height = 580,
       .help = true,
       .prompt = QStringLiteral(">>>>> Type Or Scan Asset/Item Numbers, Then Choose Where They Go"),
       .objectName = QStringLiteral("moveWindow")});
  static const shell::LabelSpec kLabels[] = {
      {"Asset/Item #", {10, 15, 100, 20}}, {"Asset/Items To Move", {10, 45, 200, 20}},
      {"Move To", {10, 320, 110, 20}},     {"Date Moved", {420, 320, 100, 20}},
      {"Reason", {10, 355, 110, 20}},      {"Planned Return", {420, 355, 100, 20}},
      {"Moved By", {10, 390, 110, 20}},    {"Authorised By", {10, 425, 110, 20}},
      {"Note", {10, 460, 110, 20}},
  };
  shell::TextLabels(w.window, kLabels);
  w.scanBox = shell::InputBox(w.window, {120, 10, 240, 25}, {.maxLength = 40});
  w.scanBox->setObjectName(QStringLiteral("scanBox"));
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kListButtons));
  w.objectTable = shell::Table(
      w.window, {10, 65, 760, 240}, QStringLiteral("Asset/Items To Move"),
      {QStringLiteral("Asset#"), QStringLiteral("Object#"), QStringLiteral("Asset/Item Name"),
       QStringLiteral("Now At"), QStringLiteral("Normal Location")});
  w.objectTable->setObjectName(QStringLiteral("objectTable"));
  // The empty first entry means no location is chosen when the window opens; SaveMove refuses it.
  w.destinationBox = shell::ComboBox(w.window, {120, 315, 280, 25}, QStringLiteral("Move To"),
                                     QStringList{QString()} + LocationNames());
  w.destinationBox->setObjectName(QStringLiteral("destinationBox"));
  w.date = shell::AddDateBox(w.window, {.name = "dateMovedBox",
                                        .box = {530, 315, 90, 25},
                                        .buttonName = "datePickerButton",
                                        .buttonCaption = "&1",
                                        .button = {620, 315, 25, 25},
                                        .pickCommand = kDatePicker,
                                        .toolTip = "Date Picker",
                                        .altKey = Qt::Key_1});
  w.reasonBox = shell::ComboBox(w.window, {120, 350, 280, 25}, QStringLiteral("Reason"),
                                records::MovementReasons());
  w.reasonBox->setObjectName(QStringLiteral("reasonBox"));
  w.plannedReturn = shell::AddDateBox(w.window, {.name = "plannedReturnBox",
                                                 .box = {530, 350, 90, 25},
                                                 .buttonName = "returnDatePickerButton",
                                                 .buttonCaption = "&2",
                                                 .button = {620, 350, 25, 25},
                                                 .pickCommand = kReturnDatePicker,
                                                 .toolTip = "Date Picker",
                                                 .altKey = Qt::Key_2});
  // The pointer to member lets one helper create each of the three text boxes and store it in its
  // own field of w.
  const auto textBox = [&w](QLineEdit* W::*member, const char* name, int y, int width, int limit) {
    w.*member = shell::InputBox(w.window, {120, y, width, 25}, {.maxLength = limit});
    (w.*member)->setObjectName(QLatin1String(name));
  };
  textBox(&W::movedByBox, "movedByBox", 385, 280, 40);
  textBox(&W::authorisedByBox, "authorisedByBox", 420, 280, 40);
  textBox(&W::noteBox, "noteBox", 455, 650, 75);
  shell::AddButtons(w, std::span<const shell::ButtonSpec<W>>(kButtons));
  // Only the command id is posted; the text itself waits in w.scans. The lambda holds w by
  // reference, so the struct must outlive the scan box and must not be moved to another address.
  QObject::connect(w.scanBox, &QLineEdit::returnPressed, w.scanBox, [&w] {
    w.scans.append(w.scanBox->text());
    w.scanBox->clear();
    ui::Post({ui::EventKind::Command, w.window.frame, kScan});
  });
  shell::ShowDate(w.date, shell::WorkingDay());
  // Nothing of a movement is typed into the boxes the leave question compares: what matters on
  // leaving is the list not yet moved.
  shell::SetSnapshotControls(kMoveWindowKey, {});
  shell::ShowStandardWindow(w.window, w.scanBox);
}

void RunMoveWindow(MoveWindow& w) {
  shell::BeginChangeDetection(kMoveWindowKey);
  const shell::LeaveCheck leave{
      .key = kMoveWindowKey, .entryCheck = [&w] {
        // Answers whether the window may be left: at once with an empty list, otherwise only after
        // a Yes. A No puts the focus back in the scan box.
        if (w.objects.isEmpty()) return true;
        const bool leave = shell::Confirm(QStringLiteral("Listed Asset/Items Have Not Been Moved\r"
                                                         "Leave Without Moving Them?")) == ui::kYes;
        if (!leave) w.scanBox->setFocus();
        return leave;
      }};
  shell::RunLeaveCheckedWindow(w.window, kExit, leave, [&](const ui::Event& e) {
    switch (e.id) {
      case shell::kHelpCommand:
        help::RunHelpCommand(QLatin1String(kMoveHelpSubject));
        w.scanBox->setFocus();
        break;
      case kScan:
        // A scanner types the number and Enter; the box keeps the focus for the next one.
        while (!w.scans.isEmpty()) AddTypedNumber(w, w.scans.takeFirst());
        w.scanBox->setFocus();
        break;
      case kPick:
        PickFromList(w);
        break;
      case kAtLocation: {
        const QString location = lookups::PickLocation();
        if (!location.isEmpty()) AddObjectsAt(w, location);
        w.scanBox->setFocus();
        break;
      }
      case kRemove: {
        const int row = ui::ChosenRow(w.objectTable);
        // The row serves directly as the index into w.objects. A row outside the list, such as a
        // negative one, removes nothing.
        if (row >= 0 && row < w.objects.size()) {
          w.objects.removeAt(row);
          ShowObjects(w);
        }
        w.objectTable->setFocus();
        break;
      }
      case kDatePicker:
        PickDate(w, w.date);
        break;
      case kReturnDatePicker:
        PickDate(w, w.plannedReturn);
        break;
      case kSave:
        SaveMove(w);
        break;
      case kReturnToNormal:
        ReturnToNormal(w);
        break;
      default:
        break;
    }
    return false;
  });
}

void MoveAssets() {
  MoveWindow w;
  OpenMoveWindow(w);
  RunMoveWindow(w);
}

}  // namespace movements
