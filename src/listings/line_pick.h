#pragma once
// The loop of the listing windows a row is picked from (criteria, selection, find results):
// Enter or a single left click picks the selected row (a press elsewhere in the window acts on
// the row already selected) once the question is answered Yes; No selects the first row again;
// Help shows the window's subject; the close box ends without a pick.

#include <QString>
#include <functional>

#include "shell/window_conventions.h"
#include "ui/window.h"

class QListView;

namespace listings {

// Command numbers the loop answers; a window adds its own above these.
inline constexpr int kPickCommand = 1;

using LinePick = shell::Pick;

// Wires Enter and the left presses of `w` to the pick.
void AddPickInput(ui::Window& w, QListView* list);

// Runs until a confirmed pick or the close box. `question` gives the text asked about a row's
// text, after doing whatever the window does before it asks.
LinePick RunLinePick(ui::Window& w, QListView* list, const QString& helpSubject,
                     const std::function<QString(const QString& text)>& question);

}  // namespace listings
