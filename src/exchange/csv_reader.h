#pragma once
// Reading a sheet saved as CSV by a spreadsheet program: the encoding and the separator found
// from the file itself, then RFC 4180 records (quoted fields, doubled quotes, line breaks inside
// quotes, CRLF, LF or a lone CR). A small reader of our own over QString: the encoding has to be
// settled before the first field is cut, and every field ends up a QString anyway.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace exchange {

// Larger files are refused before they are read. An opened sheet keeps its text (as UTF-8, a
// byte a character for most sheets) and where each row begins, not its rows, so a sheet of a
// million rows comes in with some twice its size in memory at most.
inline constexpr qint64 kLargestSheetBytes = 640LL * 1024 * 1024;
// No cell is longer than the longest text a box holds, and no sheet wider than this; a sheet
// beyond either is refused as it is read, before it takes the memory of a copy of itself.
inline constexpr qsizetype kLongestCell = 32767;
inline constexpr qsizetype kMostColumns = 1000;

enum class SheetError {
  None,
  Empty,          // no bytes, or only blanks and line ends
  NotText,        // control characters or NUL bytes: a workbook, a picture, a program
  UnclosedQuote,  // a quoted field runs to the end of the file
  TooLarge,
  CellTooLong,     // a cell longer than kLongestCell
  TooManyColumns,  // a record of more than kMostColumns fields
};

struct CsvSheet {
  SheetError error = SheetError::None;
  int errorRow = 0;  // where an unclosed quote opened, or the record of a cell too long
  QString encoding;  // "UTF-8", "UTF-8 with byte-order mark", "UTF-16", "Windows-1252"
  QChar separator;   // ',', ';' or '\t'
  QStringList header;
  QList<QStringList> rows;  // the records after the header, blank ones left out (ReadCsv)
  QList<int> rowNumbers;    // each record's row in the sheet, the header being row 1
  // OpenCsv keeps these instead of the rows: the decoded text, as UTF-8, and where each of
  // those records begins in it.
  QByteArray text;
  QList<qsizetype> rowStarts;
};

// The records after the header, however the sheet was read.
qsizetype RowCount(const CsvSheet& sheet);
// Record `r` (0 for the first after the header), cut again from the text when it was not kept.
QStringList RowAt(const CsvSheet& sheet, qsizetype r);

// Bytes to text: UTF-16 or UTF-8 by their byte-order mark, UTF-8 when the bytes are valid
// UTF-8, Windows-1252 otherwise. `encoding` names what was found.
QString DecodeSheetBytes(const QByteArray& bytes, QString* encoding);

// The separator of the file: of comma, semicolon and tab, the one that splits the first records
// into the same number of fields, more than one, most often.
QChar DetectSeparator(const QString& text);

// Cuts `text` into records of fields. With `refused`, it stops at the first cell longer than
// kLongestCell or record wider than kMostColumns and says which (and in `refusedRow` where).
QList<QStringList> ParseCsv(const QString& text, QChar separator, int* unclosedRow = nullptr,
                            SheetError* refused = nullptr, int* refusedRow = nullptr);
// Cuts the one record that begins at `*at` into `record` and moves `*at` past its line end;
// false when `*at` is at the end. `*unclosed` tells of a quoted field that runs to the end. With
// `refused`, a cell longer than kLongestCell or a record wider than kMostColumns stops the cut
// there and is named in it (None otherwise).
bool NextRecord(const QString& text, qsizetype* at, QChar separator, QStringList* record,
                bool* unclosed, SheetError* refused = nullptr);

// All of it: decode, find the separator, cut; the first record is the header.
CsvSheet ReadCsv(const QByteArray& bytes);
// The same checks and header, keeping the text and where each row begins rather than the rows:
// for a sheet read row by row, as the import reads it.
CsvSheet OpenCsv(const QByteArray& bytes);
// OpenCsv of a file, read a block at a time so that its bytes and its text are never held
// together; `sha256` gets the hex digest of its bytes. Only a plain file is opened (a pipe would
// wait for a writer for ever, a device never ends), and no more than the largest sheet and one
// byte is read of it, whatever it says its size is. nullopt when it cannot be opened or read.
std::optional<CsvSheet> OpenCsvFile(const QString& path, QByteArray* sha256);

}  // namespace exchange
