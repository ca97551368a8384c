#pragma once
// What a spreadsheet import needs of the database: the small table that remembers which files
// came in (beside the four, made at start-up), and an insert prepared once for a whole sheet of
// assets, numbered as the asset window numbers them.

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <optional>

#include "store/database.h"

namespace store {

// "CREATE TABLE IF NOT EXISTS imported_files(FILEHASH, FILENAME, IMPORTED, ASSETS)": a side
// table (side_tables.h).
QString ImportLogStatement();

// When a file with this content hash came in, as dd/mm/yyyy; nullopt when it never did.
std::optional<QString> ImportedOn(Database& db, const QString& hash);
ChangeResult RecordImport(Database& db, const QString& hash, const QString& fileName,
                          const QString& date, int assets);

// Inserts assets one after another inside the transaction the caller opened with
// BEGIN IMMEDIATE: the AUTOINCREMENT counter is read once and every asset gets the next number
// as both ASSETNO and record, as InsertNewAsset gives it. `columns` name neither.
class AssetInserter {
 public:
  AssetInserter(Database& db, const QStringList& columns);
  ~AssetInserter();
  AssetInserter(const AssetInserter&) = delete;
  AssetInserter& operator=(const AssetInserter&) = delete;

  bool Ok() const { return statement_ != nullptr; }
  // `values` in the order of `columns`; the number taken, or nullopt when the write failed.
  std::optional<qint64> Insert(const QStringList& values);

 private:
  sqlite3_stmt* statement_ = nullptr;
  QStringEncoder encoder_{QStringEncoder::Utf8};
  QByteArray utf8_;  // the bound texts of the row being inserted
  qint64 next_ = 0;
  int count_ = 0;
};

}  // namespace store
