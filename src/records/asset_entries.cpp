/*
 * Runs the checks an asset must pass before it is stored, stopping at the first failure and
 * returning its column and message, or nullopt when all pass. The entries are changed along the
 * way: type flags and amounts are put into their stored form as they pass, so a failure further
 * down can leave earlier entries already rewritten.
 */
#include "records/asset_entries.h"

#include "records/amount.h"
#include "records/date.h"
#include "store/columns.h"

namespace records {

std::optional<EntryFailure> CheckEntries(AssetEntries& entries, bool newRecord) {
  namespace col = store::col;
  // The keys made once: a QLatin1String key would become a new QString at every look.
  static const QString kDateIn(col::DateIn), kAssetName(col::AssetName), kPostCode(col::PostCode),
      kCategory(col::Category), kLocation(col::Location), kDisposal(col::Disposal);
  static const QString kTypes[] = {QString(col::New), QString(col::Used), QString(col::Gift),
                                   QString(col::Loan)};
  const auto fail = [](QLatin1String column, const char* message, bool clear = false) {
    return EntryFailure{column, QLatin1String(message), clear};
  };
  // Strictly dd/mm/yyyy, so that every stored date has one form; a date stored in another form
  // loads as it is and is refused only when saved again.
  if (!IsValidShownDate(entries.value(kDateIn))) return fail(col::DateIn, "Invalid Date In");

  // Other texts count in none of the three, so the totals need not add up to four.
  int blanks = 0, noes = 0, yeses = 0;
  for (const QString& type : kTypes) {
    const QString flag = entries.value(type);
    blanks += flag.isEmpty();
    noes += flag == QLatin1String("N");
    yeses += flag == QLatin1String("Y");
  }
  if (blanks == 4) return fail(col::New, "Blank Entries Not Allowed For Asset Type");
  if (noes == 4) return fail(col::New, "Must Enter [Y] For One Asset Type");
  if (yeses > 1) return fail(col::New, "Only 1 Asset Type Allowed As [Y]");
  // Catches mixtures the tests above let by, such as two blanks and two "N".
  if (yeses == 0) return fail(col::New, "Must Enter [Y] For One Asset Type");
  // Exactly one "Y" is left here; blanks and anything else become "N".
  for (const QString& type : kTypes) {
    if (entries.value(type) != QLatin1String("Y")) entries.insert(type, QStringLiteral("N"));
  }

  if (entries.value(kAssetName).size() < 3) {
    return fail(col::AssetName, "Invalid Asset Name [Minimum 3 Characters]");
  }

  // Refuses one to five characters that are all zeros, such as "000", and has the box emptied. An
  // empty code passes, and so does "00A".
  const QString postCode = entries.value(kPostCode);
  if (!postCode.isEmpty() && postCode.size() <= 5 &&
      postCode.count(QLatin1Char('0')) == postCode.size()) {
    return fail(col::PostCode, "Post/Zip Codes [1 - 99999] Only", true);
  }

  if (entries.value(kCategory).isEmpty()) {
    return fail(col::Category, "Must Select a Category From List");
  }
  if (entries.value(kLocation).isEmpty()) {
    return fail(col::Location, "Must Select a Location From List");
  }

  static const struct {
    QLatin1String column;
    const char* invalid;
    const char* tooLarge;
    // Built from the column by its initializer, so each row is given three values and the key is
    // made once.
    QString key = QString(column);
  } amounts[] = {
      {col::InitCost, "Invalid Initial Cost", "Invalid Initial Cost Maximum [9999999.99] Allowed"},
      {col::RepCost, "Invalid Replacement Cost",
       "Invalid Replacement Cost Maximum [9999999.99] Allowed"},
      {col::InsValue, "Invalid Insured Value",
       "Invalid Insured Value Maximum [9999999.99] Allowed"},
  };
  for (const auto& amount : amounts) {
    // For example, "12.5" becomes "12.50" and an empty text becomes "0.00", so an amount may be
    // left blank.
    const std::optional<QString> stored = AmountAsStored(entries.value(amount.key));
    if (!stored) return fail(amount.column, amount.invalid);
    // AmountAsStored returns a text with a leading minus unchanged, so negatives are turned away
    // here.
    if (stored->startsWith(QLatin1Char('-')) || ExceedsLargestAmount(*stored)) {
      return fail(amount.column, amount.tooLarge);
    }
    entries.insert(amount.key, *stored);
  }

  if (newRecord && !entries.value(kDisposal).isEmpty()) {
    return fail(col::Disposal, "Cannot Have Disposal Details For [NEW] Asset");
  }
  return std::nullopt;
}

}  // namespace records
