/*
 * Lets the person set the display colours and the font type, and runs the list a colour is picked
 * from. OpenColoursWindow creates the boxes and RunColoursWindow fills them through ShowSettings;
 * pick buttons and Defaults then change only the texts in the boxes, until Add or the save on
 * leaving passes them to SaveSettings. CheckColourEntries gives its verdict through the
 * application-wide RecordsExist flag, so its callers read that flag straight after the call.
 */
#include "preferences/colours_window.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "help/help_view.h"
#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "ui/events.h"

namespace preferences {
namespace {

// The ids 1 to 5 belong to the pick buttons, and the loop tests them as a range, so they must stay
// consecutive. kDefaults follows as 6. kChoose is used by the colour list, the others by the
// colours window.
enum { kPick1 = 1, kPick5 = 5, kDefaults, kAdd, kExit, kChoose };

// The five colour boxes in the order of their pick buttons.
QList<QLineEdit*> ColourBoxes(const ColoursWindow& w) {
  // RunColoursWindow indexes this list with the command id less kPick1, so the order must match
  // the buttons: button 3 gives index 2, the input box colour.
  return {w.boxes.windowColour, w.boxes.readOnlyColour, w.boxes.inputBoxColour, w.boxes.listColour,
          w.boxes.textItemColour};
}

// After a save, what was saved is the new baseline: later edits are asked about on leaving.
void StartAfresh() {
  shell::StartAfreshAfterSave(kColoursWindowKey);
}

// Gives "" when the list was closed without a confirmed colour. RunColourListWindow destroys the
// window itself, so nothing is left to close here.
QString PickColour() {
  ColourListWindow list;
  OpenColourListWindow(list);
  return RunColourListWindow(list);
}

}  // namespace

void OpenColoursWindow(ColoursWindow& w) {
  const shell::AppState& app = shell::App();
  w.window =
      shell::OpenStandardWindow({.title = QStringLiteral("  SET DISPLAY COLOURS/FONT TYPE >>>"),
                                 .width = 500,
                                 .height = 340,
                                 .help = true,
                                 .prompt = QStringLiteral(">>>>>") + app.ReadOnlyColourName +
                                           QStringLiteral(" BOX = UNABLE To ENTER/EDIT DATA"),
                                 .objectName = QStringLiteral("coloursWindow")});
  static const shell::LabelSpec kLabels[] = {
      {"Window Background Colour", {10, 15, 180, 20}},
      {"Read Only Data Boxes", {10, 45, 180, 20}},
      {"All Data Input Boxes", {10, 75, 180, 20}},
      {"ListView Background Colour", {10, 105, 180, 20}},
      {"TextItems Background Colour", {10, 135, 200, 20}},
      {"Set Fonts [Normal/Bold]", {10, 165, 180, 20}},
      {"Colours Can Only Be Picked From a List", {10, 195, 280, 20}},
      {"Click/Select Buttons [1/2/3/4/5] To Select Colours Allowed", {10, 225, 400, 20}},
  };
  shell::TextLabels(w.window, kLabels);
  // This array, the names, the pick buttons and the first five labels are read side by side by row
  // number. A change of order in one has to be made in the others and in ColourBoxes, or a button
  // would set another box's colour.
  QLineEdit* shell::SettingsBoxes::*const colours[] = {
      &shell::SettingsBoxes::windowColour, &shell::SettingsBoxes::readOnlyColour,
      &shell::SettingsBoxes::inputBoxColour, &shell::SettingsBoxes::listColour,
      &shell::SettingsBoxes::textItemColour};
  const char* const names[] = {"windowColourBox", "readOnlyColourBox", "inputColourBox",
                               "listColourBox", "textItemColourBox"};
  // Each pick button stands before its box, in Tab order too.
  static const shell::ButtonSpec<ColoursWindow> kPicks[] = {
      {nullptr, "pickButton1", "&1", {235, 10, 25, 25}, kPick1, "Select a Colour", Qt::Key_1},
      {nullptr, "pickButton2", "&2", {235, 40, 25, 25}, kPick1 + 1, "Select a Colour", Qt::Key_2},
      {nullptr, "pickButton3", "&3", {235, 70, 25, 25}, kPick1 + 2, "Select a Colour", Qt::Key_3},
      {nullptr, "pickButton4", "&4", {235, 100, 25, 25}, kPick1 + 3, "Select a Colour", Qt::Key_4},
      {nullptr, "pickButton5", "&5", {235, 130, 25, 25}, kPick1 + 4, "Select a Colour", Qt::Key_5},
  };
  // Rows are 30 apart: row 3 puts its box at 10 + 30 * 3 = 100, level with pickButton4.
  for (int row = 0; row < 5; ++row) {
    // Each named after the colour it sets: the five tool tips read alike.
    shell::AddButton(w, kPicks[row])
        ->setAccessibleName(QStringLiteral("Select a Colour: ") + QLatin1String(kLabels[row].text));
    // Read only, because a colour may come only from the list or from Defaults; this keeps
    // mistyped colour names out of the settings.
    QLineEdit* box =
        shell::InputBox(w.window, {260, 10 + 30 * row, 140, 25}, {.readOnly = true, .upper = true});
    box->setObjectName(QLatin1String(names[row]));
    w.boxes.*colours[row] = box;
  }
  // The one box that is typed in. Its limit of 6 is the length of NORMAL, the longer of the two
  // accepted words.
  w.boxes.fontType = shell::InputBox(w.window, {260, 160, 90, 25}, {.upper = true, .maxLength = 6});
  w.boxes.fontType->setObjectName(QStringLiteral("fontTypeBox"));
  static const shell::ButtonSpec<ColoursWindow> kButtons[] = {
      {nullptr,
       "defaultsButton",
       "&Defaults",
       {10, 250, 70, 25},
       kDefaults,
       "Set Default Colours",
       Qt::Key_D},
      {nullptr, "addButton", "&Add", {160, 250, 60, 25}, kAdd, "Save Selection to File", Qt::Key_A},
      {nullptr, "exitButton", "&Exit", {320, 250, 70, 25}, kExit, "Exit/Close Window", Qt::Key_E},
  };
  shell::AddButtons<ColoursWindow>(w, kButtons);
  // Has to follow the creation of all six boxes, since it passes on their pointers.
  shell::SetSnapshotControls(kColoursWindowKey, ColourBoxes(w) << w.boxes.fontType);
  shell::ShowStandardWindow(w.window, w.boxes.fontType);
}

// Sets RecordsExist to kTrue first and back to kFalse on a failure, so an earlier verdict never
// carries over. Only the first failure is reported, in the order of the table below.
void CheckColourEntries(ColoursWindow& w) {
  shell::AppState& app = shell::App();
  app.RecordsExist = shell::kTrue;
  const struct {
    QLineEdit* box;
    const char* message;
  } empty[] = {
      {w.boxes.windowColour, "Cannot Save Empty Window Colour"},
      {w.boxes.readOnlyColour, "Cannot Save Empty Read Only Box Colour"},
      {w.boxes.inputBoxColour, "Cannot Save Empty Data Input Box Colour"},
      {w.boxes.listColour, "Cannot Save Empty ListView Colour"},
      {w.boxes.textItemColour, "Cannot Save Empty TextGadget Colour"},
      {w.boxes.fontType, "Cannot Save Empty Font Type"},
  };
  QString failure;
  for (const auto& check : empty) {
    if (check.box->text().isEmpty()) {
      failure = QLatin1String(check.message);
      break;
    }
  }
  const QString font = w.boxes.fontType->text();
  // The comparison is exact: BOLD passes, BOL does not. An empty font type has its own message
  // already, so this test is skipped for it.
  if (failure.isEmpty() && font != QLatin1String("NORMAL") && font != QLatin1String("BOLD")) {
    failure = QStringLiteral("Only [NORMAL] Or [BOLD] Font Type Allowed");
  }
  if (failure.isEmpty()) return;
  shell::ShowMessage(failure);
  app.RecordsExist = shell::kFalse;
  // The focus goes here even when a colour is missing, because the colour boxes cannot be typed
  // in.
  w.boxes.fontType->setFocus();
}

void RunColoursWindow(ColoursWindow& w) {
  shell::AppState& app = shell::App();
  app.SettingsRecordId = QStringLiteral("1");
  shell::ShowSettings(w.boxes);
  // Begun after ShowSettings, so that filling the boxes is not itself taken for an edit.
  shell::BeginChangeDetection(kColoursWindowKey);
  const shell::LeaveCheck leave{.key = kColoursWindowKey,
                                .entryCheck =
                                    [&w, &app] {
                                      CheckColourEntries(w);
                                      return app.RecordsExist == shell::kTrue;
                                    },
                                .save =
                                    [&w] {
                                      // Save first, then take the new baseline; the Add command
                                      // keeps the same order.
                                      shell::SaveSettings(w.boxes);
                                      StartAfresh();
                                      return false;
                                    }};
  shell::RunLeaveCheckedWindow(
      w.window, kExit, leave,
      [&](const ui::Event& e) {
        if (e.id == shell::kHelpCommand) {
          help::RunHelpCommand(QLatin1String(kColoursHelpSubject));
        } else if (e.id >= kPick1 && e.id <= kPick5) {
          const QString name = PickColour();
          // Button 4 has id 4, so index 3, the list colour. An empty name means nothing was
          // confirmed, and the box keeps its colour.
          if (!name.isEmpty()) ColourBoxes(w)[e.id - kPick1]->setText(name);
        } else if (e.id == kDefaults) {
          // Changes the boxes only; the defaults are not saved until Add or the save on leaving.
          for (QLineEdit* box : ColourBoxes(w)) box->setText(QStringLiteral("SYSTEM"));
          w.boxes.fontType->setText(QStringLiteral("NORMAL"));
        } else if (e.id == kAdd) {
          CheckColourEntries(w);
          if (app.RecordsExist == shell::kTrue) {
            shell::SaveSettings(w.boxes);
            StartAfresh();
          }
        }
        w.boxes.fontType->setFocus();
        return false;
      },
      [&w] { w.boxes.fontType->setFocus(); });
}

void OpenColourListWindow(ColourListWindow& w) {
  w.window =
      shell::OpenStandardWindow({.title = QStringLiteral("  SELECT WINDOW/DATA BOX COLOURS >>>"),
                                 .width = 420,
                                 .height = 320,
                                 .help = true,
                                 .prompt = QStringLiteral("---> Select a New Colour"),
                                 .objectName = QStringLiteral("colourListWindow")});
  shell::TextLabel(w.window, {10, 10, 470, 20},
                   QStringLiteral("Single Click a Colour (or Arrow Keys Then Press ENTER)."));
  shell::TextLabel(
      w.window, {10, 40, 490, 20},
      QStringLiteral("Click [X] Close Box or ALT+F4 to Return With NO Colour Selection."));
  w.colourList = shell::LineList(w.window, {10, 75, 400, 180});
  w.colourList->setObjectName(QStringLiteral("colourList"));
  // The names are appended, so w should be newly made, as it is in PickColour; opening the same
  // struct twice would list every colour twice.
  for (const shell::NamedColour& colour : shell::ColourTable()) w.rows << colour.name;
  ui::ShowLines(w.colourList, &w.rows);
  // Enter and a left press both give kChoose, so the pick loop has a single command to handle.
  shell::EnterShortcut(w.window, kChoose);
  ui::PostLeftPresses(w.window, w.colourList, kChoose);
  shell::ShowStandardWindow(w.window, w.colourList);
}

QString RunColourListWindow(ColourListWindow& w) {
  const shell::Pick pick = shell::RunPickLoop(
      {.frame = w.window.frame,
       .list = w.colourList,
       .pickCommand = kChoose,
       .help = [] { help::RunHelpCommand(QLatin1String(kColoursHelpSubject)); },
       .question = [](const QString& name) -> QString {
         return QStringLiteral("Selected Colour [ ") + name + QStringLiteral(" ] Is This Correct?");
       }});
  ui::DestroyWindow(w.window);
  // An unconfirmed pick becomes "", which RunColoursWindow takes as no change.
  return pick.picked ? pick.text : QString();
}

}  // namespace preferences
