#include "listings/listing_source.h"

#include "shell/app_state.h"

namespace listings {

ListingSource::ListingSource(const std::optional<ListingStatement>& statement) {
  if (!statement) return;
  query_.emplace(shell::App().DatabaseId, statement->sql, statement->params);
  for (int i = 0; i < query_->ColumnCount(); ++i) positions_.insert(query_->ColumnName(i), i);
}

int ListingSource::Position(const char* column) const {
  return positions_.value(QLatin1String(column), -1);
}

}  // namespace listings
