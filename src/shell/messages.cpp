/*
 * Gives each kind of message its own fixed title and buttons on top of ui::Message; only Confirm
 * hands the answer back, so the others suit notices that need none.
 */
#include "shell/messages.h"

namespace shell {

void ShowError(const QString& text, ui::Icon icon) {
  ui::Message(QStringLiteral("ERROR >>>"), text, ui::Buttons::Ok, icon);
}

void ShowMessage(const QString& text) {
  ui::Message(QStringLiteral("MESSAGE >>>"), text, ui::Buttons::Ok, ui::Icon::Warning);
}

void ShowInformation(const QString& text) {
  ui::Message(QStringLiteral("INFORMATION >>>"), text, ui::Buttons::Ok, ui::Icon::Warning);
}

int Confirm(const QString& text, ui::Icon icon) {
  return ui::Message(QStringLiteral("CONFIRM >>>"), text, ui::Buttons::YesNo, icon);
}

}  // namespace shell
