#include "preferences/society_name.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "shell/app_state.h"
#include "shell/change_detection.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/window_conventions.h"
#include "store/settings_row.h"
#include "ui/events.h"

namespace preferences {
namespace {

enum { kSave = 1, kExit };

constexpr int kNameLimit = 60;  // the most characters the box takes while typing

// Without a settings row the name would be reported stored and be gone at the next start: the
// row is made with the start colours by name and the normal font, which is what a register that
// has never had a row starts with.
bool EnsureSettingsRow() {
  shell::AppState& app = shell::App();
  if (store::CountSettingsRows(app.DatabaseId) != 0) return true;
  return store::InsertSettingsRow(
             app.DatabaseId, {QStringLiteral("PALE GRAY"), QStringLiteral("PALE BLUE"),
                              QStringLiteral("PALE GRAY"), QStringLiteral("PALE YELLOW"),
                              QStringLiteral("PALE YELLOW"), QStringLiteral("NORMAL"), QString()})
      .ok;
}

// After a save, the name saved is the new baseline: later edits are asked about on leaving.
void StartAfresh() {
  shell::StartAfreshAfterSave(kSocietyNameWindowKey);
}

}  // namespace

void OpenSocietyNameWindow(SocietyNameWindow& w) {
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  ENTER/EDIT HISTORICAL SOCIETY/MUSEUM NAME >>>"),
       .width = 700,
       .height = 130,
       .prompt = QStringLiteral(">>>>> Enter/Edit Zovizavuro Society Name or Exit"),
       .objectName = QStringLiteral("societyNameWindow")});
  shell::TextLabel(w.window, {10, 15, 100, 20}, QStringLiteral("Society Name"));
  w.nameBox =
      shell::InputBox(w.window, {120, 10, 570, 25}, {.upper = true, .maxLength = kNameLimit});
  w.nameBox->setObjectName(QStringLiteral("societyNameBox"));
  // Save is pressed with Alt+A.
  static const shell::ButtonSpec<SocietyNameWindow> kButtons[] = {
      {nullptr, "saveButton", "&Save", {160, 60, 80, 25}, kSave, "Save to Database", Qt::Key_A},
      {nullptr, "exitButton", "&Exit", {360, 60, 70, 25}, kExit, "Exit/Close Window", Qt::Key_E},
  };
  shell::AddButtons<SocietyNameWindow>(w, kButtons);
  shell::SetSnapshotControls(kSocietyNameWindowKey, {w.nameBox});
  shell::ShowStandardWindow(w.window, w.nameBox);
}

void CheckSocietyName(SocietyNameWindow& w) {
  shell::AppState& app = shell::App();
  app.RecordsExist = shell::kTrue;
  if (w.nameBox->text().size() >= 3) return;
  shell::ShowMessage(QStringLiteral("Invalid Society Name [Minimum 3 Characters]"));
  w.nameBox->setFocus();
  app.RecordsExist = shell::kFalse;
}

void SaveSocietyName(SocietyNameWindow& w) {
  shell::AppState& app = shell::App();
  const QString name = w.nameBox->text();
  const bool rowReady = EnsureSettingsRow();
  app.SettingsRecordId = QStringLiteral("1");
  const store::ChangeResult result =
      store::UpdateSocietyName(app.DatabaseId, app.SettingsRecordId, name);
  if (rowReady && result.ok && result.changes > 0) {
    shell::ShowMessage(QStringLiteral("Name Has Been Entered In The Database"));
    app.DataChanged = shell::kClear;
    app.SocietyName = name;
    shell::SetMainWindowTitle(app.SocietyName +
                              QStringLiteral(" -----> ASSET/ITEMS MAIN WINDOW >>>"));
  } else {
    shell::ShowMessage(QStringLiteral("Name Has Failed To Be Entered In The Database"));
    app.DataChanged = QString();
  }
  w.nameBox->setFocus();
}

void RunSocietyNameWindow(SocietyNameWindow& w) {
  shell::AppState& app = shell::App();
  if (const auto row = store::ReadSettingsRow(app.DatabaseId, QStringLiteral("1"))) {
    app.SocietyName = row->society;
  }
  // A longer name stored by another tool (or an earlier build) is shown and kept whole: the
  // typing limit grows to it, so a save without typing stores it unchanged.
  w.nameBox->setMaxLength(std::max(kNameLimit, int(app.SocietyName.size())));
  w.nameBox->setText(app.SocietyName);
  w.nameBox->setFocus();
  shell::BeginChangeDetection(kSocietyNameWindowKey);
  const shell::LeaveCheck leave{.key = kSocietyNameWindowKey, .save = [&] {
                                  CheckSocietyName(w);
                                  if (app.RecordsExist == shell::kTrue) SaveSocietyName(w);
                                  StartAfresh();
                                  w.nameBox->setFocus();
                                  return false;
                                }};
  shell::RunLeaveCheckedWindow(w.window, kExit, leave, [&](const ui::Event& e) {
    if (e.id != kSave) return false;
    CheckSocietyName(w);
    if (app.RecordsExist == shell::kTrue) SaveSocietyName(w);
    StartAfresh();
    return false;
  });
}

}  // namespace preferences
