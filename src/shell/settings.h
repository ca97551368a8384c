#pragma once
// The settings row turned into the shared state, and back.

class QLineEdit;

namespace shell {

// Colours, font type and society name from the settings row into AppState; the toolkit's
// default colours when there is no row.
void LoadSettings();

// The six boxes of the colours window.
struct SettingsBoxes {
  QLineEdit* windowColour = nullptr;
  QLineEdit* readOnlyColour = nullptr;
  QLineEdit* inputBoxColour = nullptr;
  QLineEdit* listColour = nullptr;
  QLineEdit* textItemColour = nullptr;
  QLineEdit* fontType = nullptr;
};

// Fills the boxes from the settings row (SettingsRecordId) and focuses the font type box.
void ShowSettings(const SettingsBoxes& boxes);

// Stores the boxes: inserts the row when there is none, updates record 1 otherwise. Shows the
// outcome, sets DataChanged and focuses the font type box.
void SaveSettings(const SettingsBoxes& boxes);

// " HISTORICAL/MUSEUM ASSET/ITEMS MAIN WINDOW >>>" or the society's own title.
void BuildMainWindowTitle();

}  // namespace shell
