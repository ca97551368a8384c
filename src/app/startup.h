#pragma once
// Start-up and shut-down of the program.

namespace app {

// Everything after the instance guard: shared state, database, settings, main window and its
// loop, then shut-down. Needs a QApplication. Always returns the exit code 0.
int RunProgram();

// Makes the automatic copy of a register changed during the run (Backups/), destroys what is
// left, closes the database and lets the instance guard go.
void ShutDown();

}  // namespace app
