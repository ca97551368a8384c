/*
 * Checks the date type's two text forms, the shown dd/mm/yyyy and the stored ISO one, and the
 * conversions between them. A text is either read exactly or refused with an empty result, and an
 * accepted date must print back as it was typed. Ordering and day arithmetic are checked on the
 * same values.
 */
#include "records/date.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

using records::Date;

TEST(DateTest, TypedDatesAreReadStrictly) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"29/02/2012", true},   {"29/02/2000", true},  {"01/01/2010", true},
      {"31/12/9999", true},   {"31/01/0001", true},  {"31/04/2010", false},
      {"30/02/2012", false},  {"29/02/2011", false}, {"29/02/1900", false},
      {"1/1/2010", false},    {"01-01-2010", false}, {"01/01/ab1999", false},
      {"01/01/2010x", false}, {"1 /01/2010", false}, {"00/01/2010", false},
      {"01/00/2010", false},  {"01/13/2010", false}, {"32/01/2010", false},
      {"01/01/0000", false},  {"+1/01/2010", false}, {"", false},
      {"０1/01/2010", false},
  };
  for (const Case& c : cases) {
    // Read as UTF-8 for the last case, whose first digit is a full-width zero: a digit to Unicode,
    // but not one a date may use.
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(records::IsValidShownDate(text), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(Date::FromShown(text)->Shown(), text) << c.text;
    }
  }
}

TEST(DateTest, StoredFormIsIsoAndComparesInOrder) {
  const Date a = *Date::FromShown(QStringLiteral("09/11/1989"));
  const Date b = *Date::FromShown(QStringLiteral("10/11/1989"));
  // As shown text this date would sort before the two from 1989; as a date and as ISO text it
  // comes last.
  const Date c = *Date::FromShown(QStringLiteral("01/01/2001"));
  EXPECT_EQ(a.Iso(), QStringLiteral("1989-11-09"));
  EXPECT_EQ(Date::FromIso(a.Iso()), a);
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  // ISO texts sort as the dates do, which is what a side table's ORDER BY relies on.
  EXPECT_LT(a.Iso(), b.Iso());
  EXPECT_LT(b.Iso(), c.Iso());
  EXPECT_EQ(a.DaysTo(b), 1);
  EXPECT_EQ(a.AddDays(1), b);
  // A date that cannot exist gives an empty text, unlike the unreadable stored text below, which
  // is passed through.
  EXPECT_EQ(records::ShownToIso(QStringLiteral("31/04/2010")), QString());
  EXPECT_EQ(records::IsoToShown(QStringLiteral("2026-12-21")), QStringLiteral("21/12/2026"));
  // A stored text that is no date is shown as stored, never lost.
  EXPECT_EQ(records::IsoToShown(QStringLiteral("sometime")), QStringLiteral("sometime"));
  EXPECT_FALSE(Date::FromIso(QStringLiteral("2026-02-30")));
  EXPECT_FALSE(Date::FromQDate(QDate()));
}

TEST(DateTest, RulesRunWithoutAWidgetsApplication) {
  // Guards the next line, which dereferences the instance.
  ASSERT_NE(QCoreApplication::instance(), nullptr);
  EXPECT_FALSE(QCoreApplication::instance()->inherits("QApplication"));
}

}  // namespace
