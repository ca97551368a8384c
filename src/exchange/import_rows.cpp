#include "exchange/import_rows.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "records/asset_entries.h"
#include "records/date.h"
#include "records/movements.h"
#include "records/object_record.h"
#include "records/sheet_fields.h"
#include "records/sheet_values.h"
#include "store/columns.h"
#include "store/import_log.h"
#include "store/lookup_rows.h"
#include "store/movement_tables.h"
#include "store/schema.h"
#include "store/search_index.h"
#include "store/statement.h"

namespace exchange {
namespace {

using records::SheetField;

constexpr int kMemoWidth = store::kMemoLineLimit;
constexpr int kMostCategories = 40;

bool AllDigits(const QString& text) {
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

bool IsTypeColumn(const QString& column) {
  return column == store::col::New || column == store::col::Used || column == store::col::Gift ||
         column == store::col::Loan;
}

// The asset window's checks stop at the first failure, as a save does. To list every failure of
// a row, the failed entry is given a value that passes and the checks run again; such a row is
// left out of the import, so those values are never stored. A row that passes holds its stored
// form (type flags, amounts) afterwards.
QList<records::EntryFailure> EveryFailure(records::AssetEntries& entries) {
  QList<records::EntryFailure> failures;
  for (int round = 0; round < 16; ++round) {
    const std::optional<records::EntryFailure> failure = records::CheckEntries(entries, false);
    if (!failure) break;
    failures << *failure;
    const QLatin1String column = failure->column;
    if (column == store::col::DateIn) {
      entries.insert(column, QStringLiteral("01/01/2000"));
    } else if (IsTypeColumn(column)) {
      for (const QLatin1String type :
           {store::col::New, store::col::Used, store::col::Gift, store::col::Loan}) {
        entries.insert(type, type == store::col::Gift ? QStringLiteral("Y") : QStringLiteral("N"));
      }
    } else if (column == store::col::AssetName || column == store::col::Category ||
               column == store::col::Location) {
      entries.insert(column, QStringLiteral("XXX"));
    } else if (column == store::col::InitCost || column == store::col::RepCost ||
               column == store::col::InsValue) {
      entries.insert(column, QStringLiteral("0"));
    } else {
      entries.insert(column, QString());  // post code, disposal details
    }
  }
  return failures;
}

}  // namespace

ListNames ReadListNames(store::Database& db) {
  ListNames names;
  for (const QString& name :
       store::ReadNames(db, store::CategoriesTable(), QStringLiteral("SELECT * FROM categories"))) {
    names.categories.insert(name);
  }
  for (const QString& name :
       store::ReadNames(db, store::LocationsTable(), QStringLiteral("SELECT * FROM locations"))) {
    names.locations.insert(name);
  }
  // Shared by the copies of the lists a check and a write make; prepared once for the sheet.
  const auto lookups = std::make_shared<store::ImportLookups>(db);
  names.numberTaken = [lookups](qint64 number) { return lookups->NumberTaken(number); };
  names.objectNumberOwner = [lookups](const QString& objectNumber) {
    return lookups->ObjectNumberOwner(objectNumber);
  };
  names.assetHeld = [lookups](const QString& category, const QString& name, const QString& date,
                              qint64 below) {
    return lookups->AssetHeld(category, name, date, below);
  };
  names.categoryHeld = [lookups](const QString& category, qint64 below) {
    return lookups->CategoryHeld(category, below);
  };
  return names;
}

namespace {

constexpr qint64 kLargestKeptNumber = 999'999'999;

// A sheet's asset number as a number the register could keep; 0 for none.
qint64 SheetNumber(const QString& text) {
  if (text.isEmpty() || text.size() > 9 || !AllDigits(text)) return 0;
  const qint64 number = text.toLongLong();
  return number <= kLargestKeptNumber ? number : 0;
}

QString CaptionOfType(const QString& column) {
  for (const SheetField& field : records::ImportFields()) {
    if (field.column == column) return field.caption;
  }
  return column;
}

}  // namespace

namespace {

// Every assets column but ASSETNO and record, in table order: what a plan's values fill.
QStringList StoredColumns() {
  QStringList columns;
  for (const store::Column& column : store::AssetsTable().columns) {
    if (column.Name() != store::col::AssetNo && column.Name() != store::col::Record) {
      columns << column.Name();
    }
  }
  return columns;
}

// The fields a row's cell is made into by a way of its own.
enum class FieldRole { Other, AcquiredAs, ObjectNumber, AssetNo, Deleted, PostCode };
FieldRole RoleOf(const QString& column) {
  if (column == records::kAcquiredAs) return FieldRole::AcquiredAs;
  if (column == records::kObjectNumber) return FieldRole::ObjectNumber;
  if (column == store::col::AssetNo) return FieldRole::AssetNo;
  if (column == store::col::Deleted) return FieldRole::Deleted;
  if (column == store::col::PostCode) return FieldRole::PostCode;
  return FieldRole::Other;
}

// What every row is made with: the mapping worked out once. Only read while rows are made, so
// that blocks of rows are made side by side on several threads.
struct RowContext {
  const CsvSheet& sheet;
  const ImportMapping& mapping;
  const QList<SheetField>& fields;
  const records::TypeWords& typeWords;
  QStringList columns;  // the plan's
  QList<int> fieldOfColumn;
  QList<FieldRole> roleOf;  // by field
  QHash<QString, QString> headingOf;
  QHash<QString, int> sheetColumnOf;
  QStringList headings;  // the header's, "Column N" where one is blank
  bool dateMapped = false;
  QString defaultCategory;
  // The keys of a row's values made once, not a QString for every look of every row.
  QString dateKey = QString(store::col::DateIn), categoryKey = QString(store::col::Category),
          locationKey = QString(store::col::Location), disposalKey = QString(store::col::Disposal),
          deletedKey = QString(store::col::Deleted), nameKey = QString(store::col::AssetName);
  QStringList typeKeys = {QString(store::col::New), QString(store::col::Used),
                          QString(store::col::Gift), QString(store::col::Loan)};
  QStringList memoKeys;

  // A heading for every column; a row longer than the header names its extra cells.
  QString HeadingAt(qsizetype c) const {
    return c < headings.size() ? headings[c] : QStringLiteral("Column ") + QString::number(c + 1);
  }
};

// A row as it makes itself, before what hangs on the rows before it and on the register.
struct MadeRow {
  int rowNumber = 0;
  QList<ImportProblem> problems;  // the row's own
  // The object number, when there is one to look for elsewhere, with its heading and the place
  // among the problems where what is found goes.
  QString objectNumber;
  QString objectNumberHeading;
  qsizetype objectNumberAt = -1;
  qint64 givenNumber = 0;   // the sheet's asset number, 0 for none the register could keep
  bool numberKept = false;  // made as if the number were free: not in the memo lines
  QString category, location, name, date;
  QStringList stored;     // the values in the plan's column order, when the row has no problems
  store::Utf8Texts utf8;  // the same as they are written
};

// The sheet's text of a row's mapped field, for a problem.
QString RawOf(const RowContext& ctx, const QStringList& row, const QString& column) {
  const int c = ctx.sheetColumnOf.value(column, -1);
  return c < 0 ? QString() : records::UndoFormulaGuard(row.value(c).trimmed());
}

// Row `r` of the sheet made into an asset's values and checked by itself. `keepNumber` says
// whether the sheet's asset number may be kept (or goes into the memo lines); `values` is a
// table reused from row to row.
MadeRow MakeRow(const RowContext& ctx, qsizetype r, bool keepNumber,
                QHash<QString, QString>& values) {
  const QList<SheetField>& fields = ctx.fields;
  const ImportMapping& mapping = ctx.mapping;
  const QStringList row = RowAt(ctx.sheet, r);
  MadeRow made;
  made.rowNumber = ctx.sheet.rowNumbers.value(r);
  // One table for every row, its entries emptied rather than made again: an empty entry reads
  // as a missing one, and a row sets only what it has.
  for (auto it = values.begin(); it != values.end(); ++it) it.value().clear();
  QStringList memo(store::kMemoLines);
  QList<std::pair<QString, QString>> extras;  // heading, value
  QList<ImportProblem>& problems = made.problems;
  QSet<QString> badColumns;
  QString sheetDisposed;
  const auto problem = [&](const QString& column, const QString& heading, const QString& text,
                           const QString& value) {
    problems.append({made.rowNumber, heading, text, value});
    badColumns.insert(column);
  };

  for (qsizetype c = 0; c < row.size(); ++c) {
    const QString raw = records::UndoFormulaGuard(row[c].trimmed());
    const int f = c < ctx.fieldOfColumn.size() ? ctx.fieldOfColumn[c] : -1;
    if (f < 0) {
      if (!raw.isEmpty() && !mapping.ignored.contains(int(c))) {
        extras.append({ctx.HeadingAt(c), raw});
      }
      continue;
    }
    const SheetField& field = fields[f];
    // Made only for a problem or a memo line: most cells need none.
    const auto heading = [&ctx, c] { return ctx.HeadingAt(c); };
    QString value = raw;
    const FieldRole role = ctx.roleOf[f];
    if (role == FieldRole::AcquiredAs) {
      const std::optional<QString> type = records::AcquisitionColumn(raw, ctx.typeWords);
      if (!type) {
        problem(store::col::New, heading(),
                QStringLiteral("Unknown Acquisition Type..Add The Word To The Type Words"), raw);
      } else if (!type->isEmpty()) {
        values.insert(*type, QStringLiteral("Y"));
        // The sheet's own word is kept when it says more than the type's name.
        if (!records::IsTypeName(raw)) extras.append({heading(), raw});
      }
      continue;
    }
    if (role == FieldRole::ObjectNumber) {
      if (raw.size() > field.limit) {
        problem(field.column, heading(),
                QStringLiteral("Object Number Too Long..[%1] Characters, [%2] Allowed")
                    .arg(raw.size())
                    .arg(field.limit),
                raw);
        continue;
      }
      made.objectNumber = raw;
      if (!raw.isEmpty()) {
        made.objectNumberHeading = heading();
        made.objectNumberAt = problems.size();
      }
      continue;
    }
    if (role == FieldRole::AssetNo) {
      // Kept when it is free in the register and in the sheet, which the rows in order tell;
      // otherwise the program numbers the asset and the sheet's number goes into the memo.
      made.givenNumber = SheetNumber(raw);
      made.numberKept = keepNumber && made.givenNumber > 0;
      if (!made.numberKept && !raw.isEmpty()) extras.append({heading(), raw});
      continue;
    }
    if (role == FieldRole::Deleted) {
      const std::optional<QString> flag = records::NormaliseFlag(raw);
      if (!flag) problem(field.column, heading(), QStringLiteral("Not a Yes/No Word"), raw);
      sheetDisposed = flag.value_or(QString());
      continue;
    }
    switch (field.kind) {
      case store::ColumnKind::Date: {
        const std::optional<QString> date = records::NormaliseDate(raw);
        if (date && records::IsValidShownDate(*date)) {
          value = *date;
        } else {
          value = mapping.defaultDate;
          extras.append({heading(), raw.isEmpty() ? QStringLiteral("not given") : raw});
        }
        break;
      }
      case store::ColumnKind::Amount: {
        const std::optional<QString> amount = records::NormaliseAmount(raw);
        if (amount) {
          value = *amount;
        } else {
          value.clear();  // stored as nothing is, and the text kept
          extras.append({heading(), raw});
        }
        break;
      }
      case store::ColumnKind::Flag: {
        const std::optional<QString> flag = records::NormaliseFlag(raw);
        if (!flag) {
          problem(store::col::New, heading(), QStringLiteral("Not a Yes/No Word"), raw);
          continue;
        }
        if (!flag->isEmpty()) values.insert(field.column, *flag);
        continue;
      }
      case store::ColumnKind::Memo: {
        const int line = int(field.column.mid(4).toInt());
        if (line >= 1 && line <= store::kMemoLines) memo[line - 1] = raw;
        break;
      }
      default:
        if (field.upper) value = value.toUpper();
        break;
    }
    if (role == FieldRole::PostCode && !AllDigits(value)) {
      problem(field.column, heading(), QStringLiteral("Post/Zip Codes [1 - 99999] Only"), raw);
    }
    if (field.limit > 0 && value.size() > field.limit) {
      problem(field.column, heading(),
              QStringLiteral("Text Too Long..[%1] Characters, [%2] Allowed")
                  .arg(value.size())
                  .arg(field.limit),
              raw);
    }
    if (field.kind != store::ColumnKind::Memo) values.insert(field.column, value);
  }

  // What the row does not say takes what the curator chose.
  if (!ctx.dateMapped || values.value(ctx.dateKey).isEmpty()) {
    values.insert(ctx.dateKey, mapping.defaultDate);
  }
  if (values.value(ctx.categoryKey).isEmpty()) values.insert(ctx.categoryKey, ctx.defaultCategory);
  if (values.value(ctx.locationKey).isEmpty()) {
    values.insert(ctx.locationKey, mapping.defaultLocation);
  }
  bool typeGiven = false;
  for (const QString& type : ctx.typeKeys) typeGiven = typeGiven || !values.value(type).isEmpty();
  if (!typeGiven && !badColumns.contains(store::col::New) && !mapping.defaultType.isEmpty()) {
    values.insert(mapping.defaultType, QStringLiteral("Y"));
  }
  const bool disposed = !values.value(ctx.disposalKey).isEmpty();
  if (sheetDisposed == QLatin1String("Y") && !disposed) {
    problem(store::col::Deleted, ctx.headingOf.value(store::col::Deleted),
            QStringLiteral("Disposed Without Disposal Details"),
            RawOf(ctx, row, store::col::Deleted));
  }

  // What has no field of its own goes into the free memo lines.
  for (const auto& [heading, text] : extras) {
    const QStringList pieces =
        records::WrapMemoText(heading + QStringLiteral(": ") + text, kMemoWidth, store::kMemoLines);
    QList<int> free;
    for (int line = 0; line < store::kMemoLines && free.size() < pieces.size(); ++line) {
      if (memo[line].isEmpty()) free << line;
    }
    if (free.size() < pieces.size()) {
      problem(QString(), heading, QStringLiteral("Memo Lines Full..Text Does Not Fit"), text);
      break;
    }
    for (qsizetype i = 0; i < pieces.size(); ++i) memo[free[i]] = pieces[i];
  }

  // The asset window's own checks; a column already reported is not reported again.
  const QList<records::EntryFailure> failures = EveryFailure(values);
  for (const records::EntryFailure& failure : failures) {
    const bool type = IsTypeColumn(failure.column);
    const QString column = type ? QString(store::col::New) : failure.column;
    if (badColumns.contains(column)) continue;
    QString text = failure.message;
    // The asset window's lists are not in this window: say what is.
    if (failure.column == store::col::Category) {
      text = QStringLiteral("No Category..Map a Column Or Choose a Category When Not Given");
    } else if (failure.column == store::col::Location) {
      text = QStringLiteral("No Location..Map a Column Or Choose a Location When Not Given");
    }
    problem(column,
            type ? ctx.headingOf.value(records::kAcquiredAs)
                 : ctx.headingOf.value(failure.column, CaptionOfType(failure.column)),
            text, RawOf(ctx, row, type ? QString(records::kAcquiredAs) : QString(failure.column)));
  }

  made.category = values.value(ctx.categoryKey);
  made.location = values.value(ctx.locationKey);
  made.name = values.value(ctx.nameKey);
  made.date = values.value(ctx.dateKey);
  if (!problems.isEmpty()) return made;
  values.insert(ctx.deletedKey, disposed ? QStringLiteral("Y") : QStringLiteral("N"));
  for (int line = 0; line < store::kMemoLines; ++line) {
    values.insert(ctx.memoKeys[line], memo[line]);
  }
  made.stored.reserve(ctx.columns.size());
  for (const QString& column : ctx.columns) made.stored << values.value(column);
  made.utf8.Assign(made.stored);
  return made;
}

// Blocks of rows made on a pool of threads, the next block while the one before is taken in
// order. A block is small enough that two of them take little memory, and large enough that
// the threads are seldom idle.
class RowMaker {
 public:
  static constexpr qsizetype kBlockRows = 256;
  static constexpr qsizetype kTaskRows = 32;

  RowMaker(const RowContext& ctx, qsizetype count) : ctx_(ctx), count_(count) {
    pool_.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 8));
  }
  ~RowMaker() { pool_.waitForDone(); }
  RowMaker(const RowMaker&) = delete;
  RowMaker& operator=(const RowMaker&) = delete;

  // The block that begins with row `first`, made; the one after it begun.
  std::vector<MadeRow>& Block(qsizetype first) {
    if (first == 0) Begin(0, making_);
    Finish();
    std::swap(made_, making_);
    if (first + kBlockRows < count_) Begin(first + kBlockRows, making_);
    return made_;
  }

 private:
  void Begin(qsizetype first, std::vector<MadeRow>& into) {
    const qsizetype rows = std::min(kBlockRows, count_ - first);
    // The rows of the block before are let go by the threads that make the new ones in their
    // place, so that the memory goes back where it came from, not through this thread.
    into.resize(size_t(rows));
    tasks_ = int((rows + kTaskRows - 1) / kTaskRows);
    for (qsizetype from = 0; from < rows; from += kTaskRows) {
      pool_.start([this, &into, first, from, rows] {
        QHash<QString, QString> values;
        values.reserve(64);
        for (qsizetype i = from; i < std::min(rows, from + kTaskRows); ++i) {
          into[size_t(i)] = MakeRow(ctx_, first + i, true, values);
        }
        done_.release();
      });
    }
  }
  void Finish() {
    done_.acquire(tasks_);
    tasks_ = 0;
  }

  const RowContext& ctx_;
  const qsizetype count_;
  std::vector<MadeRow> made_, making_;
  int tasks_ = 0;
  QSemaphore done_;
  QThreadPool pool_;
};

}  // namespace

ImportPlan PrepareImport(const CsvSheet& sheet, const ImportMapping& mapping,
                         const ListNames& lists, int rowLimit,
                         const std::function<bool(int)>& progress, const AssetSink& sink) {
  constexpr int kProgressEvery = 1000;
  static const records::TypeWords kDefaultWords =
      records::ParseTypeWords(records::DefaultTypeWordsText()).value_or(records::TypeWords());
  RowContext ctx{sheet, mapping, records::ImportFields(),
                 mapping.typeWords.isEmpty() ? kDefaultWords : mapping.typeWords};
  const QList<SheetField>& fields = ctx.fields;
  ImportPlan plan;
  plan.columns = StoredColumns();
  ctx.columns = plan.columns;
  // Which field each sheet column goes to, and the heading problems name.
  for (const SheetField& field : fields) {
    ctx.headingOf.insert(field.column, field.caption);
    ctx.roleOf << RoleOf(field.column);
  }
  for (qsizetype f = 0; f < fields.size(); ++f) {
    const int c = f < mapping.columnOf.size() ? mapping.columnOf[f] : -1;
    if (c < 0) continue;
    if (ctx.fieldOfColumn.size() <= c) ctx.fieldOfColumn.resize(c + 1, -1);
    ctx.fieldOfColumn[c] = int(f);
    ctx.sheetColumnOf.insert(fields[f].column, c);
    if (c < sheet.header.size() && !sheet.header[c].trimmed().isEmpty()) {
      ctx.headingOf.insert(fields[f].column, sheet.header[c].trimmed());
    }
  }
  for (qsizetype i = 0; i < sheet.header.size(); ++i) {
    const QString heading = sheet.header[i].trimmed();
    ctx.headings << (heading.isEmpty() ? QStringLiteral("Column ") + QString::number(i + 1)
                                       : heading);
  }
  ctx.dateMapped = ctx.sheetColumnOf.contains(store::col::DateIn);
  ctx.defaultCategory = mapping.defaultCategory.toUpper();
  for (int line = 1; line <= store::kMemoLines; ++line) {
    ctx.memoKeys << store::MemoLineColumn(line);
  }

  QSet<QString> newCategories, newLocations;
  // The rows with an object number by the hash of its folded text: a million numbers take a
  // few megabytes, not their texts; a hash met again is compared with that row's own number.
  QMultiHash<size_t, int> objectNumberRows;
  const int objectNumberColumn = ctx.sheetColumnOf.value(records::kObjectNumber, -1);
  QSet<qint64> sheetNumbers;

  const qsizetype rows = RowCount(sheet);
  const qsizetype count = rowLimit < 0 ? rows : std::min<qsizetype>(rowLimit, rows);
  // Sized once for a sheet that numbers every row, as the register's own export does, rather
  // than grown step by step.
  if (ctx.sheetColumnOf.contains(store::col::AssetNo)) {
    sheetNumbers.reserve(count);
    plan.keptNumbers.reserve(count);
  }
  RowMaker maker(ctx, count);
  QHash<QString, QString> values;  // for a row made again here
  for (qsizetype first = 0; first < count; first += RowMaker::kBlockRows) {
    std::vector<MadeRow>& block = maker.Block(first);
    for (qsizetype i = 0; i < qsizetype(block.size()); ++i) {
      const qsizetype r = first + i;
      if (progress && r > 0 && r % kProgressEvery == 0 && !progress(int(r))) {
        plan.cancelled = true;
        return plan;
      }
      MadeRow& made = block[size_t(i)];
      // What hangs on the rows before and on the register, in the sheet's order.
      qint64 number = 0;
      if (made.givenNumber > 0) {
        const qint64 given = made.givenNumber;
        const bool free =
            !sheetNumbers.contains(given) && !(lists.numberTaken && lists.numberTaken(given));
        sheetNumbers.insert(given);
        if (free) {
          number = given;
        } else {
          made = MakeRow(ctx, r, false, values);  // the sheet's number into the memo lines
        }
      }
      QList<ImportProblem>& problems = made.problems;
      if (made.objectNumberAt >= 0) {
        const QString& raw = made.objectNumber;
        const QString folded = raw.toLower();
        const size_t key = qHash(folded);
        int earlier = 0;
        for (auto it = objectNumberRows.constFind(key);
             it != objectNumberRows.constEnd() && it.key() == key && earlier == 0; ++it) {
          const QString other =
              records::UndoFormulaGuard(RowAt(sheet, *it).value(objectNumberColumn).trimmed());
          if (other.toLower() == folded) earlier = sheet.rowNumbers.value(*it);
        }
        std::optional<QString> found;
        if (earlier > 0) {
          found = QStringLiteral("Object Number Also In Row [ %1 ]").arg(earlier);
        } else {
          objectNumberRows.insert(key, int(r));
          if (const std::optional<qint64> owner =
                  lists.objectNumberOwner ? lists.objectNumberOwner(raw) : std::nullopt) {
            found = QStringLiteral("Object Number Already In Register..Asset/Item Record [ %1 ]")
                        .arg(*owner);
          }
        }
        if (found) {
          problems.insert(made.objectNumberAt,
                          {made.rowNumber, made.objectNumberHeading, *found, raw});
        }
      }
      const QString& category = made.category;
      if (problems.isEmpty() && !category.isEmpty() && !lists.categories.contains(category) &&
          !newCategories.contains(category)) {
        if (lists.categories.size() + newCategories.size() >= kMostCategories) {
          problems.append(
              {made.rowNumber, ctx.headingOf.value(store::col::Category),
               QStringLiteral("Only [40] Category Items Allowed..Not Added to Database"),
               category});
        } else {
          newCategories.insert(category);
          plan.newCategories << category;
        }
      }
      if (!problems.isEmpty()) {
        plan.problems << problems;
        plan.problemRows << int(r);
        continue;
      }
      const QString& location = made.location;
      if (!location.isEmpty() && !lists.locations.contains(location) &&
          !newLocations.contains(location)) {
        newLocations.insert(location);
        plan.newLocations << location;
      }
      ++plan.assetCount;
      if (number > 0) plan.keptNumbers.insert(number);
      if (lists.assetHeld &&
          lists.assetHeld(category, made.name, made.date, std::numeric_limits<qint64>::max())) {
        ++plan.alreadyHeld;
      }
      if (sink) {
        if (!sink({made.utf8, made.rowNumber, number, made.objectNumber, plan.newCategories,
                   plan.newLocations, plan.problemRows.size()})) {
          plan.cancelled = true;
          return plan;
        }
        continue;
      }
      plan.assets << made.stored;
      plan.rowNumbers << made.rowNumber;
      plan.numbers << number;
      plan.objectNumbers << made.objectNumber;
    }
  }
  return plan;
}

ImportPlan CheckImport(store::Database& db, const CsvSheet& sheet, const ImportMapping& mapping,
                       const ListNames& lists, const std::function<bool(int)>& progress) {
  const bool own = !store::InTransaction(db) && store::Update(db, QStringLiteral("BEGIN")).ok;
  ImportPlan plan =
      PrepareImport(sheet, mapping, lists, -1, progress, [](const PreparedAsset&) { return true; });
  if (own) store::Update(db, QStringLiteral("COMMIT"));
  return plan;
}

namespace {

// Sorted records as runs of consecutive numbers (first, last).
QList<std::pair<qint64, qint64>> RunsOf(QList<qint64> records) {
  std::sort(records.begin(), records.end());
  QList<std::pair<qint64, qint64>> runs;
  for (const qint64 record : records) {
    if (!runs.isEmpty() && runs.back().second + 1 == record) {
      runs.back().second = record;
    } else {
      runs.append({record, record});
    }
  }
  return runs;
}

}  // namespace

namespace {

// One import's transaction: a larger page cache while the sheet goes in, the search index and
// the outside-write notes held back for rows written by one statement each, the assets
// numbered, and at the end everything the new rows need beside them. Rolled back unless
// finished.
class ImportWriter {
 public:
  ImportWriter(store::Database& db, const QStringList& columns, const QSet<qint64>& claimed,
               qint64 rows)
      : db_(db) {
    // A larger page cache keeps the asset indexes from spilling to the file page by page; in
    // step with the rows, a few megabytes at most (more made 100,000 assets no quicker, only
    // larger in memory). The connection gets its own size back afterwards.
    store::Query cacheSize(db, QStringLiteral("PRAGMA cache_size"));
    if (cacheSize.Next()) ownCacheSize_ = cacheSize.Text(0).toLongLong();
    constexpr qint64 kOwnCacheKib = 2000, kMostCacheKib = 8192, kAssetsPerCacheKib = 12;
    const qint64 cacheKib = std::clamp(rows / kAssetsPerCacheKib, kOwnCacheKib, kMostCacheKib);
    store::Update(db, QStringLiteral("PRAGMA cache_size=-") + QString::number(cacheKib));
    if (!store::Update(db, QStringLiteral("BEGIN IMMEDIATE")).ok) {
      state_ = ImportOutcome::Busy;
      return;
    }
    open_ = true;
    // The index is filled once for the new rows after them, far quicker than entry by entry.
    indexAfter_ = store::SuspendSearchInserts(db);
    // The new assets' arrivals are recorded at the end, which is all the outside-write notes
    // would lead to; without their trigger each insert is a single row's write.
    notesAfter_ = store::SuspendLocationNotes(db);
    inserter_.emplace(db, columns, claimed);
    objectRecord_.emplace(
        db, QStringLiteral("INSERT INTO object_records(record, object_number) VALUES (?, ?)"));
    if (!inserter_->Ok() || !objectRecord_->Ok()) return;
    firstNumber_ = inserter_->NextNumber();
    {
      store::Query any(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM assets), EXISTS (SELECT "
                                          "1 FROM object_records)"));
      const bool read = any.Next();
      heldAssets_ = !read || any.Integer(0) != 0;
      heldObjectNumbers_ = !read || any.Integer(1) != 0;
    }
    // The indexes of assets are built once after the rows, in a sort each, rather than entry
    // by entry: all of them for a register that held no asset (no look at it is needed), those
    // only the listings read for a sheet of as many assets as the register ever numbered.
    if (!heldAssets_) {
      deferred_ = store::DropAssetIndexes(db, store::AssetIndexes::All);
    } else if (rows >= firstNumber_ - 1) {
      deferred_ = store::DropAssetIndexes(db, store::AssetIndexes::Listings);
    }
    state_ = ImportOutcome::Done;
  }
  ~ImportWriter() {
    if (open_) store::Update(db_, QStringLiteral("ROLLBACK"));
    store::Update(db_, QStringLiteral("PRAGMA cache_size=") + QString::number(ownCacheSize_));
  }
  ImportWriter(const ImportWriter&) = delete;
  ImportWriter& operator=(const ImportWriter&) = delete;

  // Done while it can write; Busy or Failed when it could not begin.
  ImportOutcome State() const { return state_; }
  // The first number the program gives an asset of this import: every record from it on that is
  // taken was taken by this import.
  qint64 FirstNumber() const { return firstNumber_; }
  qsizetype Written() const { return written_.size(); }
  // Whether the register held any asset, or any object number, before this import.
  bool HeldAssets() const { return heldAssets_; }
  bool HeldObjectNumbers() const { return heldObjectNumbers_; }
  // Whether an asset has the number, as `lists` tells it; in a register that held no asset, the
  // only numbers taken are those this import gave without the sheet's asking (the pass itself
  // remembers the sheet's), and the register is not looked at.
  bool NumberTaken(const ListNames& lists, qint64 number) const {
    if (!lists.numberTaken) return false;
    return heldAssets_ ? lists.numberTaken(number) : given_.contains(number);
  }

  bool AddName(const store::Table& table, const QString& name) {
    return store::InsertName(db_, table, name).ok;
  }
  bool Write(const PreparedAsset& asset) {
    const std::optional<qint64> record = inserter_->Insert(asset.values, asset.number);
    if (!record) return false;
    written_ << *record;
    // Numbers the sheet keeps are remembered by the pass itself; only those given here are not.
    if (!heldAssets_ && asset.number <= 0) given_.insert(*record);
    return asset.objectNumber.isEmpty() ||
           objectRecord_->Run({QString::number(*record), asset.objectNumber}).ok;
  }

  // The search index's entries and the arrivals of the new rows, the file in the log, and the
  // commit.
  ImportOutcome Finish(const QString& hash, const QString& fileName, const QString& date,
                       int assets) {
    inserter_.reset();
    objectRecord_.reset();
    const QList<std::pair<qint64, qint64>> runs = RunsOf(written_);
    const std::optional<records::Date> today = records::Date::FromShown(date);
    if (!store::RemakeIndexes(db_, deferred_) ||
        (indexAfter_ && !store::IndexNewAssets(db_, runs)) || !today ||
        !records::RecordArrivals(db_, runs, *today, QStringLiteral("recorded when imported")) ||
        (notesAfter_ && !store::ResumeLocationNotes(db_)) ||
        !store::RecordImport(db_, hash, fileName, date, assets).ok ||
        !store::Update(db_, QStringLiteral("COMMIT")).ok) {
      return ImportOutcome::Failed;
    }
    open_ = false;
    return ImportOutcome::Done;
  }

 private:
  store::Database& db_;
  qint64 ownCacheSize_ = -2000;
  bool open_ = false;
  bool indexAfter_ = false;
  bool notesAfter_ = false;
  bool heldAssets_ = true;
  bool heldObjectNumbers_ = true;
  QStringList deferred_;  // the indexes to build again before the commit
  QSet<qint64> given_;    // numbers given by this import to a register that held none
  ImportOutcome state_ = ImportOutcome::Failed;
  qint64 firstNumber_ = 0;
  std::optional<store::AssetInserter> inserter_;
  std::optional<store::Statement> objectRecord_;
  QList<qint64> written_;
};

}  // namespace

ImportOutcome WriteImport(store::Database& db, const CsvSheet& sheet, const ImportMapping& mapping,
                          const ListNames& lists, const ImportPlan& checked, const QString& hash,
                          const QString& fileName, const QString& date,
                          const std::function<bool(int)>& progress) {
  constexpr int kProgressEvery = 200;
  ImportWriter writer(db, checked.columns, checked.keptNumbers, checked.assetCount);
  if (writer.State() != ImportOutcome::Done) return writer.State();
  for (const QString& name : checked.newCategories) {
    if (!writer.AddName(store::CategoriesTable(), name)) return ImportOutcome::Failed;
  }
  for (const QString& name : checked.newLocations) {
    if (!writer.AddName(store::LocationsTable(), name)) return ImportOutcome::Failed;
  }
  ImportOutcome failure = ImportOutcome::Failed;
  const auto write = [&](const PreparedAsset& asset) {
    if (!writer.Write(asset)) return false;
    if (writer.Written() % kProgressEvery == 0 && !progress(int(writer.Written()))) {
      failure = ImportOutcome::Cancelled;
      return false;
    }
    return true;
  };
  ListNames writeLists = lists;
  writeLists.assetHeld = {};  // asked by the check; rows just written would answer now
  writeLists.numberTaken = [&](qint64 number) { return writer.NumberTaken(lists, number); };
  const ImportPlan again = PrepareImport(sheet, mapping, writeLists, -1, {}, write);
  // The register changed since the check (another program, a restore): nothing is written.
  if (again.cancelled || again.assetCount != checked.assetCount) return failure;
  return writer.Finish(hash, fileName, date, checked.assetCount);
}

ImportOutcome ImportAtOnce(store::Database& db, const CsvSheet& sheet, const ImportMapping& mapping,
                           const ListNames& lists, bool setAside, const QString& hash,
                           const QString& fileName, const QString& date,
                           const std::function<bool(int)>& progress,
                           const std::function<bool(const ImportPlan&)>& beforeCommit,
                           ImportPlan* plan) {
  ImportWriter writer(db, StoredColumns(), {}, RowCount(sheet));
  if (writer.State() != ImportOutcome::Done) return writer.State();
  bool failed = false;
  bool clash = false;
  qsizetype categories = 0, locations = 0;  // the new names written so far
  ListNames passLists = lists;
  // A number the sheet keeps that this import gave an earlier row: the numbering would not be
  // the check's, which sets the sheet's numbers aside first.
  passLists.numberTaken = [&](qint64 number) {
    const bool taken = writer.NumberTaken(lists, number);
    if (taken && number >= writer.FirstNumber()) clash = true;
    return taken;
  };
  // An object number met for the first time in the sheet can only belong to an asset the
  // register held before.
  if (!writer.HeldObjectNumbers()) passLists.objectNumberOwner = {};
  // Whether the register held a name, category and date before this import: asked the first
  // time the three come, before a row of this import has them, and remembered by their hash.
  // Only the records below the import's first number are looked at, so that the rows this
  // import wrote under the same name are not gone through each time.
  // A category of which the register held nothing needs no look for each name.
  QHash<size_t, bool> held;
  QHash<QString, bool> categoryHeld;
  passLists.assetHeld = [&](const QString& category, const QString& name, const QString& when,
                            qint64) {
    if (!writer.HeldAssets()) return false;
    auto any = categoryHeld.constFind(category);
    if (any == categoryHeld.constEnd()) {
      any = categoryHeld.insert(
          category, !lists.categoryHeld || lists.categoryHeld(category, writer.FirstNumber()));
    }
    if (!*any) return false;
    const size_t key = qHashMulti(0, category, name, when);
    const auto known = held.constFind(key);
    if (known != held.constEnd()) return *known;
    const bool answer =
        lists.assetHeld && lists.assetHeld(category, name, when, writer.FirstNumber());
    held.insert(key, answer);
    return answer;
  };
  const auto write = [&](const PreparedAsset& asset) {
    // Nothing will be kept of a sheet with problems unless they are set aside: it is only
    // checked from there on.
    if (asset.problemRows > 0 && !setAside) return !clash;
    // Every name met so far goes in before the asset that names it, in the order first met.
    for (; categories < asset.newCategories.size() && !failed; ++categories) {
      failed = !writer.AddName(store::CategoriesTable(), asset.newCategories[categories]);
    }
    for (; locations < asset.newLocations.size() && !failed; ++locations) {
      failed = !writer.AddName(store::LocationsTable(), asset.newLocations[locations]);
    }
    failed = failed || clash || !writer.Write(asset);
    return !failed;
  };
  *plan = PrepareImport(sheet, mapping, passLists, -1, progress, write);
  plan->numberClash = clash;
  if (failed && !clash) return ImportOutcome::Failed;
  if (plan->cancelled && !clash) return ImportOutcome::Cancelled;
  // What the curator is asked about, or told, before anything is kept.
  if (clash || (!plan->problems.isEmpty() && !setAside) || plan->assetCount == 0 ||
      plan->alreadyHeld > 0) {
    return ImportOutcome::Withheld;
  }
  if (beforeCommit && !beforeCommit(*plan)) return ImportOutcome::Failed;
  return writer.Finish(hash, fileName, date, plan->assetCount);
}

}  // namespace exchange
