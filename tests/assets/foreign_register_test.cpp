// Registers written by other tools: values the person does not touch stay byte for byte as they
// were, and every box reads and writes its own column, wherever the table keeps it.

#include <QFile>

#include "assets/asset_fixture.h"
#include "listings/sort_criteria.h"
#include "lookups/lookup_lists.h"
#include "shell/records.h"
#include "shell/settings.h"
#include "store/lookup_rows.h"

namespace {

using namespace testing_support;

const QString kUpdated = QStringLiteral("Existing Asset Record Has Been Updated In The Database");

// Adds a way to swap the fixture's database for one with a different table layout. Tests that only
// need unusual values in the usual tables insert them directly.
class ForeignRegisterTest : public AssetTest {
 protected:
  // Puts a register another tool wrote, made by `sql`, in place of the fixture's and opens it.
  void ReplaceRegister(const QString& sql) {
    // The order matters: the program's connection is closed before the file is removed, and the
    // helper connection is closed before the program opens the new file. A connection left open
    // could go on using the old file.
    store::CloseConnection(Db());
    const QString path = PathOf(QStringLiteral("Zovizavuro.db"));
    QFile::remove(path);
    store::Database other;
    // A failed ASSERT returns from this function only, not from the test that called it, and it
    // needs a function returning void. The register is then not reopened.
    ASSERT_EQ(store::OpenConnection(other, path), store::OpenResult::Opened);
    ASSERT_TRUE(store::Update(other, sql).ok);
    store::CloseConnection(other);
    shell::OpenDatabaseFile();
  }
};

TEST_F(ForeignRegisterTest, SavingWritesOnlyTheBoxesThePersonChanged) {
  // 53 characters, where the name box takes 40 from the keyboard. The path on the next line has
  // 40009, which is more than the 32767 that a line edit allows by default.
  const QString longName = QStringLiteral("A VERY LONG NAME WRITTEN BY THE OLD CATALOGUE PROGRAM");
  const QString longPath = QStringLiteral("/archive/") + QString(40000, QLatin1Char('p'));
  // SOURCED and ADDRESS each end in a byte that is not valid UTF-8 there, and CONTACT is a BLOB.
  // Reading them into text and writing that text back would change them. Columns not named here,
  // such as MODELNO, stay NULL.
  Exec(QStringLiteral(
           "INSERT INTO assets (DELETED,ASSETNO,DATEIN,NEW,USED,GIFT,LOAN,ASSETNAME,SOURCED,"
           "ADDRESS,CONTACT,CATEGORY,LOCATION,INITCOST,REPCOST,INSVALUE,PICTURE,record) "
           "VALUES('N','1','01/02/2003','Y','N','N','N',?,CAST(X'C3A9FF' AS TEXT),"
           "CAST(X'4361666520E9' AS TEXT),X'0102',"
           "'TOOLS','Attic','1.00','2.00','3.00',?,1)"),
       {longName, longPath});
  // quote() writes NULL, text and BLOB values in different forms, so the comparison also notices a
  // NULL that turned into an empty string or a BLOB that turned into text.
  const QString columns = QStringLiteral(
      "SELECT quote(ASSETNAME), quote(SOURCED), quote(ADDRESS), quote(CONTACT), quote(PICTURE), "
      "quote(MODELNO), quote(DISPOSAL) FROM assets");
  const QStringList before = Rows(columns);
  MessageResponder messages;
  messages.Expect(kUpdated);
  ScriptedInput script;
  script
      .Then([&] {
        EXPECT_EQ(w.assetNameBox->text(), longName) << "shown whole, not cut to 40";
        EXPECT_EQ(w.pictureFileBox->text(), longPath);
        // The only box changed in this run. Rewriting all the boxes would also store the serial
        // number, but it would alter the odd values that are compared after the window closes.
        TypeInto(w.serialNumberBox, QStringLiteral("SN-77"));
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
  EXPECT_EQ(Rows(columns), before) << "untouched values keep their bytes, NULLs and BLOBs";
  EXPECT_EQ(Rows(QStringLiteral("SELECT SERIALNO, DELETED FROM assets")),
            QStringList{QStringLiteral("SN-77|N")});

  // Typed values are stored as before; disposal details bring DELETED along.
  messages.Expect(kUpdated);
  ScriptedInput again;
  again
      .Then([&] {
        w.assetNameBox->setText(QStringLiteral("CLOCK"));
        TypeInto(w.disposalDetailsBox, QStringLiteral("SOLD"));
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
  // The name is now replaced because it was edited this time. Filling in the disposal details
  // turned DELETED from N to Y, although the row itself stays in the table.
  EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNAME, DISPOSAL, DELETED FROM assets")),
            QStringList{QStringLiteral("CLOCK|SOLD|Y")});
  // The earlier row is one string with its values joined by bars, and section 1 is the second of
  // them, SOURCED. It must still have its first bytes after two saves.
  EXPECT_EQ(Rows(QStringLiteral("SELECT quote(SOURCED) FROM assets")),
            QStringList{before[0].section(QLatin1Char('|'), 1, 1)});
}

// A date another tool stored in a looser form loads and shows as it is; only saving it again
// asks for dd/mm/yyyy.
TEST_F(ForeignRegisterTest, LooselyStoredDateShowsAsStoredAndIsRefusedOnlyWhenSaved) {
  Exec(QStringLiteral(
      "INSERT INTO assets (DELETED,ASSETNO,DATEIN,NEW,USED,GIFT,LOAN,ASSETNAME,CATEGORY,LOCATION,"
      "INITCOST,REPCOST,INSVALUE,record) "
      "VALUES('N','1','1/2/2003','N','N','Y','N','CLOCK','TOOLS','Attic','1.00','2.00','3.00',1)"));
  MessageResponder messages;
  // One message for each save: the first is refused because of the date, the second goes through
  // once the date is rewritten.
  messages.Expect(QStringLiteral("Invalid Date In")).Expect(kUpdated);
  ScriptedInput script;
  script
      .Then([&] {
        EXPECT_EQ(w.dateAcquiredBox->text(), QStringLiteral("1/2/2003"));
        TypeInto(w.serialNumberBox, QStringLiteral("SN-1"));
        PressAlt(Qt::Key_S);
      })
      .Then([&] {
        EXPECT_EQ(w.window.frame->focusWidget(), w.dateAcquiredBox);
        // Read while the window is still open. The serial number was valid, yet it is missing too,
        // so one bad box holds back the whole save.
        EXPECT_EQ(Rows(QStringLiteral("SELECT DATEIN, SERIALNO FROM assets")),
                  QStringList{QStringLiteral("1/2/2003|")})
            << "nothing stored";
        w.dateAcquiredBox->setText(QStringLiteral("01/02/2003"));
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT DATEIN, SERIALNO FROM assets")),
            QStringList{QStringLiteral("01/02/2003|SN-1")});
}

// In the usual table the name is at position 7, counting from 0, and SOURCED at 8. Here those
// positions hold USED and GIFT, so reading by position would show Y as the name.
TEST_F(ForeignRegisterTest, ColumnsAreReadAndWrittenByNameWhereverTheTableKeepsThem) {
  // Another tool's table: an extra column in the middle, the rest in another order.
  ReplaceRegister(QStringLiteral(
      "CREATE TABLE assets(record INTEGER PRIMARY KEY AUTOINCREMENT, ASSETNAME TEXT, "
      "SHELFMARK TEXT, DELETED TEXT, ASSETNO TEXT, DATEIN TEXT, NEW TEXT, USED TEXT, "
      "GIFT TEXT, LOAN TEXT, SOURCED TEXT, ADDRESS TEXT, TOWNCITY TEXT, PCODE TEXT, "
      "CONTACT TEXT, PHONE TEXT, MOBILE TEXT, CATEGORY TEXT, MODELNO TEXT, SERIALNO "
      "TEXT, LOCATION TEXT, INITCOST TEXT, REPCOST TEXT, INSVALUE TEXT, INSURER TEXT, "
      "POLICYNO TEXT, DISPOSAL TEXT, PICTURE TEXT, LINE1 TEXT, LINE2 TEXT, LINE3 TEXT, "
      "LINE4 TEXT, LINE5 TEXT, LINE6 TEXT, LINE7 TEXT, LINE8 TEXT, LINE9 TEXT, LINE10 "
      "TEXT, LINE11 TEXT, LINE12 TEXT);"
      "INSERT INTO assets (ASSETNAME, SHELFMARK, DELETED, ASSETNO, DATEIN, NEW, USED, "
      "GIFT, LOAN, SOURCED, CATEGORY, LOCATION, INITCOST, REPCOST, INSVALUE) VALUES("
      "'LANTERN', 'B-12', 'N', '1', '05/06/1950', 'N', 'Y', 'N', 'N', 'MARKET', "
      "'TOOLS', 'Attic', '4.00', '5.00', '6.00')"));
  MessageResponder messages;
  messages.Expect(kUpdated);
  ScriptedInput script;
  script
      .Then([&] {
        EXPECT_EQ(w.assetNameBox->text(), QStringLiteral("LANTERN"));
        EXPECT_EQ(w.dateAcquiredBox->text(), QStringLiteral("05/06/1950"));
        EXPECT_EQ(w.usedBox->text(), QStringLiteral("Y"));
        EXPECT_EQ(w.sourcedFromBox->text(), QStringLiteral("MARKET"));
        EXPECT_EQ(w.insuredValueBox->text(), QStringLiteral("6.00"));
        // Only this value may change. SHELFMARK has no box in the window, so the final query
        // checks that the save leaves an unknown column as it was.
        w.sourcedFromBox->setText(QStringLiteral("FLEA MARKET"));
        PressAlt(Qt::Key_S);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  RunWindow(QStringLiteral("false"), QStringLiteral("1"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT ASSETNAME, SHELFMARK, SOURCED, DATEIN FROM assets")),
            QStringList{QStringLiteral("LANTERN|B-12|FLEA MARKET|05/06/1950")});
}

TEST_F(ForeignRegisterTest, SettingsAndNameListsAreReadByNameWithAnExtraColumnInTheMiddle) {
  // In each table the extra column comes before at least one column the program needs. Reading by
  // position would then give the treasurer's note as a colour, or code-1 as a category name.
  ReplaceRegister(
      QStringLiteral("CREATE TABLE sundries(WINCOLOR TEXT, NOTE TEXT, SGCOLOR TEXT, TGCOLOR TEXT, "
                     "LVCOLOR TEXT, ROCOLOR TEXT, FONT1 TEXT, SOCIETY TEXT, "
                     "record INTEGER PRIMARY KEY AUTOINCREMENT);"
                     "INSERT INTO sundries VALUES('WHITE', 'kept for the treasurer', 'WHITE', "
                     "'WHITE', 'WHITE', 'GRAYED', 'NORMAL', 'LARKMOOR SOCIETY', 1);"
                     "CREATE TABLE categories(code TEXT, CATEGORYNAME TEXT UNIQUE, "
                     "record INTEGER PRIMARY KEY AUTOINCREMENT);"
                     "INSERT INTO categories (code, CATEGORYNAME) VALUES('code-1', 'TOOLS');"
                     "CREATE TABLE locations(code TEXT, LOCATIONNAME TEXT UNIQUE, "
                     "record INTEGER PRIMARY KEY AUTOINCREMENT);"
                     "INSERT INTO locations (code, LOCATIONNAME) VALUES('code-2', 'Attic')"));
  // Has to follow ReplaceRegister, because the title and the colour name checked next come from
  // the sundries row of the new register.
  shell::LoadSettings();
  EXPECT_EQ(shell::App().MainWindowTitle,
            QStringLiteral("LARKMOOR SOCIETY -----> ASSET/ITEMS MAIN WINDOW >>>"));
  EXPECT_EQ(shell::App().ReadOnlyColourName, QStringLiteral("GRAYED"));
  // The list has an entry made from each category name, so finding TOOLS in brackets shows that
  // CATEGORYNAME was read and not the code column in front of it.
  EXPECT_TRUE(listings::FillSortCriteriaList().contains(
      QStringLiteral("[TOOLS] CATEGORY Asset/Items BY NAME Including Disposals")));
  // Uses the query that belongs to the pick list, so this covers the names a person would be
  // offered, for locations here and for categories below.
  EXPECT_EQ(store::ReadNames(Db(), store::LocationsTable(), lookups::Locations().pickQuery),
            QStringList{QStringLiteral("Attic")});
  EXPECT_EQ(store::ReadNames(Db(), store::CategoriesTable(), lookups::Categories().pickQuery),
            QStringList{QStringLiteral("TOOLS")});
}

}  // namespace
