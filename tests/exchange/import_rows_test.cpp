// A sheet's values made into what the register keeps, and every row through the asset window's
// checks: dates and amounts in each accepted form and a few that are not, flags and acquisition
// words, over-long names reported and not cut, new categories and locations, and nothing of the
// sheet lost.

#include "exchange/import_rows.h"

#include "exchange/sheet_fields.h"
#include "shell/app_state.h"
#include "support/register_fixture.h"

namespace {

using namespace testing_support;

TEST(ImportValuesTest, DatesInEveryAcceptedFormBecomeDayMonthYear) {
  const struct {
    const char* text;
    const char* stored;  // nullptr: not a date form
  } cases[] = {
      {"5/3/1963", "05/03/1963"},
      {"05/03/1963", "05/03/1963"},
      {"1963-03-05", "05/03/1963"},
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
    const std::optional<QString> stored = exchange::NormaliseDate(QString::fromUtf8(c.text));
    EXPECT_EQ(stored.has_value(), c.stored != nullptr);
    if (c.stored) {
      EXPECT_EQ(*stored, QLatin1String(c.stored));
    }
  }
}

TEST(ImportValuesTest, AmountsLoseCurrencySignsSeparatorsAndBlanks) {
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
    const std::optional<QString> plain = exchange::NormaliseAmount(QString::fromUtf8(c.text));
    EXPECT_EQ(plain.has_value(), c.plain != nullptr);
    if (c.plain) {
      EXPECT_EQ(*plain, QLatin1String(c.plain));
    }
  }
}

// The wrapping as it was first written, copying what is left at every line: the reference.
QStringList WrapByCopying(const QString& text, int width) {
  QStringList lines;
  QString rest = text;
  while (rest.size() > width) {
    qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), width);
    if (cut <= 0) cut = width;
    lines << rest.left(cut);
    rest = rest.mid(cut).trimmed();
  }
  if (!rest.isEmpty() || lines.isEmpty()) lines << rest;
  return lines;
}

TEST(ImportValuesTest, MemoTextWrapsAtBlanksAndStopsOnceItCannotFit) {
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
    for (const int width : {1, 10, 75}) {
      EXPECT_EQ(exchange::WrapMemoText(text, width), WrapByCopying(text, width)) << width;
    }
  }
  // A long cell is cut only as far as it could fit: the memo's lines and one more.
  const QString huge = QStringLiteral("Notes: ") + QStringLiteral("letters ").repeated(500000);
  const QStringList capped = exchange::WrapMemoText(huge, 75, 12);
  EXPECT_EQ(capped.size(), 13);
  EXPECT_EQ(capped, WrapByCopying(huge.left(13 * 76 + 100), 75).mid(0, 13));
}

TEST(ImportValuesTest, YesNoAndAcquisitionWords) {
  for (const char* yes : {"Y", "yes", "TRUE", "1", "x"}) {
    EXPECT_EQ(exchange::NormaliseFlag(QLatin1String(yes)), QStringLiteral("Y")) << yes;
  }
  for (const char* no : {"N", "No", "false", "0"}) {
    EXPECT_EQ(exchange::NormaliseFlag(QLatin1String(no)), QStringLiteral("N")) << no;
  }
  EXPECT_EQ(exchange::NormaliseFlag(QString()), QString());
  EXPECT_FALSE(exchange::NormaliseFlag(QStringLiteral("maybe")));
  const struct {
    const char* word;
    const char* column;
  } words[] = {{"New", "NEW"},      {"second-hand", "USED"}, {"Donated", "GIFT"},
               {"Bequest", "GIFT"}, {"on loan", "LOAN"},     {"", ""}};
  for (const auto& w : words) {
    EXPECT_EQ(exchange::AcquisitionColumn(QLatin1String(w.word)), QLatin1String(w.column))
        << w.word;
  }
  EXPECT_FALSE(exchange::AcquisitionColumn(QStringLiteral("found in the attic")));
}

class PrepareImportTest : public RegisterTest {
 protected:
  // The sheet read from `csv` with its columns matched automatically.
  exchange::ImportPlan Prepare(const QByteArray& csv,
                               const QString& defaultType = QStringLiteral("GIFT"),
                               const exchange::ListNames& lists = {}) {
    sheet_ = exchange::ReadCsv(csv);
    EXPECT_EQ(int(sheet_.error), 0);
    return exchange::PrepareImport(sheet_, {exchange::MatchColumns(sheet_.header), defaultType},
                                   lists);
  }
  static QString Value(const exchange::ImportPlan& plan, int asset, const char* column) {
    return plan.assets.value(asset).value(plan.columns.indexOf(QLatin1String(column)));
  }
  static QStringList Problems(const exchange::ImportPlan& plan) {
    QStringList texts;
    for (const auto& p : plan.problems) {
      texts << QStringLiteral("%1|%2|%3").arg(p.row).arg(p.column, p.text);
    }
    return texts;
  }
  exchange::CsvSheet sheet_;
};

TEST_F(PrepareImportTest, UsualHeadingsAreMatchedToTheirFields) {
  const QStringList header = {QStringLiteral("Object Name"),
                              QStringLiteral("Date Acquired"),
                              QStringLiteral("Insurance Value"),
                              QStringLiteral("Room"),
                              QStringLiteral("Old No"),
                              QStringLiteral("Description"),
                              QStringLiteral("Type")};
  const QList<int> match = exchange::MatchColumns(header);
  QStringList matched;
  const QList<exchange::SheetField>& fields = exchange::ImportFields();
  for (qsizetype f = 0; f < fields.size(); ++f) {
    if (match[f] >= 0) matched << fields[f].column + QLatin1Char('=') + header[match[f]];
  }
  EXPECT_EQ(matched, (QStringList{QStringLiteral("DATEIN=Date Acquired"),
                                  QStringLiteral("ASSETNAME=Object Name"),
                                  QStringLiteral("CATEGORY=Type"), QStringLiteral("LOCATION=Room"),
                                  QStringLiteral("INSVALUE=Insurance Value")}))
      << "Old No and a second name column stay for the memo lines";
}

TEST_F(PrepareImportTest, RowsBecomeStoredAssetsWithNothingOfTheSheetLost) {
  const exchange::ImportPlan plan =
      Prepare(QByteArray("Old No;Name;Acquired;How Acquired;Value;Category;Where;Donor;Notes\r\n"
                         "1963.1.1;Caf\xE9 chair;5 Mar 1963;;\xA3"
                         "1.250,00;furniture;Hall;Mrs Pike;Oak, worn\r\n"
                         "1963.1.2;Butter churn;1963-04-02;Loan;12,5;Dairy;Barn;;\r\n"));
  EXPECT_EQ(Problems(plan), QStringList());
  ASSERT_EQ(plan.assets.size(), 2);
  EXPECT_EQ(Value(plan, 0, "ASSETNAME"), QStringLiteral("CAFÉ CHAIR"));
  EXPECT_EQ(Value(plan, 0, "DATEIN"), QStringLiteral("05/03/1963"));
  EXPECT_EQ(Value(plan, 0, "GIFT"), QStringLiteral("Y"))
      << "the type chosen for rows that do not say";
  EXPECT_EQ(Value(plan, 0, "NEW") + Value(plan, 0, "USED") + Value(plan, 0, "LOAN"),
            QStringLiteral("NNN"));
  EXPECT_EQ(Value(plan, 0, "INSVALUE"), QStringLiteral("1250.00"));
  EXPECT_EQ(Value(plan, 0, "INITCOST"), QStringLiteral("0.00"));
  EXPECT_EQ(Value(plan, 0, "CATEGORY"), QStringLiteral("FURNITURE"));
  EXPECT_EQ(Value(plan, 0, "LOCATION"), QStringLiteral("Hall")) << "locations keep their case";
  EXPECT_EQ(Value(plan, 0, "SOURCED"), QStringLiteral("MRS PIKE"));
  EXPECT_EQ(Value(plan, 0, "DELETED"), QStringLiteral("N"));
  EXPECT_EQ(Value(plan, 0, "LINE1"), QStringLiteral("Old No: 1963.1.1"));
  EXPECT_EQ(Value(plan, 0, "LINE2"), QStringLiteral("Notes: Oak, worn"));
  EXPECT_EQ(Value(plan, 0, "LINE3"), QString());
  EXPECT_EQ(Value(plan, 1, "LOAN"), QStringLiteral("Y"));
  EXPECT_EQ(Value(plan, 1, "GIFT"), QStringLiteral("N"));
  EXPECT_EQ(Value(plan, 1, "INSVALUE"), QStringLiteral("12.50"));
  EXPECT_EQ(plan.newCategories,
            (QStringList{QStringLiteral("FURNITURE"), QStringLiteral("DAIRY")}));
  EXPECT_EQ(plan.newLocations, (QStringList{QStringLiteral("Hall"), QStringLiteral("Barn")}));
  EXPECT_EQ(plan.rowNumbers, (QList<int>{2, 3}));
}

TEST_F(PrepareImportTest, EveryProblemIsListedByRowAndColumnAndTheRowLeftOut) {
  const QByteArray name75(75, 'A');
  const exchange::ImportPlan plan = Prepare(
      "Name,Date,Cost,Category,Location,Acquired As,Disposal\n"
      "Good jug,01/02/2003,5,TOOLS,Attic,Gift,\n" +
      name75 +
      ",01/02/2003,5,TOOLS,Attic,Gift,\n"
      "Lamp,31/04/2010,12.345,TOOLS,Attic,found,\n"
      "Ok,1/1/10,-5,,Attic,Gift,\n"
      "Sold plough,01/02/2003,10000000,TOOLS,,Gift,Sold 1990\n");
  EXPECT_EQ(Problems(plan),
            (QStringList{
                QStringLiteral("3|Name|Text Too Long..[75] Characters, [40] Allowed"),
                QStringLiteral("4|Acquired As|Unknown Acquisition Type [ found ]"),
                QStringLiteral("4|Date|Invalid Date In"),
                QStringLiteral("4|Cost|Invalid Initial Cost"),
                QStringLiteral("5|Date|Invalid Date In"),
                QStringLiteral("5|Name|Invalid Asset Name [Minimum 3 Characters]"),
                QStringLiteral("5|Category|Must Select a Category From List"),
                QStringLiteral("5|Cost|Invalid Initial Cost Maximum [9999999.99] Allowed"),
                QStringLiteral("6|Location|Must Select a Location From List"),
                QStringLiteral("6|Cost|Invalid Initial Cost Maximum [9999999.99] Allowed"),
            }));
  ASSERT_EQ(plan.assets.size(), 1);
  EXPECT_EQ(Value(plan, 0, "ASSETNAME"), QStringLiteral("GOOD JUG"));
}

TEST_F(PrepareImportTest, DisposalDetailsMarkTheAssetDisposedOf) {
  const exchange::ImportPlan plan = Prepare(
      "Name,Date,Category,Location,Disposal,Disposed\n"
      "Sold plough,01/02/2003,TOOLS,Attic,Sold 1990,Y\n"
      "Kept plough,01/02/2003,TOOLS,Attic,,N\n"
      "Lost plough,01/02/2003,TOOLS,Attic,,Y\n");
  EXPECT_EQ(Problems(plan),
            QStringList{QStringLiteral("4|Disposed|Disposed Without Disposal Details")});
  ASSERT_EQ(plan.assets.size(), 2);
  EXPECT_EQ(Value(plan, 0, "DELETED"), QStringLiteral("Y"));
  EXPECT_EQ(Value(plan, 0, "DISPOSAL"), QStringLiteral("Sold 1990"));
  EXPECT_EQ(Value(plan, 1, "DELETED"), QStringLiteral("N"));
}

TEST_F(PrepareImportTest, CategoriesStayWithinTheirLimitAndExistingNamesAreNotAddedAgain) {
  exchange::ListNames lists;
  for (int i = 0; i < 39; ++i) lists.categories.insert(QStringLiteral("CAT%1").arg(i));
  lists.locations.insert(QStringLiteral("Attic"));
  const exchange::ImportPlan plan = Prepare(
      "Name,Date,Category,Location\n"
      "Jug one,01/02/2003,CAT1,Attic\n"
      "Jug two,01/02/2003,NEWCAT,Attic\n"
      "Jug three,01/02/2003,newcat,attic\n"
      "Jug four,01/02/2003,ONE TOO MANY,Attic\n",
      QStringLiteral("GIFT"), lists);
  EXPECT_EQ(Problems(plan),
            QStringList{QStringLiteral(
                "5|Category|Only [40] Category Items Allowed..Not Added to Database")});
  EXPECT_EQ(plan.newCategories, QStringList{QStringLiteral("NEWCAT")});
  EXPECT_EQ(plan.newLocations, QStringList{QStringLiteral("attic")}) << "compared exactly";
}

TEST_F(PrepareImportTest, ExtraTextWrapsIntoFreeMemoLinesAndARowThatCannotFitIsReported) {
  const QString longNote =
      QString(60, QLatin1Char('a')) + QStringLiteral(" ") + QString(60, QLatin1Char('b'));
  QByteArray memo = "Name,Date,Category,Location,Notes";
  for (int line = 1; line <= 12; ++line) memo += ",Memo Line " + QByteArray::number(line);
  memo += "\nJug,01/02/2003,T,A," + longNote.toLatin1() + ",first,,,,,,,,,,,last\n";
  memo += "Bowl,01/02/2003,T,A,x,1,2,3,4,5,6,7,8,9,10,11,12\n";
  const exchange::ImportPlan plan = Prepare(memo);
  EXPECT_EQ(Problems(plan),
            QStringList{QStringLiteral("3|Notes|Memo Lines Full..Text Does Not Fit")});
  ASSERT_EQ(plan.assets.size(), 1);
  EXPECT_EQ(Value(plan, 0, "LINE1"), QStringLiteral("first"));
  EXPECT_EQ(Value(plan, 0, "LINE2"), QStringLiteral("Notes: ") + QString(60, QLatin1Char('a')));
  EXPECT_EQ(Value(plan, 0, "LINE3"), QString(60, QLatin1Char('b')));
  EXPECT_EQ(Value(plan, 0, "LINE12"), QStringLiteral("last"));
}

TEST_F(PrepareImportTest, LeavesTheWorkingDateAsItWas) {
  shell::App().WorkingDate = QStringLiteral("21/12/2026");
  Prepare("Name,Date,Category,Location\nJug,01/02/2003,T,A\n");
  EXPECT_EQ(shell::App().WorkingDate, QStringLiteral("21/12/2026"));
}

}  // namespace
