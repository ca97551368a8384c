#include "listings/listing_queries.h"

#include "store/text.h"

namespace listings {
namespace {

QString ColumnPart(ListingKind kind) {
  switch (kind) {
    case ListingKind::Selection:
      // record too: a pick opens the asset by its key, whatever its ASSETNO says.
      return QStringLiteral("SELECT DELETED,ASSETNO,ASSETNAME,NEW,USED,GIFT,LOAN,CATEGORY,record");
    case ListingKind::Full:
      return QStringLiteral("SELECT *");
    case ListingKind::Values:
      return QStringLiteral(
          "SELECT DELETED,ASSETNO,NEW,USED,GIFT,LOAN,ASSETNAME,INITCOST,REPCOST,INSVALUE");
  }
  return QString();
}

// The pattern every criterion family follows within its group of four: odd numbers leave out
// disposed assets, the second pair orders by record.
bool ExcludesDisposals(int variant) {
  return variant % 2 == 1;
}
QString OrderColumn(int variant) {
  return variant % 4 >= 2 ? QStringLiteral("record") : QStringLiteral("ASSETNAME");
}

ListingStatement Build(ListingKind kind, QStringList conditions, int variant,
                       const QStringList& params = {}) {
  if (ExcludesDisposals(variant)) conditions << QStringLiteral("DELETED= 'N'");
  QString sql = ColumnPart(kind) + QStringLiteral(" FROM assets");
  if (!conditions.isEmpty())
    sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY ") + OrderColumn(variant) + QStringLiteral(" ASC");
  return {sql, params};
}

const char* const kTypeColumns[] = {nullptr, "NEW", "USED", "GIFT", "LOAN"};

}  // namespace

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
  return number >= 0 && number < kFixedCriteria ? QLatin1String(labels[number]) : QString();
}

QString CategoryCriterionLabel(const QString& category, int variant) {
  static const char* const texts[kLocationCriteria] = {
      "] CATEGORY Asset/Items BY NAME Including Disposals",
      "] CATEGORY Asset/Items BY NAME Excluding Disposals",
      "] CATEGORY Asset/Items BY RECORD NUMBER Including Disposals",
      "] CATEGORY Asset/Items BY RECORD NUMBER Excluding Disposals",
  };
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
  return store::TrimBlanks(label.mid(1, bracket - 1));
}

std::optional<ListingStatement> AssetCriterionStatement(ListingKind kind, int number,
                                                        const QString& category) {
  if (number < 0) return std::nullopt;
  if (number < kFixedCriteria) {
    QStringList conditions;
    if (const char* type = kTypeColumns[number / 4]) {
      conditions << QLatin1String(type) + QStringLiteral("= 'Y'");
    }
    return Build(kind, conditions, number % 4);
  }
  // Four rows a category, as many categories as the register holds.
  return Build(kind, {QStringLiteral("CATEGORY=?")}, (number - kFixedCriteria) % 4, {category});
}

std::optional<ListingStatement> LocationCriterionStatement(ListingKind kind, int number,
                                                           const QString& location) {
  if (number < 0 || number >= kLocationCriteria) return std::nullopt;
  return Build(kind, {QStringLiteral("LOCATION=?")}, number, {location});
}

}  // namespace listings
