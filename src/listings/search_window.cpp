/*
 * Builds and runs a small window that takes one line of search text. Opening lays out the box and
 * buttons from the spec; running clears the last result, then handles buttons, shortcuts and Enter
 * as numbered commands in one loop. The result passes to the caller through the shared application
 * state, in SearchText and RecordsExist.
 */
#include "listings/search_window.h"

#include <QLineEdit>
#include <QPushButton>

#include "help/help_view.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "store/text.h"
#include "ui/events.h"

namespace listings {
namespace {

enum { kList = 1, kSearch, kExit };

}  // namespace

void OpenSearchWindow(SearchWindow& w, const SearchWindowSpec& spec) {
  w.window = shell::OpenStandardWindow({.title = spec.title,
                                        .width = spec.width,
                                        .height = 150,
                                        .help = true,
                                        .prompt = spec.prompt,
                                        .objectName = spec.objectName});
  shell::TextLabel(w.window, {10, 15, 120, 20}, QStringLiteral("Find Using"));
  w.box = shell::InputBox(w.window, {130, 10, spec.boxWidth, 25}, spec.boxOptions);
  w.box->setObjectName(spec.boxName);
  // Enter in the box searches, as Alt+S does.
  QObject::connect(w.box, &QLineEdit::returnPressed, w.window.frame, [frame = w.window.frame] {
    ui::Post({ui::EventKind::Command, frame, kSearch});
  });
  // The pick list's button must stay first, because the subspan below drops exactly the first
  // entry when the spec asks for no list button.
  const shell::ButtonSpec<SearchWindow> buttons[] = {
      {&SearchWindow::listButton,
       "listButton",
       "&L",
       {130 + spec.boxWidth, 10, 25, 25},
       kList,
       "List of Locations",
       Qt::Key_L},
      {&SearchWindow::searchButton,
       "searchButton",
       "&Search",
       {160, 60, 80, 25},
       kSearch,
       "Start Searching",
       Qt::Key_S},
      {&SearchWindow::exitButton,
       "exitButton",
       "&Exit",
       {spec.exitX, 60, 70, 25},
       kExit,
       "Exit/Close Window",
       Qt::Key_E},
  };
  // Only the location search has the pick list's button.
  shell::AddButtons<SearchWindow>(w, std::span(buttons).subspan(spec.listButton ? 0 : 1));
  shell::ShowStandardWindow(w.window, w.box);
}

void CheckSearchText(SearchWindow& w, const QString& message) {
  shell::AppState& app = shell::App();
  app.RecordsExist = shell::kTrue;
  if (!app.SearchText.isEmpty()) return;
  shell::ShowMessage(message);
  app.RecordsExist = shell::kFalse;
  w.box->setFocus();
}

// A caller should judge by SearchText: after Exit without a search or a pick it is still empty,
// while RecordsExist still holds the kTrue set at the start.
void RunSearchWindow(SearchWindow& w, const SearchWindowSpec& spec) {
  shell::AppState& app = shell::App();
  w.box->setFocus();
  app.SearchText = QString();
  app.RecordsExist = shell::kTrue;
  shell::RunWindowLoop(w.window, kExit, [&](const ui::Event& e) {
    if (e.id == shell::kHelpCommand) {
      help::RunHelpCommand(spec.helpSubject);
      w.box->setFocus();
    } else if (e.id == kList && spec.list) {
      spec.list(w);
      w.box->setFocus();
    } else if (e.id == kSearch) {
      // The two ways of searching differ in whether blanks at the ends count.
      const bool trim = (e.kind == ui::EventKind::Control) == spec.buttonTrims;
      // With buttonTrims true, a Control event turns " ab " into "ab", while a Command event, such
      // as the one Enter posts, keeps the blanks; with false it is the other way round. Untrimmed,
      // a box holding only blanks is not empty and passes the check.
      app.SearchText = trim ? store::TrimBlanks(w.box->text()) : w.box->text();
      CheckSearchText(w, spec.emptyMessage);
      return app.RecordsExist == shell::kTrue;
    }
    return false;
  });
}

}  // namespace listings
