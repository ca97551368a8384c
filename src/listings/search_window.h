#pragma once
// The two small search windows, find and location search: a caption, one box, Search and Exit
// (and, for locations, a button for the pick list). A search is accepted when its text is not
// empty; the accepted text is left in SearchText.

#include <QString>
#include <functional>

#include "ui/window.h"

class QLineEdit;
class QPushButton;

namespace listings {

struct SearchWindow {
  ui::Window window;
  QLineEdit* box = nullptr;
  QPushButton* listButton = nullptr;  // location search only
  QPushButton* searchButton = nullptr;
  QPushButton* exitButton = nullptr;
};

struct SearchWindowSpec {
  QString title;
  int width = 0;
  QString prompt;
  QString objectName;
  QString boxName;
  int boxWidth = 0;
  ui::InputOptions boxOptions;
  bool listButton = false;
  int exitX = 0;
  QString helpSubject;
  QString emptyMessage;
  bool buttonTrims = false;                 // which way of searching removes the blanks at the ends
  std::function<void(SearchWindow&)> list;  // the pick list button and Alt+L
};

void OpenSearchWindow(SearchWindow& w, const SearchWindowSpec& spec);
// SearchText <- "" at the start, the accepted text when a search passes; RecordsExist is the
// check's flag.
void RunSearchWindow(SearchWindow& w, const SearchWindowSpec& spec);
// Refuses an empty SearchText with `message`, focusing the box; RecordsExist says whether it
// passed.
void CheckSearchText(SearchWindow& w, const QString& message);

}  // namespace listings
