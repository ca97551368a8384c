#pragma once
// A calendar date as the register's rules see it: read strictly from what a person types
// (dd/mm/yyyy), shown the same way, and kept in the side tables as ISO yyyy-mm-dd so that SQL
// compares and sorts it. The four specified tables keep their dd/mm/yyyy texts.

#include <QDate>
#include <QString>
#include <compare>
#include <optional>

namespace records {

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;

  // The date typed as dd/mm/yyyy: ten characters, digits and two slashes, a real Gregorian
  // date with day and month from 1. nullopt for anything else.
  static std::optional<Date> FromShown(const QString& text);
  // The date stored as yyyy-mm-dd; nullopt for anything else.
  static std::optional<Date> FromIso(const QString& text);
  // A valid QDate; nullopt for a null or invalid one.
  static std::optional<Date> FromQDate(const QDate& date);
  // The local date today.
  static Date Today();

  QString Shown() const;  // dd/mm/yyyy
  QString Iso() const;    // yyyy-mm-dd
  QDate ToQDate() const;
  // Days from this date to `later` (negative when `later` is earlier).
  qint64 DaysTo(const Date& later) const;
  Date AddDays(qint64 days) const;

  friend auto operator<=>(const Date&, const Date&) = default;
};

// Whether `text` is a date a person may type (dd/mm/yyyy, strictly).
bool IsValidShownDate(const QString& text);

// The ISO form of a typed date, or "" when the text is no date: how a typed date reaches a
// side table.
QString ShownToIso(const QString& text);
// The shown form of a stored ISO date; a text that is no ISO date is shown as stored.
QString IsoToShown(const QString& text);

}  // namespace records
