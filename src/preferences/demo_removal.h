#pragma once
// Clearing out the demonstration data before real use, after three questions.

namespace preferences {

// RecordsExist "true" when the removal was asked for and done, "false" when a question was
// answered No or the removal failed (its message shown, every table as it was). After a removal
// the settings are read again, so SocietyName is the row's "[NO NAME]" name.
void DeleteDemoData();

}  // namespace preferences
