#pragma once
// A sheet's rows made into assets: each value into the form the register keeps (capitals where
// the asset window makes them, dates as dd/mm/yyyy, amounts in their normal form, flags Y/N),
// what has no field of its own into the memo lines, and every row through the asset window's
// own checks; the rules for single values are records/sheet_values.h. A value its field cannot
// hold (a date that is none, an amount that is none, a type word that is not the type's name, an
// asset number already taken) is never bent: the field takes what the curator chose for rows that
// do not say, and the sheet's text goes into a memo line. Nothing is written here but by
// WriteImport and ImportAtOnce.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "exchange/csv_reader.h"
#include "records/sheet_values.h"
#include "store/database.h"
#include "store/import_log.h"

namespace exchange {

struct ImportMapping {
  QList<int> columnOf;  // for each of ImportFields(), the sheet column or -1
  QString defaultType;  // NEW, USED, GIFT or LOAN, for rows that do not say
  QSet<int> ignored;    // sheet columns left out: neither a field nor the memo lines
  // For rows that do not say, or whose date is no date; "" for none.
  QString defaultCategory;
  QString defaultLocation;
  QString defaultDate;  // dd/mm/yyyy
  // The acquisition words; empty for the default table.
  records::TypeWords typeWords;
};

struct ImportProblem {
  int row = 0;     // the sheet's row number
  QString column;  // the sheet's heading, or the field's caption
  QString text;
  QString value;  // the sheet's text the problem is about, "" when it is about none
};

struct ImportPlan {
  // Every assets column but ASSETNO and record, in table order; one list of values per asset.
  QStringList columns;
  QList<QStringList> assets;
  QList<int> rowNumbers;      // each asset's row in the sheet
  QList<qint64> numbers;      // each asset's number kept from the sheet, 0 for the next one
  QStringList objectNumbers;  // each asset's object number, "" for none
  QSet<qint64> keptNumbers;   // the sheet's numbers the plan keeps
  QList<ImportProblem> problems;
  QList<int> problemRows;  // the positions in the sheet's rows of the rows with problems
  int assetCount = 0;      // the rows without problems
  int alreadyHeld = 0;     // of them, those the register holds under the same name, category, date
  QStringList newCategories;  // in the order first met
  QStringList newLocations;
  bool cancelled = false;  // the progress said stop: the plan is not complete
  // ImportAtOnce only: a number the sheet keeps had been given to an earlier row of the same
  // pass, so the plan is not the check's (which keeps the sheet's numbers first).
  bool numberClash = false;
};

// The names the lists hold now, and keyed looks at the register: whether an asset number is
// used, and which asset has an object number. Without them nothing is taken.
struct ListNames {
  QSet<QString> categories;
  QSet<QString> locations;
  std::function<bool(qint64 number)> numberTaken;
  std::function<std::optional<qint64>(const QString& objectNumber)> objectNumberOwner;
  // Among the records below `below`.
  std::function<bool(const QString& category, const QString& name, const QString& date,
                     qint64 below)>
      assetHeld;
  // Whether any asset among the records below `below` is of this category.
  std::function<bool(const QString& category, qint64 below)> categoryHeld;
};
ListNames ReadListNames(store::Database& db);

// One asset made from a row: its values in the plan's column order, and what goes beside them.
struct PreparedAsset {
  const store::Utf8Texts& values;  // as they are written
  int rowNumber;
  qint64 number;  // kept from the sheet, 0 for the next one
  const QString& objectNumber;
  // So far: the names new to the lists in the order first met, this asset's among them, and
  // the rows with problems.
  const QStringList& newCategories;
  const QStringList& newLocations;
  qsizetype problemRows;
};
using AssetSink = std::function<bool(const PreparedAsset& asset)>;

// Makes the first `rowLimit` rows of the sheet (all with -1) into assets and checks them, one
// row at a time. Rows with problems are listed and left out. The assets go to `sink` as they
// are made (false from it stops the work and marks the plan cancelled), or into `assets` when
// there is none. `progress(done)`, when given, is asked now and then; false stops as well.
ImportPlan PrepareImport(const CsvSheet& sheet, const ImportMapping& mapping,
                         const ListNames& lists, int rowLimit = -1,
                         const std::function<bool(int done)>& progress = {},
                         const AssetSink& sink = {});

// Withheld: ImportAtOnce wrote nothing, for the caller to tell or ask about the plan.
enum class ImportOutcome { Done, Failed, Cancelled, Busy, Withheld };

// PrepareImport of every row with no asset kept, inside one read transaction, so that the keyed
// looks at the register take the file's lock once and not once a row.
ImportPlan CheckImport(store::Database& db, const CsvSheet& sheet, const ImportMapping& mapping,
                       const ListNames& lists, const std::function<bool(int done)>& progress);

// Writes the plan in one transaction: the new categories and locations, every asset numbered as
// the asset window numbers one (ASSETNO = record) or by the number the sheet gave it, the object
// numbers, the search index's entries (filled once for the new rows, not row by row), the start
// of each placed asset's history, and the file in the import log. The rows are made into assets
// again as they are written, none held; `checked` is the plan of the check before, whose new
// names are written and whose count the rows must come to again (or nothing is written).
// `progress(done)` is asked now and then; false rolls everything back, as any failure does.
ImportOutcome WriteImport(store::Database& db, const CsvSheet& sheet, const ImportMapping& mapping,
                          const ListNames& lists, const ImportPlan& checked, const QString& hash,
                          const QString& fileName, const QString& date,
                          const std::function<bool(int done)>& progress);

// The check and the write in one pass, for an import with nothing to ask between them: every
// row checked as PrepareImport checks it and written as WriteImport writes it, in one
// transaction. It is kept only when no row has a problem (or `setAside` says the rows with
// problems are left out), some row comes in, none is already in the register and the sheet's
// numbers were kept as the check keeps them; then `beforeCommit(plan)` is asked last, inside the
// transaction (false rolls back, as any failure does). Otherwise nothing is kept and Withheld
// says so: the plan's problems and counts are the check's, but for a number clash, when the
// caller checks and writes in two steps. `progress(rows)` as PrepareImport asks it.
ImportOutcome ImportAtOnce(store::Database& db, const CsvSheet& sheet, const ImportMapping& mapping,
                           const ListNames& lists, bool setAside, const QString& hash,
                           const QString& fileName, const QString& date,
                           const std::function<bool(int rows)>& progress,
                           const std::function<bool(const ImportPlan& plan)>& beforeCommit,
                           ImportPlan* plan);

}  // namespace exchange
