// The import and export windows through their real loops, opened from the main menu: a sheet
// comes in with its problems listed and nothing of it lost, and the register goes out to CSV and
// XLSX that a spreadsheet reader reads with accents, numbers and dates right.

#include <sys/stat.h>

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QTableWidget>

#include "app/main_window.h"
#include "exchange/csv_reader.h"
#include "exchange/sheet_export.h"
#include "listings/listing_fixture.h"
#include "records/sheet_fields.h"
#include "shell/records.h"
#include "store/columns.h"
#include "ui/window.h"

namespace {

using namespace testing_support;

void Grab(const char* window, const char* file) {
  // For looking at the windows: QUENDALE_GRAB_DIR=/some/folder ctest -R Exchange
  const QString folder = qEnvironmentVariable("QUENDALE_GRAB_DIR");
  if (folder.isEmpty()) return;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->objectName() == QLatin1String(window)) {
      w->grab().save(QDir(folder).filePath(QLatin1String(file)));
    }
  }
}

class ExchangeWindowsTest : public ListingTest {
 protected:
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    QString path = PathOf(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
  }
  template <typename T = QWidget>
  static T* Import(const char* name) {
    return InWindow<T>("importWindow", name);
  }
  template <typename T = QWidget>
  static T* Export(const char* name) {
    return InWindow<T>("exportWindow", name);
  }
  // Imports `path` through the window, expecting `done` as the closing message.
  void ImportThroughWindow(const QString& path, const QString& done) {
    FileDialogResponder files;
    files.Answer(path);
    MessageResponder messages;
    messages.Expect(done);
    ScriptedInput script;
    script.Then([] { PressAlt(Qt::Key_O); }).Then([] { PressAlt(Qt::Key_I); }).Then([] {
      PressAlt(Qt::Key_E);
    });
    app::RunMainCommand(app::kImportSpreadsheet);
  }
  // Exports through the window to `path`; `xlsx` picks the file type.
  void ExportThroughWindow(const QString& path, bool xlsx, const QString& done) {
    MessageResponder messages;
    messages.Expect(done);
    ScriptedInput script;
    script
        .Then([&] {
          if (xlsx) Export<QComboBox>("fileTypeBox")->setCurrentIndex(1);
        })
        .Then([&] {
          QLineEdit* box = Export<QLineEdit>("fileBox");
          if (xlsx) {
            EXPECT_TRUE(box->text().endsWith(QLatin1String(".xlsx"))) << "follows the type";
          }
          box->clear();
          TypeInto(box, path);
          PressAlt(Qt::Key_X);
        })
        .Then([] { PressAlt(Qt::Key_E); });
    app::RunMainCommand(app::kExportSpreadsheet);
  }
};

TEST_F(ExchangeWindowsTest, SheetComesInWithItsProblemsListedAndNothingLost) {
  const QString sheet =
      WriteFile(QStringLiteral("catalogue.csv"),
                QByteArray("Old No;Object Name;Date Acquired;Cost;Type;Room\r\n"
                           "1963.1.1;Caf\xE9 chair;5 Mar 1963;\xA3"
                           "12,50;Furniture;Hall\r\n"
                           "1963.1.2;Butter churn;1963-04-02;about 5;Dairy;Barn\r\n"
                           "1963.1.3;Milk pail;02.05.1963;3;Dairy;Barn\r\n"));
  FileDialogResponder files;
  files.Answer(sheet);
  const QString problemsFile = PathOf(QStringLiteral("catalogue-problems.csv"));
  MessageResponder messages;
  messages.Expect(QStringLiteral("[1] Problems Found In [1] Rows\rSee The List Of Problems"))
      .Expect(QStringLiteral("Problems Saved To\r") + problemsFile)
      .Expect(QStringLiteral("[1] Rows With Problems..Nothing Imported\rCorrect The Rows In The "
                             "Sheet (See The List) And Open It Again"))
      .Expect(QStringLiteral("Import Complete..[3] Asset/Items Added\r[2] Categories Added\r[2] "
                             "Locations Added"))
      .Expect(QStringLiteral("This File Was Imported On ") + shell::TodayText() +
                  QStringLiteral("\rImport Its Asset/Items Again (Twice)?"),
              ui::kNo);
  int progressSteps = 0;
  ui::SetProgressHook([&](int, int) { return ++progressSteps > 0; });
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_O); })
      .Then([&] {
        EXPECT_EQ(Import<QLineEdit>("fileBox")->text(), sheet);
        EXPECT_EQ(Import<QLabel>("sheetInfo")->text(),
                  QStringLiteral("Rows: 3   Columns: 6   Separator: Semicolon   Encoding: "
                                 "Windows-1252"));
        EXPECT_EQ(Import<QComboBox>("map_ASSETNAME")->currentText(),
                  QStringLiteral("2: Object Name"));
        EXPECT_EQ(Import<QComboBox>("map_CATEGORY")->currentText(), QStringLiteral("5: Type"));
        EXPECT_EQ(Import<QComboBox>("map_LOCATION")->currentText(), QStringLiteral("6: Room"));
        EXPECT_EQ(Import<QComboBox>("map_INITCOST")->currentText(), QStringLiteral("4: Cost"));
        EXPECT_EQ(Import<QComboBox>("map_SERIALNO")->currentIndex(), 0);
        // The preview shows the rows as they will be stored; the row with a problem is not one.
        auto* preview = Import<QTableWidget>("previewTable");
        EXPECT_EQ(preview->rowCount(), 2);
        EXPECT_EQ(preview->item(0, 0)->text(), QStringLiteral("2"));
        QStringList first;
        for (int c = 1; c < preview->columnCount(); ++c) {
          first << preview->horizontalHeaderItem(c)->text() + QLatin1Char('=') +
                       preview->item(0, c)->text();
        }
        EXPECT_TRUE(first.contains(QStringLiteral("Asset Name=CAFÉ CHAIR")))
            << first.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(first.contains(QStringLiteral("Date Acquired=05/03/1963")));
        EXPECT_TRUE(first.contains(QStringLiteral("Original Cost=12.50")));
        EXPECT_TRUE(first.contains(QStringLiteral("Memo Line 1=Old No: 1963.1.1")));
        Grab("importWindow", "import_window.png");
        PressAlt(Qt::Key_C);
      })
      .Then([] {
        EXPECT_EQ(ui::ShownRows(Import<QTableView>("problemTable")),
                  (QList<QStringList>{{QStringLiteral("3"), QStringLiteral("Cost"),
                                       QStringLiteral("Invalid Initial Cost")}}));
        PressAlt(Qt::Key_V);
      })
      .Then([] { PressAlt(Qt::Key_I); })
      .Then([] {
        // Left out of the mapping, the column goes into the memo lines instead.
        Import<QComboBox>("map_INITCOST")->setCurrentIndex(0);
      })
      .Then([] { PressAlt(Qt::Key_I); })
      .Then([] { PressAlt(Qt::Key_I); })
      .Then([] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kImportSpreadsheet);
  ui::SetProgressHook({});

  EXPECT_EQ(ReadFile(problemsFile),
            QByteArray("\xEF\xBB\xBFRow,Column,Problem\r\n3,Cost,Invalid Initial Cost\r\n"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT record, ASSETNO, DELETED, DATEIN, NEW, USED, GIFT, LOAN, "
                                "ASSETNAME, CATEGORY, LOCATION, INITCOST, INSVALUE, LINE1, LINE2, "
                                "LINE3 FROM assets ORDER BY record")),
            (QStringList{
                QStringLiteral("1|1|N|05/03/1963|N|N|Y|N|CAFÉ CHAIR|FURNITURE|Hall|0.00|0.00|Old "
                               "No: 1963.1.1|Cost: £12,50|"),
                QStringLiteral("2|2|N|02/04/1963|N|N|Y|N|BUTTER CHURN|DAIRY|Barn|0.00|0.00|Old "
                               "No: 1963.1.2|Cost: about 5|"),
                QStringLiteral("3|3|N|02/05/1963|N|N|Y|N|MILK PAIL|DAIRY|Barn|0.00|0.00|Old No: "
                               "1963.1.3|Cost: 3|"),
            }));
  EXPECT_EQ(Rows(QStringLiteral("SELECT CATEGORYNAME FROM categories ORDER BY record")),
            (QStringList{QStringLiteral("FURNITURE"), QStringLiteral("DAIRY")}));
  EXPECT_EQ(Rows(QStringLiteral("SELECT LOCATIONNAME FROM locations ORDER BY record")),
            (QStringList{QStringLiteral("Hall"), QStringLiteral("Barn")}));
  EXPECT_EQ(
      Rows(QStringLiteral("SELECT FILENAME, IMPORTED, ASSETS FROM imported_files")),
      QStringList{QStringLiteral("catalogue.csv|") + shell::TodayText() + QStringLiteral("|3")});
}

TEST_F(ExchangeWindowsTest, FilesThatAreNoSheetsAreRefusedWithAClearMessage) {
  const struct {
    const char* name;
    QByteArray bytes;
    const char* message;
  } cases[] = {
      {"empty.csv", QByteArray(), "Spreadsheet File Is Empty..Nothing To Import"},
      {"book.xlsx", QByteArray("PK\x03\x04\x14\0\x06\0", 8),
       "File Is Not a CSV Spreadsheet File\rSave The Sheet As CSV (Comma Separated) And Open It "
       "Again"},
      {"header.csv", QByteArray("Name,Date\r\n"),
       "No Asset/Item Rows Below The Header Row..Nothing To Import"},
      {"quote.csv", QByteArray("Name\n\"Jug\nBowl\n"),
       "Quoted Text Not Closed..Starting At Row [ 2 ]"},
      // A cell longer than any box holds, quoted or not, and a sheet too wide: refused as read.
      {"long.csv", QByteArray("Name,Notes\nJug,") + QByteArray(32768, 'x') + "\n",
       "Spreadsheet Cell Too Long..Row [ 2 ]\r[32767] Characters Allowed"},
      {"long-quoted.csv",
       QByteArray("Name,Notes\nJug,ok\nBowl,\"") + QByteArray(20000, 'x') + "\"\"" +
           QByteArray(20000, 'y') + "\"\n",
       "Spreadsheet Cell Too Long..Row [ 3 ]\r[32767] Characters Allowed"},
      {"wide.csv", QByteArray("Name") + QByteArray(",x").repeated(1000) + "\nJug\n",
       "Spreadsheet Has Too Many Columns..Row [ 1 ]\r[1000] Columns Allowed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileDialogResponder files;
    files.Answer(WriteFile(QLatin1String(c.name), c.bytes));
    MessageResponder messages;
    messages.Expect(QLatin1String(c.message));
    ScriptedInput script;
    script.Then([] { PressAlt(Qt::Key_O); }).Then([] { PressAlt(Qt::Key_E); });
    app::RunMainCommand(app::kImportSpreadsheet);
    EXPECT_EQ(messages.Calls().size(), 1u);
  }
  // A pipe, which opening would wait on for ever, and a device that never ends: not opened.
  const QString pipe = PathOf(QStringLiteral("pipe.csv"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  for (const QString& path : {pipe, QStringLiteral("/dev/zero")}) {
    SCOPED_TRACE(path.toStdString());
    FileDialogResponder files;
    files.Answer(path);
    MessageResponder messages;
    messages.Expect(QStringLiteral("Cannot Open File [ ") + path + QStringLiteral(" ]"));
    ScriptedInput script;
    script.Then([] { PressAlt(Qt::Key_O); }).Then([] { PressAlt(Qt::Key_E); });
    app::RunMainCommand(app::kImportSpreadsheet);
    EXPECT_EQ(messages.Calls().size(), 1u);
  }
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets")), QStringList{QStringLiteral("0")});
}

TEST_F(ExchangeWindowsTest, CancelPartWayLeavesTheRegisterAsItWas) {
  QByteArray csv = "Name,Date,Category,Location\n";
  for (int i = 0; i < 2500; ++i) {
    csv += "Jug " + QByteArray::number(i) + ",01/02/2003,JUGS,Shelf\n";
  }
  const QString sheet = WriteFile(QStringLiteral("jugs.csv"), csv);
  // The check asks at rows 1000 and 2000, the writing every 200 assets after it.
  for (const int cancelAt : {1, 4, 10}) {
    SCOPED_TRACE(cancelAt);
    int steps = 0;
    ui::SetProgressHook([&](int, int) { return ++steps < cancelAt; });
    ImportThroughWindow(sheet, QStringLiteral("Import Cancelled..Nothing Added To Database"));
    ui::SetProgressHook({});
    EXPECT_EQ(steps, cancelAt);
    for (const char* table : {"assets", "categories", "locations", "imported_files"}) {
      EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)),
                QStringList{QStringLiteral("0")})
          << table;
    }
    EXPECT_FALSE(store::InTransaction(Db()));
  }
  // The counter was rolled back too: the first asset entered later is number 1.
  EXPECT_EQ(AddAsset(QStringLiteral("LATER")), QStringLiteral("1"));
}

TEST_F(ExchangeWindowsTest, CsvExportHasBomCrlfCaptionsQuotingAndNoFormulas) {
  AddAsset(QStringLiteral("=HYPERLINK(\"http://x.example\",\"click\")"),
           {{QStringLiteral("LINE1"), QStringLiteral("Oak, \"worn\"")},
            {QStringLiteral("INSURER"), QStringLiteral("@SUM(A1)")},
            {QStringLiteral("MODELNO"), QStringLiteral("-2+3")}});
  AddAsset(QStringLiteral("CAFÉ CHAIR"), {{QStringLiteral("DISPOSAL"), QStringLiteral("Sold")},
                                          {QStringLiteral("DELETED"), QStringLiteral("Y")}});
  const QString path = PathOf(QStringLiteral("out.csv"));
  ExportThroughWindow(path, false, QStringLiteral("[2] Asset/Items Exported To\r") + path);
  const QByteArray bytes = ReadFile(path);
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  const QList<QByteArray> lines = bytes.mid(3).split('\n');
  ASSERT_EQ(lines.size(), 4);  // three records and what follows the last CRLF
  EXPECT_EQ(lines[3], QByteArray());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(lines[i].endsWith('\r')) << i;
  QStringList captions;
  for (const records::SheetField& field : records::ExportFields()) captions << field.caption;
  EXPECT_EQ(captions.size(), store::AssetsTable().columns.size() - 1) << "every column but record";
  EXPECT_EQ(QString::fromUtf8(lines[0].chopped(1)), captions.join(QLatin1Char(',')));
  EXPECT_TRUE(
      lines[1].startsWith("N,1,01/02/2003,N,N,Y,N,\"'=HYPERLINK(\"\"http://x.example\"\","
                          "\"\"click\"\")\",,,,"))
      << lines[1].data();
  EXPECT_TRUE(lines[1].contains(",'-2+3,")) << lines[1].data();
  EXPECT_TRUE(lines[1].contains(",'@SUM(A1),")) << lines[1].data();
  EXPECT_TRUE(lines[1].contains(",\"Oak, \"\"worn\"\"\",")) << lines[1].data();
  EXPECT_TRUE(lines[2].startsWith("Y,2,01/02/2003,N,N,Y,N,CAF\xC3\x89 CHAIR,")) << lines[2].data();
  // Read back, the fields are what is stored (the guard apostrophe aside).
  const exchange::CsvSheet sheet = exchange::ReadCsv(bytes);
  ASSERT_EQ(sheet.rows.size(), 2);
  EXPECT_EQ(sheet.rows[0].size(), captions.size());
  EXPECT_EQ(sheet.rows[0][captions.indexOf(QStringLiteral("Memo Line 1"))],
            QStringLiteral("Oak, \"worn\""));
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("out")),
            QStringList{QStringLiteral("out.csv")})
      << "no temporary file left behind";
}

TEST_F(ExchangeWindowsTest, SortCriterionChoosesTheAssetsExported) {
  AddAsset(QStringLiteral("ZITHER"));
  AddAsset(QStringLiteral("ANVIL"), {{QStringLiteral("DISPOSAL"), QStringLiteral("Sold")},
                                     {QStringLiteral("DELETED"), QStringLiteral("Y")}});
  AddAsset(QStringLiteral("BELLOWS"));
  const QString path = PathOf(QStringLiteral("held.csv"));
  MessageResponder messages;
  messages
      .Expect(QStringLiteral("Sorting Criteria [ [ALL] BY NAME Excluding Disposal Asset/Items ] "
                             "Selected ?."),
              ui::kYes)
      .Expect(QStringLiteral("[2] Asset/Items Exported To\r") + path);
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_S); })
      .Then([] { ClickRow(InWindow("sortCriteriaWindow", "criteriaList"), 1); })
      .Then([&] {
        EXPECT_EQ(Export<QLineEdit>("criterionBox")->text(),
                  QStringLiteral("[ALL] BY NAME Excluding Disposal Asset/Items"));
        Grab("exportWindow", "export_window.png");
        QLineEdit* box = Export<QLineEdit>("fileBox");
        box->clear();
        TypeInto(box, path);
        PressAlt(Qt::Key_X);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kExportSpreadsheet);
  const exchange::CsvSheet sheet = exchange::ReadCsv(ReadFile(path));
  QStringList names;
  for (const QStringList& row : sheet.rows) names << row.value(7);
  EXPECT_EQ(names, (QStringList{QStringLiteral("BELLOWS"), QStringLiteral("ZITHER")}));
}

TEST_F(ExchangeWindowsTest, XlsxHasNumbersDatesTextAndAFrozenBoldFilteredHeader) {
  shell::App().SocietyName = QStringLiteral("LARKMOOR MILL SOCIETY");
  AddAsset(QStringLiteral("=HYPERLINK(\"http://x.example\",\"click\")"),
           {{QStringLiteral("INITCOST"), QStringLiteral("1250.00")},
            {QStringLiteral("REPCOST"), QStringLiteral(".00")},
            {QStringLiteral("LINE1"), QStringLiteral("Crème, brûlée")}});
  AddAsset(QStringLiteral("CAFÉ CHAIR"),
           {{QStringLiteral("DATEIN"), QStringLiteral("29/02/2000")}});
  const QString path = PathOf(QStringLiteral("out.xlsx"));
  ExportThroughWindow(path, true, QStringLiteral("[2] Asset/Items Exported To\r") + path);
  QProcess reader;
  reader.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(QUENDALE_SOURCE_DIR "/tests/exchange/read_xlsx.py"), path});
  ASSERT_TRUE(reader.waitForFinished(60000));
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().data();
  const QStringList lines =
      QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines[0], QStringLiteral("title\tLARKMOOR MILL SOCIETY - Asset/Items"));
  EXPECT_EQ(lines[1], QStringLiteral("creator\tLARKMOOR MILL SOCIETY"));
  EXPECT_EQ(lines[2], QStringLiteral("created\t") +
                          QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  EXPECT_EQ(lines[3], QStringLiteral("freeze\tA2"));
  EXPECT_EQ(lines[4], QStringLiteral("filter\tA1:AL3"));
  EXPECT_EQ(lines[5], QStringLiteral("bold\tTrue"));
  const QStringList widths = lines[6].section(QLatin1Char('\t'), 1).split(QLatin1Char(','));
  EXPECT_EQ(widths.size(), 38);
  for (const QString& width : widths) EXPECT_GE(width.toDouble(), 8.0) << "every column widened";
  const QStringList header = lines[7].split(QLatin1Char('\t'));
  const QStringList first = lines[8].split(QLatin1Char('\t'));
  const QStringList second = lines[9].split(QLatin1Char('\t'));
  const auto at = [&header](const QStringList& row, const char* caption) {
    return row.value(header.indexOf(QStringLiteral("text:") + QLatin1String(caption)));
  };
  EXPECT_EQ(at(first, "Original Cost"), QStringLiteral("number:1250:0.00"));
  EXPECT_EQ(at(first, "Replacement"), QStringLiteral("number:0:0.00"));
  EXPECT_EQ(at(first, "Insured Value"), QStringLiteral("number:3:0.00"));
  EXPECT_EQ(at(first, "Date Acquired"), QStringLiteral("date:01/02/2003:dd/mm/yyyy"));
  EXPECT_EQ(at(second, "Date Acquired"), QStringLiteral("date:29/02/2000:dd/mm/yyyy"));
  EXPECT_EQ(at(first, "Asset Name"),
            QStringLiteral("text:=HYPERLINK(\"http://x.example\",\"click\")"))
      << "a string cell, never a formula";
  EXPECT_EQ(at(second, "Asset Name"), QStringLiteral("text:CAFÉ CHAIR"));
  EXPECT_EQ(at(first, "Memo Line 1"), QStringLiteral("text:Crème, brûlée"));
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("out")),
            QStringList{QStringLiteral("out.xlsx")})
      << "no temporary file left behind";
}

TEST_F(ExchangeWindowsTest, DemonstrationRegisterGoesOutAndComesBackTheSame) {
  // The demonstration register, exported.
  const QString demo = QDir(Folder()).filePath(QStringLiteral("demo"));
  QProcess tool;
  tool.start(QStringLiteral(QUENDALE_DEMO_TOOL), {demo, QStringLiteral("--no-pictures")});
  ASSERT_TRUE(tool.waitForFinished(60000));
  ASSERT_EQ(tool.exitCode(), 0);
  shell::ResetAppState(demo);
  shell::OpenDatabaseFile();
  const QString sheet = PathOf(QStringLiteral("demo.csv"));
  ExportThroughWindow(sheet, false, QStringLiteral("[150] Asset/Items Exported To\r") + sheet);
  const QStringList columns = store::AssetsTable().ColumnNames();
  const QString all = QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                      QStringLiteral(" FROM assets ORDER BY record");
  QList<QStringList> before;
  for (const QString& row : Rows(all)) before << row.split(QLatin1Char('|'));
  const QStringList categoriesUsed =
      Rows(QStringLiteral("SELECT DISTINCT CATEGORY FROM assets ORDER BY 1"));
  const QStringList locationsUsed =
      Rows(QStringLiteral("SELECT DISTINCT LOCATION FROM assets ORDER BY 1"));

  // Into an empty register.
  const QString empty = QDir(Folder()).filePath(QStringLiteral("empty"));
  ASSERT_TRUE(QDir().mkpath(empty));
  shell::ResetAppState(empty);
  shell::OpenDatabaseFile();
  ASSERT_EQ(Rows(QStringLiteral("SELECT count(*) FROM categories")),
            QStringList{QStringLiteral("0")});
  ImportThroughWindow(sheet, QStringLiteral("Import Complete..[150] Asset/Items Added\r[%1] "
                                            "Categories Added\r[%2] Locations Added")
                                 .arg(categoriesUsed.size())
                                 .arg(locationsUsed.size()));
  QList<QStringList> after;
  for (const QString& row : Rows(all)) after << row.split(QLatin1Char('|'));
  ASSERT_EQ(after.size(), before.size());
  const int assetNo = int(columns.indexOf(QStringLiteral("ASSETNO")));
  const int record = int(columns.indexOf(QStringLiteral("record")));
  const int line1 = int(columns.indexOf(QStringLiteral("LINE1")));
  for (qsizetype i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    QStringList expected = before[i];
    // Numbers aside: the program numbers the assets anew, and the sheet's number goes into the
    // first free memo line, as any sheet's own number does.
    int free = line1;
    while (!expected[free].isEmpty()) ++free;
    expected[free] = QStringLiteral("Number: ") + before[i][assetNo];
    expected[assetNo] = after[i][assetNo];
    expected[record] = after[i][record];
    EXPECT_EQ(after[i], expected);
    EXPECT_EQ(after[i][assetNo], after[i][record]);
  }
  EXPECT_EQ(Rows(QStringLiteral("SELECT CATEGORYNAME FROM categories ORDER BY 1")), categoriesUsed);
  EXPECT_EQ(Rows(QStringLiteral("SELECT LOCATIONNAME FROM locations ORDER BY 1")), locationsUsed);
}

TEST_F(ExchangeWindowsTest, F1ShowsEachWindowsHelpSubject) {
  AddAsset(QStringLiteral("ANVIL"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDALE_SOURCE_DIR "/data/AssetHelp.txt"),
                          PathOf(QStringLiteral("AssetHelp.txt"))));
  const auto firstHelpLine = [] {
    auto* text =
        Find<QPlainTextEdit>(WindowTitled(QStringLiteral("  VIEW HELP FILE SUBJECT SELECTED >>>")),
                             QStringLiteral("helpTextList"));
    return text ? ui::TextLines(text).value(0) : QString();
  };
  for (const auto& [command, name] : {std::pair{app::kImportSpreadsheet, "IMPORT SPREADSHEET"},
                                      std::pair{app::kExportSpreadsheet, "EXPORT SPREADSHEET"}}) {
    SCOPED_TRACE(name);
    const QString subject = QLatin1String(name);
    MessageResponder none;
    ScriptedInput script;
    script.Then([] { PressKey(Qt::Key_F1); })
        .Then([&] {
          EXPECT_EQ(firstHelpLine(), QStringLiteral("==== ") + subject + QStringLiteral(" ===="));
          PressAlt(Qt::Key_E);  // leaves the help view
        })
        .Then([] { PressAlt(Qt::Key_E); });
    app::RunMainCommand(command);
  }
}

}  // namespace
