#include "records/asset_entries.h"

#include "records/amount.h"
#include "records/date.h"
#include "store/columns.h"

namespace records {

std::optional<EntryFailure> CheckEntries(AssetEntries& entries, bool newRecord) {
  namespace col = store::col;
  const auto fail = [](QLatin1String column, const char* message, bool clear = false) {
    return EntryFailure{column, QLatin1String(message), clear};
  };
  // Strictly dd/mm/yyyy, so that every stored date has one form; a date stored in another form
  // loads as it is and is refused only when saved again.
  if (!IsValidShownDate(entries.value(col::DateIn))) return fail(col::DateIn, "Invalid Date In");

  const QLatin1String types[] = {col::New, col::Used, col::Gift, col::Loan};
  int blanks = 0, noes = 0, yeses = 0;
  for (QLatin1String type : types) {
    const QString flag = entries.value(type);
    blanks += flag.isEmpty();
    noes += flag == QLatin1String("N");
    yeses += flag == QLatin1String("Y");
  }
  if (blanks == 4) return fail(col::New, "Blank Entries Not Allowed For Asset Type");
  if (noes == 4) return fail(col::New, "Must Enter [Y] For One Asset Type");
  if (yeses > 1) return fail(col::New, "Only 1 Asset Type Allowed As [Y]");
  if (yeses == 0) return fail(col::New, "Must Enter [Y] For One Asset Type");
  for (QLatin1String type : types) {
    if (entries.value(type) != QLatin1String("Y")) entries.insert(type, QStringLiteral("N"));
  }

  if (entries.value(col::AssetName).size() < 3) {
    return fail(col::AssetName, "Invalid Asset Name [Minimum 3 Characters]");
  }

  const QString postCode = entries.value(col::PostCode);
  if (!postCode.isEmpty() && postCode.size() <= 5 &&
      postCode.count(QLatin1Char('0')) == postCode.size()) {
    return fail(col::PostCode, "Post/Zip Codes [1 - 99999] Only", true);
  }

  if (entries.value(col::Category).isEmpty()) {
    return fail(col::Category, "Must Select a Category From List");
  }
  if (entries.value(col::Location).isEmpty()) {
    return fail(col::Location, "Must Select a Location From List");
  }

  static const struct {
    QLatin1String column;
    const char* invalid;
    const char* tooLarge;
  } amounts[] = {
      {col::InitCost, "Invalid Initial Cost", "Invalid Initial Cost Maximum [9999999.99] Allowed"},
      {col::RepCost, "Invalid Replacement Cost",
       "Invalid Replacement Cost Maximum [9999999.99] Allowed"},
      {col::InsValue, "Invalid Insured Value",
       "Invalid Insured Value Maximum [9999999.99] Allowed"},
  };
  for (const auto& amount : amounts) {
    const std::optional<QString> stored = AmountAsStored(entries.value(amount.column));
    if (!stored) return fail(amount.column, amount.invalid);
    if (stored->startsWith(QLatin1Char('-')) || ExceedsLargestAmount(*stored)) {
      return fail(amount.column, amount.tooLarge);
    }
    entries.insert(amount.column, *stored);
  }

  if (newRecord && !entries.value(col::Disposal).isEmpty()) {
    return fail(col::Disposal, "Cannot Have Disposal Details For [NEW] Asset");
  }
  return std::nullopt;
}

}  // namespace records
