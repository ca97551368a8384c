#pragma once
// Keeps a second copy of the program from starting. The guard is a lock the kernel holds for the
// process, so it ends with the process, however that ends.

namespace app {

// Takes the guard named "ZaDiredezera" for this user. False when another copy holds it (or it
// cannot be taken at all); the program then ends at once.
bool AcquireInstanceGuard();

// Lets the guard go; ownership would end with the process anyway.
void ReleaseInstanceGuard();

}  // namespace app
