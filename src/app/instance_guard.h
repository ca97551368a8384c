#pragma once
// Keeps a second copy of the program from starting. The guard is a lock the kernel holds for the
// process, so it ends with the process, however that ends.

namespace app {

enum class GuardResult {
  Acquired,       // this copy holds the guard
  HeldByAnother,  // another running copy of this user holds it: end at once
  Unavailable,    // no safe place for a lock: run without the guard rather than not at all
};

// Takes the guard named "ZaDiredezera" for this user: a lock file in the user's runtime folder,
// or else in a folder of the user's own under the temporary folder. Neither the folder nor the
// file is followed through a symbolic link or used when another user owns it.
GuardResult AcquireInstanceGuard();

// Lets the guard go; ownership would end with the process anyway.
void ReleaseInstanceGuard();

}  // namespace app
