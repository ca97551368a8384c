#pragma once
// Start-up and shut-down of the program.

#include <QString>

namespace app {

// Everything after the instance guard: shared state, database, settings, main window and its
// loop, then shut-down. Needs a QApplication. Always returns the exit code 0.
int RunProgram();
// What `quendale --version` prints: the name, the version with its build date, the licence.
QString VersionLine();

// The program's icon (drawn in several sizes) on every window, and the name of its desktop entry.
void SetProgramIdentity();

// When no single-copy lock could be taken anywhere, a second copy could run on the same register
// unseen: says so and returns the exit code 1, without touching the register.
int RefuseUnguardedStart();

// Makes the automatic copy of a register changed during the run (Backups/), destroys what is
// left, closes the database and lets the instance guard go.
void ShutDown();

}  // namespace app
