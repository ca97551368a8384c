#pragma once
// Categories and locations: the maintenance window where names are added, and the pick list a
// name is chosen from. The two lists are twins; a LookupList says what is particular to each.

#include <QString>

#include "store/columns.h"
#include "ui/window.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace lookups {

struct LookupList {
  const store::Table* table;  // categories / locations
  int mostNames;              // 0: no limit
  int longestName;
  bool upperCase;
  QString helpSubject;
  // Maintenance window.
  QString windowTitle;
  int windowWidth;
  QString windowPrompt;
  QString nameCaption;
  int nameLabelWidth;
  int nameBoxWidth;
  int buttonsX[4];  // New, Add, List, Exit
  const char* newTip;
  const char* addTip;
  const char* listTip;
  const char* windowName;  // the maintenance window's objectName
  const char* pickName;    // the pick list's
  QString addedText, duplicateText;
  // Pick list.
  QString pickTitle;
  QString pickPrompt;
  QString pickInstruction;
  QString pickQuery;
  QString confirmNoun;  // "Category" / "Location"
};

const LookupList& Categories();
const LookupList& Locations();

struct LookupWindow {
  const LookupList* list = nullptr;
  ui::Window window;
  QLineEdit* nameBox = nullptr;
  QPushButton* newButton = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* listButton = nullptr;
  QPushButton* exitButton = nullptr;
};

struct PickListWindow {
  const LookupList* list = nullptr;
  ui::Window window;
  QListWidget* nameList = nullptr;
};

void OpenLookupWindow(LookupWindow& w, const LookupList& list);
void RunLookupWindow(LookupWindow& w);
// Adds the name in the window's name box, with the list's messages.
void AddLookupName(LookupWindow& w);

void OpenPickList(PickListWindow& w, const LookupList& list);
// Returns the confirmed name, or "" when the list was closed without one.
QString RunPickList(PickListWindow& w);

// The windows by their own names.
inline void OpenCategoriesWindow(LookupWindow& w) {
  OpenLookupWindow(w, Categories());
}
inline void RunCategoriesWindow(LookupWindow& w) {
  RunLookupWindow(w);
}
inline void OpenLocationsWindow(LookupWindow& w) {
  OpenLookupWindow(w, Locations());
}
inline void RunLocationsWindow(LookupWindow& w) {
  RunLookupWindow(w);
}

// Opens and runs a pick list; the confirmed name or "".
QString PickName(const LookupList& list);
inline QString PickCategory() {
  return PickName(Categories());
}
inline QString PickLocation() {
  return PickName(Locations());
}

}  // namespace lookups
