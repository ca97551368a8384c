#include "assets/asset_validation.h"

#include <QLineEdit>

#include "assets/asset_fields.h"
#include "assets/asset_window.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "store/columns.h"
#include "store/text.h"

namespace assets {
namespace {

bool IsLeapYear(qint64 year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool HasDigit(const QString& text) {
  for (const QChar c : text) {
    if (c.isDigit()) return true;
  }
  return false;
}

// Whether an amount in its stored form (no leading zeros, two decimals) is above 9999999.99:
// exactly when more than seven digits stand before the point.
bool ExceedsLargestAmount(const QString& stored) {
  const qsizetype point = stored.indexOf(QLatin1Char('.'));
  return (point < 0 ? stored.size() : point) > 7;
}

}  // namespace

bool IsValidDate(const QString& date) {
  // dd/mm/yyyy: other separators would store dates in mixed forms.
  if (date.size() < 10 || date[2] != QLatin1Char('/') || date[5] != QLatin1Char('/')) return false;
  const QString dayText = date.mid(0, 2);
  const QString monthText = date.mid(3, 2);
  const QString yearText = date.right(4);
  const qint64 day = store::TextToInteger(dayText);
  const qint64 month = store::TextToInteger(monthText);
  const qint64 year = store::TextToInteger(yearText);
  // A part without digits, or a day or month of 0, is no date either.
  const bool missing =
      !HasDigit(dayText) || !HasDigit(monthText) || !HasDigit(yearText) || day < 1 || month < 1;
  const bool shortMonth = month == 4 || month == 6 || month == 9 || month == 11;
  return !(missing || day > 31 || month > 12 || (day == 31 && shortMonth) ||
           (month == 2 && day > 29) || (month == 2 && day == 29 && !IsLeapYear(year)));
}

void CheckDate() {
  shell::AppState& app = shell::App();
  app.ReplyCode = IsValidDate(app.WorkingDate) ? 0 : -1;
}

std::optional<QString> AmountAsStored(const QString& text) {
  for (const QChar c : text) {
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-')) {
      return std::nullopt;
    }
  }
  // A negative amount passes as it is typed.
  if (text.startsWith(QLatin1Char('-'))) return text;
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  if (text.contains(QLatin1Char('-')) || text.count(QLatin1Char('.')) > 1 ||
      (point >= 0 && text.size() - point - 1 > 2)) {
    return std::nullopt;
  }
  qsizetype first = 0;
  while (first < text.size() && text[first] == QLatin1Char('0')) ++first;
  const QString rest = text.mid(first);
  const qsizetype restPoint = rest.indexOf(QLatin1Char('.'));
  if (rest.isEmpty()) return QStringLiteral("0.00");
  if (restPoint < 0) return rest + QStringLiteral(".00");
  if (rest.size() == 1) return QStringLiteral(".00");  // only a point
  const qsizetype decimals = rest.size() - restPoint - 1;
  QString normal = rest + QString(2 - decimals, QLatin1Char('0'));
  if (restPoint == 0) normal.prepend(QLatin1Char('0'));
  return normal;
}

void CheckAmount() {
  shell::AppState& app = shell::App();
  const std::optional<QString> stored = AmountAsStored(app.AmountText);
  app.RecordsExist = stored ? shell::kTrue : shell::kFalse;
  if (stored) app.AmountText = *stored;
}

std::optional<EntryFailure> CheckEntries(AssetEntries& entries, bool newRecord) {
  namespace col = store::col;
  const auto fail = [](QLatin1String column, const char* message, bool clear = false) {
    return EntryFailure{column, QLatin1String(message), clear};
  };
  if (const QString date = entries.value(col::DateIn); date.isEmpty() || !IsValidDate(date)) {
    return fail(col::DateIn, "Invalid Date In");
  }

  const QLatin1String types[] = {col::New, col::Used, col::Gift, col::Loan};
  int blanks = 0, noes = 0, yeses = 0;
  for (QLatin1String type : types) {
    const QString flag = entries.value(type);
    blanks += flag.isEmpty();
    noes += flag == QLatin1String("N");
    yeses += flag == QLatin1String("Y");
  }
  if (blanks == 4) return fail(col::New, "Blank Entries Not Allowed For Asset Type");
  if (noes == 4) return fail(col::New, "Must Enter [Y] For One Asset Type");
  if (yeses > 1) return fail(col::New, "Only 1 Asset Type Allowed As [Y]");
  if (yeses == 0) return fail(col::New, "Must Enter [Y] For One Asset Type");
  for (QLatin1String type : types) {
    if (entries.value(type) != QLatin1String("Y")) entries.insert(type, QStringLiteral("N"));
  }

  if (entries.value(col::AssetName).size() < 3) {
    return fail(col::AssetName, "Invalid Asset Name [Minimum 3 Characters]");
  }

  const QString postCode = entries.value(col::PostCode);
  if (!postCode.isEmpty() && postCode.size() <= 5 &&
      postCode.count(QLatin1Char('0')) == postCode.size()) {
    return fail(col::PostCode, "Post/Zip Codes [1 - 99999] Only", true);
  }

  if (entries.value(col::Category).isEmpty()) {
    return fail(col::Category, "Must Select a Category From List");
  }
  if (entries.value(col::Location).isEmpty()) {
    return fail(col::Location, "Must Select a Location From List");
  }

  static const struct {
    QLatin1String column;
    const char* invalid;
    const char* tooLarge;
  } amounts[] = {
      {col::InitCost, "Invalid Initial Cost", "Invalid Initial Cost Maximum [9999999.99] Allowed"},
      {col::RepCost, "Invalid Replacement Cost",
       "Invalid Replacement Cost Maximum [9999999.99] Allowed"},
      {col::InsValue, "Invalid Insured Value",
       "Invalid Insured Value Maximum [9999999.99] Allowed"},
  };
  for (const auto& amount : amounts) {
    const std::optional<QString> stored = AmountAsStored(entries.value(amount.column));
    if (!stored) return fail(amount.column, amount.invalid);
    if (stored->startsWith(QLatin1Char('-')) || ExceedsLargestAmount(*stored)) {
      return fail(amount.column, amount.tooLarge);
    }
    entries.insert(amount.column, *stored);
  }

  if (newRecord && !entries.value(col::Disposal).isEmpty()) {
    return fail(col::Disposal, "Cannot Have Disposal Details For [NEW] Asset");
  }
  return std::nullopt;
}

bool CheckAssetEntries(AssetWindow& w) {
  shell::AppState& app = shell::App();
  // The date checked stays in WorkingDate, as it always has after a check.
  app.WorkingDate = w.dateAcquiredBox->text();
  AssetEntries entries;
  for (const AssetField& field : AssetFields()) {
    entries.insert(QLatin1String(field.column), (w.*field.box)->text());
  }
  const std::optional<EntryFailure> failure =
      CheckEntries(entries, app.NewRecordMode == shell::kTrue);
  // What the checks passed is shown in its stored form: the type flags and the amounts.
  const QLatin1String passedDate = store::col::DateIn, passedTypes = store::col::New;
  const bool typesPassed =
      !failure || (failure->column != passedDate && failure->column != passedTypes);
  for (const AssetField& field : AssetFields()) {
    const QLatin1String column(field.column);
    const store::ColumnKind kind =
        store::AssetsTable().columns[std::size_t(store::AssetsTable().IndexOf(column))].kind;
    const bool rewritten =
        (kind == store::ColumnKind::Flag && typesPassed) ||
        (kind == store::ColumnKind::Amount && entries.value(column) != (w.*field.box)->text());
    if (rewritten) (w.*field.box)->setText(entries.value(column));
    // The box whose "Y" passed takes the focus, as the person sees which type was kept.
    if (kind == store::ColumnKind::Flag && typesPassed &&
        entries.value(column) == QLatin1String("Y")) {
      (w.*field.box)->setFocus();
    }
  }
  app.RecordsExist = failure ? shell::kFalse : shell::kTrue;
  if (!failure) return true;
  shell::ShowMessage(failure->message);
  for (const AssetField& field : AssetFields()) {
    if (failure->column != QLatin1String(field.column)) continue;
    if (failure->clearBox) (w.*field.box)->clear();
    (w.*field.box)->setFocus();
  }
  return false;
}

}  // namespace assets
