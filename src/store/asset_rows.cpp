#include "store/asset_rows.h"

namespace store {
namespace {

QStringList Columns(const QList<ColumnValue>& values) {
  QStringList columns;
  for (const ColumnValue& value : values) columns << value.column;
  return columns;
}

QStringList Values(const QList<ColumnValue>& values) {
  QStringList texts;
  for (const ColumnValue& value : values) texts << value.value;
  return texts;
}

}  // namespace

int CountAssets(Database& db) {
  return CountRows(db, QStringLiteral("SELECT COUNT(record) AS totalrecs FROM assets"));
}

std::optional<AssetRow> ReadAssetRow(Database& db, const QString& record) {
  Query query(db, QStringLiteral("SELECT * FROM assets WHERE record=?"), {record});
  if (!query.Next()) return std::nullopt;
  AssetRow row;
  for (int i = 0; i < query.ColumnCount(); ++i) row.insert(query.ColumnName(i), query.Text(i));
  return row;
}

ChangeResult InsertAssetRow(Database& db, const QList<ColumnValue>& values) {
  const QStringList marks(values.size(), QStringLiteral("?"));
  return Update(db,
                QStringLiteral("INSERT INTO assets (") + Columns(values).join(QLatin1Char(',')) +
                    QStringLiteral(") VALUES(") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                Values(values));
}

ChangeResult UpdateAssetRow(Database& db, const QString& record, const QList<ColumnValue>& values) {
  if (values.isEmpty()) {
    // Nothing to write: the outcome is whether the asset is still there.
    Query query(db, QStringLiteral("SELECT 1 FROM assets WHERE record=?"), {record});
    if (!query.Ok()) return {};
    return {.ok = true, .changes = query.Next() ? 1 : 0};
  }
  return Update(db,
                QStringLiteral("UPDATE assets SET ") + Columns(values).join(QStringLiteral("=?,")) +
                    QStringLiteral("=? WHERE record=?"),
                Values(values) << record);
}

ChangeResult DeleteAssetRow(Database& db, const QString& record) {
  return Update(db, QStringLiteral("DELETE FROM assets WHERE record=?"), {record});
}

QStringList AssetRecordNumbers(Database& db) {
  QStringList numbers;
  Query query(db, QStringLiteral("SELECT record FROM assets ORDER BY record"));
  while (query.Next()) numbers << query.Text(0);
  return numbers;
}

std::optional<qint64> NextAssetNumber(Database& db) {
  Query query(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name='assets'"));
  if (!query.Ok()) return std::nullopt;
  qint64 next = 1;
  while (query.Next()) next = query.Text(0).toLongLong() + 1;
  return next;
}

}  // namespace store
