/*
 * Adapts the shell's pick loop to the listing windows: Enter and left presses become kPickCommand,
 * the number the loop is told to take as a pick, so the input must be wired before the loop runs.
 */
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
  // The help callback holds helpSubject by reference, which stays valid because the loop ends
  // before this call returns.
  return shell::RunPickLoop({.frame = w.frame,
                             .list = list,
                             .pickCommand = kPickCommand,
                             .help = [&helpSubject] { help::RunHelpCommand(helpSubject); },
                             .question = question,
                             .clicksNeedFocus = false,
                             .icon = ui::Icon::Warning});
}

}  // namespace listings
