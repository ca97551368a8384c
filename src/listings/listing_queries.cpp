/*
 * Turns a criterion number into the SQL, bound values and label of a listing. The number is plain
 * arithmetic: within each group of four the remainder sets the disposal filter and the order, and
 * for the fixed criteria the quotient sets the type flag. The column table serves both ends of a
 * listing, choosing what a statement selects and telling ListingSource which row member receives
 * each result column. The label arrays follow the same numbering, so they and the arithmetic must
 * change together.
 */
#include "listings/listing_queries.h"

#include "store/columns.h"
#include "store/text.h"

namespace listings {
namespace {

using Row = ListingRow;
namespace col = store::col;

// Which listing reads which column, and where it goes in the row.
enum : unsigned { kSel = 1u << 0, kFull = 1u << 1, kVal = 1u << 2, kFind = 1u << 3 };
// Ties a column to the ListingRow member that holds it; `kinds` is a set of the bits above, one
// for each listing that selects the column.
struct Binding {
  QLatin1String column;
  QString Row::*member;
  unsigned kinds;
};
// A column added to a listing needs its bit here; without it the column is not selected and its
// member stays empty.
const Binding kBindings[] = {
    {col::Record, &Row::record, kSel | kFull | kVal | kFind},
    {col::Deleted, &Row::deleted, kSel | kFull | kVal | kFind},
    {col::AssetNo, &Row::assetNo, kSel | kFull | kVal | kFind},
    {col::DateIn, &Row::dateIn, kFull},
    {col::New, &Row::isNew, kSel | kFull | kVal},
    {col::Used, &Row::used, kSel | kFull | kVal},
    {col::Gift, &Row::gift, kSel | kFull | kVal},
    {col::Loan, &Row::loan, kSel | kFull | kVal},
    {col::AssetName, &Row::name, kSel | kFull | kVal | kFind},
    {col::Sourced, &Row::sourced, kFull},
    {col::Category, &Row::category, kSel | kFull},
    {col::Location, &Row::location, kFull | kFind},
    {col::InitCost, &Row::initialCost, kVal},
    {col::RepCost, &Row::replacementCost, kVal},
    {col::InsValue, &Row::insuredValue, kVal},
    {col::Picture, &Row::picture, kFull},
};

unsigned KindBit(ListingKind kind) {
  switch (kind) {
    case ListingKind::Selection:
      return kSel;
    case ListingKind::Full:
      return kFull;
    case ListingKind::Values:
      return kVal;
    case ListingKind::Find:
      return kFind;
  }
  return 0;
}

// "SELECT A,B,C": the columns `kind` reads, in table order.
QString ColumnPart(ListingKind kind) {
  QStringList columns;
  // The outer loop runs over the table's columns, so the order of kBindings has no effect on the
  // statement, and a binding whose column the table lacks adds nothing.
  for (const store::Column& column : store::AssetsTable().columns) {
    for (const Binding& binding : kBindings) {
      if (binding.column == column.Name() && (binding.kinds & KindBit(kind))) {
        columns << column.Name();
      }
    }
  }
  return QStringLiteral("SELECT ") + columns.join(QLatin1Char(','));
}

// The pattern every criterion family follows within its group of four: odd numbers leave out
// disposed assets, the second pair orders by record.
bool ExcludesDisposals(int variant) {
  return variant % 2 == 1;
}
// Variants 0 and 1 order by name, 2 and 3 by record.
QLatin1String OrderColumn(int variant) {
  return variant % 4 >= 2 ? col::Record : col::AssetName;
}

// `conditions` is taken by value, so the disposal filter is added to a private copy. That filter
// is a literal without a placeholder, so it does not shift the positions of the bound values.
ListingStatement Build(ListingKind kind, QStringList conditions, int variant,
                       const QStringList& params = {}) {
  if (ExcludesDisposals(variant)) conditions << col::Deleted + QStringLiteral("= 'N'");
  QString sql = ColumnPart(kind) + QStringLiteral(" FROM assets");
  // Criteria 0 and 2 have no condition at all, and a WHERE with nothing after it would be invalid
  // SQL.
  if (!conditions.isEmpty())
    sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY ") + OrderColumn(variant) + QStringLiteral(" ASC");
  return {sql, params, kind};
}

// The type flag each group of four fixed criteria asks for; none for the first.
const QLatin1String kTypeColumns[] = {QLatin1String(), col::New, col::Used, col::Gift, col::Loan};

}  // namespace

// Searches all bindings whatever the listing kind, since a result column already comes from a
// statement that chose it.
QString ListingRow::*ListingRowMember(const QString& column) {
  for (const Binding& binding : kBindings) {
    if (binding.column == column) return binding.member;
  }
  return nullptr;
}

QString FixedCriterionLabel(int number) {
  static const char* const labels[kFixedCriteria] = {
      "[ALL] BY NAME Including Disposal Asset/Items [DEFAULT]",
      "[ALL] BY NAME Excluding Disposal Asset/Items",
      "[ALL[ BY RECORD NUMBER Including Disposal Asset/Items",
      "[ALL] BY RECORD NUMBER Excluding Disposal Asset/Items",
      "[NEW] BY NAME Asset/Items Including Disposals",
      "[NEW] BY NAME Asset/Items Excluding Disposals",
      "[NEW] BY RECORD NUMBER Asset/Items Including Disposals",
      "[NEW] BY RECORD NUMBER Asset/Items Excluding Disposals",
      "[USED] BY NAME Asset/Items Including Disposals",
      "[USED] BY NAME Asset/Items Excluding Disposals",
      "[USED] BY RECORD NUMBER Asset/Items Including Disposals",
      "[USED] BY RECORD NUMBER Asset/Items Excluding Disposals",
      "[GIFT] BY NAME Asset/Items Including Disposals",
      "[GIFT] BY NAME Asset/Items Excluding Disposals",
      "[GIFT] BY RECORD NUMBER Asset/Items Including Disposals",
      "[GIFT] BY RECORD NUMBER Asset/Items Excluding Disposals",
      "[LOAN] BY NAME Asset/Items Including Disposals",
      "[LOAN] BY NAME Asset/Items Excluding Disposals",
      "[LOAN] BY RECORD NUMBER Asset/Items Including Disposals",
      "[LOAN] BY RECORD NUMBER Asset/Items Excluding Disposals",
  };
  // A number outside the array gives an empty label instead of a read past its end.
  return number >= 0 && number < kFixedCriteria ? QLatin1String(labels[number]) : QString();
}

QString DirectCriterionLabel(int number) {
  QString label = FixedCriterionLabel(number);
  // Index 4 is the second bracket of "[ALL[". The prefix test also guarantees that the label is
  // long enough to be indexed there.
  if (label.startsWith(QLatin1String("[ALL["))) label[4] = QLatin1Char(']');
  return label;
}

QString CategoryCriterionLabel(const QString& category, int variant) {
  static const char* const texts[kLocationCriteria] = {
      "] CATEGORY Asset/Items BY NAME Including Disposals",
      "] CATEGORY Asset/Items BY NAME Excluding Disposals",
      "] CATEGORY Asset/Items BY RECORD NUMBER Including Disposals",
      "] CATEGORY Asset/Items BY RECORD NUMBER Excluding Disposals",
  };
  // The opening bracket is added here and the closing one starts each text, which gives the form
  // CategoryOfLabel takes apart again.
  return QLatin1Char('[') + category + QLatin1String(texts[variant % 4]);
}

QString LocationCriterionLabel(int number) {
  static const char* const labels[kLocationCriteria] = {
      "[LOCATION] BY NAME Including Disposal Asset/Items",
      "[LOCATION] BY NAME Excluding Disposal Asset/Items",
      "[LOCATION] BY RECORD NUMBER Including Disposal Asset/Items",
      "[LOCATION] BY RECORD NUMBER Excluding Disposal Asset/Items",
  };
  return number >= 0 && number < kLocationCriteria ? QLatin1String(labels[number]) : QString();
}

QString CategoryOfLabel(const QString& label) {
  const qsizetype bracket = label.indexOf(QLatin1Char(']'));
  if (bracket < 0) return QString();
  // For "[FURNITURE] CATEGORY ..." the bracket is at index 10, so the nine characters from index 1
  // are taken.
  return store::TrimBlanks(label.mid(1, bracket - 1));
}

// Number 7 gives 7 / 4 = 1, the New flag, and 7 % 4 = 3, no disposals and record order. Number 26
// gives (26 - 20) % 4 = 2, record order with disposals; which category it means comes only from
// `category`, not from the number.
std::optional<ListingStatement> AssetCriterionStatement(ListingKind kind, int number,
                                                        const QString& category) {
  if (number < 0) return std::nullopt;
  if (number < kFixedCriteria) {
    QStringList conditions;
    // The first group has an empty entry in kTypeColumns, so numbers 0 to 3 get no type condition.
    if (const QLatin1String type = kTypeColumns[number / 4]; !type.isEmpty()) {
      conditions << type + QStringLiteral("= 'Y'");
    }
    return Build(kind, conditions, number % 4);
  }
  // Four rows a category, as many categories as the register holds.
  return Build(kind, {col::Category + QStringLiteral("=?")}, (number - kFixedCriteria) % 4,
               {category});
}

std::optional<ListingStatement> LocationCriterionStatement(ListingKind kind, int number,
                                                           const QString& location) {
  if (number < 0 || number >= kLocationCriteria) return std::nullopt;
  // There is a single group of four, so the number already is the variant.
  return Build(kind, {col::Location + QStringLiteral("=?")}, number, {location});
}

// Has no WHERE, so disposed assets are read too; FillFindResults does the filtering.
ListingStatement FindStatement() {
  return {ColumnPart(ListingKind::Find) + QStringLiteral(" FROM assets ORDER BY ") +
              col::AssetName + QStringLiteral(" ASC"),
          {},
          ListingKind::Find};
}

}  // namespace listings
