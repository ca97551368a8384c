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

bool Passed() {
  return shell::App().RecordsExist == shell::kTrue;
}

bool IsLeapYear(qint64 year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool HasDigit(const QString& text) {
  for (const QChar c : text) {
    if (c.isDigit()) return true;
  }
  return false;
}

struct AmountColumn {
  QLatin1String column;
  const char* invalid;
  const char* tooLarge;
};

constexpr QLatin1String kPostCodeColumn("PCODE");

// Whether an amount in its normal form (no leading zeros, two decimals) is above 9999999.99:
// exactly when it has more than seven digits before the point.
bool ExceedsLargestAmount(const QString& normal) {
  const qsizetype point = normal.indexOf(QLatin1Char('.'));
  return (point < 0 ? normal.size() : point) > 7;
}

}  // namespace

void CheckDate() {
  shell::AppState& app = shell::App();
  app.ReplyCode = 0;
  const QString& date = app.WorkingDate;
  // dd/mm/yyyy: other separators would store dates in mixed forms.
  if (date.size() < 10 || date[2] != QLatin1Char('/') || date[5] != QLatin1Char('/')) {
    app.ReplyCode = -1;
    return;
  }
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
  if (missing || day > 31 || month > 12 || (day == 31 && shortMonth) || (month == 2 && day > 29) ||
      (month == 2 && day == 29 && !IsLeapYear(year))) {
    app.ReplyCode = -1;
  }
}

void CheckAmount() {
  shell::AppState& app = shell::App();
  const QString text = app.AmountText;
  app.RecordsExist = shell::kFalse;
  for (const QChar c : text) {
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-')) {
      return;
    }
  }
  if (text.startsWith(QLatin1Char('-'))) {
    app.RecordsExist = shell::kTrue;
    return;
  }
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  if (text.contains(QLatin1Char('-')) || text.count(QLatin1Char('.')) > 1 ||
      (point >= 0 && text.size() - point - 1 > 2)) {
    return;
  }
  app.RecordsExist = shell::kTrue;
  qsizetype first = 0;
  while (first < text.size() && text[first] == QLatin1Char('0')) ++first;
  const QString rest = text.mid(first);
  const qsizetype restPoint = rest.indexOf(QLatin1Char('.'));
  if (rest.isEmpty()) {
    app.AmountText = QStringLiteral("0.00");
  } else if (restPoint < 0) {
    app.AmountText = rest + QStringLiteral(".00");
  } else if (rest.size() == 1) {
    app.AmountText = QStringLiteral(".00");  // only a point
  } else {
    const qsizetype decimals = rest.size() - restPoint - 1;
    QString normal = rest + QString(2 - decimals, QLatin1Char('0'));
    if (restPoint == 0) normal.prepend(QLatin1Char('0'));
    app.AmountText = normal;
  }
}

QList<CheckFailure> CheckAssetValues(QHash<QString, QString>& values, bool newRecord, bool all) {
  shell::AppState& app = shell::App();
  QList<CheckFailure> failures;
  const auto fail = [&](QLatin1String column, const char* text) {
    failures.append({column, QLatin1String(text)});
    return !all;
  };

  app.WorkingDate = values.value(store::col::DateIn);
  CheckDate();
  if (app.WorkingDate.isEmpty() || app.ReplyCode == -1) {
    if (fail(store::col::DateIn, "Invalid Date In")) return failures;
  }

  const QLatin1String types[] = {store::col::New, store::col::Used, store::col::Gift,
                                 store::col::Loan};
  int blanks = 0, noes = 0, yeses = 0;
  for (QLatin1String type : types) {
    const QString text = values.value(type);
    blanks += text.isEmpty();
    noes += text == QLatin1String("N");
    yeses += text == QLatin1String("Y");
  }
  const char* typeFailure = blanks == 4  ? "Blank Entries Not Allowed For Asset Type"
                            : noes == 4  ? "Must Enter [Y] For One Asset Type"
                            : yeses > 1  ? "Only 1 Asset Type Allowed As [Y]"
                            : yeses == 0 ? "Must Enter [Y] For One Asset Type"
                                         : nullptr;
  if (typeFailure) {
    if (fail(store::col::New, typeFailure)) return failures;
  } else {
    for (QLatin1String type : types) {
      if (values.value(type) != QLatin1String("Y")) values.insert(type, QStringLiteral("N"));
    }
  }

  if (values.value(store::col::AssetName).size() < 3) {
    if (fail(store::col::AssetName, "Invalid Asset Name [Minimum 3 Characters]")) return failures;
  }

  const QString postCode = values.value(kPostCodeColumn);
  if (!postCode.isEmpty() && postCode.size() <= 5 &&
      postCode.count(QLatin1Char('0')) == postCode.size()) {
    values.insert(kPostCodeColumn, QString());
    if (fail(kPostCodeColumn, "Post/Zip Codes [1 - 99999] Only")) return failures;
  }

  if (values.value(store::col::Category).isEmpty()) {
    if (fail(store::col::Category, "Must Select a Category From List")) return failures;
  }
  if (values.value(store::col::Location).isEmpty()) {
    if (fail(store::col::Location, "Must Select a Location From List")) return failures;
  }

  static const AmountColumn amounts[] = {
      {store::col::InitCost, "Invalid Initial Cost",
       "Invalid Initial Cost Maximum [9999999.99] Allowed"},
      {store::col::RepCost, "Invalid Replacement Cost",
       "Invalid Replacement Cost Maximum [9999999.99] Allowed"},
      {store::col::InsValue, "Invalid Insured Value",
       "Invalid Insured Value Maximum [9999999.99] Allowed"},
  };
  for (const AmountColumn& amount : amounts) {
    app.AmountText = values.value(amount.column);
    CheckAmount();
    if (!Passed()) {
      if (fail(amount.column, amount.invalid)) return failures;
      continue;
    }
    if (app.AmountText.startsWith(QLatin1Char('-')) || ExceedsLargestAmount(app.AmountText)) {
      if (fail(amount.column, amount.tooLarge)) return failures;
      continue;
    }
    values.insert(amount.column, app.AmountText);
  }

  if (newRecord && !values.value(store::col::Disposal).isEmpty()) {
    fail(store::col::Disposal, "Cannot Have Disposal Details For [NEW] Asset");
  }
  return failures;
}

void CheckAssetEntries(AssetWindow& w) {
  shell::AppState& app = shell::App();
  QHash<QString, QString> values;
  for (const AssetField& field : AssetFields()) {
    if (field.box) values.insert(QLatin1String(field.column), (w.*field.box)->text());
  }
  const QList<CheckFailure> failures =
      CheckAssetValues(values, app.NewRecordMode == shell::kTrue, false);
  // The boxes take what the checks tidied, as far as they got.
  QLineEdit* yesBox = nullptr;
  for (const AssetField& field : AssetFields()) {
    if (!field.box) continue;
    QLineEdit* box = w.*field.box;
    const QString value = values.value(QLatin1String(field.column));
    if (box->text() != value) box->setText(value);
    const bool typeBox = QLatin1String(field.column) == store::col::New ||
                         QLatin1String(field.column) == store::col::Used ||
                         QLatin1String(field.column) == store::col::Gift ||
                         QLatin1String(field.column) == store::col::Loan;
    if (typeBox && value == QLatin1String("Y")) yesBox = box;
  }
  if (failures.isEmpty()) {
    app.RecordsExist = shell::kTrue;
    if (yesBox) yesBox->setFocus();
    return;
  }
  const CheckFailure& failure = failures.first();
  shell::ShowMessage(failure.message);
  for (const AssetField& field : AssetFields()) {
    if (field.box && failure.column == QLatin1String(field.column)) (w.*field.box)->setFocus();
  }
  app.RecordsExist = shell::kFalse;
}

}  // namespace assets
