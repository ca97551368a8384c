#include "assets/asset_validation.h"

#include <QLineEdit>

#include "assets/asset_window.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "store/text.h"

namespace assets {
namespace {

// Shows a check's message, focuses its box and fails the check.
void Fail(QLineEdit* box, const QString& text) {
  shell::ShowMessage(text);
  box->setFocus();
  shell::App().RecordsExist = shell::kFalse;
}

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

struct AmountBox {
  QLineEdit* AssetWindow::*box;
  const char* invalid;
  const char* tooLarge;
};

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

void CheckAssetEntries(AssetWindow& w) {
  shell::AppState& app = shell::App();
  app.RecordsExist = shell::kTrue;

  app.WorkingDate = w.dateAcquiredBox->text();
  CheckDate();
  if (app.WorkingDate.isEmpty() || app.ReplyCode == -1) {
    return Fail(w.dateAcquiredBox, QStringLiteral("Invalid Date In"));
  }

  QLineEdit* const types[] = {w.newBox, w.usedBox, w.giftBox, w.loanBox};
  int blanks = 0, noes = 0, yeses = 0;
  for (QLineEdit* box : types) {
    blanks += box->text().isEmpty();
    noes += box->text() == QLatin1String("N");
    yeses += box->text() == QLatin1String("Y");
  }
  if (blanks == 4)
    return Fail(w.newBox, QStringLiteral("Blank Entries Not Allowed For Asset Type"));
  if (noes == 4) return Fail(w.newBox, QStringLiteral("Must Enter [Y] For One Asset Type"));
  if (yeses > 1) return Fail(w.newBox, QStringLiteral("Only 1 Asset Type Allowed As [Y]"));
  if (yeses == 0) return Fail(w.newBox, QStringLiteral("Must Enter [Y] For One Asset Type"));
  for (QLineEdit* box : types) {
    if (box->text() != QLatin1String("Y")) continue;
    for (QLineEdit* other : types) {
      if (other != box) other->setText(QStringLiteral("N"));
    }
    box->setFocus();
  }

  if (w.assetNameBox->text().size() < 3) {
    return Fail(w.assetNameBox, QStringLiteral("Invalid Asset Name [Minimum 3 Characters]"));
  }

  const QString postCode = w.postCodeBox->text();
  if (!postCode.isEmpty() && postCode.size() <= 5 &&
      postCode.count(QLatin1Char('0')) == postCode.size()) {
    shell::ShowMessage(QStringLiteral("Post/Zip Codes [1 - 99999] Only"));
    w.postCodeBox->clear();
    app.RecordsExist = shell::kFalse;
    w.postCodeBox->setFocus();
    return;
  }

  if (w.categoryBox->text().isEmpty()) {
    return Fail(w.categoryBox, QStringLiteral("Must Select a Category From List"));
  }
  if (w.locationBox->text().isEmpty()) {
    return Fail(w.locationBox, QStringLiteral("Must Select a Location From List"));
  }

  static const AmountBox amounts[] = {
      {&AssetWindow::originalCostBox, "Invalid Initial Cost",
       "Invalid Initial Cost Maximum [9999999.99] Allowed"},
      {&AssetWindow::replacementBox, "Invalid Replacement Cost",
       "Invalid Replacement Cost Maximum [9999999.99] Allowed"},
      {&AssetWindow::insuredValueBox, "Invalid Insured Value",
       "Invalid Insured Value Maximum [9999999.99] Allowed"},
  };
  for (const AmountBox& amount : amounts) {
    QLineEdit* box = w.*amount.box;
    app.AmountText = box->text();
    CheckAmount();
    if (!Passed()) return Fail(box, QLatin1String(amount.invalid));
    if (app.AmountText.startsWith(QLatin1Char('-')) || app.AmountText.toDouble() > 9999999.99) {
      return Fail(box, QLatin1String(amount.tooLarge));
    }
    box->setText(app.AmountText);
  }

  if (app.NewRecordMode == shell::kTrue && !w.disposalDetailsBox->text().isEmpty()) {
    return Fail(w.disposalDetailsBox,
                QStringLiteral("Cannot Have Disposal Details For [NEW] Asset"));
  }
}

}  // namespace assets
