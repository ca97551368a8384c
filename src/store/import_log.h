#pragma once
// What a spreadsheet import needs of the database: the small table that remembers which files
// came in (beside the four, made at start-up), and an insert prepared once for a whole sheet of
// assets, numbered as the asset window numbers them.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "store/database.h"

namespace store {

// "CREATE TABLE IF NOT EXISTS imported_files(FILEHASH, FILENAME, IMPORTED, ASSETS)": a side
// table (side_tables.h).
QString ImportLogStatement();

// import_mappings(HEADINGS, MAPPING, TYPEWORDS, SAVED): the mapping last used for a sheet with
// these headings, offered again when such a sheet is opened; IF NOT EXISTS, a side table as the
// log.
QString ImportMappingsStatement();
struct SavedMapping {
  QString mapping;    // as the import window writes it
  QString typeWords;  // the acquisition words as the curator left them
  QString saved;      // yyyy-mm-dd, as the side tables keep dates
};
std::optional<SavedMapping> ReadImportMapping(Database& db, const QString& headings);
ChangeResult SaveImportMapping(Database& db, const QString& headings, const SavedMapping& mapping);

// When a file with this content hash came in, as dd/mm/yyyy; nullopt when it never did.
std::optional<QString> ImportedOn(Database& db, const QString& hash);
ChangeResult RecordImport(Database& db, const QString& hash, const QString& fileName,
                          const QString& date, int assets);

// Keyed looks at the register for each row of a sheet, each statement prepared once.
class ImportLookups {
 public:
  explicit ImportLookups(Database& db);
  ~ImportLookups();
  ImportLookups(const ImportLookups&) = delete;
  ImportLookups& operator=(const ImportLookups&) = delete;

  // Whether an asset has this number as its ASSETNO or its record (a failed read says yes).
  bool NumberTaken(qint64 number);
  // The asset with this object number, case aside.
  std::optional<qint64> ObjectNumberOwner(const QString& objectNumber);
  // Whether an asset of this category has this name and date, among the records below `below`
  // (through the category index, whose entries run in record order within a name).
  bool AssetHeld(const QString& category, const QString& name, const QString& date, qint64 below);
  // Whether any asset among the records below `below` is of this category.
  bool CategoryHeld(const QString& category, qint64 below);

 private:
  sqlite3_stmt* number_ = nullptr;
  sqlite3_stmt* object_ = nullptr;
  sqlite3_stmt* held_ = nullptr;
  sqlite3_stmt* category_ = nullptr;
};

// A row's texts as UTF-8 one after another, and where each ends: made beside the row, on
// whichever thread makes it, so that writing the row is only binding its texts.
struct Utf8Texts {
  QByteArray bytes;
  QList<qsizetype> ends;
  void Assign(const QStringList& texts);
};

// Inserts assets one after another inside the transaction the caller opened with
// BEGIN IMMEDIATE: the AUTOINCREMENT counter is read once and every asset gets the next number
// as both ASSETNO and record, as InsertNewAsset gives it, passing over the numbers in `claimed`
// (those the sheet's own rows keep). `columns` name neither.
class AssetInserter {
 public:
  AssetInserter(Database& db, const QStringList& columns, QSet<qint64> claimed = {});
  ~AssetInserter();
  AssetInserter(const AssetInserter&) = delete;
  AssetInserter& operator=(const AssetInserter&) = delete;

  bool Ok() const { return statement_ != nullptr; }
  // `values` in the order of `columns`, under `number` when it is above 0 (one the caller found
  // free) or the next one; the number taken, or nullopt when the write failed.
  std::optional<qint64> Insert(const Utf8Texts& values, qint64 number = 0);
  // The number the next asset without one of its own would get; every asset the register held
  // before has a lower one.
  qint64 NextNumber() const { return next_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
  QSet<qint64> claimed_;
  qint64 next_ = 0;
  int count_ = 0;
};

}  // namespace store
