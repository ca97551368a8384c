/*
 * Provides two windows for simple lists of names: one to enter a name, one to pick from those
 * stored. Both are driven by a LookupList, which supplies the table, limits, captions and
 * messages, so categories and locations share all the window code. The entry window adds names
 * through AddLookupName and opens the pick list through PickName, which returns the chosen name or
 * an empty string. Each window keeps a pointer to its LookupList, so the list has to outlive it.
 */
#include "lookups/lookup_lists.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "help/help_view.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "store/columns.h"
#include "store/lookup_rows.h"
#include "ui/events.h"

namespace lookups {
namespace {

// kSelect belongs to the pick list; the other four are the commands of the entry window.
enum { kNew = 1, kAdd, kList, kExit, kSelect };

}  // namespace

// The list is built on the first call and lives until the program ends, so windows can hold its
// address. Names are limited to 20 characters and put in upper case. The limit of 40 names is also
// spelt out in the message in AddLookupName, so the two have to change together.
const LookupList& Categories() {
  static const LookupList list{
      .table = &store::CategoriesTable(),
      .mostNames = 40,
      .longestName = 20,
      .upperCase = true,
      .helpSubject = QStringLiteral("CATEGORY"),
      .windowTitle = QStringLiteral("  ENTER/VIEW HISTORICAL/MUSEUM CATEGORIES >>>"),
      .windowWidth = 450,
      .windowPrompt = QStringLiteral(">>>>> Enter/View Zovizavuro/Museum Categories"),
      .nameCaption = QStringLiteral("Category Name-->"),
      .nameLabelWidth = 100,
      .nameBoxWidth = 260,
      .buttonsX = {20, 120, 210, 360},
      .newTip = "New Category",
      .addTip = "Add Category to File",
      .listTip = "List Categories",
      .windowName = "categoriesWindow",
      .pickName = "categoryPickList",
      .addedText = QStringLiteral("New Zovizavuro Category Added to Database"),
      .duplicateText = QStringLiteral("Duplicated Zovizavuro Category...Not Added to Database"),
      .pickTitle = QStringLiteral("  HISTORICAL/MUSEUM CATEGORY LISTING >>>"),
      .pickPrompt = QStringLiteral("---> Select a Category Name or Exit"),
      .pickInstruction =
          QStringLiteral("Single Click a Category Name (or Arrow Keys Then Press ENTER)."),
      .pickQuery = QStringLiteral(" SELECT * FROM categories ORDER BY ") + store::col::CategoryName,
      .confirmNoun = QStringLiteral("Category"),
  };
  return list;
}

// Works like Categories, but mostNames is 0, which turns off the limit on the number of names, and
// names may be 40 characters long and keep their case. The wider box needs a wider window and its
// own button positions.
const LookupList& Locations() {
  static const LookupList list{
      .table = &store::LocationsTable(),
      .mostNames = 0,
      .longestName = 40,
      .upperCase = false,
      .helpSubject = QStringLiteral("LOCATION"),
      .windowTitle = QStringLiteral("  ENTER/VIEW HISTORICAL/MUSEUM LOCATIONS >>>"),
      .windowWidth = 600,
      .windowPrompt = QStringLiteral(">>>>> Enter/View Zovizavuro/Museum Locations"),
      .nameCaption = QStringLiteral("Location Name-->"),
      .nameLabelWidth = 150,
      .nameBoxWidth = 410,
      .buttonsX = {90, 190, 280, 430},
      .newTip = "New Location",
      .addTip = "Add Location to File",
      .listTip = "List Locations",
      .windowName = "locationsWindow",
      .pickName = "locationPickList",
      .addedText = QStringLiteral("New Zovizavuro Location Added to Database"),
      .duplicateText = QStringLiteral("Duplicated Zovizavuro Location...Not Added to Database"),
      .pickTitle = QStringLiteral("  HISTORICAL/MUSEUM LOCATIONS LISTING >>>"),
      .pickPrompt = QStringLiteral("---> Select a Location Name or Exit"),
      .pickInstruction =
          QStringLiteral("Single Click a Location Name (or Arrow Keys Then Press ENTER)."),
      .pickQuery = QStringLiteral(" SELECT * FROM locations ORDER BY ") + store::col::LocationName,
      .confirmNoun = QStringLiteral("Location"),
  };
  return list;
}

// Builds the entry window from the list's settings and stores the list's address in w, where
// AddLookupName and RunLookupWindow look for it.
void OpenLookupWindow(LookupWindow& w, const LookupList& list) {
  w.list = &list;
  w.window = shell::OpenStandardWindow({.title = list.windowTitle,
                                        .width = list.windowWidth,
                                        .height = 140,
                                        .help = true,
                                        .prompt = list.windowPrompt,
                                        .objectName = QLatin1String(list.windowName)});
  shell::TextLabel(w.window, {10, 15, list.nameLabelWidth, 20}, list.nameCaption);
  w.nameBox = shell::InputBox(w.window, {170, 15, list.nameBoxWidth, 25},
                              {.upper = list.upperCase, .maxLength = list.longestName});
  w.nameBox->setObjectName(QStringLiteral("nameBox"));
  // The left edges of New, Add, List and Exit, in that order. For categories New starts at 20 and
  // is 80 wide, so it ends at 100, leaving 20 before Add at 120.
  const int* x = list.buttonsX;
  // Not static, because the positions and tips differ from one list to the other.
  const shell::ButtonSpec<LookupWindow> buttons[] = {
      {&LookupWindow::newButton,
       "newButton",
       "&New",
       {x[0], 50, 80, 25},
       kNew,
       list.newTip,
       Qt::Key_N},
      {&LookupWindow::addButton,
       "addButton",
       "&Add",
       {x[1], 50, 70, 25},
       kAdd,
       list.addTip,
       Qt::Key_A},
      {&LookupWindow::listButton,
       "listButton",
       "&List",
       {x[2], 50, 80, 25},
       kList,
       list.listTip,
       Qt::Key_L},
      {&LookupWindow::exitButton,
       "exitButton",
       "&Exit",
       {x[3], 50, 70, 25},
       kExit,
       "Close & Exit",
       Qt::Key_E},
  };
  shell::AddButtons<LookupWindow>(w, buttons);
  shell::ShowStandardWindow(w.window, w.nameBox);
}

// Stores the name in the box, checking the limit first, then for an empty box, then letting the
// database judge duplicates. The box keeps its text whatever the outcome.
void AddLookupName(LookupWindow& w) {
  const LookupList& list = *w.list;
  store::Database& db = shell::App().DatabaseId;
  // With 39 names stored another is let through and makes 40; with 40 it is refused. A list whose
  // mostNames is 0 skips the count altogether.
  if (list.mostNames > 0 && store::CountNames(db, *list.table) >= list.mostNames) {
    shell::ShowError(QStringLiteral("Only [40] Category Items Allowed..Not Added to Database"),
                     ui::Icon::Stop);
    return;
  }
  const QString name = w.nameBox->text();
  if (name.isEmpty()) {
    shell::ShowError(QStringLiteral("Cannot Save Blank Names"));
    return;
  }
  const store::ChangeResult result = store::InsertName(db, *list.table, name);
  if (result.ok) {
    shell::ShowMessage(list.addedText);
  } else if (store::IsUniqueViolation(result)) {
    shell::ShowError(list.duplicateText);
  } else {
    return;  // any other failure stays silent, as the name was not stored
  }
  w.nameBox->setFocus();
}

// Handles the entry window's commands until it is closed. The handled commands end with the focus
// back in the name box, ready for the next entry.
void RunLookupWindow(LookupWindow& w) {
  const LookupList& list = *w.list;
  w.nameBox->setFocus();
  shell::RunWindowLoop(w.window, kExit, [&](const ui::Event& e) {
    switch (e.id) {
      case shell::kHelpCommand:
        help::RunHelpCommand(list.helpSubject);
        break;
      case kNew:
        w.nameBox->clear();
        break;
      case kAdd:
        AddLookupName(w);
        break;
      case kList: {
        const QString name = PickName(list);
        // An empty result means that nothing was picked, so the text already in the box is left
        // alone.
        if (!name.isEmpty()) w.nameBox->setText(name);
        break;
      }
      // Returns before the focus line below, so events that are not commands of this window do not
      // move the focus.
      default:
        return false;
    }
    w.nameBox->setFocus();
    return false;
  });
}

// Builds the pick list window but leaves its list empty; RunPickList reads the names in.
void OpenPickList(PickListWindow& w, const LookupList& list) {
  w.list = &list;
  w.window = shell::OpenStandardWindow({.title = list.pickTitle,
                                        .width = 500,
                                        .height = 460,
                                        .help = true,
                                        .prompt = list.pickPrompt,
                                        .objectName = QLatin1String(list.pickName)});
  shell::TextLabel(w.window, {10, 10, 490, 20}, list.pickInstruction);
  shell::TextLabel(w.window, {10, 40, 490, 20},
                   QStringLiteral("Click [X] Close Box or ALT+F4 to Return With NO Selection."));
  w.nameList = shell::ListBox(w.window, {10, 75, 480, 320}, true);
  w.nameList->setObjectName(QStringLiteral("nameList"));
  // A left click and the Enter key both post kSelect, so RunPickList has a single command to wait
  // for.
  ui::PostLeftPresses(w.window, w.nameList, kSelect);
  shell::EnterShortcut(w.window, kSelect);
  shell::ShowStandardWindow(w.window, w.nameList);
}

// Fills the list, waits for a choice, destroys the window and returns the chosen name. The window
// has to be opened again before another run.
QString RunPickList(PickListWindow& w) {
  w.nameList->addItems(
      store::ReadNames(shell::App().DatabaseId, *w.list->table, w.list->pickQuery));
  // Comes after the names are added, as there is no first item to focus before that.
  shell::FocusFirst(w.nameList);
  const LookupList& list = *w.list;
  // The pick loop asks for confirmation using the list's own noun; a category named COINS gives
  // "Category [ COINS ] Selected ?.".
  const shell::Pick pick = shell::RunPickLoop(
      {.frame = w.window.frame,
       .list = w.nameList,
       .pickCommand = kSelect,
       .help = [&list] { help::RunHelpCommand(list.helpSubject); },
       .question = [&list](const QString& name) -> QString {
         return list.confirmNoun + QStringLiteral(" [ ") + name + QStringLiteral(" ] Selected ?.");
       }});
  // Closing without a choice gives an empty string, which callers have to test for before using
  // the name.
  QString result = pick.picked ? pick.text : QString();
  ui::DestroyWindow(w.window);
  return result;
}

// Opens and runs a pick list in one call, so the caller handles only the returned name and no
// window.
QString PickName(const LookupList& list) {
  PickListWindow w;
  OpenPickList(w, list);
  return RunPickList(w);
}

}  // namespace lookups
