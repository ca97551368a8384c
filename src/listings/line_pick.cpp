#include "listings/line_pick.h"

#include <QListView>

#include "help/help_view.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "ui/events.h"

namespace listings {

void AddPickInput(ui::Window& w, QListView* list) {
  shell::EnterShortcut(w, kPickCommand);
  ui::PostLeftPresses(w, list, kPickCommand);
  ui::PostLeftPresses(w, w.client, kPickCommand);
}

LinePick RunLinePick(ui::Window& w, QListView* list, const QString& helpSubject,
                     const std::function<QString(const QString& text)>& question) {
  for (;;) {
    const ui::Event e = ui::WaitEvent();
    if (e.kind == ui::EventKind::Close) return {};
    if (e.window != w.frame) continue;
    if (e.id == shell::kHelpCommand) {
      help::RunHelpCommand(helpSubject);
      ui::FocusLines(list);
      continue;
    }
    if (e.id != kPickCommand) continue;
    const LinePick candidate{true, ui::CurrentRow(list), ui::CurrentLine(list)};
    if (shell::Confirm(question(candidate.text)) == ui::kYes) return candidate;
    ui::FocusLines(list);
  }
}

}  // namespace listings
