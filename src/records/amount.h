#pragma once
// Money as the register keeps it: digits with two decimals after a point, no sign, no thousands
// separator, no leading zeros, at most 9999999.99.

#include <QString>
#include <optional>

namespace records {

// The stored form of an amount: two decimals, no leading zeros; a text beginning with "-" stays
// as it is. nullopt for a text that is no amount.
std::optional<QString> AmountAsStored(const QString& text);

// Whether an amount in its stored form is above 9999999.99.
bool ExceedsLargestAmount(const QString& stored);

}  // namespace records
