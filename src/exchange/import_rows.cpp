#include "exchange/import_rows.h"

#include <QRegularExpression>
#include <algorithm>

#include "records/asset_entries.h"
#include "records/sheet_fields.h"
#include "records/sheet_values.h"
#include "store/columns.h"
#include "store/import_log.h"
#include "store/lookup_rows.h"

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
  return names;
}

ImportPlan PrepareImport(const CsvSheet& sheet, const ImportMapping& mapping,
                         const ListNames& lists, int rowLimit,
                         const std::function<bool(int)>& progress) {
  constexpr int kProgressEvery = 1000;
  const QList<SheetField>& fields = records::ImportFields();
  ImportPlan plan;
  for (const store::Column& column : store::AssetsTable().columns) {
    if (column.Name() != store::col::AssetNo && column.Name() != store::col::Record) {
      plan.columns << column.Name();
    }
  }
  // Which field each sheet column goes to, and the heading problems name.
  QList<int> fieldOfColumn;
  QHash<QString, QString> headingOf;
  for (const SheetField& field : fields) headingOf.insert(field.column, field.caption);
  for (qsizetype f = 0; f < fields.size(); ++f) {
    const int c = f < mapping.columnOf.size() ? mapping.columnOf[f] : -1;
    if (c < 0) continue;
    if (fieldOfColumn.size() <= c) fieldOfColumn.resize(c + 1, -1);
    fieldOfColumn[c] = int(f);
    if (c < sheet.header.size()) headingOf.insert(fields[f].column, sheet.header[c]);
  }
  // Headings by column, worked out once; a row longer than the header names its extra cells.
  QStringList headings;
  const auto headingAt = [&sheet, &headings](qsizetype c) -> const QString& {
    while (headings.size() <= c) {
      const qsizetype i = headings.size();
      const QString heading = i < sheet.header.size() ? sheet.header[i].trimmed() : QString();
      headings << (heading.isEmpty() ? QStringLiteral("Column ") + QString::number(i + 1)
                                     : heading);
    }
    return headings[c];
  };
  static const QString kDeletedKey = store::col::Deleted;
  QStringList memoKeys;
  for (int line = 1; line <= store::kMemoLines; ++line) memoKeys << store::MemoLineColumn(line);
  QSet<QString> newCategories, newLocations;

  const qsizetype count =
      rowLimit < 0 ? sheet.rows.size() : std::min<qsizetype>(rowLimit, sheet.rows.size());
  for (qsizetype r = 0; r < count; ++r) {
    if (progress && r > 0 && r % kProgressEvery == 0 && !progress(int(r))) {
      plan.cancelled = true;
      return plan;
    }
    const QStringList& row = sheet.rows[r];
    const int rowNumber = sheet.rowNumbers.value(r);
    QHash<QString, QString> values;
    values.reserve(64);
    QStringList memo(store::kMemoLines);
    QList<std::pair<QString, QString>> extras;  // heading, value
    QList<ImportProblem> problems;
    QSet<QString> badColumns;
    QString sheetDisposed;
    const auto problem = [&](const QString& column, const QString& heading, const QString& text) {
      problems.append({rowNumber, heading, text});
      badColumns.insert(column);
    };

    for (qsizetype c = 0; c < row.size(); ++c) {
      const QString raw = records::UndoFormulaGuard(row[c].trimmed());
      const int f = c < fieldOfColumn.size() ? fieldOfColumn[c] : -1;
      if (f < 0) {
        if (!raw.isEmpty()) extras.append({headingAt(c), raw});
        continue;
      }
      const SheetField& field = fields[f];
      const QString& heading = headingAt(c);
      QString value = raw;
      if (field.column == records::kAcquiredAs) {
        const std::optional<QString> type = records::AcquisitionColumn(raw);
        if (!type) {
          problem(store::col::New, heading,
                  QStringLiteral("Unknown Acquisition Type [ ") + raw + QStringLiteral(" ]"));
        } else if (!type->isEmpty()) {
          values.insert(*type, QStringLiteral("Y"));
        }
        continue;
      }
      if (field.column == store::col::Deleted) {
        const std::optional<QString> flag = records::NormaliseFlag(raw);
        if (!flag) problem(field.column, heading, QStringLiteral("Not a Yes/No Word"));
        sheetDisposed = flag.value_or(QString());
        continue;
      }
      switch (field.kind) {
        case store::ColumnKind::Date:
          value = records::NormaliseDate(raw).value_or(raw);
          break;
        case store::ColumnKind::Amount:
          value = records::NormaliseAmount(raw).value_or(raw);
          break;
        case store::ColumnKind::Flag: {
          const std::optional<QString> flag = records::NormaliseFlag(raw);
          if (!flag) {
            problem(store::col::New, heading, QStringLiteral("Not a Yes/No Word"));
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
      if (field.column == store::col::PostCode && !AllDigits(value)) {
        problem(field.column, heading, QStringLiteral("Post/Zip Codes [1 - 99999] Only"));
      }
      if (field.limit > 0 && value.size() > field.limit) {
        problem(field.column, heading,
                QStringLiteral("Text Too Long..[%1] Characters, [%2] Allowed")
                    .arg(value.size())
                    .arg(field.limit));
      }
      if (field.kind != store::ColumnKind::Memo) values.insert(field.column, value);
    }

    // Rows that do not say how the asset came take the chosen type.
    bool typeGiven = false;
    for (const QString& type : {QString(store::col::New), QString(store::col::Used),
                                QString(store::col::Gift), QString(store::col::Loan)}) {
      typeGiven = typeGiven || !values.value(type).isEmpty();
    }
    if (!typeGiven && !badColumns.contains(store::col::New) && !mapping.defaultType.isEmpty()) {
      values.insert(mapping.defaultType, QStringLiteral("Y"));
    }
    const bool disposed = !values.value(store::col::Disposal).isEmpty();
    if (sheetDisposed == QLatin1String("Y") && !disposed) {
      problem(store::col::Deleted, headingOf.value(store::col::Deleted),
              QStringLiteral("Disposed Without Disposal Details"));
    }

    // What has no field of its own goes into the free memo lines.
    for (const auto& [heading, text] : extras) {
      const QStringList pieces = records::WrapMemoText(heading + QStringLiteral(": ") + text,
                                                       kMemoWidth, store::kMemoLines);
      QList<int> free;
      for (int line = 0; line < store::kMemoLines && free.size() < pieces.size(); ++line) {
        if (memo[line].isEmpty()) free << line;
      }
      if (free.size() < pieces.size()) {
        problem(QString(), heading, QStringLiteral("Memo Lines Full..Text Does Not Fit"));
        break;
      }
      for (qsizetype i = 0; i < pieces.size(); ++i) memo[free[i]] = pieces[i];
    }

    // The asset window's own checks; a column already reported is not reported again.
    const QList<records::EntryFailure> failures = EveryFailure(values);
    for (const records::EntryFailure& failure : failures) {
      const QString column =
          IsTypeColumn(failure.column) ? QString(store::col::New) : failure.column;
      if (badColumns.contains(column)) continue;
      problem(column,
              IsTypeColumn(failure.column) ? QStringLiteral("Acquired As")
                                           : headingOf.value(failure.column),
              failure.message);
    }

    const QString category = values.value(store::col::Category);
    const QString location = values.value(store::col::Location);
    if (problems.isEmpty() && !category.isEmpty() && !lists.categories.contains(category) &&
        !newCategories.contains(category)) {
      if (lists.categories.size() + newCategories.size() >= kMostCategories) {
        problem(store::col::Category, headingOf.value(store::col::Category),
                QStringLiteral("Only [40] Category Items Allowed..Not Added to Database"));
      } else {
        newCategories.insert(category);
        plan.newCategories << category;
      }
    }
    if (!problems.isEmpty()) {
      plan.problems << problems;
      continue;
    }
    if (!location.isEmpty() && !lists.locations.contains(location) &&
        !newLocations.contains(location)) {
      newLocations.insert(location);
      plan.newLocations << location;
    }

    values.insert(QString(store::col::Deleted),
                  disposed ? QStringLiteral("Y") : QStringLiteral("N"));
    for (int line = 1; line <= store::kMemoLines; ++line) {
      values.insert(store::MemoLineColumn(line), memo[line - 1]);
    }
    QStringList stored;
    stored.reserve(plan.columns.size());
    for (const QString& column : plan.columns) stored << values.value(column);
    plan.assets << stored;
    plan.rowNumbers << rowNumber;
  }
  return plan;
}

ImportOutcome WriteImport(store::Database& db, const ImportPlan& plan, const QString& hash,
                          const QString& fileName, const QString& date,
                          const std::function<bool(int)>& progress) {
  constexpr int kProgressEvery = 200;
  // A larger page cache while the sheet goes in keeps the three asset indexes from spilling to
  // the file page by page; the connection gets its own size back afterwards.
  QString ownCacheSize = QStringLiteral("-2000");
  {
    store::Query cacheSize(db, QStringLiteral("PRAGMA cache_size"));
    if (cacheSize.Next()) ownCacheSize = cacheSize.Text(0);
  }
  const auto restoreCache = [&db, &ownCacheSize] {
    store::Update(
        db, QStringLiteral("PRAGMA cache_size=") + QString::number(ownCacheSize.toLongLong()));
  };
  store::Update(db, QStringLiteral("PRAGMA cache_size=-65536"));
  if (!store::Update(db, QStringLiteral("BEGIN IMMEDIATE")).ok) {
    restoreCache();
    return ImportOutcome::Busy;
  }
  const auto rollBack = [&db, &restoreCache](ImportOutcome outcome) {
    store::Update(db, QStringLiteral("ROLLBACK"));
    restoreCache();
    return outcome;
  };
  for (const QString& name : plan.newCategories) {
    if (!store::InsertName(db, store::CategoriesTable(), name).ok) {
      return rollBack(ImportOutcome::Failed);
    }
  }
  for (const QString& name : plan.newLocations) {
    if (!store::InsertName(db, store::LocationsTable(), name).ok) {
      return rollBack(ImportOutcome::Failed);
    }
  }
  {
    store::AssetInserter inserter(db, plan.columns);
    if (!inserter.Ok()) return rollBack(ImportOutcome::Failed);
    for (qsizetype i = 0; i < plan.assets.size(); ++i) {
      if (!inserter.Insert(plan.assets[i])) return rollBack(ImportOutcome::Failed);
      if ((i + 1) % kProgressEvery == 0 && !progress(int(i + 1))) {
        return rollBack(ImportOutcome::Cancelled);
      }
    }
  }
  if (!store::RecordImport(db, hash, fileName, date, int(plan.assets.size())).ok ||
      !store::Update(db, QStringLiteral("COMMIT")).ok) {
    return rollBack(ImportOutcome::Failed);
  }
  restoreCache();
  return ImportOutcome::Done;
}

}  // namespace exchange
