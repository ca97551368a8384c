#pragma once
// The display colours and font type: five colours picked from the colour list and the font
// type typed, stored in the settings row for the windows opened afterwards.

#include <QLatin1String>

#include "shell/settings.h"
#include "ui/window.h"

class QListView;
class QPushButton;

namespace preferences {

// Change detection of the five colour boxes and the font box.
inline constexpr QLatin1String kColoursWindowKey("W122");

struct ColoursWindow {
  ui::Window window;
  shell::SettingsBoxes boxes;
};

struct ColourListWindow {
  ui::Window window;
  QListView* colourList = nullptr;
  QStringList rows;
};

inline constexpr const char kColoursHelpSubject[] = "WINDOW COLOURS/FONTS";

void OpenColoursWindow(ColoursWindow& w);
// Reads and writes the settings row through ShowSettings and SaveSettings.
void RunColoursWindow(ColoursWindow& w);
// Checks the six boxes in their fixed order; RecordsExist says whether they passed.
void CheckColourEntries(ColoursWindow& w);

void OpenColourListWindow(ColourListWindow& w);
// The confirmed colour name, or "" when the list was left without one.
QString RunColourListWindow(ColourListWindow& w);

}  // namespace preferences
