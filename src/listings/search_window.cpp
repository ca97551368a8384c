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
  if (spec.listButton) {
    w.listButton = ui::AddButton(w.window, {130 + spec.boxWidth, 10, 25, 25}, QStringLiteral("&L"),
                                 kList, QStringLiteral("List of Locations"));
    w.listButton->setObjectName(QStringLiteral("listButton"));
    shell::AltShortcut(w.window, Qt::Key_L, kList);
  }
  w.searchButton = ui::AddButton(w.window, {160, 60, 80, 25}, QStringLiteral("&Search"), kSearch,
                                 QStringLiteral("Start Searching"));
  w.searchButton->setObjectName(QStringLiteral("searchButton"));
  w.exitButton = ui::AddButton(w.window, {spec.exitX, 60, 70, 25}, QStringLiteral("&Exit"), kExit,
                               QStringLiteral("Exit/Close Window"));
  w.exitButton->setObjectName(QStringLiteral("exitButton"));
  shell::AltShortcut(w.window, Qt::Key_S, kSearch);
  shell::AltShortcut(w.window, Qt::Key_E, kExit);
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

void RunSearchWindow(SearchWindow& w, const SearchWindowSpec& spec) {
  shell::AppState& app = shell::App();
  w.box->setFocus();
  app.SearchText = QString();
  app.RecordsExist = shell::kTrue;
  for (;;) {
    const ui::Event e = ui::WaitEvent();
    if (e.kind == ui::EventKind::Close) break;
    if (e.window != w.window.frame) continue;
    if (e.id == kExit) break;
    if (e.id == shell::kHelpCommand) {
      help::RunHelpCommand(spec.helpSubject);
      w.box->setFocus();
    } else if (e.id == kList && spec.list) {
      spec.list(w);
      w.box->setFocus();
    } else if (e.id == kSearch) {
      // The two ways of searching differ in whether blanks at the ends count.
      const bool trim = (e.kind == ui::EventKind::Control) == spec.buttonTrims;
      app.SearchText = trim ? store::TrimBlanks(w.box->text()) : w.box->text();
      CheckSearchText(w, spec.emptyMessage);
      if (app.RecordsExist == shell::kTrue) break;
    }
  }
  ui::DestroyWindow(w.window);
}

}  // namespace listings
