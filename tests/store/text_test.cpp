/*
 * Checks the text helpers against literal inputs and exact results: number reading, byte decoding,
 * line splitting and blank trimming. The tests share no state.
 */
#include "store/text.h"

#include <gtest/gtest.h>

namespace {

TEST(TextToInteger, ReadsLikeTheToolkitConversion) {
  // Reading stops at the first character that cannot continue the number, so "1 000" gives 1 and
  // "3.75" gives 3. In " - 3" the blank after the sign leaves no digits to read, hence 0.
  const struct {
    const char* text;
    qint64 value;
  } cases[] = {
      {"0", 0},   {"42", 42}, {"  \t17", 17}, {"-5", -5}, {"+8", 8},   {"12abc", 12},
      {"abc", 0}, {"", 0},    {" - 3", 0},    {"007", 7}, {"3.75", 3}, {"1 000", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store::TextToInteger(QString::fromLatin1(c.text)), c.value) << c.text;
  }
}

TEST(DecodeText, TakesUtf8WhenValidAndLatin1Otherwise) {
  EXPECT_EQ(store::DecodeText(QByteArray("Caf\xc3\xa9")), QStringLiteral("Caf\u00e9"));
  // 0xE9 opens a three-byte sequence in UTF-8 and nothing follows it, so the bytes are not valid
  // UTF-8 and are read as Latin-1.
  EXPECT_EQ(store::DecodeText(QByteArray("Caf\xe9")), QStringLiteral("Caf\u00e9"));
  EXPECT_EQ(store::DecodeText(QByteArray("\xd0\x9c\xd1\x83\xd0\xb7\xd0\xb5\xd0\xb9")),
            QStringLiteral("\u041c\u0443\u0437\u0435\u0439"));
  EXPECT_EQ(store::DecodeText(QByteArray()), QString());
}

TEST(SplitLines, AcceptsEveryLineEnding) {
  EXPECT_EQ(store::SplitLines(QStringLiteral("a\r\nb\nc\rd")),
            (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                         QStringLiteral("d")}));
  // The blank line in the middle stays as an empty entry, while the final line ending adds none.
  EXPECT_EQ(store::SplitLines(QStringLiteral("a\n\nb\n")),
            (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
  EXPECT_TRUE(store::SplitLines(QString()).isEmpty());
}

TEST(TrimBlanks, RemovesOnlySpacesAtTheEnds) {
  EXPECT_EQ(store::TrimBlanks(QStringLiteral("  a b  ")), QStringLiteral("a b"));
  EXPECT_EQ(store::TrimBlanks(QStringLiteral("\ta ")), QStringLiteral("\ta"));
  EXPECT_EQ(store::TrimBlanks(QStringLiteral("   ")), QString());
}

}  // namespace
