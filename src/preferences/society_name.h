#pragma once
// The society's name: it heads the reports and the main window's title.

#include <QLatin1String>

#include "ui/window.h"

class QLineEdit;

namespace preferences {

// Change detection of the society name box.
inline constexpr QLatin1String kSocietyNameWindowKey("W9");

struct SocietyNameWindow {
  ui::Window window;
  QLineEdit* nameBox = nullptr;
};

void OpenSocietyNameWindow(SocietyNameWindow& w);
// Re-reads SOCIETY, then edits it; writes SocietyName, the main window's title, DataChanged.
void RunSocietyNameWindow(SocietyNameWindow& w);
// At least three characters, blanks counted; RecordsExist says whether it passed.
void CheckSocietyName(SocietyNameWindow& w);
// Stores the box as SOCIETY, making the settings row when there is none.
void SaveSocietyName(SocietyNameWindow& w);

}  // namespace preferences
