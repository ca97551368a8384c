// Sheets as spreadsheet programs save them, read back field for field: encodings, separators,
// quoting, ragged rows, and files that are not sheets at all.

#include "exchange/csv_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "support/gui_test.h"

namespace {

using exchange::SheetError;

// One file's bytes and the sheet they should give. `rowNumbers` holds each kept record's place in
// the file, with the header as row 1: a dropped blank row still counts, so the ragged sheet gives
// 2 and 4, while a line break inside quotes starts no new row.
struct SheetCase {
  const char* name;
  QByteArray bytes;
  SheetError error;
  QString encoding;
  QChar separator;
  QStringList header;
  QList<QStringList> rows;
  QList<int> rowNumbers;
};

// The sheet opened from a file, as the import window opens it; its digest checked on the way.
exchange::CsvSheet FromFile(const QByteArray& bytes) {
  // Being static, the folder lasts until the program ends, not just until this call returns. Each
  // call writes over the same sheet.csv in it.
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("sheet.csv"));
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
  // Closing writes out what QFile still holds in its buffer; without it the sheet could be read
  // back short.
  file.close();
  QByteArray digest;
  const std::optional<exchange::CsvSheet> sheet = exchange::OpenCsvFile(path, &digest);
  EXPECT_TRUE(sheet.has_value());
  // The digest is the lower-case hex of SHA-256 over the raw bytes, mark included. It is expected
  // of refused sheets too, so stopping at a cell too long must not leave the bytes after it out of
  // the digest.
  EXPECT_EQ(digest, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
  // A refused sheet is still a value, with its error set; no value means the file was not opened.
  // The blank sheet then makes the caller's comparisons fail instead of reading an empty optional.
  return sheet.value_or(exchange::CsvSheet{});
}

// Whole, opened and read row by row, or opened from a file a block at a time: the same sheet.
using Reader = exchange::CsvSheet (*)(const QByteArray&);
// Sheets from all three are read through RowCount and RowAt. The tests index `rows` directly just
// on what ReadCsv returns.
const Reader kReaders[] = {&exchange::ReadCsv, &exchange::OpenCsv, &FromFile};

QStringList L(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* text : texts) list << QString::fromUtf8(text);
  return list;
}

TEST(CsvReaderTest, ReadsTheSheetsSpreadsheetProgramsWrite) {
  // Some literals are split because an escape runs on into the digits after it: "\xA312" would be
  // one hex escape, and "\02" one octal one. Where the bytes hold zeros the length is given, since
  // a QByteArray made from a plain literal ends at the first zero; the UTF-16 sheet is a 2-byte
  // mark and 17 characters of 2 bytes, 36 in all.
  const QList<SheetCase> cases = {
      {"semicolons in Windows-1252, as Excel saves in much of Europe",
       QByteArray("Name;Value;Where\r\nCaf\xE9 chair;\xA3"
                  "12,50;Hall\r\nOld cask;\x80 5;Yard\r\n"),
       SheetError::None,
       QStringLiteral("Windows-1252"),
       QLatin1Char(';'),
       L({"Name", "Value", "Where"}),
       {L({"Café chair", "£12,50", "Hall"}), L({"Old cask", "€ 5", "Yard"})},
       {2, 3}},
      {"UTF-8 with a byte-order mark, LF line ends",
       QByteArray("\xEF\xBB\xBFName,Town\nCr\xC3\xA8me jug,Montr\xC3\xA9"
                  "al\n"),
       SheetError::None,
       QStringLiteral("UTF-8 with byte-order mark"),
       QLatin1Char(','),
       L({"Name", "Town"}),
       {L({"Crème jug", "Montréal"})},
       {2}},
      {"UTF-16 with a byte-order mark, tabs, as \"Unicode Text\" is saved",
       QByteArray("\xFF\xFEN\0a\0m\0e\0\t\0Q\0t\0y\0\r\0\n\0J\0u\0g\0\t\0"
                  "2\0\r\0\n\0",
                  36),
       SheetError::None,
       QStringLiteral("UTF-16"),
       QLatin1Char('\t'),
       L({"Name", "Qty"}),
       {L({"Jug", "2"})},
       {2}},
      {"quoted separators, doubled quotes and line breaks inside quotes",
       QByteArray("Name,Notes,Value\r\n\"Plough, horse-drawn\",\"Said \"\"1880\"\"\r\nsee "
                  "file\",5\r\nLamp,\"\",7\r\n"),
       SheetError::None,
       QStringLiteral("UTF-8"),
       QLatin1Char(','),
       L({"Name", "Notes", "Value"}),
       {L({"Plough, horse-drawn", "Said \"1880\"\r\nsee file", "5"}), L({"Lamp", "", "7"})},
       {2, 3}},
      {"a ragged row, a blank row and no line end after the last",
       QByteArray("A,B,C\nx,y\n,,\nl,m,n,o"),
       SheetError::None,
       QStringLiteral("UTF-8"),
       QLatin1Char(','),
       L({"A", "B", "C"}),
       {L({"x", "y"}), L({"l", "m", "n", "o"})},
       {2, 4}},
      {"rows of blanks, no-break spaces and quoted blanks are no rows",
       QByteArray("A,B\n\xC2\xA0, \n\"\",\" \"\nx,\xC2\xA0y\n"),
       SheetError::None,
       QStringLiteral("UTF-8"),
       QLatin1Char(','),
       L({"A", "B"}),
       {L({"x", "\xC2\xA0y"})},
       {4}},
      {"a header only",
       QByteArray("Name,Date\r\n"),
       SheetError::None,
       QStringLiteral("UTF-8"),
       QLatin1Char(','),
       L({"Name", "Date"}),
       {},
       {}},
      {"an empty file",
       QByteArray(),
       SheetError::Empty,
       QStringLiteral("UTF-8"),
       QChar(),
       {},
       {},
       {}},
      {"only line ends",
       QByteArray("\r\n\r\n  \n"),
       SheetError::Empty,
       QStringLiteral("UTF-8"),
       QChar(),
       {},
       {},
       {}},
      {"a workbook saved as .xlsx, not CSV",
       QByteArray("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0", 14),
       SheetError::NotText,
       QStringLiteral("UTF-8"),
       QChar(),
       {},
       {},
       {}},
      {"a picture",
       QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
       SheetError::NotText,
       QStringLiteral("Windows-1252"),
       QChar(),
       {},
       {},
       {}},
      {"a quote that never closes",
       QByteArray("Name,Notes\nJug,\"never closed\nBowl,x\n"),
       SheetError::UnclosedQuote,
       QStringLiteral("UTF-8"),
       QChar(),
       {},
       {},
       {}},
  };
  for (const Reader read : kReaders) {
    for (const SheetCase& c : cases) {
      SCOPED_TRACE(c.name);
      const exchange::CsvSheet sheet = read(c.bytes);
      EXPECT_EQ(int(sheet.error), int(c.error));
      EXPECT_EQ(sheet.encoding, c.encoding);
      // A refused sheet still names the encoding it was taken for: the picture's first byte, 0x89,
      // cannot begin a UTF-8 character, so Windows-1252 is expected beside NotText. Its separator,
      // header and rows are not compared.
      if (c.error != SheetError::None) continue;
      EXPECT_EQ(sheet.separator, c.separator);
      EXPECT_EQ(sheet.header, c.header);
      // Fatal, so that RowAt is not asked for rows the sheet does not have.
      ASSERT_EQ(exchange::RowCount(sheet), c.rows.size());
      for (qsizetype i = 0; i < c.rows.size(); ++i) EXPECT_EQ(exchange::RowAt(sheet, i), c.rows[i]);
      EXPECT_EQ(sheet.rowNumbers, c.rowNumbers);
    }
  }
}

TEST(CsvReaderTest, SheetsLargerThanABlockComeInWhole) {
  // Accents on both sides of every block boundary, in each encoding that is read block by block.
  QString text = QStringLiteral("Name;Notes\r\n");
  // Each record spans two lines, so a block can end inside quotes or between CR and LF as well as
  // inside an accented letter. Without its number a record is 23 characters, which makes the text
  // over a million bytes in each encoding.
  for (int i = 0; i < 40000; ++i) {
    text += QStringLiteral("Café %1;\"crème\r\nbrûlée\"\r\n").arg(i);
  }
  // The accented letters here have the same bytes in Latin-1 as in Windows-1252, so the third
  // sheet serves as a Windows-1252 one.
  const QByteArray bytes[] = {text.toUtf8(), QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
                              text.toLatin1()};
  for (const QByteArray& sheetBytes : bytes) {
    const exchange::CsvSheet whole = exchange::ReadCsv(sheetBytes);
    const exchange::CsvSheet fromFile = FromFile(sheetBytes);
    SCOPED_TRACE(whole.encoding.toStdString());
    EXPECT_EQ(fromFile.encoding, whole.encoding);
    ASSERT_EQ(exchange::RowCount(fromFile), 40000);
    EXPECT_EQ(fromFile.rowNumbers, whole.rowNumbers);
    // The first, a middle and the last row are compared in full; the count and the row numbers
    // cover the rest.
    for (const qsizetype r : {qsizetype(0), qsizetype(12345), qsizetype(39999)}) {
      EXPECT_EQ(exchange::RowAt(fromFile, r), whole.rows[r]) << r;
    }
  }
}

TEST(CsvReaderTest, CharactersSplitBetweenBlocksComeInWhole) {
  // In UTF-16 after its mark, every block boundary falls inside a pair of surrogates; a sheet
  // marked UTF-8 that is not has what is not replaced, as decoding it whole does.
  QString text = QStringLiteral("Name;Notes\r\n");
  // A face is four bytes in UTF-8 and in UTF-16 alike. In the UTF-16 sheet the mark takes 2 bytes
  // and the header 24, so the first face starts at offset 26, and a block ending at a multiple of
  // four within that row parts the two halves of a face.
  const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(1000);
  for (int i = 0; i < 600; ++i) text += faces + QStringLiteral(";%1\r\n").arg(i);
  QByteArray utf16("\xFF\xFE");
  // The size counts 16-bit units, hence the doubling. The units go in with the machine's own byte
  // order, which has to be little-endian to agree with the FF FE mark.
  utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  QByteArray marked = "\xEF\xBB\xBF" + text.toUtf8();
  // Just the record numbered 300 matches. FF and FE occur nowhere in valid UTF-8, so the mark
  // promises an encoding that this one cell breaks.
  marked.replace(QByteArray(";300\r\n"), QByteArray(";3\xFF\xFE"
                                                    "00\r\n"));
  for (const QByteArray& bytes : {utf16, marked}) {
    const exchange::CsvSheet whole = exchange::ReadCsv(bytes);
    const exchange::CsvSheet fromFile = FromFile(bytes);
    SCOPED_TRACE(whole.encoding.toStdString());
    EXPECT_EQ(fromFile.encoding, whole.encoding);
    ASSERT_EQ(exchange::RowCount(fromFile), 600);
    // Fatal, so that one mismatch ends the test instead of printing hundreds of rows of a thousand
    // faces each.
    for (qsizetype r = 0; r < 600; ++r) ASSERT_EQ(exchange::RowAt(fromFile, r), whole.rows[r]) << r;
  }
}

TEST(CsvReaderTest, UnclosedQuoteNamesTheRowItOpenedIn) {
  for (const Reader read : kReaders) {
    const exchange::CsvSheet sheet =
        read(QByteArray("Name,Notes\nJug,ok\nBowl,\"runs on\nand on\n"));
    EXPECT_EQ(int(sheet.error), int(SheetError::UnclosedQuote));
    // The header is row 1 and Jug row 2, so the quote opens in row 3. The row reported is that
    // one, not the line where the text ran out.
    EXPECT_EQ(sheet.errorRow, 3);
  }
}

TEST(CsvReaderTest, ACellTooLongOrASheetTooWideIsRefusedAtItsRow) {
  const QByteArray longest(exchange::kLongestCell, 'x');
  // Each half is within the cap by itself, so the cell is refused for the sum of its parts. With a
  // cap of 32767 a half is 16384, and two halves with the one quote make 32769.
  const QByteArray half(exchange::kLongestCell / 2 + 1, 'y');  // twice, with the quote, too long
  // One field fewer than the cap, each with its comma, and a last field without one: exactly the
  // cap.
  const QByteArray widest = QByteArray("x,").repeated(exchange::kMostColumns - 1) + "x";
  // As many characters as the cap allows, in twice as many bytes. Taking off the first two bytes
  // removes one letter; the face put in its place counts as two, which is one over.
  const QByteArray accented = QByteArray("\xC3\xA9").repeated(exchange::kLongestCell);
  const struct {
    const char* name;
    QByteArray bytes;
    SheetError error;
    int row;
  } cases[] = {
      {"longest cell", "Name,Notes\nJug," + longest + "\n", SheetError::None, 0},
      {"longest cell quoted", "Name,Notes\nJug,\"" + longest + "\"\n", SheetError::None, 0},
      {"one more", "Name,Notes\nJug," + longest + "x\n", SheetError::CellTooLong, 2},
      // The doubled quote counts as the one it stands for; what follows the quote counts too.
      {"quoted, doubled quote", "Name,Notes\n\nJug,\"" + half + "\"\"" + half + "\"\n",
       SheetError::CellTooLong, 3},
      {"after the closing quote", "Name,Notes\nJug,\"" + longest + "\"z\n", SheetError::CellTooLong,
       2},
      // The cap counts characters as a text box does, not the bytes of UTF-8.
      {"longest accented", "Name,Notes\nJug," + accented + "\n", SheetError::None, 0},
      {"one accented more", "Name,Notes\nJug," + accented + "\xC3\xA9\n", SheetError::CellTooLong,
       2},
      {"beyond the first plane, two", "Name,Notes\nJug," + accented.mid(2) + "\xF0\x9F\x98\x80\n",
       SheetError::CellTooLong, 2},
      {"widest", widest + "\n" + widest + "\n", SheetError::None, 0},
      {"one column more", "Name\n" + widest + ",x\n", SheetError::TooManyColumns, 2},
  };
  for (const auto& c : cases) {
    for (const Reader read : kReaders) {
      SCOPED_TRACE(c.name);
      const exchange::CsvSheet sheet = read(c.bytes);
      EXPECT_EQ(int(sheet.error), int(c.error));
      // The row is 0 where nothing is wrong. The blank line in the doubled-quote case still
      // counts, so Jug is there in row 3.
      EXPECT_EQ(sheet.errorRow, c.row);
      // A refused sheet offers no rows at all, not even those read before the error.
      EXPECT_EQ(exchange::RowCount(sheet), c.error == SheetError::None ? 1 : 0);
    }
  }
}

TEST(CsvReaderTest, OnlyAPlainFileIsOpened) {
  QTemporaryDir folder;
  const QString pipe = folder.filePath(QStringLiteral("pipe.csv"));
  // The pipe has to exist, or its path would be refused just for being missing. Nothing ever
  // writes to it, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  for (const QString& path : {folder.path(), pipe, QStringLiteral("/dev/zero"),
                              folder.filePath(QStringLiteral("missing.csv"))}) {
    // No value comes back, unlike a sheet with an error in it. The digest may be null.
    EXPECT_FALSE(exchange::OpenCsvFile(path, nullptr).has_value()) << path.toStdString();
  }
}

// In the first sheet the records hold 0, 2 and 1 commas but one semicolon each. In the second they
// hold one comma each, and the lone semicolon is inside quotes. In the third the tabs are 1 and 1,
// the commas 0 and 1.
TEST(CsvReaderTest, SeparatorIsTheOneThatSplitsEveryRecordAlike) {
  // Commas inside the values of a semicolon sheet must not win, nor semicolons in a comma one.
  EXPECT_EQ(exchange::DetectSeparator(QStringLiteral("Name;Value\nJug, blue;1,50\nBowl;2,00\n")),
            QLatin1Char(';'));
  EXPECT_EQ(exchange::DetectSeparator(QStringLiteral("Name,Notes\nJug,\"a; b\"\nBowl,c\n")),
            QLatin1Char(','));
  EXPECT_EQ(exchange::DetectSeparator(QStringLiteral("Name\tValue\nJug\t1,50\n")),
            QLatin1Char('\t'));
}

}  // namespace
