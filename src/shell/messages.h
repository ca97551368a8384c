#pragma once
// The program's four kinds of message box, each with its title and buttons. They carry the
// warning icon unless told otherwise; the texts themselves stay where they are used.

#include <QString>

#include "ui/dialogs.h"

namespace shell {

// "ERROR >>>" with OK.
void ShowError(const QString& text, ui::Icon icon = ui::Icon::Warning);
// "MESSAGE >>>" with OK.
void ShowMessage(const QString& text);
// "INFORMATION >>>" with OK.
void ShowInformation(const QString& text);
// "CONFIRM >>>" with Yes and No; returns the answer (6 Yes, 7 No).
int Confirm(const QString& text, ui::Icon icon = ui::Icon::Warning);

}  // namespace shell
