#pragma once
// Moving every asset still held from one insurer and policy to another in one step.

#include "ui/window.h"

class QLineEdit;

namespace preferences {

struct InsurerWindow {
  ui::Window window;
  QLineEdit* oldInsurerBox = nullptr;
  QLineEdit* oldPolicyBox = nullptr;
  QLineEdit* newInsurerBox = nullptr;
  QLineEdit* newPolicyBox = nullptr;
};

void OpenInsurerWindow(InsurerWindow& w);
void RunInsurerWindow(InsurerWindow& w);
// The four boxes filled, in order; RecordsExist says whether they are.
void CheckInsurerEntries(InsurerWindow& w);
// The count, the update and the message; the boxes keep their texts.
void ChangeInsurerPolicy(InsurerWindow& w);

}  // namespace preferences
