/*
 * Turns the text of a sheet's cells into the register's forms, and cuts long text into memo lines.
 * The date, amount and flag functions first let through text that already has the stored form and
 * only then try the looser spellings; nullopt means the text could not be read, which differs from
 * an empty string for an empty cell. Acquisition words go through a table that ParseTypeWords
 * makes from editable text, and its words and the cells are both reduced by MatchKey so that they
 * meet.
 */
#include "records/sheet_values.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "records/sheet_fields.h"
#include "store/columns.h"

namespace records {
namespace {

// Pads with zeros, so 5, 3, 2021 gives "05/03/2021". It only shapes the text; whether such a day
// exists is not looked at.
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
  // Three letters are enough to tell the months apart, whereas "ju" could be June or July; 0 means
  // no month.
  if (lower.size() < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    const QLatin1String full(kMonths[m]);
    if (full.startsWith(lower) || (lower == QLatin1String("sept") && m == 8)) return m + 1;
  }
  return 0;
}

// Already dd/mm/yyyy, as every date of a sheet this program wrote: no pattern needs to look.
bool IsStoredDateForm(const QString& text) {
  // The length is tested first, so the fixed positions read here and below exist.
  if (text.size() != 10 || text[2] != QLatin1Char('/') || text[5] != QLatin1Char('/')) {
    return false;
  }
  for (const int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) return false;
  }
  return true;
}

// yyyy-mm-dd with two-digit month and day, as the register's own export writes dates: turned
// round without the patterns, as the pattern for it would turn it.
std::optional<QString> FromIsoForm(const QString& text) {
  if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-')) {
    return std::nullopt;
  }
  for (const int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) return std::nullopt;
  }
  // Starts as ten slashes, so positions 2 and 5 are already right and only the digits are filled
  // in: "2021-03-05" becomes "05/03/2021".
  QString date(10, QLatin1Char('/'));
  const QChar* from = text.constData();
  QChar* to = date.data();
  to[0] = from[8];
  to[1] = from[9];
  to[3] = from[5];
  to[4] = from[6];
  std::copy(from, from + 4, to + 6);
  return date;
}

}  // namespace

std::optional<QString> NormaliseDate(const QString& text) {
  if (IsStoredDateForm(text)) return text;
  if (std::optional<QString> date = FromIsoForm(text)) return date;
  static const QRegularExpression time(
      QStringLiteral("^(.*?)(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)$"));
  // The \2 asks for the same separator twice: 5/3/2021 and 5.3.2021 match, 5/3.2021 does not. The
  // day comes first, so this is 5 March.
  static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})([/.])(\\d{1,2})\\2(\\d{4})$"));
  static const QRegularExpression ymd(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
  static const QRegularExpression dMony(
      QStringLiteral("^(\\d{1,2})[ -]([A-Za-z]{3,9})\\.?[ -]?,? ?(\\d{4})$"));
  QString date = text.trimmed();
  // The patterns below are anchored at the end, so a time has to go first: "2021-03-05T10:30:00"
  // is matched as "2021-03-05".
  if (const QRegularExpressionMatch m = time.match(date); m.hasMatch()) date = m.captured(1);
  if (const QRegularExpressionMatch m = dmy.match(date); m.hasMatch()) {
    return DateText(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
  }
  if (const QRegularExpressionMatch m = ymd.match(date); m.hasMatch()) {
    return DateText(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  }
  if (const QRegularExpressionMatch m = dMony.match(date); m.hasMatch()) {
    // The pattern takes any word of three to nine letters, so a word that is no month gives 0 here
    // and ends in nullopt.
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
    // Empty text comes through here as well and stays empty, so an empty amount is not an
    // unreadable one.
    return text;
  }
  QString amount;
  for (const QChar c : text) {
    // The apostrophe goes as a thousands mark: 1'234.50 becomes 1234.50.
    if (c.isSpace() || c.category() == QChar::Symbol_Currency || c == QLatin1Char('\'')) continue;
    amount += c;
  }
  // A currency code before or after the figure: GBP 12.00, 12,00 EUR.
  static const QRegularExpression code(
      QStringLiteral("^[A-Za-z]{1,3}(?=[\\d.,(-])|(?<=[\\d.,)])[A-Za-z]{1,3}$"));
  // The blanks are gone by now, so "GBP 12.00" stands as "GBP12.00". Letters are taken off only
  // where they touch the figure at the start or the end; letters anywhere else stay and make the
  // last check refuse the text.
  amount.remove(code);
  // Comes after the currency code is off, so that "(12.50) EUR" ends in its bracket and becomes
  // "-12.50".
  if (amount.startsWith(QLatin1Char('(')) && amount.endsWith(QLatin1Char(')'))) {
    amount = QLatin1Char('-') + amount.mid(1, amount.size() - 2);  // an accountant's negative
  }
  const qsizetype comma = amount.lastIndexOf(QLatin1Char(','));
  const qsizetype point = amount.lastIndexOf(QLatin1Char('.'));
  if (comma >= 0 && point >= 0) {
    // Both: the later one is the decimal point.
    const QChar thousands = comma < point ? QLatin1Char(',') : QLatin1Char('.');
    // In "1.234,56" the comma is later, so the points go and the comma becomes the point: 1234.56.
    // In "1,234.56" the commas go and the replacement finds nothing.
    amount.remove(thousands);
    amount.replace(QLatin1Char(','), QLatin1Char('.'));
  } else if (comma >= 0) {
    // A single comma with at most two digits after it is a decimal comma. "1,234" has three and
    // becomes 1234, as "1,234,567" becomes 1234567.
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
    // isDigit also accepts the digits of other scripts, so the code is held below 128.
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
  // MatchKey drops tick marks because they are neither letters nor digits, so they are looked for
  // in the text itself.
  if (yes.contains(word) || text.trimmed() == QStringLiteral("\u2713") ||
      text.trimmed() == QStringLiteral("\u2714")) {
    return QStringLiteral("Y");
  }
  if (no.contains(word)) return QStringLiteral("N");
  return std::nullopt;
}

namespace {

struct TypeName {
  const char* caption;
  QLatin1String column;
};
constexpr TypeName kTypeNames[] = {{"New", store::col::New},
                                   {"Used", store::col::Used},
                                   {"Gift", store::col::Gift},
                                   {"Loan", store::col::Loan}};

}  // namespace

QString DefaultTypeWordsText() {
  return QStringLiteral(
      "Gift = Gift, Gifted, Donation, Donated, Given, Bequest, Bequeathed, Presented; "
      "Used = Used, Second-hand, Purchase, Purchased, Bought; "
      "Loan = Loan, On Loan, Loaned, Lent, Borrowed; New = New, Bought New");
}

std::optional<TypeWords> ParseTypeWords(const QString& text) {
  TypeWords words;
  // The types' own names go in first, so they are known even when the text leaves them out.
  for (const TypeName& type : kTypeNames) {
    words.insert(MatchKey(QLatin1String(type.caption)), type.column);
  }
  for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    if (part.trimmed().isEmpty()) continue;
    const qsizetype equals = part.indexOf(QLatin1Char('='));
    if (equals < 0) return std::nullopt;
    const QString typeKey = MatchKey(part.left(equals));
    QString column;
    for (const TypeName& type : kTypeNames) {
      if (MatchKey(QLatin1String(type.caption)) == typeKey) column = type.column;
    }
    // One part with an unknown type refuses the whole table, so the caller never gets half of it.
    if (column.isEmpty()) return std::nullopt;
    for (const QString& word : part.mid(equals + 1).split(QLatin1Char(','))) {
      const QString key = MatchKey(word);
      // Words are kept reduced, "Second-hand" as "secondhand", and an empty one from a stray comma
      // is left out. A word given twice goes to the later part, since insert replaces.
      if (!key.isEmpty()) words.insert(key, column);
    }
  }
  return words;
}

std::optional<QString> AcquisitionColumn(const QString& text, const TypeWords& words) {
  const QString word = MatchKey(text);
  // A cell holding only signs, such as "-", reduces to nothing and counts as empty.
  if (word.isEmpty()) return QString();
  const auto found = words.constFind(word);
  if (found == words.constEnd()) return std::nullopt;
  return *found;
}

std::optional<QString> AcquisitionColumn(const QString& text) {
  // The default text never changes, so it is parsed once, at the first call.
  static const TypeWords defaults = ParseTypeWords(DefaultTypeWordsText()).value_or(TypeWords());
  return AcquisitionColumn(text, defaults);
}

bool IsTypeName(const QString& text) {
  const QString word = MatchKey(text);
  for (const TypeName& type : kTypeNames) {
    if (MatchKey(QLatin1String(type.caption)) == word) return true;
  }
  return false;
}

QString UndoFormulaGuard(const QString& text) {
  // The apostrophe goes only before a character that export guards: "'-5" becomes "-5", while
  // "'tis" and a lone apostrophe stay.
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
  // Trailing blanks are taken off by moving this back, so they make no line of their own once the
  // text has been cut.
  qsizetype end = text.size();
  while (end - start > width) {
    if (mostLines >= 0 && lines.size() > mostLines) return lines;
    // The last blank within the line's width, looked for in that width only.
    qsizetype cut = start + width;
    while (cut > start && text[cut] != QLatin1Char(' ')) --cut;
    // No blank was found, so the word is cut at the full width. This needs a width of at least 1;
    // with 0 the start would not move on and the loop would not end.
    if (cut == start) cut = start + width;
    // With width 10, "the quick brown fox" is cut at the blank at 9, giving "the quick" and then
    // "brown fox". The search begins one past the width, so a word that just fills the line stays
    // whole.
    lines << text.mid(start, cut - start);
    start = cut;
    while (start < end && text[start].isSpace()) ++start;
    while (end > start && text[end - 1].isSpace()) --end;
  }
  // Empty text still gives one empty line, so the result is never an empty list.
  if (end > start || lines.isEmpty()) lines << text.mid(start, end - start);
  return lines;
}

}  // namespace records
