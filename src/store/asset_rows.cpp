/*
 * Builds and runs the SQL on the assets table. Columns and Values walk the same list in the same
 * order, which is what pairs a column with its bound value in inserts and updates. InsertNewAsset
 * and DeleteAssetRow open their own transaction, or work inside the caller's when InTransaction
 * finds one. The stepping queries and the insured count share OneValue, where no row, an empty
 * value and a failed read look the same.
 */
#include "store/asset_rows.h"

#include "store/side_tables.h"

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

// The single value of a one-column query; nullopt for no row, NULL or a failure.
std::optional<QString> OneValue(Database& db, const QString& sql, const QStringList& params = {}) {
  Query query(db, sql, params);
  if (!query.Next()) return std::nullopt;
  const QString value = query.Text(0);
  // min() and max() over no rows still return one row, holding NULL; this test turns it into
  // nullopt for the stepping functions.
  if (value.isEmpty()) return std::nullopt;
  return value;
}

QString DisposedFlag(const QString& disposalDetails) {
  return disposalDetails.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
}

int CountAssets(Database& db) {
  return CountRows(db, CountAllStatement(AssetsTable()));
}

// A failed read also gives false, so false does not prove the table empty.
bool AnyAssets(Database& db) {
  return OneValue(db, QStringLiteral("SELECT 1 FROM assets LIMIT 1")).has_value();
}

std::optional<AssetRow> ReadAssetRow(Database& db, const QString& record) {
  Query query(db,
              QStringLiteral("SELECT * FROM assets WHERE ") + col::Record + QStringLiteral("=?"),
              {record});
  if (!query.Next()) return std::nullopt;
  AssetRow row;
  for (int i = 0; i < query.ColumnCount(); ++i) row.insert(query.ColumnName(i), query.Text(i));
  return row;
}

ChangeResult InsertAssetRow(Database& db, const QList<ColumnValue>& values) {
  // One mark for each value: three values give "?,?,?".
  const QStringList marks(values.size(), QStringLiteral("?"));
  return Update(db,
                QStringLiteral("INSERT INTO assets (") + Columns(values).join(QLatin1Char(',')) +
                    QStringLiteral(") VALUES(") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                Values(values));
}

std::optional<qint64> InsertNewAsset(Database& db, const QList<ColumnValue>& values) {
  // IMMEDIATE takes the write lock at once, so no other program can take the number between
  // reading the counter and the insert.
  const bool own = !InTransaction(db);
  // Only a transaction begun here is committed or rolled back here. Inside the caller's, a failure
  // returns nullopt and leaves the rollback to the caller.
  if (own && !Update(db, QStringLiteral("BEGIN IMMEDIATE")).ok) return std::nullopt;
  const std::optional<qint64> number = NextAssetNumber(db);
  if (number) {
    const QString text = QString::number(*number);
    const ChangeResult inserted = InsertAssetRow(
        db, QList(values) << ColumnValue{col::AssetNo, text} << ColumnValue{col::Record, text});
    // A failed COMMIT falls through to the ROLLBACK below, so no transaction is left open and no
    // number is reported.
    if (inserted.ok && (!own || Update(db, QStringLiteral("COMMIT")).ok)) return number;
  }
  if (own) Update(db, QStringLiteral("ROLLBACK"));
  return std::nullopt;
}

ChangeResult UpdateAssetRow(Database& db, const QString& record, const QList<ColumnValue>& values) {
  if (values.isEmpty()) {
    // Nothing to write: the outcome is whether the asset is still there.
    Query query(db,
                QStringLiteral("SELECT 1 FROM assets WHERE ") + col::Record + QStringLiteral("=?"),
                {record});
    if (!query.Ok()) return {};
    return {.ok = true, .changes = query.Next() ? 1 : 0};
  }
  // The join puts "=?," between the names only, so the last "=?" is added by hand: columns A and B
  // give "A=?,B=?". An empty list would give broken SQL, hence the early return above. The record
  // is bound last because its mark comes last.
  return Update(db,
                QStringLiteral("UPDATE assets SET ") + Columns(values).join(QStringLiteral("=?,")) +
                    QStringLiteral("=? WHERE ") + col::Record + QStringLiteral("=?"),
                Values(values) << record);
}

ChangeResult DeleteAssetRow(Database& db, const QString& record) {
  // The asset and whatever side tables hold for it go together, or neither does.
  const bool nested = InTransaction(db);
  // SQLite refuses a BEGIN inside an open transaction, so there a savepoint takes its place.
  ChangeResult result = Update(
      db, nested ? QStringLiteral("SAVEPOINT asset_delete") : QStringLiteral("BEGIN IMMEDIATE"));
  if (!result.ok) return result;
  const bool sideRowsGone = DeleteSideRows(db, record);
  result =
      sideRowsGone
          ? Update(db,
                   QStringLiteral("DELETE FROM assets WHERE ") + col::Record + QStringLiteral("=?"),
                   {record})
          : ChangeResult{};
  if (result.ok) {
    const ChangeResult done =
        Update(db, nested ? QStringLiteral("RELEASE asset_delete") : QStringLiteral("COMMIT"));
    // Returns the DELETE's own result, not the commit's, so `changes` tells whether the asset
    // existed.
    if (done.ok) return result;
    result = done;
  }
  // ROLLBACK TO undoes the work but keeps the savepoint open; the RELEASE after it removes it from
  // the caller's transaction.
  Update(db, nested ? QStringLiteral("ROLLBACK TO asset_delete") : QStringLiteral("ROLLBACK"));
  if (nested) Update(db, QStringLiteral("RELEASE asset_delete"));
  return result;
}

std::optional<qint64> NextAssetNumber(Database& db) {
  Query query(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name='assets'"));
  // The counter has no row until the first insert, so 1 stands; a stored 41 gives 42. Deleting
  // assets does not lower it.
  qint64 next = 1;
  while (query.Next()) next = query.Text(0).toLongLong() + 1;
  // The loop ends the same way on the last row and on an error; without this test a failed read
  // would pass for a new table and give 1.
  if (query.Failed()) return std::nullopt;
  return next;
}

namespace {

// The assets still held with an insurer and a policy, both bound.
QString InsuredBy() {
  return col::Insurer + QStringLiteral("=? AND ") + col::PolicyNo + QStringLiteral("=? AND ") +
         col::Deleted + QStringLiteral("='N'");
}

}  // namespace

// A failed read comes out as 0, the same as no match.
int CountInsuredAssets(Database& db, const QString& insurer, const QString& policy) {
  return OneValue(db, QStringLiteral("SELECT count(*) FROM assets WHERE ") + InsuredBy(),
                  {insurer, policy})
      .value_or(QString())
      .toInt();
}

ChangeResult ChangeInsurer(Database& db, const QString& oldInsurer, const QString& oldPolicy,
                           const QString& newInsurer, const QString& newPolicy) {
  // The new pair is bound first because SET comes before WHERE in the statement.
  return Update(db,
                QStringLiteral("UPDATE assets SET ") + col::Insurer + QStringLiteral("=?, ") +
                    col::PolicyNo + QStringLiteral("=? WHERE ") + InsuredBy(),
                {newInsurer, newPolicy, oldInsurer, oldPolicy});
}

std::optional<QString> FirstAssetRecord(Database& db) {
  return OneValue(db,
                  QStringLiteral("SELECT min(") + col::Record + QStringLiteral(") FROM assets"));
}

std::optional<QString> LastAssetRecord(Database& db) {
  return OneValue(db,
                  QStringLiteral("SELECT max(") + col::Record + QStringLiteral(") FROM assets"));
}

// The record arrives as text and the cast makes the comparison numeric, so 10 follows 9. Gaps are
// stepped over: with records 3, 7 and 12, after 7 comes 12, and after 12 nullopt.
std::optional<QString> AssetRecordAfter(Database& db, const QString& record) {
  return OneValue(db,
                  QStringLiteral("SELECT min(") + col::Record +
                      QStringLiteral(") FROM assets WHERE ") + col::Record +
                      QStringLiteral(">CAST(? AS INTEGER)"),
                  {record});
}

std::optional<QString> AssetRecordBefore(Database& db, const QString& record) {
  return OneValue(db,
                  QStringLiteral("SELECT max(") + col::Record +
                      QStringLiteral(") FROM assets WHERE ") + col::Record +
                      QStringLiteral("<CAST(? AS INTEGER)"),
                  {record});
}

}  // namespace store
