#pragma once
// Running a listing statement and reading its rows by column name, so a register whose table
// has its columns in another order (written by another tool) lists the right values.

#include <QList>
#include <QString>
#include <optional>

#include "listings/listing_queries.h"
#include "store/database.h"

namespace listings {

struct ListingSource {
  explicit ListingSource(const std::optional<ListingStatement>& statement);
  // The next row into `row`; false after the last one (or when the statement failed).
  bool Next(ListingRow& row);

 private:
  std::optional<store::Query> query_;
  QList<QString ListingRow::*> members_;  // by result column; nullptr for one not read
};

}  // namespace listings
