#pragma once
// The one table that turns a sort criterion into the statement of a listing. Every listing
// statement of the program is built here: the type and disposal filters and the order come from
// the criterion number, and a category or location name only ever travels as a bound value.

#include <QString>
#include <QStringList>
#include <optional>

namespace listings {

// Which columns a listing reads.
enum class ListingKind {
  Selection,  // the selection list
  Full,       // the asset and location listings
  Values,     // the values listing
  Find,       // the find results
};

struct ListingStatement {
  QString sql;
  QStringList params;  // the category or location name, when the criterion has one
  ListingKind kind = ListingKind::Full;
};

// One asset as a listing reads it, by column name: what its kind does not read stays "".
struct ListingRow {
  QString record, deleted, assetNo, dateIn, isNew, used, gift, loan, name, sourced, category,
      location, initialCost, replacementCost, insuredValue, picture;
};
// Where the value of `column` goes in a ListingRow; nullptr for a column no listing reads.
QString ListingRow::*ListingRowMember(const QString& column);

// The twenty fixed asset criteria come first; then four for every category.
inline constexpr int kFixedCriteria = 20;
inline constexpr int kLocationCriteria = 4;

// The label of fixed criterion `number` (0 to 19), and of the rows a category contributes
// (`variant` 0 to 3).
QString FixedCriterionLabel(int number);
// The label of fixed criterion `number` as the menu and the asset window's quick list set it
// without the criteria window: the same texts, but row 2 reads "[ALL]" there. The list keeps
// its "[ALL[" as it has always shown and stored it.
QString DirectCriterionLabel(int number);
QString CategoryCriterionLabel(const QString& category, int variant);
// The label of location criterion `number` (0 to 3).
QString LocationCriterionLabel(int number);

// SortCategory from a label: the text between its first character and its first "]", without
// blanks at the ends; "" when there is no "]".
QString CategoryOfLabel(const QString& label);

// The statement of asset criterion `number` for `kind`; `category` serves numbers from 20 on.
// nullopt for a number no criterion has (below 0).
std::optional<ListingStatement> AssetCriterionStatement(ListingKind kind, int number,
                                                        const QString& category);
// The statement of location criterion `number` (0 to 3) for `location`; nullopt otherwise.
std::optional<ListingStatement> LocationCriterionStatement(ListingKind kind, int number,
                                                           const QString& location);
// Every asset by name, for find to match against: no typed text reaches the statement.
ListingStatement FindStatement();

}  // namespace listings
