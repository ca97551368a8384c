#pragma once
// The assets table's SQL, all in one place: counting, reading a row, insert, update, delete, the
// record numbers to step through and the number the next asset will get. Columns are read and
// written by name, every value travels as a bound parameter; the names themselves come from the
// program's own field map, never from typed text.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "store/columns.h"
#include "store/database.h"

namespace store {

// One stored asset: column name to text ("" for NULL). Columns another tool added are kept.
using AssetRow = QHash<QString, QString>;

// DELETED mirrors DISPOSAL: "Y" for an asset with disposal details, "N" otherwise. Every
// listing that leaves out disposed assets tests it.
QString DisposedFlag(const QString& disposalDetails);

struct ColumnValue {
  QString column;
  QString value;
};

// "SELECT COUNT(record) AS totalrecs FROM assets"; 0 when the count fails. It reads every row:
// where only "any at all?" matters, AnyAssets answers from the first.
int CountAssets(Database& db);
bool AnyAssets(Database& db);

// The asset whose record is `record`; nullopt when there is none or the read fails.
std::optional<AssetRow> ReadAssetRow(Database& db, const QString& record);

// Inserts one asset with `values` (the key among them when the caller chooses it).
ChangeResult InsertAssetRow(Database& db, const QList<ColumnValue>& values);
// Inserts a new asset under the next number of the AUTOINCREMENT counter, read in the same
// transaction, with ASSETNO and record both that number; `values` name neither. Inside a
// transaction the caller opened, it runs in that one. The number taken, or nullopt when nothing
// was stored (the register stayed locked, or a write failed).
std::optional<qint64> InsertNewAsset(Database& db, const QList<ColumnValue>& values);
// Writes `values` into the asset `record`; `changes` is 0 when there is no such asset.
ChangeResult UpdateAssetRow(Database& db, const QString& record, const QList<ColumnValue>& values);
// Deletes the asset `record` and its rows in every side table keyed by record, in one
// transaction (a savepoint inside the caller's).
ChangeResult DeleteAssetRow(Database& db, const QString& record);

// Assets not disposed of that carry the insurer and policy pair, compared exactly.
int CountInsuredAssets(Database& db, const QString& insurer, const QString& policy);
// One update: the new pair in every asset not disposed of that carries the old one.
ChangeResult ChangeInsurer(Database& db, const QString& oldInsurer, const QString& oldPolicy,
                           const QString& newInsurer, const QString& newPolicy);

// Stepping by keyed queries: the lowest and highest record, the nearest one after or before
// `record`; nullopt when there is none (or the read fails).
std::optional<QString> FirstAssetRecord(Database& db);
std::optional<QString> LastAssetRecord(Database& db);
std::optional<QString> AssetRecordAfter(Database& db, const QString& record);
std::optional<QString> AssetRecordBefore(Database& db, const QString& record);

// The number the next inserted asset gets from the table's AUTOINCREMENT counter: one past the
// highest number ever used, 1 in a table never written to; nullopt when it cannot be read.
std::optional<qint64> NextAssetNumber(Database& db);

}  // namespace store
