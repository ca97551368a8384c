#pragma once
// A sheet's rows made into assets: each value into the form the register keeps (capitals where
// the asset window makes them, dates as dd/mm/yyyy, amounts in their normal form, flags Y/N),
// what has no field of its own into the memo lines, and every row through the asset window's
// own checks. Nothing is written here; the import window writes what this prepares.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "exchange/csv_reader.h"
#include "store/database.h"

namespace exchange {

// A date in d/m/yyyy, dd/mm/yyyy, yyyy-mm-dd, d.m.yyyy or d Mon yyyy (a time after it is
// dropped) as dd/mm/yyyy; nullopt for any other text.
std::optional<QString> NormaliseDate(const QString& text);
// An amount with currency signs, thousands separators and blanks, as the plain digits and point
// CheckAmount then takes; nullopt when it holds anything else.
std::optional<QString> NormaliseAmount(const QString& text);
// Yes/no words as "Y"/"N", "" for an empty cell; nullopt for any other word.
std::optional<QString> NormaliseFlag(const QString& text);
// New/Used/Gift/Loan words as the flag's column (NEW, USED, GIFT, LOAN); "" for an empty cell,
// nullopt for any other word.
std::optional<QString> AcquisitionColumn(const QString& text);
// The leading apostrophe an export puts before =, +, -, @, tab or CR, taken off again.
QString UndoFormulaGuard(const QString& text);
// `text` cut into memo lines of at most `width` characters, at blanks where it can. With
// `mostLines`, it stops once it has one line more than that: the text does not fit. The work
// grows with the text's length, never its square.
QStringList WrapMemoText(const QString& text, int width, int mostLines = -1);

struct ImportMapping {
  QList<int> columnOf;  // for each of ImportFields(), the sheet column or -1
  QString defaultType;  // NEW, USED, GIFT or LOAN, for rows that do not say
};

struct ImportProblem {
  int row = 0;     // the sheet's row number
  QString column;  // the sheet's heading, or the field's caption
  QString text;
};

struct ImportPlan {
  // Every assets column but ASSETNO and record, in table order; one list of values per asset.
  QStringList columns;
  QList<QStringList> assets;
  QList<int> rowNumbers;  // each asset's row in the sheet
  QList<ImportProblem> problems;
  QStringList newCategories;  // in the order first met
  QStringList newLocations;
  bool cancelled = false;  // the progress said stop: the plan is not complete
};

// The names the lists hold now.
struct ListNames {
  QSet<QString> categories;
  QSet<QString> locations;
};
ListNames ReadListNames(store::Database& db);

// Makes the first `rowLimit` rows of the sheet (all with -1) into assets and checks them. Rows
// with problems are listed and left out of `assets`. `progress(done)`, when given, is asked now
// and then; false stops the work and marks the plan cancelled.
ImportPlan PrepareImport(const CsvSheet& sheet, const ImportMapping& mapping,
                         const ListNames& lists, int rowLimit = -1,
                         const std::function<bool(int done)>& progress = {});

enum class ImportOutcome { Done, Failed, Cancelled, Busy };

// Writes the plan in one transaction: the new categories and locations, every asset numbered as
// the asset window numbers one (ASSETNO = record), and the file in the import log.
// `progress(done)` is asked now and then; false rolls everything back, as any failure does.
ImportOutcome WriteImport(store::Database& db, const ImportPlan& plan, const QString& hash,
                          const QString& fileName, const QString& date,
                          const std::function<bool(int done)>& progress);

}  // namespace exchange
