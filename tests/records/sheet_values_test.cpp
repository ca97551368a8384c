// A spreadsheet's cells made into the register's values: dates and amounts in each accepted form
// and a few that are not, flags and acquisition words, and headings matched to their fields.

#include "records/sheet_values.h"

#include <gtest/gtest.h>

#include "records/sheet_fields.h"

namespace {

TEST(SheetValuesTest, DatesInEveryAcceptedFormBecomeDayMonthYear) {
  // Day comes before month, so 5/3/1963 is the fifth of March. The year may come first only with
  // dashes, the two separators must agree, and the year needs four digits: 1963/03/05, 5/3.1963
  // and 5/3/63 are all refused. A time after the date is dropped, and the year 0999 keeps its
  // leading zero.
  const struct {
    const char* text;
    const char* stored;  // nullptr: not a date form
  } cases[] = {
      {"5/3/1963", "05/03/1963"},
      {"05/03/1963", "05/03/1963"},
      {"1963-03-05", "05/03/1963"},
      {"2024-2-29", "29/02/2024"},
      {"0999-12-31", "31/12/0999"},
      {"1963-03-0a", nullptr},
      {"1963/03/05", nullptr},
      {"5.3.1963", "05/03/1963"},
      {"5 Mar 1963", "05/03/1963"},
      {"5 March 1963", "05/03/1963"},
      {"05-Mar-1963", "05/03/1963"},
      {"1963-03-05 00:00:00", "05/03/1963"},
      {" 31/12/2001 ", "31/12/2001"},
      {"5/3/63", nullptr},
      {"March 1963", nullptr},
      {"5 Foo 1963", nullptr},
      {"1963", nullptr},
      {"5/3.1963", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<QString> stored = records::NormaliseDate(QString::fromUtf8(c.text));
    EXPECT_EQ(stored.has_value(), c.stored != nullptr);
    if (c.stored) {
      EXPECT_EQ(*stored, QLatin1String(c.stored));
    }
  }
}

TEST(SheetValuesTest, AmountsLoseCurrencySignsSeparatorsAndBlanks) {
  // The separators are read by their place. In 1.234,56 the last one marks the decimals, giving
  // 1234.56; in 1,234,567 the repeated comma only groups digits; a lone comma before two digits,
  // as in 12,50, is a decimal mark; and a lone point, as in 1.234, stays as it is. Brackets make
  // the amount negative. A blank cell gives an empty amount rather than a refusal.
  const struct {
    const char* text;
    const char* plain;  // nullptr: not an amount
  } cases[] = {
      {"£1,250.00", "1250.00"},  {"$ 1 250", "1250"},
      {"1.234,56 €", "1234.56"}, {"12,50", "12.50"},
      {"1,234,567", "1234567"},  {"GBP 40", "40"},
      {"(5.00)", "-5.00"},       {"", ""},
      {"about 5", nullptr},      {"5 pounds", nullptr},
      {"1.234", "1.234"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The cases hold pound and euro signs, which take more than one byte in UTF-8, so they must be
    // decoded as such to arrive as single characters.
    const std::optional<QString> plain = records::NormaliseAmount(QString::fromUtf8(c.text));
    EXPECT_EQ(plain.has_value(), c.plain != nullptr);
    if (c.plain) {
      EXPECT_EQ(*plain, QLatin1String(c.plain));
    }
  }
}

TEST(SheetValuesTest, YesNoAndAcquisitionWords) {
  for (const char* yes : {"Y", "yes", "TRUE", "1", "x"}) {
    EXPECT_EQ(records::NormaliseFlag(QLatin1String(yes)), QStringLiteral("Y")) << yes;
  }
  for (const char* no : {"N", "No", "false", "0"}) {
    EXPECT_EQ(records::NormaliseFlag(QLatin1String(no)), QStringLiteral("N")) << no;
  }
  // An optional equals a plain value only when it holds one, so a blank cell is accepted as an
  // empty flag, while an unknown word on the next line gives no value at all.
  EXPECT_EQ(records::NormaliseFlag(QString()), QString());
  EXPECT_FALSE(records::NormaliseFlag(QStringLiteral("maybe")));
  // These go through the form that takes no table. Case and hyphens do not matter, and several
  // words may lead to one column.
  const struct {
    const char* word;
    const char* column;
  } words[] = {{"New", "NEW"},
               {"second-hand", "USED"},
               {"Donated", "GIFT"},
               {"Bequest", "GIFT"},
               {"on loan", "LOAN"},
               {"Purchase", "USED"},
               {"", ""}};
  for (const auto& w : words) {
    EXPECT_EQ(records::AcquisitionColumn(QLatin1String(w.word)), QLatin1String(w.column)) << w.word;
  }
  EXPECT_FALSE(records::AcquisitionColumn(QStringLiteral("found in the attic")));
}

TEST(SheetValuesTest, TypeWordsTableMapsTheSheetsWordsAndTheCuratorCanChangeIt) {
  // The built-in words are themselves text in the curator's format, so this also proves that the
  // default text can be parsed.
  const std::optional<records::TypeWords> defaults =
      records::ParseTypeWords(records::DefaultTypeWordsText());
  ASSERT_TRUE(defaults);
  // Semicolons part the types and commas part the words of each. This text replaces the defaults
  // rather than adding to them, so Donation is no longer known. A type's own name still works
  // without being listed: Used maps to USED although the text never mentions it.
  const std::optional<records::TypeWords> changed =
      records::ParseTypeWords(QStringLiteral("Gift = Bequest; New = Purchase, Bought; loan=Lent"));
  ASSERT_TRUE(changed);
  const struct {
    const char* word;
    const char* byDefault;  // nullptr: not in the table
    const char* byChanged;
  } cases[] = {
      {"Gift", "GIFT", "GIFT"},
      {"Donation", "GIFT", nullptr},
      {"Bequest", "GIFT", "GIFT"},
      {"Purchase", "USED", "NEW"},
      {"bought", "USED", "NEW"},
      {"Loan", "LOAN", "LOAN"},
      {"lent", "LOAN", "LOAN"},
      {"New", "NEW", "NEW"},
      {"Used", "USED", "USED"},
      {"found in the attic", nullptr, nullptr},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const QString word = QLatin1String(c.word);
    // A nullptr stands for no answer, while an empty string stands for an answer that is empty, so
    // a blank word is accepted as naming no type.
    EXPECT_EQ(records::AcquisitionColumn(word, *defaults),
              c.byDefault ? std::optional<QString>(QLatin1String(c.byDefault)) : std::nullopt);
    EXPECT_EQ(records::AcquisitionColumn(word, *changed),
              c.byChanged ? std::optional<QString>(QLatin1String(c.byChanged)) : std::nullopt);
  }
  // Blanks and case are ignored, but only the name of a type counts: Bequest is a word that leads
  // to Gift, not a type itself.
  EXPECT_TRUE(records::IsTypeName(QStringLiteral(" gift ")));
  EXPECT_FALSE(records::IsTypeName(QStringLiteral("Bequest")));
  // The first has no equals sign, the second names a type that does not exist, and the third has
  // one good entry followed by a bad one, which is enough to refuse the whole text.
  for (const char* bad : {"Gift Bequest", "Present = Bequest", "Gift = Bequest; Sold"}) {
    EXPECT_FALSE(records::ParseTypeWords(QLatin1String(bad))) << bad;
  }
}

TEST(SheetFieldsTest, UsualHeadingsAreMatchedToTheirFields) {
  const QStringList header = {QStringLiteral("Object Name"),
                              QStringLiteral("Date Acquired"),
                              QStringLiteral("Insurance Value"),
                              QStringLiteral("Room"),
                              QStringLiteral("Old No"),
                              QStringLiteral("Description"),
                              QStringLiteral("Type")};
  // The result runs parallel to ImportFields: entry f holds the index of the heading that field f
  // takes, or a negative number when there is none.
  const QList<int> match = records::MatchColumns(header);
  QStringList matched;
  const QList<records::SheetField>& fields = records::ImportFields();
  for (qsizetype f = 0; f < fields.size(); ++f) {
    if (match[f] >= 0) matched << fields[f].column + QLatin1Char('=') + header[match[f]];
  }
  // The loop goes through the fields, so the pairs come in field order and not in the order of the
  // sheet.
  EXPECT_EQ(matched, (QStringList{QStringLiteral("DATEIN=Date Acquired"),
                                  QStringLiteral("ASSETNAME=Object Name"),
                                  QStringLiteral("CATEGORY=Type"), QStringLiteral("LOCATION=Room"),
                                  QStringLiteral("INSVALUE=Insurance Value")}))
      << "Old No and a second name column stay for the memo lines";
}

TEST(SheetFieldsTest, MuseumHeadingsFindTheirFields) {
  const struct {
    const char* heading;
    const char* column;
  } cases[] = {
      {"Where kept", "LOCATION"},
      {"Store", "LOCATION"},
      {"Room", "LOCATION"},
      {"Shelf", "LOCATION"},
      {"Accession No", "OBJECTNUMBER"},
      {"Object Number", "OBJECTNUMBER"},
      {"Obj. No.", "OBJECTNUMBER"},
      {"Object No", "OBJECTNUMBER"},
      {"Number", "ASSETNO"},
      {"How acquired", "ACQUIREDAS"},
  };
  const QList<records::SheetField>& fields = records::ImportFields();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heading);
    // With a single heading its index is 0, so the field whose entry is 0 is the one that took it.
    const QList<int> match = records::MatchColumns({QLatin1String(c.heading)});
    QString matched;
    for (qsizetype f = 0; f < fields.size(); ++f) {
      if (match[f] == 0) matched = fields[f].column;
    }
    EXPECT_EQ(matched, QLatin1String(c.column));
  }
}

TEST(SheetFieldsTest, FieldsCarryTheCataloguesCaptionsLimitsAndCapitals) {
  // A missing column is reported as a failure and an empty field is returned, so the checks after
  // it can still run.
  const auto find = [](const QList<records::SheetField>& fields, const char* column) {
    for (const records::SheetField& field : fields) {
      if (field.column == QLatin1String(column)) return field;
    }
    ADD_FAILURE() << column;
    return records::SheetField{};
  };
  const QList<records::SheetField>& exported = records::ExportFields();
  // Leaving out record and adding the object number cancel out, so the two sizes are equal.
  EXPECT_EQ(exported.size(), store::AssetsTable().columns.size())
      << "all but record, and the object number";
  EXPECT_EQ(exported[1].column, QStringLiteral("ASSETNO"));
  EXPECT_EQ(exported[2].caption, QStringLiteral("Object Number"));
  const records::SheetField name = find(exported, "ASSETNAME");
  EXPECT_EQ(name.caption, QStringLiteral("Asset Name"));
  EXPECT_EQ(name.limit, 40);
  EXPECT_TRUE(name.upper);
  EXPECT_TRUE(name.words.contains(QStringLiteral("objectname")));
  const records::SheetField phone = find(exported, "PHONE");
  EXPECT_EQ(phone.limit, 15);
  EXPECT_FALSE(phone.upper);
  EXPECT_EQ(find(exported, "LINE12").caption, QStringLiteral("Memo Line 12"));
  EXPECT_EQ(find(exported, "LINE12").limit, 75);
  EXPECT_EQ(find(exported, "DELETED").caption, QStringLiteral("Disposed"));
  EXPECT_EQ(find(exported, "ASSETNO").caption, QStringLiteral("Number"));

  const QList<records::SheetField>& imported = records::ImportFields();
  EXPECT_EQ(find(imported, "ACQUIREDAS").caption, QStringLiteral("Acquired As"));
  EXPECT_EQ(imported.back().column, QStringLiteral("DELETED"));
  // The asset number maps, so the register's own export comes back number for number.
  EXPECT_EQ(imported[0].column, QStringLiteral("ASSETNO"));
  EXPECT_EQ(imported[1].column, QStringLiteral("OBJECTNUMBER"));
  EXPECT_EQ(imported[1].limit, 40);
  // Words have to be stored in the form MatchKey gives, such as objectname. One that MatchKey
  // would alter could not equal the key made from a heading.
  for (const records::SheetField& field : imported) {
    for (const QString& word : field.words) {
      EXPECT_EQ(records::MatchKey(word), word) << field.column.toStdString();
    }
  }
}

// The wrapping as it was first written, copying what is left at every line: the reference.
QStringList WrapByCopying(const QString& text, int width) {
  QStringList lines;
  QString rest = text;
  while (rest.size() > width) {
    // The search starts at index width, not one before it, so a word that fills the line exactly
    // is kept whole when a blank follows it.
    qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), width);
    // This covers both no blank found (-1) and a blank only at the very start (0), which would
    // give an empty line. "Notes: " and 300 letters at width 75 become "Notes:" and then four full
    // lines of 75.
    if (cut <= 0) cut = width;
    lines << rest.left(cut);
    // Only what follows a cut is trimmed, so blanks at the start of the whole text stay on the
    // first line.
    rest = rest.mid(cut).trimmed();
  }
  // Empty text still gives one empty line, but a remainder that trims away to nothing adds none.
  if (!rest.isEmpty() || lines.isEmpty()) lines << rest;
  return lines;
}

TEST(SheetValuesTest, MemoTextWrapsAtBlanksAndStopsOnceItCannotFit) {
  const QString texts[] = {
      QString(),
      QStringLiteral("short"),
      QStringLiteral(" lead and trail  "),
      QStringLiteral("Notes: ") + QStringLiteral("word ").repeated(60),
      QStringLiteral("Notes: ") + QString(300, QLatin1Char('x')),
      QStringLiteral("a") + QString(10, QLatin1Char(' ')) + QString(90, QLatin1Char('b')) +
          QStringLiteral(" \t\n end \t"),
      QStringLiteral("x ").repeated(100),
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    // Width 1 forces a cut at nearly every character, and 75 is the length of a memo line.
    for (const int width : {1, 10, 75}) {
      EXPECT_EQ(records::WrapMemoText(text, width), WrapByCopying(text, width)) << width;
    }
  }
  // A long cell is cut only as far as it could fit: the memo's lines and one more.
  const QString huge = QStringLiteral("Notes: ") + QStringLiteral("letters ").repeated(500000);
  const QStringList capped = records::WrapMemoText(huge, 75, 12);
  // The thirteenth line lets a caller see that the text does not fit in twelve.
  EXPECT_EQ(capped.size(), 13);
  // Each line here uses at most 75 characters and the blank after it, so the first 13 * 76 + 100 =
  // 1088 characters are enough for 13 lines. That spares the reference from copying some four
  // million characters again for every line.
  EXPECT_EQ(capped, WrapByCopying(huge.left(13 * 76 + 100), 75).mid(0, 13));
}

}  // namespace
