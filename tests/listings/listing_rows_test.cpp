/*
 * Pins down, character by character, the text rows that the listings show, and the reading of
 * amounts for the totals. The expected rows are put together from their fields and counted blanks,
 * so a change of one column width fails here. Two helpers have more to them than padding: the type
 * word is carried from row to row through a variable of the caller, and the number reader is
 * compared with a separate reference as well as with fixed values.
 */
#include "listings/listing_rows.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "fuzz/leading_number_reference.h"
#include "support/gui_test.h"

namespace {

using namespace listings;

// Padding by QString::size() would come out one blank short for the clock: it has size 2 but fills
// one place, so a width of 3 needs two blanks.
TEST(ListingRows, WidthsCountCharactersNotUtf16Units) {
  const QString clock = QString::fromUcs4(U"\U0001F570");  // two UTF-16 units, one character
  const struct {
    QString text;
    int width;
    QString right, left;
  } cases[] = {
      {clock, 3, clock + QStringLiteral("  "), QStringLiteral("  ") + clock},
      {QStringLiteral("A") + clock, 2, QStringLiteral("A") + clock, QStringLiteral("A") + clock},
      {clock + clock, 1, clock + clock, clock + clock},  // longer than the width: never cut
      {QStringLiteral("\u00e9t\u00e9"), 4, QStringLiteral("\u00e9t\u00e9 "),
       QStringLiteral(" \u00e9t\u00e9")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PadRight(c.text, c.width), c.right) << c.width;
    EXPECT_EQ(PadLeft(c.text, c.width), c.left) << c.width;
  }
}

TEST(ListingRows, FieldsArePaddedToTheirWidthsAndLongOnesPushTheRest) {
  QString held;
  const QString word = TypeWord(
      {QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("N")}, held);
  EXPECT_EQ(word, QStringLiteral("Gift"));
  // The columns are 7 for the number, 5 blanks, 44 for the name, 24 for the category, 6 for the
  // type word and 1 for the disposal flag, which makes 87. SPINNING WHEEL has 14 characters and is
  // followed by 30 blanks.
  const QString row = SelectionRow(QStringLiteral("5"), QStringLiteral("SPINNING WHEEL"),
                                   QStringLiteral("TEXTILES"), word, QStringLiteral("N"));
  EXPECT_EQ(row, QStringLiteral("      5     SPINNING WHEEL") + QString(30, QLatin1Char(' ')) +
                     QStringLiteral("TEXTILES") + QString(16, QLatin1Char(' ')) +
                     QStringLiteral("Gift  N"));
  EXPECT_EQ(row.size(), 87);

  // A name longer than its column, written by another tool, moves the rest right; the number
  // still stands in the first seven characters.
  const QString longName(50, QLatin1Char('X'));
  // No blank is put in after an overlong name, so the category follows it directly and the row
  // grows by 6, from 87 to 93.
  const QString pushed = SelectionRow(QStringLiteral("1234567"), longName, QStringLiteral("C"),
                                      QStringLiteral("New"), QStringLiteral("Y"));
  EXPECT_TRUE(pushed.startsWith(QStringLiteral("1234567     ") + longName + QStringLiteral("C ")));
  EXPECT_EQ(pushed.size(), 12 + 50 + 24 + 6 + 1);

  // The second line has 40 places for the source, 43 for the location, 5 for the picture word and
  // 1 for the flag, 89 in all. The path itself is not shown: a picture that is present becomes
  // "Yes".
  const QStringList pair = ListingRowPair(
      {QStringLiteral("12"), QStringLiteral("CLOCK"), QStringLiteral("01/02/1903"),
       QStringLiteral("HOROLOGY"), QStringLiteral("ESTATE OF J. SMITH"), QStringLiteral("Hall"),
       QStringLiteral("/pics/clock.jpg"), QStringLiteral("N")},
      QStringLiteral("Loan"));
  EXPECT_EQ(pair[0], QStringLiteral("     12  CLOCK") + QString(39, QLatin1Char(' ')) +
                         QStringLiteral("01/02/1903  Loan  HOROLOGY"));
  EXPECT_EQ(pair[1], QStringLiteral("ESTATE OF J. SMITH") + QString(22, QLatin1Char(' ')) +
                         QStringLiteral("Hall") + QString(39, QLatin1Char(' ')) +
                         QStringLiteral("Yes  N"));
  EXPECT_EQ(pair[1].size(), 89);

  EXPECT_EQ(FindResultRow(QStringLiteral("3"), QStringLiteral("LAMP"), QStringLiteral("Attic"),
                          QStringLiteral("Y")),
            QStringLiteral("      3   LAMP") + QString(38, QLatin1Char(' ')) +
                QStringLiteral("Attic") + QString(37, QLatin1Char(' ')) + QStringLiteral("Y"));
}

TEST(ListingRows, TypeWordIsTheLastYesAndIsHeldOverRowsWithoutOne) {
  const struct {
    const char* flags;  // NEW USED GIFT LOAN
    const char* word;
  } rows[] = {
      {"NNNN", ""}, {"YNNN", "New"},  {"NNNN", "New"},  {"YYNN", "Used"},
      {"", "Used"}, {"NNNY", "Loan"}, {"ynnn", "Loan"},
  };
  // One variable serves all the rows, so their order matters. "YYNN" gives Used because USED comes
  // after NEW, the row with empty flags keeps Used, and "ynnn" keeps Loan because a small y
  // doesn't count.
  QString held;
  for (const auto& row : rows) {
    const QString f = QLatin1String(row.flags);
    const TypeFlags flags{f.mid(0, 1), f.mid(1, 1), f.mid(2, 1), f.mid(3, 1)};
    EXPECT_EQ(TypeWord(flags, held), QLatin1String(row.word)) << row.flags;
  }
}

TEST(ValuesRows, MoneyIsRightAlignedAndTotalsAddTheLeadingNumbers) {
  const QString row =
      ValuesRow(QStringLiteral("7"), QStringLiteral("PLOUGH"), QStringLiteral("10.50"),
                QStringLiteral("0.25"), QStringLiteral("-1.00"), QStringLiteral("Used"));
  EXPECT_EQ(row, QStringLiteral("      7  PLOUGH") + QString(36, QLatin1Char(' ')) +
                     QStringLiteral("       10.50          0.25         -1.00  Used"));
  EXPECT_EQ(row.indexOf(QStringLiteral("10.50")) + 5, 63);
  // The amounts end at columns 63, 77 and 91 here and in the rows above, so each total stands
  // under its own column. Totals are shown with two decimals: 1234567.891 becomes 1234567.89.
  const QString totals = ValuesTotalsLine(10.50 + 0.25 - 1.00, 0, 1234567.891);
  EXPECT_EQ(totals, QStringLiteral("Totals >>>>") + QString(39, QLatin1Char(' ')) +
                        QStringLiteral("         9.75          0.00    1234567.89"));
  EXPECT_EQ(totals.indexOf(QStringLiteral("9.75")) + 4, 63);
  EXPECT_EQ(totals.size(), 91);

  // Reading stops at the first character that can't continue the number, so "12,50" counts as 12,
  // and a text that doesn't start with a number adds 0 instead of failing.
  const struct {
    const char* text;
    double value;
  } numbers[] = {{"12.50", 12.5}, {"  -3", -3},    {".5", 0.5},   {"1e3 pounds", 1000},
                 {"abc", 0},      {"", 0},         {"12,50", 12}, {"+7.", 7},
                 {"- 4", 0},      {"\t2.25", 2.25}};
  for (const auto& n : numbers) {
    EXPECT_DOUBLE_EQ(LeadingNumber(QLatin1String(n.text)), n.value) << n.text;
  }
}

TEST(ValuesRows, LeadingNumberReadsWhatTheRegularExpressionRead) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  // The texts are UTF-16 because some of them hold half a surrogate pair, which an ordinary UTF-8
  // literal can't express.
  const struct {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"12.50", 12.5},
      {u"0012.500", 12.5},
      {u" \t 7", 7},
      {u"\n7", 0},  // only blanks and tabs are skipped
      {u"\u00a07", 0},
      {u"+", 0},
      {u"-", 0},
      {u".", 0},
      {u"-.", 0},
      {u"+.5", 0.5},
      {u"-.5e1", -5},
      {u"5.", 5},
      {u"5..5", 5},
      {u"1.2.3", 1.2},
      {u"1e", 1},
      {u"1e+", 1},
      {u"1E-2", 0.01},
      {u"1e+2e3", 100},
      {u".e5", 0},
      {u"5.e1", 50},
      {u"--5", 0},
      {u"+-5", 0},
      {u"1e400", inf},
      {u"-1e400", -inf},
      {u"1e-400", 0},
      {u"-0", -0.0},
      {u"\uff11", 0},  // a full-width digit is not a digit
      {u"12\u0663", 12},
      {u"9999999.99 pounds", 9999999.99},
      {u"12\xd800", 0},  // half a UTF-16 pair anywhere: 0, as the expression refused it whole
      {u"12 \xdc00 x", 0},
      {u"\xd800\xdc00 12", 0},
      {u"12 \xd83d\xde00", 12},  // a whole pair is fine
      // Around the exact whole numbers and powers of ten of a double.
      {u"0.1", 0.1},
      {u"-0.00", -0.0},
      {u"000000000000000000000.5", 0.5},
      {u"999999999999999", 999999999999999.0},
      {u"99999999999999.9", 99999999999999.9},
      {u"9007199254740993", 9007199254740993.0},
      {u"1234567890123456.7", 1234567890123456.7},
      {u"0.000000000000001", 0.000000000000001},
      {u"0.0000000000000001", 0.0000000000000001},
      {u"0.30000000000000004", 0.30000000000000004},
      {u"123.456e0", 123.456},
  };
  // An exponent counts only when digits follow it and only once: "1e+" is 1, and "1e+2e3" is 1e+2
  // with the rest ignored, 100. A point needs a digit on at least one side, so "5." is 5 but "."
  // is 0.
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(text.toStdString());
    const double read = LeadingNumber(text);
    const double reference = testing_support::ReferenceLeadingNumber(text);
    // The same bits: a sign of zero and an infinity count too.
    EXPECT_EQ(std::bit_cast<quint64>(read), std::bit_cast<quint64>(reference))
        << read << " " << reference;
    EXPECT_EQ(read, c.value);
    // The comparison above takes -0.0 and 0.0 as equal, so the sign of "-0" has to be checked by
    // itself.
    EXPECT_EQ(std::signbit(read), std::signbit(c.value));
  }
}

}  // namespace
