// The import and export windows through their real loops, opened from the main menu: a sheet
// comes in with its problems listed and nothing of it lost, and the register goes out to CSV and
// XLSX that a spreadsheet reader reads with accents, numbers and dates right.

#include <sys/stat.h>

#include <QCalendarWidget>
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
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "app/main_window.h"
#include "exchange/csv_reader.h"
#include "exchange/import_window.h"
#include "exchange/sheet_export.h"
#include "listings/listing_fixture.h"
#include "records/date.h"
#include "records/movements.h"
#include "records/sheet_fields.h"
#include "shell/records.h"
#include "store/columns.h"
#include "store/movement_tables.h"
#include "store/search_index.h"
#include "ui/window.h"

namespace {

using namespace testing_support;

// Does nothing unless the variable names a folder. Otherwise it saves a picture of the visible
// top-level window with the given object name.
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

// Shared steps for driving the two windows. RunMainCommand returns when the window closes, so the
// answers, expected messages and key presses are all set up before it is called, and the last step
// has to leave the window. Import and Export look widgets up by object name and are static, so
// steps that capture nothing can call them.
class ExchangeWindowsTest : public ListingTest {
 protected:
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    QString path = PathOf(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The file is closed, and so written out, as it goes out of scope; the caller can read the
    // path at once.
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
  void ImportThroughWindow(const QString& path, const QString& done, int answer = ui::kOk,
                           const QString& asked = QString()) {
    FileDialogResponder files;
    files.Answer(path);
    MessageResponder messages;
    // A question comes before the closing message and is answered Yes. `answer` goes to the
    // closing message, which may itself be a question, as when rows are already in the register.
    if (!asked.isEmpty()) messages.Expect(asked, ui::kYes);
    messages.Expect(done, answer);
    ScriptedInput script;
    // Open, import and leave are separate steps, so that the window has handled one key before the
    // next is pressed.
    script.Then([] { PressAlt(Qt::Key_O); }).Then([] { PressAlt(Qt::Key_I); }).Then([] {
      PressAlt(Qt::Key_E);
    });
    app::RunMainCommand(app::kImportSpreadsheet);
  }
  // Exports through the window to `path`; `xlsx` picks the file type.
  void ExportThroughWindow(const QString& path, bool xlsx, const QString& done,
                           bool dayMonthYear = false) {
    MessageResponder messages;
    messages.Expect(done);
    ScriptedInput script;
    script
        .Then([&] {
          // The second entry of each box is XLSX and dd/mm/yyyy. Left alone, the window writes CSV
          // with dates as yyyy-mm-dd.
          if (xlsx) Export<QComboBox>("fileTypeBox")->setCurrentIndex(1);
          if (dayMonthYear) Export<QComboBox>("dateFormBox")->setCurrentIndex(1);
        })
        .Then([&] {
          // Looked up in a step of its own, after the change of type has been handled, so the
          // suggested name already has the new ending.
          QLineEdit* box = Export<QLineEdit>("fileBox");
          if (xlsx) {
            EXPECT_TRUE(box->text().endsWith(QLatin1String(".xlsx"))) << "follows the type";
          }
          // The box starts with a suggested name, which typing would otherwise add to.
          box->clear();
          TypeInto(box, path);
          PressAlt(Qt::Key_X);
        })
        .Then([] { PressAlt(Qt::Key_E); });
    app::RunMainCommand(app::kExportSpreadsheet);
  }
};

TEST_F(ExchangeWindowsTest, MessyCatalogueComesInWithTheGoodRowsAndTheOthersSetAside) {
  // A society's sheet: Windows-1252, semicolons, no category column, "unknown" dates, "n/a"
  // values, its own type words, an accession number twice and a row that cannot come in.
  const QString sheet = WriteFile(
      QStringLiteral("catalogue.csv"),
      QByteArray("Accession No;Object Name;Date Acquired;Value;How Acquired;Where kept;Notes\r\n"
                 "1963.1.1;Caf\xE9 chair;5 Mar 1963;\xA3"
                 "12,50;Bequest;Hall;Oak\r\n"
                 "1963.1.2;Butter churn;unknown;n/a;Purchase;Barn;\r\n"
                 "1963.1.3;Milk pail;;3;Gift;;\r\n"
                 "1963.1.1;Cheese press;1963-04-02;5;Loan;Barn;\r\n"
                 "1963.1.5;Lamp;02.05.1963;12.345;found;Barn;\r\n"));
  // Answered twice because the sheet is opened twice: at the start, and again after the import to
  // see its saved mapping.
  FileDialogResponder files;
  files.Answer(sheet).Answer(sheet);
  // The file of rows set aside is named after the sheet, with "-set-aside" before the ending.
  const QString aside = PathOf(QStringLiteral("catalogue-set-aside.csv"));
  MessageResponder messages;
  // The count is taken with no category or location chosen. All five rows lack a category, row 4
  // also lacks a location, row 5 repeats a number, and row 6 has a bad value and an unknown type
  // word: 5 + 1 + 1 + 2 = 9.
  messages.Expect(QStringLiteral("[9] Problems Found In [5] Rows\rSee The List Of Problems"))
      .Expect(QStringLiteral("Import Complete..[3] Asset/Items Added\r[1] Categories Added\r[3] "
                             "Locations Added\r[2] Rows With Problems Set Aside In\r") +
              aside);
  // The problems table's rows, each as one line: row, column, problem and the value it found.
  const auto problems = [] {
    QStringList lines;
    for (const QStringList& row : ui::ShownRows(Import<QTableView>("problemTable"))) {
      QString line =
          QStringLiteral("Row %1  [%2]  %3").arg(row.value(0), row.value(1), row.value(2));
      // A problem with no value to show, such as a missing category, ends after its text. The
      // Problem column of the file set aside uses this same form.
      if (!row.value(3).isEmpty())
        line += QStringLiteral("  [ ") + row.value(3) + QStringLiteral(" ]");
      lines << line;
    }
    return lines;
  };
  ScriptedInput script;
  script.Then([] { PressAlt(Qt::Key_O); })
      .Then([&] {
        EXPECT_EQ(Import<QLabel>("sheetInfo")->text(),
                  QStringLiteral("Rows: 5   Columns: 7   Separator: Semicolon   Encoding: "
                                 "Windows-1252"));
        // The mapping the window proposes from the headings alone: "Where kept" is matched to
        // Location/Bin#, while Notes matches no field and goes to the memo lines. The boxes are
        // numbered from 1, as the columns are.
        const struct {
          const char* box;
          const char* field;
        } mapped[] = {{"column_1", "Object Number"},    {"column_2", "Asset Name"},
                      {"column_3", "Date Acquired"},    {"column_4", "Insured Value"},
                      {"column_5", "Acquired As"},      {"column_6", "Location/Bin#"},
                      {"column_7", "(Into Memo Lines)"}};
        for (const auto& m : mapped) {
          EXPECT_EQ(Import<QComboBox>(m.box)->currentText(), QLatin1String(m.field)) << m.box;
        }
        EXPECT_EQ(Import<QComboBox>("column_2")->accessibleName(),
                  QStringLiteral("Register field for spreadsheet column 2: Object Name"));
        // The fields taken show in every column's list.
        EXPECT_GE(Import<QComboBox>("column_7")->findText(QStringLiteral("Asset Name  (Column 2)")),
                  0);
        // No category anywhere: the preview says why it is empty.
        auto* preview = Import<QTableWidget>("previewTable");
        // Fatal, because the single item is read next. With no row able to come in, the one line
        // shown is the reason.
        ASSERT_EQ(preview->rowCount(), 1);
        EXPECT_TRUE(preview->item(0, 0)->text().contains(QStringLiteral(
            "Row 2  [Category]  No Category..Map a Column Or Choose a Category When Not Given")))
            << preview->item(0, 0)->text().toStdString();
        PressAlt(Qt::Key_C);
      })
      .Then([&] {
        EXPECT_EQ(problems().size(), 9);
        // What the sheet lacks is chosen once for every row; the problems follow.
        TypeInto(Import<QLineEdit>("categoryBox"), QStringLiteral("dairy"));
        PressKey(Qt::Key_Tab);
        TypeInto(Import<QLineEdit>("locationBox"), QStringLiteral("Store"));
        PressKey(Qt::Key_Tab);
      })
      .Then([&] {
        // The category settles five problems and the location one, so three of the nine are left.
        // Row 6 lists How Acquired before Value, although Value is the earlier column.
        EXPECT_EQ(problems(),
                  (QStringList{
                      QStringLiteral("Row 5  [Accession No]  Object Number Also In Row [ 2 ]  [ "
                                     "1963.1.1 ]"),
                      QStringLiteral("Row 6  [How Acquired]  Unknown Acquisition Type..Add The "
                                     "Word To The Type Words  [ found ]"),
                      QStringLiteral("Row 6  [Value]  Invalid Insured Value  [ 12.345 ]"),
                  }));
        // One column, one field: giving Notes the object number takes it from Accession No.
        const int objectNumber = exchange::kFirstFieldChoice + 1;
        Import<QComboBox>("column_7")->setCurrentIndex(objectNumber);
        EXPECT_EQ(Import<QComboBox>("column_1")->currentText(),
                  QStringLiteral("(Into Memo Lines)"));
        // Given back to Accession No, since the rows below expect their object numbers from that
        // column.
        Import<QComboBox>("column_1")->setCurrentIndex(objectNumber);
        EXPECT_EQ(Import<QComboBox>("column_7")->currentText(),
                  QStringLiteral("(Into Memo Lines)"));
        // Notes is ignored from here on, so Oak appears in no memo line of the first asset. It
        // also differs from the mapping proposed at first, which lets the reopened sheet show that
        // the saved one was used.
        Import<QComboBox>("column_7")->setCurrentIndex(exchange::kIgnoredChoice);
        // The second choice sets the rows with problems aside and lets the others in.
        Import<QComboBox>("problemRowsBox")->setCurrentIndex(1);
        // The preview names each cell for a screen reader; the object number is shown too.
        auto* preview = Import<QTableWidget>("previewTable");
        // Rows 2, 3 and 4 can now come in. The preview's first line is therefore the sheet's row
        // 2, with the object number in its third column.
        ASSERT_EQ(preview->rowCount(), 3);
        EXPECT_EQ(preview->item(0, 2)->data(Qt::AccessibleTextRole).toString(),
                  QStringLiteral("Row 2, Object Number: 1963.1.1"));
        // Items count from 0 and the spoken column numbers from 1, so item 3 is column 4.
        EXPECT_EQ(Import<QTableWidget>("mappingTable")->item(3, 0)->data(Qt::AccessibleTextRole),
                  QStringLiteral("Spreadsheet column 4: Value"));
        Grab("importWindow", "import_window.png");
      })
      .Then([] { PressAlt(Qt::Key_I); })
      .Then([] {
        // Opened again, the sheet gets the mapping it was imported with.
        PressAlt(Qt::Key_O);
      })
      .Then([] {
        // The window stays open after an import, and this is the second opening of the same file.
        EXPECT_TRUE(Import<QLabel>("sheetInfo")
                        ->text()
                        .endsWith(QStringLiteral("Mapping: As Saved ") + shell::TodayText()));
        EXPECT_EQ(Import<QComboBox>("column_7")->currentText(), QStringLiteral("(Ignored)"));
        PressAlt(Qt::Key_E);
      });
  app::RunMainCommand(app::kImportSpreadsheet);
  // Fatal, because both calls are read by position just below.
  ASSERT_EQ(messages.Calls().size(), 2u);
  EXPECT_EQ(messages.Calls()[0].icon, ui::Icon::Warning);
  EXPECT_EQ(messages.Calls()[1].icon, ui::Icon::Information) << "success says so";

  const QString today = shell::TodayText();
  // What a field cannot hold is kept in the memo lines under its heading. Bequest becomes a gift
  // and Purchase a used item, with the word kept; plain Gift needs no note. "unknown" and the
  // blank date both become today, the one noted as written and the other as "not given". "£12,50"
  // is read as 12.50, and "n/a" as 0.00 with its text kept.
  EXPECT_EQ(Rows(QStringLiteral("SELECT record, ASSETNO, DATEIN, NEW, USED, GIFT, LOAN, ASSETNAME, "
                                "CATEGORY, LOCATION, INSVALUE, LINE1, LINE2, LINE3 FROM assets "
                                "ORDER BY record")),
            (QStringList{
                QStringLiteral("1|1|05/03/1963|N|N|Y|N|CAFÉ CHAIR|DAIRY|Hall|12.50|How Acquired: "
                               "Bequest||"),
                QStringLiteral("2|2|") + today +
                    QStringLiteral("|N|Y|N|N|BUTTER CHURN|DAIRY|Barn|0.00|Date Acquired: "
                                   "unknown|Value: n/a|How Acquired: Purchase"),
                QStringLiteral("3|3|") + today +
                    QStringLiteral("|N|N|Y|N|MILK PAIL|DAIRY|Store|3.00|Date Acquired: not "
                                   "given||"),
            }));
  // The sheet's accession numbers go to a table of their own; ASSETNO holds the program's number,
  // here the same as the record.
  EXPECT_EQ(Rows(QStringLiteral("SELECT record, object_number FROM object_records ORDER BY 1")),
            (QStringList{QStringLiteral("1|1963.1.1"), QStringLiteral("2|1963.1.2"),
                         QStringLiteral("3|1963.1.3")}));
  // The rows set aside are whole, as the sheet had them, with their problems after them.
  const exchange::CsvSheet setAside = exchange::ReadCsv(ReadFile(aside));
  // The sheet's own headings in their order, then one added column. Notes is there although its
  // mapping was "(Ignored)".
  EXPECT_EQ(setAside.header,
            (QStringList{QStringLiteral("Accession No"), QStringLiteral("Object Name"),
                         QStringLiteral("Date Acquired"), QStringLiteral("Value"),
                         QStringLiteral("How Acquired"), QStringLiteral("Where kept"),
                         QStringLiteral("Notes"), QStringLiteral("Problem")}));
  ASSERT_EQ(setAside.rows.size(), 2);
  // The cells are as typed: the date is still 1963-04-02, not turned into dd/mm/yyyy, and the
  // blank Notes cell keeps its place.
  EXPECT_EQ(setAside.rows[0].mid(0, 7),
            (QStringList{QStringLiteral("1963.1.1"), QStringLiteral("Cheese press"),
                         QStringLiteral("1963-04-02"), QStringLiteral("5"), QStringLiteral("Loan"),
                         QStringLiteral("Barn"), QString()}));
  EXPECT_EQ(setAside.rows[0].value(7),
            QStringLiteral("Row 5  [Accession No]  Object Number Also In Row [ 2 ]  [ 1963.1.1 ]"));
  EXPECT_EQ(setAside.rows[1].value(1), QStringLiteral("Lamp"));
  // Each placed asset's history starts at the import; the search index has the new rows.
  EXPECT_EQ(records::AssetsOutOfStep(Db()), QList<qint64>());
  // One movement line for each asset, to the location it came in with. Milk pail, with none in the
  // sheet, starts at Store, the one chosen for rows without.
  EXPECT_EQ(Rows(QStringLiteral("SELECT l.record, l.to_location, m.note FROM movement_lines l "
                                "JOIN movements m ON m.movement = l.movement ORDER BY l.record")),
            (QStringList{QStringLiteral("1|Hall|recorded when imported"),
                         QStringLiteral("2|Barn|recorded when imported"),
                         QStringLiteral("3|Store|recorded when imported")}));
  EXPECT_EQ(store::CheckSearchIndex(Db()), store::SearchIndexState::InStep);
  // Searched in small letters, the word finds BUTTER CHURN, record 2.
  EXPECT_EQ(store::SearchAssets(Db(), store::SearchExpression(QStringLiteral("churn"))),
            QList<qint64>{2});
  // No imported asset waits for a location check, and a write from outside is noted again.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM location_checks")),
            QStringList{QStringLiteral("0")});
  EXPECT_TRUE(store::LocationTriggersPresent(Db()));
  // The index's in-memory size for the sheet is not left behind for later writes.
  EXPECT_EQ(Rows(QStringLiteral("SELECT v FROM assets_search_config WHERE k = 'hashsize'")),
            QStringList{QStringLiteral("1048576")});
  // Inserted straight into the table, past the import, to prove that the triggers work and are not
  // merely present: record 50 must then be noted.
  ASSERT_TRUE(store::Update(Db(), QStringLiteral("INSERT INTO assets(record, ASSETNAME) VALUES "
                                                 "(50, 'OUTSIDE')"))
                  .ok);
  EXPECT_EQ(Rows(QStringLiteral("SELECT record FROM location_checks")),
            QStringList{QStringLiteral("50")});
}

TEST_F(ExchangeWindowsTest, DateWhenNotGivenIsADateBoxCheckedStrictlyWithItsPicker) {
  // The date cell holds a word instead of a date, so this row takes the date from the box.
  // Category and location are given, which leaves the box as the one thing that can stop the
  // import.
  const QString sheet = WriteFile(QStringLiteral("dates.csv"),
                                  "Name,Date,Category,Location\nJug,unknown,JUGS,Shelf\n");
  // Each refused as every other date box refuses it, naming the box and the text; nothing goes in.
  const char* const refused[] = {"31/02/2024", "1/2/2024", "2024-02-01", "01-02-2024", ""};
  FileDialogResponder files;
  files.Answer(sheet);
  MessageResponder messages;
  // Queued in the order in which the steps below type the texts. An empty box is refused as well,
  // with nothing between the brackets.
  for (const char* typed : refused) {
    messages.Expect(QStringLiteral("Invalid Date When Not Given [ ") + QLatin1String(typed) +
                    QStringLiteral(" ]..Type It As dd/mm/yyyy"));
  }
  messages.Expect(QStringLiteral(
      "Import Complete..[1] Asset/Items Added\r[1] Categories Added\r[1] Locations Added"));
  ScriptedInput script;
  script.Then([] {
    EXPECT_EQ(Import<QLineEdit>("dateBox")->text(), shell::TodayText()) << "the import date";
    PressAlt(Qt::Key_O);
  });
  // Each refusal is seen in the step after its Import, when the window has handled it.
  const char* before = nullptr;
  // The steps run later, inside RunMainCommand, so each holds its own copy of the text to type and
  // of the one refused before it. The first has none before it and skips the focus check; the last
  // refusal, the empty box, is checked in the step after this loop.
  for (const char* typed : refused) {
    script.Then([typed, before] {
      QLineEdit* box = Import<QLineEdit>("dateBox");
      if (before) {
        EXPECT_EQ(QApplication::focusWidget(), box) << before;
      }
      box->clear();
      // For the empty text nothing is typed and the box stays cleared.
      TypeInto(box, QLatin1String(typed));
      PressAlt(Qt::Key_I);
    });
    before = typed;
  }
  script
      .Then([&] {
        EXPECT_EQ(QApplication::focusWidget(), Import<QLineEdit>("dateBox")) << "back in the box";
        // Five attempts have been refused by now, and none may have left an asset behind.
        EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets")),
                  QStringList{QStringLiteral("0")});
        PressAlt(Qt::Key_1);  // in the box: the date picker
      })
      .Then([] {
        QWidget* picker = WindowTitled(QStringLiteral("Select Date >>>"));
        // Fatal for this step alone, since it returns from the lambda; the later steps still run
        // and can close the window.
        ASSERT_NE(picker, nullptr);
        Find<QCalendarWidget>(picker, QStringLiteral("calendar"))
            ->setSelectedDate(QDate(2024, 1, 9));
        PressAlt(Qt::Key_A);
      })
      .Then([] {
        // The picker writes the day first: 9 January, not 1 September.
        EXPECT_EQ(Import<QLineEdit>("dateBox")->text(), QStringLiteral("09/01/2024"));
        EXPECT_NE(Import<QPushButton>("datePickerButton"), nullptr);
        PressAlt(Qt::Key_I);
      })
      .Then([] { PressAlt(Qt::Key_E); });
  app::RunMainCommand(app::kImportSpreadsheet);
  EXPECT_EQ(messages.Calls().size(), std::size(refused) + 1);
  // The picked date for the row that gave none, the sheet's text kept; the history starts on the
  // day of the import.
  EXPECT_EQ(Rows(QStringLiteral("SELECT DATEIN, LINE1 FROM assets")),
            QStringList{QStringLiteral("09/01/2024|Date: unknown")});
  // Movements store the day as yyyy-mm-dd, so today's shown form is converted before comparing. It
  // is not the 09/01/2024 given to the asset.
  EXPECT_EQ(Rows(QStringLiteral("SELECT moved_on FROM movements")),
            QStringList{records::ShownToIso(shell::TodayText())});
}

TEST_F(ExchangeWindowsTest, EverySeparatorAndEncodingComesInAlike) {
  // The lambdas capture nothing, so each turns into a plain function pointer and the cases can sit
  // in one table.
  const struct {
    const char* name;
    QChar separator;
    QByteArray (*encode)(const QString&);
  } cases[] = {
      {"comma-utf8.csv", QLatin1Char(','),
       [](const QString& t) { return QByteArray(QByteArray("\xEF\xBB\xBF") + t.toUtf8()); }},
      {"tab-utf16.csv", QLatin1Char('\t'),
       [](const QString& t) {
         QByteArray bytes("\xFF\xFE");
         // Low byte first, as the FF FE mark announces, whatever the machine's own order.
         for (const QChar c : t)
           bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
         return bytes;
       }},
      {"semicolon-1252.csv", QLatin1Char(';'), [](const QString& t) { return t.toLatin1(); }},
  };
  // Counts the files taken in so far. It numbers the chairs, tells which record the new asset
  // gets, and decides whether the category and location are still new.
  int imported = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each its own chair, so that none is asked about as already in the register.
    QString sheet = QStringLiteral(
                        "Object Number|Name|Category|Location\n%1|Café chair "
                        "%2|Furniture|Hall\n")
                        .arg(QLatin1String(c.name))
                        .arg(imported + 1);
    // The bars stand for the separator, so one template serves all three sheets.
    sheet.replace(QLatin1Char('|'), c.separator);
    // The first file adds Furniture and Hall; the next two find them in the register and add none.
    ImportThroughWindow(WriteFile(QLatin1String(c.name), c.encode(sheet)),
                        QStringLiteral("Import Complete..[1] Asset/Items Added\r[%1] Categories "
                                       "Added\r[%1] Locations Added")
                            .arg(imported == 0 ? 1 : 0));
    ++imported;
    // The accent has to be decoded before the name is put in capitals; bytes read in the wrong
    // encoding would not give É. The file's name serves as the object number, which ties the
    // record to its own sheet.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT a.ASSETNAME, a.CATEGORY, o.object_number FROM assets a "
                            "JOIN object_records o ON o.record = a.record WHERE a.record = ") +
             QString::number(imported)),
        QStringList{QStringLiteral("CAFÉ CHAIR %1|FURNITURE|").arg(imported) +
                    QLatin1String(c.name)});
  }
}

TEST_F(ExchangeWindowsTest, RowsAlreadyInTheRegisterAreAskedAboutWhateverTheFile) {
  const QByteArray rows =
      "Name,Date,Category,Location\nJug,01/02/2003,JUGS,Shelf\n"
      "Bowl,01/02/2003,JUGS,Shelf\n";
  // Neither row is in the register yet, so no question is expected.
  ImportThroughWindow(WriteFile(QStringLiteral("first.csv"), rows),
                      QStringLiteral("Import Complete..[2] Asset/Items Added\r[1] Categories "
                                     "Added\r[1] Locations Added"));
  // The same sheet saved again with one more row: other bytes, two rows the register holds.
  ImportThroughWindow(WriteFile(QStringLiteral("again.csv"), rows + "Cup,01/02/2003,JUGS,Shelf\n"),
                      QStringLiteral("[2] Of The [3] Rows Are Already In The Register\r(Same Name, "
                                     "Category And Date)\rImport Them Again (Twice)?"),
                      ui::kNo);
  // No turns down the whole sheet: the new Cup stays out along with the two rows asked about.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets")), QStringList{QStringLiteral("2")});
}

TEST_F(ExchangeWindowsTest, FilesThatAreNoSheetsAreRefusedWithAClearMessage) {
  // The zeros in book.xlsx need the explicit length of 8. The long quoted cell is two runs of
  // 20000 with one quote between them, 40001 characters, though neither run is too long alone. The
  // wide sheet is Name and 1000 more columns, 1001 in its header row.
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
    // There is no import step: the refusal has to come from opening the file.
    script.Then([] { PressAlt(Qt::Key_O); }).Then([] { PressAlt(Qt::Key_E); });
    app::RunMainCommand(app::kImportSpreadsheet);
    // One message and no more, so a refused file must not go on to complain of its rows.
    EXPECT_EQ(messages.Calls().size(), 1u);
  }
  // A pipe, which opening would wait on for ever, and a device that never ends: not opened.
  const QString pipe = PathOf(QStringLiteral("pipe.csv"));
  // Fatal, because with no pipe there the same message would come for a file that is merely
  // missing.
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
  // Covers all the refusals above, which share one register.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets")), QStringList{QStringLiteral("0")});
}

// The good rows are kept only once the others are set aside: where they cannot be written,
// nothing comes in; and an import that keeps nothing takes away no rows set aside before.
TEST_F(ExchangeWindowsTest, RowsAreSetAsideOnlyByAnImportThatKeepsTheOthers) {
  // Jug and Bowl can come in; the name of 41 letters is the row to be set aside.
  const QString sheet =
      WriteFile(QStringLiteral("aside.csv"),
                "Name,Category,Location\nJug,T,A\n" + QByteArray(41, 'x') + ",T,A\nBowl,T,A\n");
  const QString aside = PathOf(QStringLiteral("aside-set-aside.csv"));
  // The sheet imported with its rows with problems to be set aside, and the message it gives.
  const auto importSettingAside = [&sheet](const QString& message) {
    FileDialogResponder files;
    files.Answer(sheet);
    MessageResponder messages;
    messages.Expect(message);
    ScriptedInput script;
    script.Then([] { PressAlt(Qt::Key_O); })
        .Then([] {
          // Chosen anew each time, before Import is pressed in the same step.
          Import<QComboBox>("problemRowsBox")->setCurrentIndex(1);
          PressAlt(Qt::Key_I);
        })
        .Then([] { PressAlt(Qt::Key_E); });
    app::RunMainCommand(app::kImportSpreadsheet);
  };
  // A folder with the file's own name makes the write fail whatever the permissions are.
  ASSERT_TRUE(QDir().mkpath(aside));  // a folder where the file would go
  importSettingAside(QStringLiteral("The Rows With Problems Could Not Be Set Aside In\r") + aside +
                     QStringLiteral("\rNothing Imported"));
  // The table of imported files must be empty too: a sheet that brought nothing in is not
  // remembered, and the second attempt below is indeed asked no question.
  for (const char* table : {"assets", "categories", "locations", "imported_files"}) {
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)),
              QStringList{QStringLiteral("0")})
        << table;
  }
  EXPECT_FALSE(store::InTransaction(Db()));
  // Otherwise the next import would stop at the folder again and never reach the asset it is meant
  // to fail on.
  ASSERT_TRUE(QDir(aside).removeRecursively());

  // An import that fails part way, here at one asset the register refuses, leaves the rows an
  // earlier import set aside where they are.
  {
    // The braces close the file, and so write it out, before the import runs.
    QFile earlier(aside);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("set aside last week\n");
  }
  // The trigger tests for BOWL because names are stored in capitals. Jug comes before Bowl in the
  // sheet, so the failure falls among the good rows rather than at the check. A temporary trigger
  // belongs to the connection that made it, so it acts on imports made through this one.
  ASSERT_TRUE(store::Update(Db(), QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON "
                                                 "assets WHEN new.ASSETNAME = 'BOWL' BEGIN "
                                                 "SELECT RAISE(ABORT, 'refused'); END"))
                  .ok);
  importSettingAside(QStringLiteral("Import Failed..Nothing Added To Database"));
  store::Update(Db(), QStringLiteral("DROP TRIGGER temp.refuse"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets")), QStringList{QStringLiteral("0")});
  // The earlier text is still there byte for byte, so the new rows may not replace it until the
  // import is certain to be kept.
  EXPECT_EQ(ReadFile(aside), QByteArray("set aside last week\n"));
}

// The sheet's own numbers are kept first and the program numbers the other rows around them,
// whichever row comes first: a number the sheet keeps further down is not given to a row above.
TEST_F(ExchangeWindowsTest, TheSheetsNumbersAreKeptAndTheOtherRowsNumberedAroundThem) {
  // Bowl holds 1 and Vase 3. Jug takes the first free number, 2; Cup then finds 3 taken and gets
  // 4, although both stand above the numbered rows.
  ImportThroughWindow(WriteFile(QStringLiteral("numbers.csv"),
                                "Number,Name,Category,Location\n,Jug,T,A\n,Cup,T,A\n1,Bowl,T,A\n"
                                "3,Vase,T,A\n"),
                      QStringLiteral("Import Complete..[4] Asset/Items Added\r[1] Categories "
                                     "Added\r[1] Locations Added"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT record || ' ' || ASSETNO || ' ' || ASSETNAME FROM assets "
                                "ORDER BY record")),
            (QStringList{QStringLiteral("1 1 BOWL"), QStringLiteral("2 2 JUG"),
                         QStringLiteral("3 3 VASE"), QStringLiteral("4 4 CUP")}));
  // Found by their words, not just counted: the index must have all four names whichever way they
  // were numbered.
  EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM assets_search WHERE assets_search MATCH "
                                "'jug OR cup OR bowl OR vase'")),
            QStringList{QStringLiteral("4")});
}

TEST_F(ExchangeWindowsTest, CancelPartWayLeavesTheRegisterAsItWas) {
  QByteArray csv = "Name,Date,Category,Location\n";
  // Enough rows for the check to ask twice, at 1000 and 2000, and for the writing to ask many
  // times.
  for (int i = 0; i < 2500; ++i) {
    csv += "Jug " + QByteArray::number(i) + ",01/02/2003,JUGS,Shelf\n";
  }
  const QString sheet = WriteFile(QStringLiteral("jugs.csv"), csv);
  // The four counts as one string, so that a single comparison shows whether anything was left
  // behind, the record of the imported file included.
  const auto counted = [this] {
    QStringList counts;
    for (const char* table : {"assets", "categories", "locations", "imported_files"}) {
      counts << Rows(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table));
    }
    return counts.join(QLatin1Char(','));
  };
  // An import builds the indexes of assets after its rows: whether it ends or is rolled back,
  // they are there as they were.
  const auto indexes = [this] {
    // Indexes that SQLite makes by itself for a constraint have no SQL text and are left out. The
    // statement is compared as well as the name, so an index rebuilt differently would show.
    return Rows(
        QStringLiteral("SELECT name || ': ' || sql FROM sqlite_master WHERE type = "
                       "'index' AND tbl_name = 'assets' AND sql IS NOT NULL ORDER BY name"));
  };
  const QStringList madeWith = indexes();
  // Guards the later comparisons, which would also pass if there were no indexes before or after.
  ASSERT_EQ(madeWith.size(), 4);
  const auto cancelled = [&](int cancelAt, const QString& asked) {
    SCOPED_TRACE(cancelAt);
    int steps = 0;
    // Returning false cancels. With `cancelAt` 2 the first call gives 1 < 2 and goes on; the
    // second gives 2 < 2 and stops.
    ui::SetProgressHook([&](int, int) { return ++steps < cancelAt; });
    ImportThroughWindow(sheet, QStringLiteral("Import Cancelled..Nothing Added To Database"),
                        ui::kOk, asked);
    // The hook refers to the local `steps`, so it has to go before this lambda returns.
    ui::SetProgressHook({});
    // Reaching the number shows that the import got that far; not passing it shows that it did not
    // ask again after being refused.
    EXPECT_EQ(steps, cancelAt);
    EXPECT_FALSE(store::InTransaction(Db()));
    EXPECT_TRUE(store::LocationTriggersPresent(Db())) << "the rollback keeps the notes' trigger";
    EXPECT_EQ(indexes(), madeWith);
  };
  // Checked and written in one pass, which asks at rows 1000 and 2000.
  for (const int cancelAt : {1, 2}) {
    cancelled(cancelAt, QString());
    EXPECT_EQ(counted(), QStringLiteral("0,0,0,0"));
  }
  // The counter was rolled back too: the first asset entered later is number 1.
  EXPECT_EQ(AddAsset(QStringLiteral("LATER")), QStringLiteral("1"));
  // A file imported before is checked, asked about and then written: its check asks at rows
  // 1000 and 2000, its writing every 200 assets after it.
  ImportThroughWindow(sheet, QStringLiteral("Import Complete..[2500] Asset/Items Added\r[1] "
                                            "Categories Added\r[1] Locations Added"));
  EXPECT_EQ(indexes(), madeWith);
  const QString before = counted();
  // The first ask is in the check. The fourth is the second of the writing, at 400 assets, and the
  // tenth its eighth, at 1600, well into the 2500.
  for (const int cancelAt : {1, 4, 10}) {
    // Cancelled in the check, the import never gets as far as the question. Past the second ask
    // the question has come and been answered Yes.
    cancelled(cancelAt, cancelAt <= 2
                            ? QString()
                            : QStringLiteral("This File Was Imported On ") +
                                  records::Date::Today().Shown() +
                                  QStringLiteral("\rImport Its Asset/Items Again (Twice)?"));
    EXPECT_EQ(counted(), before);
  }
}

TEST_F(ExchangeWindowsTest, CsvExportHasBomCrlfCaptionsQuotingAndNoFormulas) {
  // Three texts that a spreadsheet would take for formulas, beginning with =, @ and -, and one
  // with a comma and quotes that needs quoting.
  AddAsset(QStringLiteral("=HYPERLINK(\"http://x.example\",\"click\")"),
           {{QStringLiteral("LINE1"), QStringLiteral("Oak, \"worn\"")},
            {QStringLiteral("INSURER"), QStringLiteral("@SUM(A1)")},
            {QStringLiteral("MODELNO"), QStringLiteral("-2+3")}});
  AddAsset(QStringLiteral("CAFÉ CHAIR"), {{QStringLiteral("DISPOSAL"), QStringLiteral("Sold")},
                                          {QStringLiteral("DELETED"), QStringLiteral("Y")}});
  ASSERT_TRUE(store::Update(Db(), QStringLiteral("INSERT INTO object_records(record, "
                                                 "object_number) VALUES (1, '1963.1.1')"))
                  .ok);
  // Dates as dd/mm/yyyy when asked; yyyy-mm-dd otherwise, read as dates in every locale.
  const QString dayFirst = PathOf(QStringLiteral("day-first.csv"));
  ExportThroughWindow(dayFirst, false, QStringLiteral("[2] Asset/Items Exported To\r") + dayFirst,
                      true);
  // The second asset has no object number, so two commas stand together between its number and its
  // date.
  EXPECT_TRUE(ReadFile(dayFirst).contains("\r\nY,2,,01/02/2003,N,N,Y,N,"));
  const QString path = PathOf(QStringLiteral("out.csv"));
  ExportThroughWindow(path, false, QStringLiteral("[2] Asset/Items Exported To\r") + path);
  const QByteArray bytes = ReadFile(path);
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  // The three bytes of the mark are taken off first, or they would be part of the first caption.
  // Splitting at LF works because no field here holds a line break.
  const QList<QByteArray> lines = bytes.mid(3).split('\n');
  ASSERT_EQ(lines.size(), 4);  // three records and what follows the last CRLF
  EXPECT_EQ(lines[3], QByteArray());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(lines[i].endsWith('\r')) << i;
  QStringList captions;
  for (const records::SheetField& field : records::ExportFields()) captions << field.caption;
  EXPECT_EQ(captions.size(), store::AssetsTable().columns.size())
      << "every column but record, and the object number";
  // The header follows the order of ExportFields. The last character dropped is the CR.
  EXPECT_EQ(QString::fromUtf8(lines[0].chopped(1)), captions.join(QLatin1Char(',')));
  // The apostrophe goes in front of the formula first, and then the whole is quoted: the quotes
  // inside are doubled, and the apostrophe stands within the outer ones.
  EXPECT_TRUE(
      lines[1].startsWith("N,1,1963.1.1,2003-02-01,N,N,Y,N,\"'=HYPERLINK(\"\"http://x.example\"\","
                          "\"\"click\"\")\",,,,"))
      << lines[1].data();
  EXPECT_TRUE(lines[1].contains(",'-2+3,")) << lines[1].data();
  EXPECT_TRUE(lines[1].contains(",'@SUM(A1),")) << lines[1].data();
  EXPECT_TRUE(lines[1].contains(",\"Oak, \"\"worn\"\"\",")) << lines[1].data();
  EXPECT_TRUE(lines[2].startsWith("Y,2,,2003-02-01,N,N,Y,N,CAF\xC3\x89 CHAIR,")) << lines[2].data();
  // Read back, the fields are what is stored (the guard apostrophe aside).
  const exchange::CsvSheet sheet = exchange::ReadCsv(bytes);
  ASSERT_EQ(sheet.rows.size(), 2);
  EXPECT_EQ(sheet.rows[0].size(), captions.size());
  // The column is found by its caption, so the check does not depend on where it stands.
  EXPECT_EQ(sheet.rows[0][captions.indexOf(QStringLiteral("Memo Line 1"))],
            QStringLiteral("Oak, \"worn\""));
  // Hidden files are listed too, as a temporary file might be one. The filter keeps names
  // containing "out", which leaves day-first.csv aside.
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("out")),
            QStringList{QStringLiteral("out.csv")})
      << "no temporary file left behind";
}

TEST_F(ExchangeWindowsTest, SortCriterionChoosesTheAssetsExported) {
  // Entered out of order, so that a file in order of name cannot be mistaken for one in order of
  // entry.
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
  // The ninth column is the asset name, after the deleted mark, two numbers, the date and four
  // type flags.
  for (const QStringList& row : sheet.rows) names << row.value(8);
  // ANVIL is out because it is disposed of, and the other two come by name although ZITHER was
  // entered first.
  EXPECT_EQ(names, (QStringList{QStringLiteral("BELLOWS"), QStringLiteral("ZITHER")}));
}

TEST_F(ExchangeWindowsTest, XlsxHasNumbersDatesTextAndAFrozenBoldFilteredHeader) {
  // Set before the export, which puts the name in the workbook's title and creator.
  shell::App().SocietyName = QStringLiteral("LARKMOOR MILL SOCIETY");
  AddAsset(QStringLiteral("=HYPERLINK(\"http://x.example\",\"click\")"),
           {{QStringLiteral("INITCOST"), QStringLiteral("1250.00")},
            {QStringLiteral("REPCOST"), QStringLiteral(".00")},
            {QStringLiteral("LINE1"), QStringLiteral("Crème, brûlée")}});
  // 29 February exists in 2000, and the date has to come through as that day.
  AddAsset(QStringLiteral("CAFÉ CHAIR"),
           {{QStringLiteral("DATEIN"), QStringLiteral("29/02/2000")}});
  const QString path = PathOf(QStringLiteral("out.xlsx"));
  ExportThroughWindow(path, true, QStringLiteral("[2] Asset/Items Exported To\r") + path);
  QProcess reader;
  // The workbook is read by a separate Python script, not by the program's own code. It prints one
  // tab-separated line for each property and then one for each row.
  reader.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(QUENDALE_SOURCE_DIR "/tests/exchange/read_xlsx.py"), path});
  ASSERT_TRUE(reader.waitForFinished(60000));
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().data();
  const QStringList lines =
      QString::fromUtf8(reader.readAllStandardOutput()).split(QLatin1Char('\n'));
  // Seven lines of properties, the header and two assets are read by position below.
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines[0], QStringLiteral("title\tLARKMOOR MILL SOCIETY - Asset/Items"));
  EXPECT_EQ(lines[1], QStringLiteral("creator\tLARKMOOR MILL SOCIETY"));
  EXPECT_EQ(lines[2], QStringLiteral("created\t") +
                          QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  EXPECT_EQ(lines[3], QStringLiteral("freeze\tA2"));
  // Column AM is number 39, 26 + 13, which agrees with the widths counted below; row 3 is the
  // second asset.
  EXPECT_EQ(lines[4], QStringLiteral("filter\tA1:AM3"));
  EXPECT_EQ(lines[5], QStringLiteral("bold\tTrue"));
  const QStringList widths = lines[6].section(QLatin1Char('\t'), 1).split(QLatin1Char(','));
  EXPECT_EQ(widths.size(), 39);
  for (const QString& width : widths) EXPECT_GE(width.toDouble(), 8.0) << "every column widened";
  const QStringList header = lines[7].split(QLatin1Char('\t'));
  const QStringList first = lines[8].split(QLatin1Char('\t'));
  const QStringList second = lines[9].split(QLatin1Char('\t'));
  // Looks a cell up by the caption above it. For a caption that is not there indexOf gives -1 and
  // value an empty string, so the comparison fails without reading outside the list.
  const auto at = [&header](const QStringList& row, const char* caption) {
    return row.value(header.indexOf(QStringLiteral("text:") + QLatin1String(caption)));
  };
  // A cell is given as kind, value and number format, with no format for text.
  EXPECT_EQ(at(first, "Number"), QStringLiteral("number:1:General")) << "sorts as a number";
  EXPECT_EQ(at(second, "Number"), QStringLiteral("number:2:General"));
  EXPECT_EQ(at(first, "Original Cost"), QStringLiteral("number:1250:0.00"));
  // Stored as ".00", and still a number cell rather than text or a blank.
  EXPECT_EQ(at(first, "Replacement"), QStringLiteral("number:0:0.00"));
  EXPECT_EQ(at(first, "Insured Value"), QStringLiteral("number:3:0.00"));
  EXPECT_EQ(at(first, "Date Acquired"), QStringLiteral("date:01/02/2003:dd/mm/yyyy"));
  EXPECT_EQ(at(second, "Date Acquired"), QStringLiteral("date:29/02/2000:dd/mm/yyyy"));
  // There is no apostrophe here, unlike in the CSV: the cell's kind already says that it is text.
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
  // The program is pointed at the folder first, and the database is then opened from there.
  shell::ResetAppState(demo);
  shell::OpenDatabaseFile();
  const QString sheet = PathOf(QStringLiteral("demo.csv"));
  ExportThroughWindow(sheet, false, QStringLiteral("[150] Asset/Items Exported To\r") + sheet);
  const QStringList columns = store::AssetsTable().ColumnNames();
  // Columns are named one by one, so the rows of both registers are compared in the same order of
  // fields.
  const QString all = QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) +
                      QStringLiteral(" FROM assets ORDER BY record");
  QList<QStringList> before;
  for (const QString& row : Rows(all)) before << row.split(QLatin1Char('|'));
  // The categories and locations that assets use, not the whole lists: a sheet of assets can bring
  // back just those.
  const QStringList categoriesUsed =
      Rows(QStringLiteral("SELECT DISTINCT CATEGORY FROM assets ORDER BY 1"));
  const QStringList locationsUsed =
      Rows(QStringLiteral("SELECT DISTINCT LOCATION FROM assets ORDER BY 1"));
  const QString objectNumbers = QStringLiteral(
      "SELECT record, object_number FROM object_records WHERE object_number IS NOT NULL ORDER BY "
      "1");
  const QStringList objectNumbersBefore = Rows(objectNumbers);
  // With no object numbers to begin with, the comparison at the end would prove nothing about
  // them.
  EXPECT_FALSE(objectNumbersBefore.isEmpty());

  // Into an empty register.
  const QString empty = QDir(Folder()).filePath(QStringLiteral("empty"));
  ASSERT_TRUE(QDir().mkpath(empty));
  shell::ResetAppState(empty);
  shell::OpenDatabaseFile();
  // Nothing may be there beforehand, or the numbers of categories and locations added would come
  // out lower than the message expects.
  ASSERT_EQ(Rows(QStringLiteral("SELECT count(*) FROM categories")),
            QStringList{QStringLiteral("0")});
  ImportThroughWindow(sheet, QStringLiteral("Import Complete..[150] Asset/Items Added\r[%1] "
                                            "Categories Added\r[%2] Locations Added")
                                 .arg(categoriesUsed.size())
                                 .arg(locationsUsed.size()));
  QList<QStringList> after;
  for (const QString& row : Rows(all)) after << row.split(QLatin1Char('|'));
  // Fatal, because the loop below indexes both lists by the same number.
  ASSERT_EQ(after.size(), before.size());
  // Whole: every field, the numbers and the object numbers included.
  for (qsizetype i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after[i], before[i]);
  }
  EXPECT_EQ(Rows(objectNumbers), objectNumbersBefore);
  EXPECT_EQ(records::AssetsOutOfStep(Db()), QList<qint64>());
  EXPECT_EQ(store::CheckSearchIndex(Db()), store::SearchIndexState::InStep);
  // Equal to the names in use, so the import adds no category twice and none that the sheet lacks.
  EXPECT_EQ(Rows(QStringLiteral("SELECT CATEGORYNAME FROM categories ORDER BY 1")), categoriesUsed);
  EXPECT_EQ(Rows(QStringLiteral("SELECT LOCATIONNAME FROM locations ORDER BY 1")), locationsUsed);
}

TEST_F(ExchangeWindowsTest, F1ShowsEachWindowsHelpSubject) {
  AddAsset(QStringLiteral("ANVIL"));
  // The help text is copied into the test's folder before either window is opened.
  ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDALE_SOURCE_DIR "/data/AssetHelp.txt"),
                          PathOf(QStringLiteral("AssetHelp.txt"))));
  const auto firstHelpLine = [] {
    auto* text =
        Find<QPlainTextEdit>(WindowTitled(QStringLiteral("  VIEW HELP FILE SUBJECT SELECTED >>>")),
                             QStringLiteral("helpTextList"));
    // With no help list found the result is an empty string, which fails the comparison instead of
    // reading through a null pointer.
    return text ? ui::TextLines(text).value(0) : QString();
  };
  for (const auto& [command, name] : {std::pair{app::kImportSpreadsheet, "IMPORT SPREADSHEET"},
                                      std::pair{app::kExportSpreadsheet, "EXPORT SPREADSHEET"}}) {
    SCOPED_TRACE(name);
    const QString subject = QLatin1String(name);
    // Nothing is queued, as showing the help is expected to raise no message.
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
