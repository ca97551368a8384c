#pragma once
// Keeps a second copy of the program from starting, and lets a second start bring the running
// copy forward. The guard is two locks the kernel holds for the process, so they end with the
// process, however that ends: one per user, and one on the register folder, so that two copies
// never run on one register even when they were started with different runtime or temporary
// folders, or by different users.

#include <QString>

namespace app {

enum class GuardResult {
  Acquired,       // this copy holds the guard
  HeldByAnother,  // another running copy holds it: end at once
  Unavailable,    // no lock could be taken anywhere: the program must not run unguarded
};

// Takes the guard named "ZaDiredezera". The user's lock is a lock file in the home folder's state
// folder (~/.local/state/quendale), which every copy of the user finds whatever its runtime or
// temporary folder, and also in the user's runtime folder when there is one; only when the state
// folder cannot hold it, in the runtime folder or else in a folder of the user's own under the
// temporary folder. No folder or file is followed through a symbolic link or used when another
// user owns it or the group or others may write to it. The register's lock is taken on the
// current folder itself. Unavailable only when neither lock could be taken.
GuardResult AcquireInstanceGuard();

// For the copy that found the guard held: asks the running copy, through its local socket beside
// the user's lock, to raise and activate its top window, and learns its register folder into
// `runningFolder` (left as it is when the running copy does not say). Needs a QCoreApplication;
// waits a moment at most. False when no running copy answered.
bool BringRunningCopyForward(QString* runningFolder = nullptr);
// For the copy that found the guard held and could not reach the running copy: says so, so that
// a start is never answered by nothing at all. Needs a QApplication; returns the exit code, 0.
int SayRunningCopyUnreachable();

// For the copy that holds the guard: listens on a local socket beside the user's lock, private to
// the user, and raises and activates the top window when a second start asks, answering with its
// register folder. Needs a QApplication.
void ListenForSecondStarts();

// Lets the guard go; ownership would end with the process anyway.
void ReleaseInstanceGuard();

}  // namespace app
