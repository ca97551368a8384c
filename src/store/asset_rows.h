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

#include "store/database.h"

namespace store {

inline constexpr const char kAssetKeyColumn[] = "record";

// One stored asset: column name to text ("" for NULL). Columns another tool added are kept.
using AssetRow = QHash<QString, QString>;

struct ColumnValue {
  QString column;
  QString value;
};

// "SELECT COUNT(record) AS totalrecs FROM assets"; 0 when the count fails.
int CountAssets(Database& db);

// The asset whose record is `record`; nullopt when there is none or the read fails.
std::optional<AssetRow> ReadAssetRow(Database& db, const QString& record);

// Inserts one asset with `values` (the key among them when the caller chooses it).
ChangeResult InsertAssetRow(Database& db, const QList<ColumnValue>& values);
// Writes `values` into the asset `record`; `changes` is 0 when there is no such asset.
ChangeResult UpdateAssetRow(Database& db, const QString& record, const QList<ColumnValue>& values);
ChangeResult DeleteAssetRow(Database& db, const QString& record);

// Every record number in ascending order.
QStringList AssetRecordNumbers(Database& db);

// The number the next inserted asset gets from the table's AUTOINCREMENT counter: one past the
// highest number ever used, 1 in a table never written to; nullopt when it cannot be read.
std::optional<qint64> NextAssetNumber(Database& db);

}  // namespace store
