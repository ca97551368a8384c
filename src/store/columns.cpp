#include "store/columns.h"

namespace store {
namespace {

using K = ColumnKind;

// clang-format off
constexpr Column kAssetColumns[] = {
    {"DELETED", K::Flag}, {"ASSETNO", K::Number}, {"DATEIN", K::Date},
    {"NEW", K::Flag}, {"USED", K::Flag}, {"GIFT", K::Flag}, {"LOAN", K::Flag},
    {"ASSETNAME", K::Text}, {"SOURCED", K::Text}, {"ADDRESS", K::Text}, {"TOWNCITY", K::Text},
    {"PCODE", K::Text}, {"CONTACT", K::Text}, {"PHONE", K::Text}, {"MOBILE", K::Text},
    {"CATEGORY", K::Text}, {"MODELNO", K::Text}, {"SERIALNO", K::Text}, {"LOCATION", K::Text},
    {"INITCOST", K::Amount}, {"REPCOST", K::Amount}, {"INSVALUE", K::Amount},
    {"INSURER", K::Text}, {"POLICYNO", K::Text}, {"DISPOSAL", K::Text}, {"PICTURE", K::Path},
    {"LINE1", K::Memo}, {"LINE2", K::Memo}, {"LINE3", K::Memo}, {"LINE4", K::Memo},
    {"LINE5", K::Memo}, {"LINE6", K::Memo}, {"LINE7", K::Memo}, {"LINE8", K::Memo},
    {"LINE9", K::Memo}, {"LINE10", K::Memo}, {"LINE11", K::Memo}, {"LINE12", K::Memo},
    {"record", K::Key},
};
constexpr Column kSundriesColumns[] = {
    {"WINCOLOR", K::Colour}, {"SGCOLOR", K::Colour}, {"TGCOLOR", K::Colour},
    {"LVCOLOR", K::Colour}, {"ROCOLOR", K::Colour}, {"FONT1", K::Text}, {"SOCIETY", K::Text},
    {"record", K::Key},
};
// clang-format on
constexpr Column kCategoriesColumns[] = {{"CATEGORYNAME", K::Text}, {"record", K::Key}};
constexpr Column kLocationsColumns[] = {{"LOCATIONNAME", K::Text}, {"record", K::Key}};

// The memo lines sit together in table order, LINE1 first.
constexpr int kFirstMemoIndex = 26;
static_assert(kAssetColumns[kFirstMemoIndex].kind == K::Memo);
static_assert(kAssetColumns[kFirstMemoIndex + kMemoLines - 1].kind == K::Memo);
static_assert(kAssetColumns[kFirstMemoIndex + kMemoLines].kind == K::Key);

const Table kAssets{"assets", kAssetColumns};
const Table kSundries{"sundries", kSundriesColumns};
const Table kCategories{"categories", kCategoriesColumns};
const Table kLocations{"locations", kLocationsColumns};
const Table* const kTables[] = {&kAssets, &kSundries, &kCategories, &kLocations};

}  // namespace

QLatin1String Column::DeclaredType() const {
  return kind == ColumnKind::Key ? QLatin1String("INTEGER") : QLatin1String("TEXT");
}

QStringList Table::ColumnNames() const {
  QStringList names;
  names.reserve(qsizetype(columns.size()));
  for (const Column& column : columns) names << column.Name();
  return names;
}

QString Table::ColumnList() const {
  return ColumnNames().join(QLatin1Char(','));
}

int Table::IndexOf(QLatin1String column) const {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].Name() == column) return int(i);
  }
  return -1;
}

const Table& AssetsTable() {
  return kAssets;
}
const Table& SundriesTable() {
  return kSundries;
}
const Table& CategoriesTable() {
  return kCategories;
}
const Table& LocationsTable() {
  return kLocations;
}
std::span<const Table* const> RegisterTables() {
  return kTables;
}

QLatin1String MemoLineColumn(int line) {
  if (line < 1 || line > kMemoLines) return QLatin1String();
  return kAssetColumns[kFirstMemoIndex + line - 1].Name();
}

}  // namespace store
