// The checks an asset's entries pass, as plain functions: the verdict and the offending column in
// the fixed order, the strict date, the amounts' stored form, and what a passing check rewrites.

#include "records/asset_entries.h"

#include <gtest/gtest.h>

#include <functional>

#include "records/amount.h"
#include "store/columns.h"

namespace {

namespace col = store::col;

// The starting point for the checks in this file: it passes as it stands, so a refusal can come
// only from what a case changed. The other types, the amounts and the post code are left out on
// purpose, since a missing column has to pass like an empty one. Gift is the one type with Y,
// which the type cases below build on.
records::AssetEntries ValidEntries() {
  return {{col::DateIn, QStringLiteral("17/12/2026")},
          {col::Gift, QStringLiteral("Y")},
          {col::AssetName, QStringLiteral("   ")},  // three blanks are a name
          {col::Category, QStringLiteral("TOOLS")},
          {col::Location, QStringLiteral("Attic")}};
}

// Each case spoils a fresh valid set and names the one failure expected back. Where a case spoils
// two columns, the failure named shows which is looked at first: the date before the name, and the
// category before the location.
TEST(AssetEntriesTest, FirstFailureInTheFixedOrderNamesItsColumn) {
  using Change = std::function<void(records::AssetEntries&)>;
  // The returned change keeps the column and the text pointer without copying the characters, so
  // both must outlive the call. The string literals and column constants passed here do.
  const auto set = [](QLatin1String column, const char* text) -> Change {
    return [column, text](records::AssetEntries& e) { e.insert(column, QLatin1String(text)); };
  };
  // clang-format off
  const struct {
    const char* name;
    Change change;
    const char* message;  // "" for a pass
    QLatin1String column;
    // Expected clearBox, true in the table for the zero post code alone.
    bool clear;
  } cases[] = {
      {"valid", [](auto&) {}, "", QLatin1String(), false},
      {"no date and no name", [](auto& e) { e.remove(col::DateIn); e.remove(col::AssetName); }, "Invalid Date In", col::DateIn, false},
      {"bad date", set(col::DateIn, "31/04/2010"), "Invalid Date In", col::DateIn, false},
      {"all types blank", set(col::Gift, ""), "Blank Entries Not Allowed For Asset Type", col::New, false},
      {"all types N", [](auto& e) { for (auto c : {col::New, col::Used, col::Gift, col::Loan}) e.insert(c, QStringLiteral("N")); }, "Must Enter [Y] For One Asset Type", col::New, false},
      {"two Y", set(col::New, "Y"), "Only 1 Asset Type Allowed As [Y]", col::New, false},
      {"X only", set(col::Gift, "X"), "Must Enter [Y] For One Asset Type", col::New, false},
      {"short name", set(col::AssetName, "AB"), "Invalid Asset Name [Minimum 3 Characters]", col::AssetName, false},
      {"zero post code", set(col::PostCode, "00000"), "Post/Zip Codes [1 - 99999] Only", col::PostCode, true},
      {"no category", [](auto& e) { e.remove(col::Category); e.remove(col::Location); }, "Must Select a Category From List", col::Category, false},
      {"no location", set(col::Location, ""), "Must Select a Location From List", col::Location, false},
      {"cost text", set(col::InitCost, "12.345"), "Invalid Initial Cost", col::InitCost, false},
      {"cost negative", set(col::InitCost, "-5"), "Invalid Initial Cost Maximum [9999999.99] Allowed", col::InitCost, false},
      {"cost too large", set(col::InitCost, "10000000"), "Invalid Initial Cost Maximum [9999999.99] Allowed", col::InitCost, false},
      {"replacement", set(col::RepCost, "1,000"), "Invalid Replacement Cost", col::RepCost, false},
      {"insured", set(col::InsValue, "99999999"), "Invalid Insured Value Maximum [9999999.99] Allowed", col::InsValue, false},
      {"disposal on new", set(col::Disposal, "Sold"), "Cannot Have Disposal Details For [NEW] Asset", col::Disposal, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The ASSERT in this loop ends the whole test at the first mismatch, so the trace is what
    // tells which row it was.
    SCOPED_TRACE(c.name);
    // Taken anew for each case, because CheckEntries may rewrite the entries it is given.
    records::AssetEntries entries = ValidEntries();
    c.change(entries);
    // The true marks a new asset. The disposal row depends on it: the rewriting test below passes
    // false and its disposal text is accepted.
    const std::optional<records::EntryFailure> failure = records::CheckEntries(entries, true);
    // The first character of the message decides: an empty text starts with the terminating zero,
    // so that row expects no failure.
    ASSERT_EQ(failure.has_value(), *c.message != 0);
    if (!failure) continue;
    EXPECT_EQ(failure->message, QLatin1String(c.message));
    EXPECT_EQ(failure->column, c.column);
    EXPECT_EQ(failure->clearBox, c.clear);
  }
}

// The other entries are valid, so the verdict on the whole set is the verdict on the date.
// 29/02/2000 passes and 29/02/1900 does not, because a century year is a leap year only when 400
// divides it.
TEST(AssetEntriesTest, DateAcquiredIsReadStrictly) {
  // The calendar's own refusals, other separators and forms, and junk around the digits.
  const struct {
    const char* date;
    bool valid;
  } cases[] = {
      {"29/02/2012", true},   {"29/02/2000", true},  {"31/12/1999", true},
      {"01-01-2010", false},  {"01.01.2010", false}, {"01/01-2010", false},
      {"31/04/2010", false},  {"30/02/2012", false}, {"29/02/2011", false},
      {"29/02/1900", false},  {"1/1/2010", false},   {"32/01/2010", false},
      {"12/13/2010", false},  {"00/01/2010", false}, {"01/00/2010", false},
      {"ab/01/2010", false},  {"01/01/abcd", false}, {"01/01/ab1999", false},
      {"01/01/2010x", false}, {"1 /01/2010", false}, {" 1/01/2010", false},
      {"01/01/2010 ", false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    records::AssetEntries entries = ValidEntries();
    entries.insert(col::DateIn, QLatin1String(c.date));
    const std::optional<records::EntryFailure> failure = records::CheckEntries(entries, true);
    EXPECT_EQ(!failure, c.valid);
    if (failure) {
      EXPECT_EQ(failure->column, col::DateIn);
      EXPECT_EQ(failure->message, QStringLiteral("Invalid Date In"));
    }
  }
}

TEST(AssetEntriesTest, PassingChecksRewriteTypesAndAmountsIntoTheirStoredForm) {
  records::AssetEntries entries = ValidEntries();
  // Gift already holds the single Y, so this X does not count as a second type; it is rewritten to
  // N.
  entries.insert(col::New, QStringLiteral("X"));
  entries.insert(col::InitCost, QStringLiteral("0025.5"));
  entries.insert(col::Disposal, QStringLiteral("Returned to lender"));
  // The call is needed for its effect as well as its verdict: the lines below read what it wrote
  // into entries.
  ASSERT_FALSE(records::CheckEntries(entries, false)) << "an asset already stored may be disposed";
  EXPECT_EQ(entries.value(col::New), QStringLiteral("N"));
  // Used was not among the entries, so the N shows that missing types are filled in too.
  EXPECT_EQ(entries.value(col::Used), QStringLiteral("N"));
  EXPECT_EQ(entries.value(col::Gift), QStringLiteral("Y"));
  EXPECT_EQ(entries.value(col::Loan), QStringLiteral("N"));
  // Leading zeros go and the pence are filled to two digits: 0025.5 becomes 25.50.
  EXPECT_EQ(entries.value(col::InitCost), QStringLiteral("25.50"));
  EXPECT_EQ(entries.value(col::RepCost), QStringLiteral("0.00"));
  EXPECT_EQ(entries.value(col::InsValue), QStringLiteral("0.00"));
}

// Pins the stored text exactly, uneven forms included: 000 gives 0.00, but a lone point and 0.
// give .00. A minus sign passes through unchanged here; it is CheckEntries that refuses -5, with
// the message about the maximum.
TEST(AmountTest, StoredFormOfEveryAcceptedAmount) {
  const struct {
    const char* typed;
    const char* stored;  // nullptr: no amount
    // Compared for accepted amounts only, since a refused one leaves the loop before it is read.
    bool tooLarge;
  } cases[] = {
      {"", "0.00", false},
      {"000", "0.00", false},
      {"25", "25.00", false},
      {"0025", "25.00", false},
      {"25.", "25.00", false},
      {"25.5", "25.50", false},
      {"25.55", "25.55", false},
      {".5", "0.50", false},
      {"0.5", "0.50", false},
      {".55", "0.55", false},
      {"00.05", "0.05", false},
      {".", ".00", false},
      {"0.", ".00", false},
      {"9999999.99", "9999999.99", false},
      {"10000000", "10000000.00", true},
      {"-5", "-5", false},
      {"12.345", nullptr, false},
      {"1,000", nullptr, false},
      {"1.2.3", nullptr, false},
      {"5-", nullptr, false},
      {"12a", nullptr, false},
      {" 12", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<QString> stored = records::AmountAsStored(QLatin1String(c.typed));
    ASSERT_EQ(stored.has_value(), c.stored != nullptr);
    if (!stored) continue;
    EXPECT_EQ(*stored, QLatin1String(c.stored));
    // The limit is tested on the stored form, not on the typed text: 10000000.00 is over
    // 9999999.99, which itself still passes.
    EXPECT_EQ(records::ExceedsLargestAmount(*stored), c.tooLarge);
  }
}

}  // namespace
