#include "exchange/import_rows.h"

#include <QRegularExpression>
#include <algorithm>

#include "assets/asset_validation.h"
#include "exchange/sheet_fields.h"
#include "store/columns.h"
#include "store/import_log.h"
#include "store/lookup_rows.h"

namespace exchange {
namespace {

constexpr int kMemoWidth = 75;
constexpr int kMostCategories = 40;

QString DateText(int day, int month, int year) {
  return QStringLiteral("%1/%2/%3")
      .arg(day, 2, 10, QLatin1Char('0'))
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(year, 4, 10, QLatin1Char('0'));
}

int MonthOfName(const QString& name) {
  static const char* const kMonths[] = {"january",   "february", "march",    "april",
                                        "may",       "june",     "july",     "august",
                                        "september", "october",  "november", "december"};
  const QString lower = name.toLower();
  if (lower.size() < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    const QLatin1String full(kMonths[m]);
    if (full.startsWith(lower) || (lower == QLatin1String("sept") && m == 8)) return m + 1;
  }
  return 0;
}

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
QList<assets::EntryFailure> EveryFailure(assets::AssetEntries& entries) {
  QList<assets::EntryFailure> failures;
  for (int round = 0; round < 16; ++round) {
    const std::optional<assets::EntryFailure> failure = assets::CheckEntries(entries, false);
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

// Already dd/mm/yyyy, as every date of a sheet this program wrote: no pattern needs to look.
bool IsStoredDateForm(const QString& text) {
  if (text.size() != 10 || text[2] != QLatin1Char('/') || text[5] != QLatin1Char('/')) {
    return false;
  }
  for (const int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) return false;
  }
  return true;
}

std::optional<QString> NormaliseDate(const QString& text) {
  if (IsStoredDateForm(text)) return text;
  static const QRegularExpression time(
      QStringLiteral("^(.*?)(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)$"));
  static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})([/.])(\\d{1,2})\\2(\\d{4})$"));
  static const QRegularExpression ymd(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
  static const QRegularExpression dMony(
      QStringLiteral("^(\\d{1,2})[ -]([A-Za-z]{3,9})\\.?[ -]?,? ?(\\d{4})$"));
  QString date = text.trimmed();
  if (const QRegularExpressionMatch m = time.match(date); m.hasMatch()) date = m.captured(1);
  if (const QRegularExpressionMatch m = dmy.match(date); m.hasMatch()) {
    return DateText(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
  }
  if (const QRegularExpressionMatch m = ymd.match(date); m.hasMatch()) {
    return DateText(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  }
  if (const QRegularExpressionMatch m = dMony.match(date); m.hasMatch()) {
    const int month = MonthOfName(m.captured(2));
    if (month > 0) return DateText(m.captured(1).toInt(), month, m.captured(3).toInt());
  }
  return std::nullopt;
}

std::optional<QString> NormaliseAmount(const QString& text) {
  // Plain digits with at most one point, as the register keeps them, stay as they are.
  if (text.count(QLatin1Char('.')) <= 1 && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
      })) {
    return text;
  }
  QString amount;
  for (const QChar c : text) {
    if (c.isSpace() || c.category() == QChar::Symbol_Currency || c == QLatin1Char('\'')) continue;
    amount += c;
  }
  // A currency code before or after the figure: GBP 12.00, 12,00 EUR.
  static const QRegularExpression code(
      QStringLiteral("^[A-Za-z]{1,3}(?=[\\d.,(-])|(?<=[\\d.,)])[A-Za-z]{1,3}$"));
  amount.remove(code);
  if (amount.startsWith(QLatin1Char('(')) && amount.endsWith(QLatin1Char(')'))) {
    amount = QLatin1Char('-') + amount.mid(1, amount.size() - 2);  // an accountant's negative
  }
  const qsizetype comma = amount.lastIndexOf(QLatin1Char(','));
  const qsizetype point = amount.lastIndexOf(QLatin1Char('.'));
  if (comma >= 0 && point >= 0) {
    // Both: the later one is the decimal point.
    const QChar thousands = comma < point ? QLatin1Char(',') : QLatin1Char('.');
    amount.remove(thousands);
    amount.replace(QLatin1Char(','), QLatin1Char('.'));
  } else if (comma >= 0) {
    const qsizetype decimals = amount.size() - comma - 1;
    if (amount.count(QLatin1Char(',')) == 1 && decimals <= 2) {
      amount.replace(QLatin1Char(','), QLatin1Char('.'));  // 12,50 from a semicolon sheet
    } else {
      amount.remove(QLatin1Char(','));
    }
  } else if (amount.count(QLatin1Char('.')) > 1) {
    amount.remove(QLatin1Char('.'));  // 1.234.567
  }
  for (const QChar c : amount) {
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-')) {
      return std::nullopt;
    }
  }
  return amount;
}

std::optional<QString> NormaliseFlag(const QString& text) {
  if (text == QLatin1String("Y") || text == QLatin1String("N")) return text;
  if (text.trimmed().isEmpty()) return QString();
  const QString word = MatchKey(text);
  static const QSet<QString> yes = {QStringLiteral("y"), QStringLiteral("yes"),
                                    QStringLiteral("true"), QStringLiteral("1"),
                                    QStringLiteral("x")};
  static const QSet<QString> no = {QStringLiteral("n"), QStringLiteral("no"),
                                   QStringLiteral("false"), QStringLiteral("0")};
  if (yes.contains(word) || text.trimmed() == QStringLiteral("\u2713") ||
      text.trimmed() == QStringLiteral("\u2714")) {
    return QStringLiteral("Y");
  }
  if (no.contains(word)) return QStringLiteral("N");
  return std::nullopt;
}

std::optional<QString> AcquisitionColumn(const QString& text) {
  const QString word = MatchKey(text);
  if (word.isEmpty()) return QString();
  static const struct {
    QLatin1String column;
    const char* words;
  } kTypes[] = {
      {store::col::New, "new,boughtnew,purchased,bought,purchase"},
      {store::col::Used, "used,secondhand,preowned,boughtused"},
      {store::col::Gift, "gift,gifted,donated,donation,given,bequest,bequeathed,presented"},
      {store::col::Loan, "loan,onloan,loaned,lent,borrowed"},
  };
  for (const auto& type : kTypes) {
    if (QString::fromLatin1(type.words).split(QLatin1Char(',')).contains(word)) return type.column;
  }
  return std::nullopt;
}

QString UndoFormulaGuard(const QString& text) {
  if (text.size() < 2 || text[0] != QLatin1Char('\'')) return text;
  const QChar next = text[1];
  if (next == QLatin1Char('=') || next == QLatin1Char('+') || next == QLatin1Char('-') ||
      next == QLatin1Char('@') || next == QLatin1Char('\t') || next == QLatin1Char('\r')) {
    return text.mid(1);
  }
  return text;
}

QStringList WrapMemoText(const QString& text, int width, int mostLines) {
  QStringList lines;
  // What is left is text[start, end): positions move on, nothing is copied but the lines.
  qsizetype start = 0;
  qsizetype end = text.size();
  while (end - start > width) {
    if (mostLines >= 0 && lines.size() > mostLines) return lines;
    // The last blank within the line's width, looked for in that width only.
    qsizetype cut = start + width;
    while (cut > start && text[cut] != QLatin1Char(' ')) --cut;
    if (cut == start) cut = start + width;
    lines << text.mid(start, cut - start);
    start = cut;
    while (start < end && text[start].isSpace()) ++start;
    while (end > start && text[end - 1].isSpace()) --end;
  }
  if (end > start || lines.isEmpty()) lines << text.mid(start, end - start);
  return lines;
}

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
  const QList<SheetField>& fields = ImportFields();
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
      const QString raw = UndoFormulaGuard(row[c].trimmed());
      const int f = c < fieldOfColumn.size() ? fieldOfColumn[c] : -1;
      if (f < 0) {
        if (!raw.isEmpty()) extras.append({headingAt(c), raw});
        continue;
      }
      const SheetField& field = fields[f];
      const QString& heading = headingAt(c);
      QString value = raw;
      if (field.column == kAcquiredAs) {
        const std::optional<QString> type = AcquisitionColumn(raw);
        if (!type) {
          problem(store::col::New, heading,
                  QStringLiteral("Unknown Acquisition Type [ ") + raw + QStringLiteral(" ]"));
        } else if (!type->isEmpty()) {
          values.insert(*type, QStringLiteral("Y"));
        }
        continue;
      }
      if (field.column == store::col::Deleted) {
        const std::optional<QString> flag = NormaliseFlag(raw);
        if (!flag) problem(field.column, heading, QStringLiteral("Not a Yes/No Word"));
        sheetDisposed = flag.value_or(QString());
        continue;
      }
      switch (field.kind) {
        case store::ColumnKind::Date:
          value = NormaliseDate(raw).value_or(raw);
          break;
        case store::ColumnKind::Amount:
          value = NormaliseAmount(raw).value_or(raw);
          break;
        case store::ColumnKind::Flag: {
          const std::optional<QString> flag = NormaliseFlag(raw);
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
      if (field.column == QLatin1String("PCODE") && !AllDigits(value)) {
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
      const QStringList pieces =
          WrapMemoText(heading + QStringLiteral(": ") + text, kMemoWidth, store::kMemoLines);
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
    const QList<assets::EntryFailure> failures = EveryFailure(values);
    for (const assets::EntryFailure& failure : failures) {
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
