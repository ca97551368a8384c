/*
 * Converts dates between the typed dd/mm/yyyy text, the stored ISO text and QDate. Both parsers
 * check the length and the separators first, then read the digits, then let FromParts accept only
 * real calendar dates. A parsed Date therefore formats back to the ten characters it came from.
 * The free functions at the end chain a parser with a formatter and differ in what they give for
 * bad text.
 */
#include "records/date.h"

namespace records {

namespace {

// The value of `length` decimal digits of `text` from `at`; -1 when one of them is no digit.
int DigitsAt(const QString& text, qsizetype at, qsizetype length) {
  // There is no bounds check here: both parsers have already fixed the text at ten characters. A
  // sign, a space or a digit of another script gives -1.
  int value = 0;
  for (qsizetype i = at; i < at + length; ++i) {
    const QChar c = text.at(i);
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

// QDate accepts years before 1, so the year is bounded here. 29/02/2024 passes, 29/02/2023 gives
// nullopt.
std::optional<Date> FromParts(int year, int month, int day) {
  if (year < 1 || month < 1 || day < 1 || !QDate::isValid(year, month, day)) return std::nullopt;
  return Date{year, month, day};
}

}  // namespace

std::optional<Date> Date::FromShown(const QString& text) {
  if (text.size() != 10 || text.at(2) != u'/' || text.at(5) != u'/') return std::nullopt;
  const int day = DigitsAt(text, 0, 2);
  const int month = DigitsAt(text, 3, 2);
  const int year = DigitsAt(text, 6, 4);
  if (day < 0 || month < 0 || year < 0) return std::nullopt;
  return FromParts(year, month, day);
}

std::optional<Date> Date::FromIso(const QString& text) {
  if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-') return std::nullopt;
  const int year = DigitsAt(text, 0, 4);
  const int month = DigitsAt(text, 5, 2);
  const int day = DigitsAt(text, 8, 2);
  if (day < 0 || month < 0 || year < 0) return std::nullopt;
  return FromParts(year, month, day);
}

std::optional<Date> Date::FromQDate(const QDate& date) {
  if (!date.isValid()) return std::nullopt;
  return FromParts(date.year(), date.month(), date.day());
}

Date Date::Today() {
  const QDate today = QDate::currentDate();
  return Date{today.year(), today.month(), today.day()};
}

QString Date::Shown() const {
  return QStringLiteral("%1/%2/%3")
      .arg(day, 2, 10, QLatin1Char('0'))
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(year, 4, 10, QLatin1Char('0'));
}

QString Date::Iso() const {
  // The zero padding keeps the width fixed, which is what lets SQL compare these texts as dates.
  return QStringLiteral("%1-%2-%3")
      .arg(year, 4, 10, QLatin1Char('0'))
      .arg(month, 2, 10, QLatin1Char('0'))
      .arg(day, 2, 10, QLatin1Char('0'));
}

QDate Date::ToQDate() const {
  return QDate(year, month, day);
}

qint64 Date::DaysTo(const Date& later) const {
  return ToQDate().daysTo(later.ToQDate());
}

// Going through QDate carries month ends and leap years: 31/01/2024 plus 1 is 01/02/2024.
Date Date::AddDays(qint64 days) const {
  const QDate moved = ToQDate().addDays(days);
  return Date{moved.year(), moved.month(), moved.day()};
}

bool IsValidShownDate(const QString& text) {
  return Date::FromShown(text).has_value();
}

QString ShownToIso(const QString& text) {
  const std::optional<Date> date = Date::FromShown(text);
  return date ? date->Iso() : QString();
}

QString IsoToShown(const QString& text) {
  const std::optional<Date> date = Date::FromIso(text);
  return date ? date->Shown() : text;
}

}  // namespace records
