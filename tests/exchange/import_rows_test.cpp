// A sheet's rows made into what the register keeps, and every row through the asset window's
// checks: over-long names reported and not cut, new categories and locations, and nothing of the
// sheet lost. The single values' rules are tested with the register's rules.

#include "exchange/import_rows.h"

#include "records/sheet_fields.h"
#include "shell/app_state.h"
#include "support/register_fixture.h"

namespace {

using namespace testing_support;

// Each test goes through Prepare, which reads CSV bytes into sheet_, matches the columns by their
// headers and hands sheet, mapping and lists to PrepareImport. Value and Problems then flatten the
// returned plan into strings, so that a mismatch prints readable text. The test of a long sheet
// fills sheet_ and the mapping itself, because it opens the sheet another way and passes a
// progress callback.
class PrepareImportTest : public RegisterTest {
 protected:
  // The sheet read from `csv` with its columns matched automatically.
  exchange::ImportPlan Prepare(const QByteArray& csv,
                               const QString& defaultType = QStringLiteral("GIFT"),
                               const exchange::ListNames& lists = {},
                               exchange::ImportMapping mapping = {}) {
    sheet_ = exchange::ReadCsv(csv);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns a plan.
    EXPECT_EQ(int(sheet_.error), 0);
    mapping.columnOf = records::MatchColumns(sheet_.header);
    mapping.defaultType = defaultType;
    // Only an empty date is filled in, so a test may bring its own. The column match and the type
    // are overwritten in any case: a type set in `mapping` has no effect, only the `defaultType`
    // argument counts.
    if (mapping.defaultDate.isEmpty()) mapping.defaultDate = QStringLiteral("21/12/2026");
    return exchange::PrepareImport(sheet_, mapping, lists);
  }
  // QList::value gives an empty default for an index out of range, so a missing asset or a column
  // name not in the plan reads as an empty string instead of crashing. Spell the column exactly
  // where an empty value is expected.
  static QString Value(const exchange::ImportPlan& plan, int asset, const char* column) {
    return plan.assets.value(asset).value(plan.columns.indexOf(QLatin1String(column)));
  }
  // Each problem becomes "row|column|text|value", and the last bar and value are dropped when
  // there is no value, as with a category that is not given.
  static QStringList Problems(const exchange::ImportPlan& plan) {
    QStringList texts;
    for (const auto& p : plan.problems) {
      // The two-argument arg fills %2 and %3 in one pass, and the value is appended afterwards, so
      // a percent sign from the sheet is never taken for a place marker.
      texts << QStringLiteral("%1|%2|%3").arg(p.row).arg(p.column, p.text) +
                   (p.value.isEmpty() ? QString() : QStringLiteral("|") + p.value);
    }
    return texts;
  }
  // Overwritten by each call of Prepare.
  exchange::CsvSheet sheet_;
};

TEST_F(PrepareImportTest, RowsBecomeStoredAssetsWithNothingOfTheSheetLost) {
  // \xE9 and \xA3 are é and £ as single bytes, which is not valid UTF-8, so the reader has to cope
  // with Latin text. The literal is split after \xA3 because a hex escape would otherwise swallow
  // the digits that follow. Both "1.250,00" and "12,5" use a decimal comma.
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
  // Together with GIFT above, this shows that exactly one of the four acquisition columns is set.
  EXPECT_EQ(Value(plan, 0, "NEW") + Value(plan, 0, "USED") + Value(plan, 0, "LOAN"),
            QStringLiteral("NNN"));
  EXPECT_EQ(Value(plan, 0, "INSVALUE"), QStringLiteral("1250.00"));
  // The sheet has no cost column; the amount is still stored as a formatted zero, not left empty.
  EXPECT_EQ(Value(plan, 0, "INITCOST"), QStringLiteral("0.00"));
  EXPECT_EQ(Value(plan, 0, "CATEGORY"), QStringLiteral("FURNITURE"));
  EXPECT_EQ(Value(plan, 0, "LOCATION"), QStringLiteral("Hall")) << "locations keep their case";
  EXPECT_EQ(Value(plan, 0, "SOURCED"), QStringLiteral("MRS PIKE"));
  EXPECT_EQ(Value(plan, 0, "DELETED"), QStringLiteral("N"));
  // "Old No" matches no field of the register, so its value goes to the memo lines under its own
  // heading. The lines follow the sheet's column order, with Notes after it.
  EXPECT_EQ(Value(plan, 0, "LINE1"), QStringLiteral("Old No: 1963.1.1"));
  EXPECT_EQ(Value(plan, 0, "LINE2"), QStringLiteral("Notes: Oak, worn"));
  EXPECT_EQ(Value(plan, 0, "LINE3"), QString());
  EXPECT_EQ(Value(plan, 1, "LOAN"), QStringLiteral("Y"));
  EXPECT_EQ(Value(plan, 1, "GIFT"), QStringLiteral("N"));
  EXPECT_EQ(Value(plan, 1, "INSVALUE"), QStringLiteral("12.50"));
  // New names are listed in the order the rows first use them, and categories in the upper case in
  // which they are stored.
  EXPECT_EQ(plan.newCategories,
            (QStringList{QStringLiteral("FURNITURE"), QStringLiteral("DAIRY")}));
  EXPECT_EQ(plan.newLocations, (QStringList{QStringLiteral("Hall"), QStringLiteral("Barn")}));
  // Row numbers are the sheet's own, with the header as row 1, so the first asset is row 2.
  EXPECT_EQ(plan.rowNumbers, (QList<int>{2, 3}));
}

TEST_F(PrepareImportTest, EveryProblemIsListedByRowAndColumnAndTheRowLeftOut) {
  const QByteArray name75(75, 'A');
  // One good row, then four that fail for different reasons, some of them twice. Lamp's 31 April
  // is no real day and still gives no problem. Within a row the problems come in the checks'
  // order, not the sheet's: row 5 reports Category before Cost, though Cost stands first in the
  // sheet.
  const exchange::ImportPlan plan = Prepare(
      "Name,Date,Cost,Category,Location,Acquired As,Disposal\n"
      "Good jug,01/02/2003,5,TOOLS,Attic,Gift,\n" +
      name75 +
      ",01/02/2003,5,TOOLS,Attic,Gift,\n"
      "Lamp,31/04/2010,12.345,TOOLS,Attic,found,\n"
      "Ok,1/1/10,-5,,Attic,Gift,\n"
      "Sold plough,01/02/2003,10000000,TOOLS,,Gift,Sold 1990\n");
  // The value is named with its row and column; a date that is none is no problem (it is kept).
  EXPECT_EQ(Problems(plan),
            (QStringList{
                QStringLiteral("3|Name|Text Too Long..[75] Characters, [40] Allowed|") +
                    QString::fromLatin1(name75),
                QStringLiteral("4|Acquired As|Unknown Acquisition Type..Add The Word To The Type "
                               "Words|found"),
                QStringLiteral("4|Cost|Invalid Initial Cost|12.345"),
                QStringLiteral("5|Name|Invalid Asset Name [Minimum 3 Characters]|Ok"),
                QStringLiteral("5|Category|No Category..Map a Column Or Choose a Category When Not "
                               "Given"),
                QStringLiteral("5|Cost|Invalid Initial Cost Maximum [9999999.99] Allowed|-5"),
                QStringLiteral("6|Location|No Location..Map a Column Or Choose a Location When Not "
                               "Given"),
                QStringLiteral("6|Cost|Invalid Initial Cost Maximum [9999999.99] Allowed|10000000"),
            }));
  // These are indexes of data rows from 0, so 1 to 4 are sheet rows 3 to 6. A row with several
  // problems is listed once.
  EXPECT_EQ(plan.problemRows, (QList<int>{1, 2, 3, 4})) << "the rows to set aside";
  ASSERT_EQ(plan.assets.size(), 1);
  EXPECT_EQ(Value(plan, 0, "ASSETNAME"), QStringLiteral("GOOD JUG"));
}

TEST_F(PrepareImportTest, DisposalDetailsMarkTheAssetDisposedOf) {
  // Disposal text marks an asset as disposed of, and a "Y" under Disposed needs that text beside
  // it. The third row has the mark alone, so it is reported and left out.
  const exchange::ImportPlan plan = Prepare(
      "Name,Date,Category,Location,Disposal,Disposed\n"
      "Sold plough,01/02/2003,TOOLS,Attic,Sold 1990,Y\n"
      "Kept plough,01/02/2003,TOOLS,Attic,,N\n"
      "Lost plough,01/02/2003,TOOLS,Attic,,Y\n");
  EXPECT_EQ(Problems(plan),
            QStringList{QStringLiteral("4|Disposed|Disposed Without Disposal Details|Y")});
  ASSERT_EQ(plan.assets.size(), 2);
  EXPECT_EQ(Value(plan, 0, "DELETED"), QStringLiteral("Y"));
  EXPECT_EQ(Value(plan, 0, "DISPOSAL"), QStringLiteral("Sold 1990"));
  EXPECT_EQ(Value(plan, 1, "DELETED"), QStringLiteral("N"));
}

TEST_F(PrepareImportTest, CategoriesStayWithinTheirLimitAndExistingNamesAreNotAddedAgain) {
  exchange::ListNames lists;
  // CAT0 to CAT38 make 39 names, which leaves room for one more below the limit of 40.
  for (int i = 0; i < 39; ++i) lists.categories.insert(QStringLiteral("CAT%1").arg(i));
  lists.locations.insert(QStringLiteral("Attic"));
  // NEWCAT takes the 40th place. "newcat" is the same name once in upper case and takes no further
  // place, so only ONE TOO MANY goes over the limit.
  const exchange::ImportPlan plan = Prepare(
      "Name,Date,Category,Location\n"
      "Jug one,01/02/2003,CAT1,Attic\n"
      "Jug two,01/02/2003,NEWCAT,Attic\n"
      "Jug three,01/02/2003,newcat,attic\n"
      "Jug four,01/02/2003,ONE TOO MANY,Attic\n",
      QStringLiteral("GIFT"), lists);
  EXPECT_EQ(
      Problems(plan),
      QStringList{QStringLiteral(
          "5|Category|Only [40] Category Items Allowed..Not Added to Database|ONE TOO MANY")});
  EXPECT_EQ(plan.newCategories, QStringList{QStringLiteral("NEWCAT")});
  // Locations keep their case, so "attic" is a new name beside the existing "Attic", while
  // "newcat" above was not new beside NEWCAT.
  EXPECT_EQ(plan.newLocations, QStringList{QStringLiteral("attic")}) << "compared exactly";
}

TEST_F(PrepareImportTest, ExtraTextWrapsIntoFreeMemoLinesAndARowThatCannotFitIsReported) {
  // 121 characters with a single space in the middle, so that the only place to break between
  // words is known.
  const QString longNote =
      QString(60, QLatin1Char('a')) + QStringLiteral(" ") + QString(60, QLatin1Char('b'));
  QByteArray memo = "Name,Date,Category,Location,Notes";
  for (int line = 1; line <= 12; ++line) memo += ",Memo Line " + QByteArray::number(line);
  memo += "\nJug,01/02/2003,T,A," + longNote.toLatin1() + ",first,,,,,,,,,,,last\n";
  // All twelve lines are taken, so even a note of one character has no place. The row is reported
  // rather than the note dropped.
  memo += "Bowl,01/02/2003,T,A,x,1,2,3,4,5,6,7,8,9,10,11,12\n";
  const exchange::ImportPlan plan = Prepare(memo);
  EXPECT_EQ(Problems(plan),
            QStringList{QStringLiteral("3|Notes|Memo Lines Full..Text Does Not Fit|x")});
  ASSERT_EQ(plan.assets.size(), 1);
  EXPECT_EQ(Value(plan, 0, "LINE1"), QStringLiteral("first"));
  // The heading counts as part of the wrapped text: "Notes: " and the 60 a's share a line, and the
  // b's go on to the next one without a heading.
  EXPECT_EQ(Value(plan, 0, "LINE2"), QStringLiteral("Notes: ") + QString(60, QLatin1Char('a')));
  EXPECT_EQ(Value(plan, 0, "LINE3"), QString(60, QLatin1Char('b')));
  EXPECT_EQ(Value(plan, 0, "LINE12"), QStringLiteral("last"));
}

TEST_F(PrepareImportTest, ValuesAFieldCannotHoldAreKeptInTheMemoLinesAndDefaultsFillTheRest) {
  exchange::ImportMapping mapping;
  mapping.defaultDate = QStringLiteral("21/12/2026");
  mapping.defaultCategory = QStringLiteral("general");
  mapping.defaultLocation = QStringLiteral("Store room");
  exchange::ListNames lists;
  // The register holds number 7 only, so a clash over any other number must come from the sheet
  // itself.
  lists.numberTaken = [](qint64 number) { return number == 7; };
  // One sheet row and what must come of it; `type` names the acquisition column that must hold
  // "Y", and a `number` of 0 means that the sheet's number was not kept.
  const struct {
    const char* cells;  // Number;Name;Acquired;Value;How Acquired;Location
    const char* date;
    const char* value;
    const char* type;
    const char* location;
    const char* memo;  // the memo lines, joined by "|"
    qint64 number;
  } cases[] = {
      {"5;Jug;unknown;n/a;Bequest;", "21/12/2026", "0.00", "GIFT", "Store room",
       "Acquired: unknown|Value: n/a|How Acquired: Bequest", 5},
      {";Jug;;12;Purchase;Hall", "21/12/2026", "12.00", "USED", "Hall",
       "Acquired: not given|How Acquired: Purchase", 0},
      {"7;Jug;31/04/2010;;Gift;Hall", "21/12/2026", "0.00", "GIFT", "Hall",
       "Number: 7|Acquired: 31/04/2010", 0},
      {"5;Jug;5 Mar 1963;;Loan;Hall", "05/03/1963", "0.00", "LOAN", "Hall", "Number: 5", 0},
  };
  QByteArray csv = "Number;Name;Acquired;Value;How Acquired;Location\n";
  // Rows are written in the order of the cases, so asset i belongs to cases[i] as long as no row
  // is left out. The checks on problems and size below must hold before the loop.
  for (const auto& c : cases) csv += QByteArray(c.cells) + '\n';
  const exchange::ImportPlan plan = Prepare(csv, QStringLiteral("GIFT"), lists, mapping);
  EXPECT_EQ(Problems(plan), QStringList());
  ASSERT_EQ(plan.assets.size(), std::size(cases));
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.cells);
    EXPECT_EQ(Value(plan, i, "DATEIN"), QLatin1String(c.date));
    EXPECT_EQ(Value(plan, i, "INSVALUE"), QLatin1String(c.value));
    EXPECT_EQ(Value(plan, i, c.type), QStringLiteral("Y"));
    EXPECT_EQ(Value(plan, i, "CATEGORY"), QStringLiteral("GENERAL"));
    EXPECT_EQ(Value(plan, i, "LOCATION"), QLatin1String(c.location));
    QStringList memo;
    for (int line = 1; line <= 12; ++line) {
      // The temporary byte array lives until the end of the full expression, so the pointer stays
      // valid throughout the call to Value.
      const QString text =
          Value(plan, i, QStringLiteral("LINE%1").arg(line).toLatin1().constData());
      if (!text.isEmpty()) memo << text;
    }
    EXPECT_EQ(memo.join(QLatin1Char('|')), QLatin1String(c.memo));
    // The first row gets 5, which is free. The third asks for 7, held by the register, and the
    // fourth for 5 again; both get 0 and keep the wanted number as a memo line, without a problem.
    EXPECT_EQ(plan.numbers[i], c.number) << "kept where free in the register and the sheet";
  }
  EXPECT_EQ(plan.newCategories, QStringList{QStringLiteral("GENERAL")});
  EXPECT_EQ(plan.newLocations, (QStringList{QStringLiteral("Store room"), QStringLiteral("Hall")}));
}

TEST_F(PrepareImportTest, ObjectNumbersRepeatedInTheSheetOrTheRegisterAreProblems) {
  exchange::ListNames lists;
  // Stands in for the register's lookup: it gives the record that owns an object number, here 12,
  // which the problem text names, or nothing when the number is free.
  lists.objectNumberOwner = [](const QString& number) -> std::optional<qint64> {
    if (number.compare(QStringLiteral("1990.4"), Qt::CaseInsensitive) == 0) return 12;
    return std::nullopt;
  };
  // One character over the 40 allowed.
  const QByteArray longNumber(41, '9');
  const exchange::ImportPlan plan = Prepare(
      "Accession No,Name,Category,Location\n"
      "1963.1.1,Jug,T,A\n"
      "1963.1.2,Bowl,T,A\n"
      "1963.1.1,Cup,T,A\n"
      "1990.4,Spoon,T,A\n"
      ",Fork,T,A\n" +
          longNumber + ",Knife,T,A\n",
      QStringLiteral("GIFT"), lists);
  EXPECT_EQ(Problems(plan),
            (QStringList{
                QStringLiteral("4|Accession No|Object Number Also In Row [ 2 ]|1963.1.1"),
                QStringLiteral(
                    "5|Accession No|Object Number Already In Register..Asset/Item Record [ 12 ]|"
                    "1990.4"),
                QStringLiteral("7|Accession No|Object Number Too Long..[41] Characters, [40] "
                               "Allowed|") +
                    QString::fromLatin1(longNumber),
            }));
  // The list runs parallel to the assets left in the plan: Jug, Bowl and Fork. Fork has no object
  // number, which is allowed, and keeps an empty entry so that the positions still agree.
  EXPECT_EQ(plan.objectNumbers,
            (QStringList{QStringLiteral("1963.1.1"), QStringLiteral("1963.1.2"), QString()}));
  EXPECT_EQ(Value(plan, 0, "LINE1"), QString()) << "the object number is no memo line";
}

// A sheet long enough to be made in many blocks at once, read as the window reads it: what one
// row decides for the rows after it (a number or an object number met before, the register's
// numbers) still goes by the sheet's order, and the plan lists the rows in that order.
TEST_F(PrepareImportTest, ALongSheetIsDecidedRowByRowInTheSheetsOrder) {
  constexpr int kRows = 5000;
  QByteArray csv = "Accession No;Number;Name;Category;Location\n";
  for (int i = 1; i <= kRows; ++i) {
    // The 3000th asset repeats the 10th's object number and has a name too long, the 4001st
    // repeats the 3rd's number, and the 4002nd has a number the register holds.
    const int object = i == 3000 ? 10 : i;
    const int number = i == 4001 ? 3 : i == 4002 ? 99999 : i;
    const QByteArray name = i == 3000 ? QByteArray(41, 'x') : "Jug " + QByteArray::number(i);
    csv += "A." + QByteArray::number(object) + ';' + QByteArray::number(number) + ';' + name +
           ";T;Hall\n";
    // This adds seven blank rows, after data rows 700, 1400 and so on up to 4900.
    if (i % 700 == 0) csv += ";;;;\n";  // blank rows are passed over, and counted
  }
  sheet_ = exchange::OpenCsv(csv);
  ASSERT_EQ(int(sheet_.error), 0);
  // Blank rows are not in this count, though they do shift the row numbers reported further down.
  ASSERT_EQ(exchange::RowCount(sheet_), kRows);
  exchange::ImportMapping mapping;
  mapping.columnOf = records::MatchColumns(sheet_.header);
  mapping.defaultType = QStringLiteral("GIFT");
  mapping.defaultDate = QStringLiteral("21/12/2026");
  exchange::ListNames lists;
  lists.numberTaken = [](qint64 number) { return number == 99999; };
  QList<int> told;
  // The callback's comma expression first notes the count it was given, then returns true.
  const exchange::ImportPlan plan = exchange::PrepareImport(
      sheet_, mapping, lists, -1, [&told](int done) { return told << done, true; });

  // Data row i is sheet row i + 1, and one more for each blank row above it.
  const auto sheetRow = [](int i) { return i + 1 + (i - 1) / 700; };
  // Data row 3000 has four blank rows above it, so it is sheet row 3000 + 1 + 4 = 3005, and the
  // row it repeats is sheet row 11. Both its problems are listed. The repeated and the taken
  // Number of rows 4001 and 4002 are not problems.
  EXPECT_EQ(Problems(plan),
            (QStringList{
                QStringLiteral("%1|Accession No|Object Number Also In Row [ %2 ]|A.10")
                    .arg(sheetRow(3000))
                    .arg(sheetRow(10)),
                QStringLiteral("%1|Name|Text Too Long..[41] Characters, [40] Allowed|")
                        .arg(sheetRow(3000)) +
                    QString(41, QLatin1Char('x')),
            }));
  EXPECT_EQ(plan.problemRows, QList<int>{2999});
  ASSERT_EQ(plan.assetCount, kRows - 1);
  ASSERT_EQ(plan.assets.size(), kRows - 1);
  // ASSERT stops at the first wrong asset, which `<< i` names, instead of printing thousands of
  // failures.
  for (int k = 0; k < kRows - 1; ++k) {
    // Turns a plan index into a data row, stepping over the one left out: index 2998 is row 2999,
    // and index 2999 is row 3001.
    const int i = k < 2999 ? k + 1 : k + 2;
    ASSERT_EQ(plan.rowNumbers[k], sheetRow(i)) << i;
    ASSERT_EQ(plan.objectNumbers[k], QStringLiteral("A.%1").arg(i)) << i;
    const bool kept = i != 4001 && i != 4002;
    ASSERT_EQ(plan.numbers[k], kept ? i : 0) << i;
    ASSERT_EQ(Value(plan, k, "ASSETNAME"), QStringLiteral("JUG %1").arg(i)) << i;
    ASSERT_EQ(Value(plan, k, "LINE1"),
              kept ? QString() : QStringLiteral("Number: %1").arg(i == 4001 ? 3 : 99999))
        << i;
  }
  // Progress is told after every 1000 rows and in rising order, but not for the last row, so 5000
  // is missing.
  EXPECT_EQ(told, (QList<int>{1000, 2000, 3000, 4000}));
}

TEST_F(PrepareImportTest, LeavesTheWorkingDateAsItWas) {
  shell::App().WorkingDate = QStringLiteral("21/12/2026");
  // The plan is not needed, only what making it may change. The row's date differs from the
  // working date, so it would show if it were left behind in the shared state.
  Prepare("Name,Date,Category,Location\nJug,01/02/2003,T,A\n");
  EXPECT_EQ(shell::App().WorkingDate, QStringLiteral("21/12/2026"));
}

}  // namespace
