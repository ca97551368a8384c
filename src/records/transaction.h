#pragma once
// One step a person confirms is one transaction: its own, or the caller's when one is open (a
// dispatch writes its movement, exit and statuses inside one).

#include "store/database.h"

namespace records {

// Runs `body` inside a transaction: its own (committed when `body` succeeds, rolled back when it
// fails) or the caller's, which the caller ends.
template <typename Body>
bool RunInTransaction(store::Database& db, Body body) {
  const bool own = !store::InTransaction(db);
  if (own && !store::Update(db, QStringLiteral("BEGIN IMMEDIATE")).ok) return false;
  if (body()) {
    if (!own || store::Update(db, QStringLiteral("COMMIT")).ok) return true;
  }
  if (own) store::Update(db, QStringLiteral("ROLLBACK"));
  return false;
}

}  // namespace records
