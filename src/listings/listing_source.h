#pragma once
// Running a listing statement and reading its rows by column name, so a register whose table
// has its columns in another order (written by another tool) lists the right values.

#include <QHash>
#include <QString>
#include <optional>

#include "listings/listing_queries.h"
#include "store/database.h"

namespace listings {

struct ListingSource {
  explicit ListingSource(const std::optional<ListingStatement>& statement);
  bool Next() { return query_ && query_->Next(); }
  // Where `column` stands in the rows, -1 when the statement does not read it; look it up once.
  int Position(const char* column) const;
  // The text at `position` of the current row; "" for -1.
  QString Text(int position) const { return position < 0 ? QString() : query_->Text(position); }

 private:
  std::optional<store::Query> query_;
  QHash<QString, int> positions_;
};

}  // namespace listings
