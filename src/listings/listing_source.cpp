/*
 * Runs a listing statement and resolves each result column to its ListingRow member once, so later
 * rows are copied by position; without a statement there are no rows.
 */
#include "listings/listing_source.h"

#include "shell/app_state.h"

namespace listings {

ListingSource::ListingSource(const std::optional<ListingStatement>& statement) {
  if (!statement) return;
  query_.emplace(shell::App().DatabaseId, statement->sql, statement->params);
  for (int i = 0; i < query_->ColumnCount(); ++i)
    members_ << ListingRowMember(query_->ColumnName(i));
}

bool ListingSource::Next(ListingRow& row) {
  if (!query_ || !query_->Next()) return false;
  for (int i = 0; i < members_.size(); ++i) {
    // A member that no result column fills keeps what the caller's row already held.
    if (members_[i]) row.*members_[i] = query_->Text(i);
  }
  return true;
}

}  // namespace listings
