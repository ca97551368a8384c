/*
 * Moves the settings row between the database, the shared AppState and the boxes of the colours
 * window. LoadSettings turns the stored colour names and font type into AppState values and builds
 * the main window title from the society name, so the database has to be opened before it.
 * ShowSettings and SaveSettings exchange the row with the boxes as plain text. Saving leaves the
 * colours in AppState alone: they follow the saved row when LoadSettings runs again.
 */
#include "shell/settings.h"

#include <QLineEdit>

#include "shell/app_state.h"
#include "shell/messages.h"
#include "store/settings_row.h"

namespace shell {
namespace {

// A name that ColourByName does not know leaves the colour as it was, so one bad name in the row
// costs only that colour.
void ApplyColourName(const QString& name, ui::Colour& colour) {
  if (const auto value = ColourByName(name)) colour = *value;
}

}  // namespace

void BuildMainWindowTitle() {
  AppState& app = App();
  app.MainWindowTitle =
      app.SocietyName.isEmpty()
          ? QStringLiteral(" HISTORICAL/MUSEUM ASSET/ITEMS MAIN WINDOW >>>")
          : app.SocietyName + QStringLiteral(" -----> ASSET/ITEMS MAIN WINDOW >>>");
}

void LoadSettings() {
  AppState& app = App();
  // With no row, all five colours get the default and the normal font is loaded; SettingsRecordId
  // and SocietyName keep what they had.
  if (store::CountSettingsRows(app.DatabaseId) == 0) {
    app.ReadOnlyColourName = QStringLiteral("GRAYED");
    app.ReadOnlyColour = app.InputBoxColour = app.WindowColour = app.ListViewColour =
        app.TextItemColour = ui::kDefaultColour;
    LoadControlFont(app.NormalFontFlags);
    BuildMainWindowTitle();
    return;
  }
  app.SettingsRecordId = QStringLiteral("1");
  store::SettingsRow row;
  if (const auto found = store::ReadSettingsRow(app.DatabaseId, app.SettingsRecordId)) {
    row = *found;
    app.SocietyName = row.society;
  }
  // The comparison is exact, upper case included: any other font type loads no font here.
  if (row.fontType == QLatin1String("NORMAL")) {
    LoadControlFont(app.NormalFontFlags);
  } else if (row.fontType == QLatin1String("BOLD")) {
    LoadControlFont(app.BoldFontFlags);
  }
  ApplyColourName(row.windowColour, app.WindowColour);
  ApplyColourName(row.inputBoxColour, app.InputBoxColour);
  ApplyColourName(row.textItemColour, app.TextItemColour);
  ApplyColourName(row.listViewColour, app.ListViewColour);
  ApplyColourName(row.readOnlyColour, app.ReadOnlyColour);
  // The name is kept as stored, even when it matched no colour above.
  app.ReadOnlyColourName = row.readOnlyColour;
  BuildMainWindowTitle();
}

void ShowSettings(const SettingsBoxes& boxes) {
  AppState& app = App();
  if (const auto row = store::ReadSettingsRow(app.DatabaseId, app.SettingsRecordId)) {
    boxes.windowColour->setText(row->windowColour);
    boxes.readOnlyColour->setText(row->readOnlyColour);
    boxes.inputBoxColour->setText(row->inputBoxColour);
    boxes.listColour->setText(row->listViewColour);
    boxes.textItemColour->setText(row->textItemColour);
    boxes.fontType->setText(row->fontType);
  }
  boxes.fontType->setFocus();
}

void SaveSettings(const SettingsBoxes& boxes) {
  AppState& app = App();
  // Counted before anything is written: 0 rows means the boxes are inserted, 1 or more means
  // record 1 is updated.
  const bool insert = store::CountSettingsRows(app.DatabaseId) == 0;
  store::SettingsRow row;
  row.windowColour = boxes.windowColour->text();
  row.inputBoxColour = boxes.inputBoxColour->text();
  row.textItemColour = boxes.textItemColour->text();
  row.listViewColour = boxes.listColour->text();
  row.readOnlyColour = boxes.readOnlyColour->text();
  row.fontType = boxes.fontType->text();
  if (insert) {
    if (store::InsertSettingsRow(app.DatabaseId, row).ok) {
      ShowMessage(QStringLiteral("New Record Has Been Inserted Into The Database"));
      // kClear marks a stored row; both failure branches set an empty string instead, and the
      // boxes keep their text for another try.
      app.DataChanged = kClear;
    } else {
      ShowMessage(QStringLiteral("New Record Has Failed To Be Inserted Into The Database"));
      app.DataChanged = QString();
    }
  } else {
    app.SettingsRecordId = QStringLiteral("1");
    const store::ChangeResult result =
        store::UpdateSettingsRow(app.DatabaseId, app.SettingsRecordId, row);
    // An update that found no row 1 stored nothing, and must not say it did.
    if (result.ok && result.changes > 0) {
      ShowMessage(QStringLiteral("Record Has Been Updated In The Database"));
      app.DataChanged = kClear;
    } else {
      ShowMessage(QStringLiteral("Record Has Failed To Be Updated In The Database"));
      app.DataChanged = QString();
    }
  }
  boxes.fontType->setFocus();
}

}  // namespace shell
