/*
 * Turns the rows of a query into a CSV or XLSX sheet whose columns follow the register's list of
 * export fields. ExportAssets opens the query and hands it to one of two writers, which step
 * through it once, find their columns by name and report progress as they go. CSV values are
 * guarded and quoted as text, while XLSX values become number or date cells where they convert
 * exactly and text where they don't. Both build the sheet under another name and replace the
 * target at the end, so a failed or cancelled export leaves an older file there as it was.
 */
#include "exchange/sheet_export.h"

#include <xlsxwriter.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>

#include "records/sheet_fields.h"
#include "store/columns.h"

namespace exchange {

using records::ExportFields;
using records::SheetField;

namespace {

// Rows between two progress calls. The callback cancels by returning false, so a cancel can take
// this many rows to act, and an export of fewer rows makes no call.
constexpr int kProgressEvery = 500;

// Looks at the first character alone: "-5" counts as a formula start, "A-5" doesn't.
bool StartsFormula(const QString& value) {
  if (value.isEmpty()) return false;
  const QChar first = value[0];
  return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
         first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
}

// One field onto `out`: guarded against formulas, quoted when RFC 4180 asks for it.
void AppendCsvField(QString& out, const QString& value) {
  const bool guard = StartsFormula(value);
  // Outer spaces are quoted too, because some readers trim them from a bare field.
  bool quote = value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' '));
  for (const QChar c : value) {
    if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
        c == QLatin1Char('\n')) {
      quote = true;
      break;
    }
  }
  if (!guard && !quote) {
    out += value;
    return;
  }
  // The apostrophe goes inside the quotes, so it is read as part of the value: =A1,2 is written as
  // "'=A1,2".
  if (quote) out += QLatin1Char('"');
  if (guard) out += QLatin1Char('\'');
  if (!quote) {
    out += value;
    return;
  }
  for (const QChar c : value) {
    // A quote inside a quoted field is doubled, so 5" pipe becomes "5"" pipe".
    if (c == QLatin1Char('"')) out += c;
    out += c;
  }
  out += QLatin1Char('"');
}

// The same for a stored value of plain ASCII, straight from its bytes.
void AppendCsvAscii(QByteArray& out, QByteArrayView value) {
  // These tests must stay in step with StartsFormula and AppendCsvField. WriteCsv chooses between
  // the two routes value by value, so a difference would show up within one column. The '\0' for
  // an empty value matches no guard character.
  const char first = value.isEmpty() ? '\0' : value[0];
  const bool guard = first == '=' || first == '+' || first == '-' || first == '@' ||
                     first == '\t' || first == '\r';
  bool quote = !value.isEmpty() && (first == ' ' || value.back() == ' ');
  for (const char c : value) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') {
      quote = true;
      break;
    }
  }
  if (quote) out += '"';
  if (guard) out += '\'';
  if (!quote) {
    out += value;
    return;
  }
  for (const char c : value) {
    if (c == '"') out += c;
    out += c;
  }
  out += '"';
}

// In UTF-8 the bytes of any character beyond ASCII are 0x80 or above. The cast matters where plain
// char is signed, as such bytes would then compare as negative.
bool IsAscii(QByteArrayView bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

void AppendCsvRecord(QString& out, const QStringList& fields) {
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i) out += QLatin1Char(',');
    AppendCsvField(out, fields[i]);
  }
  out += QLatin1String("\r\n");
}

// A temporary name beside the target, so the rename stays inside one folder.
QString TemporaryPath(const QString& path) {
  // For example /data/assets.xlsx gives /data/.assets.xlsx.part.
  const QFileInfo info(path);
  return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

// QFile::rename won't do here, as it refuses to overwrite an existing file.
bool Rename(const QString& from, const QString& to) {
  // rename(2) replaces an existing file in one step.
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Where each exported column sits in the statement's rows.
QList<int> Positions(const store::Query& query, const QList<SheetField>& fields) {
  // A field the query doesn't return gets -1. The writers leave its cell empty rather than drop
  // it, which keeps later values under their own captions.
  QHash<QString, int> byName;
  for (int i = 0; i < query.ColumnCount(); ++i) byName.insert(query.ColumnName(i), i);
  QList<int> positions;
  for (const SheetField& field : fields) positions << byName.value(field.column, -1);
  return positions;
}

QStringList Captions(const QList<SheetField>& fields) {
  QStringList captions;
  for (const SheetField& field : fields) captions << field.caption;
  return captions;
}

// A stored dd/mm/yyyy as yyyy-mm-dd into `out`; false for any other text, which stays as it is.
bool IsoDate(QByteArrayView stored, QByteArray& out) {
  // The size is tested first so that the indexes are valid. Only the shape is checked, not the
  // calendar: 05/03/2024 gives 2024-03-05.
  if (stored.size() != 10 || stored[2] != '/' || stored[5] != '/') return false;
  for (const int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (stored[i] < '0' || stored[i] > '9') return false;
  }
  out.resize(10);
  char* d = out.data();
  const char* s = stored.data();
  const char iso[10] = {s[6], s[7], s[8], s[9], '-', s[3], s[4], '-', s[0], s[1]};
  std::copy(iso, iso + 10, d);
  return true;
}

ExportResult WriteCsv(store::Query& query, const ExportRequest& request,
                      const std::function<bool(int)>& progress) {
  ExportResult result;
  const QList<SheetField>& fields = ExportFields();
  const QList<int> positions = Positions(query, fields);
  // QSaveFile writes to a temporary file and replaces the target on commit, so returning without a
  // commit leaves the target alone.
  QSaveFile file(request.path);
  if (!file.open(QIODevice::WriteOnly)) return result;
  // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding.
  file.write("\xEF\xBB\xBF");
  // Records gather in one buffer and go to the file some hundreds at a time. Plain ASCII
  // values go in as they are stored; others are read as text and written as UTF-8.
  constexpr qsizetype kFlushBytes = qsizetype(256) * 1024;
  QByteArray buffer;
  // The buffer is flushed after the record that passes the limit, so the extra 8192 bytes let that
  // record fit without a reallocation in the usual case.
  buffer.reserve(kFlushBytes + 8192);
  const auto flush = [&] {
    file.write(buffer);
    // resize(0) keeps the allocated memory for the next batch.
    buffer.resize(0);
  };
  QString record;
  AppendCsvRecord(record, Captions(fields));
  buffer += record.toUtf8();
  QString field;
  QByteArray iso;
  while (query.Next()) {
    for (qsizetype c = 0; c < positions.size(); ++c) {
      // The comma comes before the test for a missing column, so that column still takes up an
      // empty field.
      if (c) buffer += ',';
      if (positions[c] < 0) continue;
      QByteArrayView bytes = query.Bytes(positions[c]);
      // On success the view points into iso, which is declared outside the loop and stays
      // unchanged until this value has been appended.
      if (request.isoDates && fields[c].kind == store::ColumnKind::Date && IsoDate(bytes, iso)) {
        bytes = iso;
      }
      if (IsAscii(bytes)) {
        AppendCsvAscii(buffer, bytes);
      } else {
        field.resize(0);
        AppendCsvField(field, query.Text(positions[c]));
        buffer += field.toUtf8();
      }
    }
    buffer += "\r\n";
    if (buffer.size() > kFlushBytes) flush();
    if (++result.rows % kProgressEvery == 0 && !progress(result.rows)) {
      // Discards what was written so far; rows still tells how far the export got.
      file.cancelWriting();
      result.cancelled = true;
      return result;
    }
  }
  flush();
  // Next() also ends the loop on an error, so Failed() is asked first and a broken read skips the
  // commit. Write errors need no check of their own, since QSaveFile remembers them and commit
  // then fails.
  result.ok = !query.Failed() && file.commit();
  return result;
}

double ColumnWidth(const SheetField& field) {
  switch (field.kind) {
    case store::ColumnKind::Date:
      return 12;
    case store::ColumnKind::Amount:
      return 14;
    case store::ColumnKind::Flag:
    case store::ColumnKind::Number:
      return std::max(8.0, double(field.caption.size()) + 2);
    case store::ColumnKind::Memo:
    case store::ColumnKind::Path:
      return 40;
    default:
      // The longer of limit and caption sets the width, held between 10 and 45: a limit of 30
      // gives 26, one of 5 with a short caption gives 10, one of 100 gives 45.
      return std::clamp(double(std::max<qsizetype>(field.limit, field.caption.size())) * 0.8 + 2,
                        10.0, 45.0);
  }
}

// Accepts ASCII digits only, where QChar::isDigit would also take those of other scripts.
int Digit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

// A stored dd/mm/yyyy date as a date cell; false for any other text, which stays text.
bool DateCell(const QString& text, lxw_datetime* cell) {
  if (text.size() != 10 || text[2] != QLatin1Char('/') || text[5] != QLatin1Char('/')) {
    return false;
  }
  int digits[8];
  const int positions[8] = {0, 1, 3, 4, 6, 7, 8, 9};
  for (int i = 0; i < 8; ++i) {
    digits[i] = Digit(text[positions[i]]);
    if (digits[i] < 0) return false;
  }
  const int day = digits[0] * 10 + digits[1], month = digits[2] * 10 + digits[3];
  const int year = digits[4] * 1000 + digits[5] * 100 + digits[6] * 10 + digits[7];
  // Spreadsheet dates begin in 1900, so earlier ones stay text, as does an impossible date such as
  // 31/02/2024.
  if (year < 1900 || !QDate::isValid(year, month, day)) return false;
  *cell = {year, month, day, 0, 0, 0};
  return true;
}

// An amount in the register's form (digits, a point, at most two decimals) as a number; false
// for any other text, which stays text.
bool AmountCell(const QString& text, double* number) {
  if (text.isEmpty()) return false;
  qint64 cents = 0;
  // Stays -1 until the point is seen, then counts the digits after it. A second point or a third
  // decimal makes the value text.
  int decimals = -1;
  for (const QChar c : text) {
    if (c == QLatin1Char('.')) {
      if (decimals >= 0) return false;
      decimals = 0;
      continue;
    }
    const int digit = Digit(c);
    // The bound is tested before each step, so cents ends near 10^15 at most and the scaling below
    // can't overflow.
    if (digit < 0 || decimals >= 2 || cents > 100'000'000'000'000LL) return false;
    cents = cents * 10 + digit;
    if (decimals >= 0) ++decimals;
  }
  // Pads to two decimals: "12.5" arrives as 125 and becomes 1250, "12" becomes 1200.
  for (int d = std::max(decimals, 0); d < 2; ++d) cents *= 10;
  *number = double(cents) / 100.0;
  return true;
}

// An asset number of digits only as a number; false for any other text, which stays text.
bool WholeNumberCell(const QString& text, double* number) {
  // Up to 15 digits a double holds a whole number exactly, and spreadsheets keep no more than
  // that.
  if (text.isEmpty() || text.size() > 15) return false;
  for (const QChar c : text) {
    if (Digit(c) < 0) return false;
  }
  *number = double(text.toLongLong());
  return true;
}

// Writes to the temporary path only; the caller renames the file on success and removes it
// otherwise.
ExportResult WriteXlsx(store::Query& query, const ExportRequest& request, const QString& temporary,
                       const std::function<bool(int)>& progress) {
  ExportResult result;
  const QList<SheetField>& fields = ExportFields();
  const QList<int> positions = Positions(query, fields);
  const QByteArray fileName = QFile::encodeName(temporary);
  // The library's working files go in the target's folder. The byte arrays here are named
  // variables because the option and property structs hold bare pointers into them.
  const QByteArray tmpdir = QFile::encodeName(QFileInfo(request.path).absolutePath());
  lxw_workbook_options options{};
  // In this mode cells must be written in row order, since a finished row can't be revisited;
  // hence the captions come first.
  options.constant_memory = LXW_TRUE;  // rows go straight to disk, so 100,000 assets stay small
  options.tmpdir = const_cast<char*>(tmpdir.constData());
  lxw_workbook* book = workbook_new_opt(fileName.constData(), &options);
  if (!book) return result;

  const QByteArray society = request.societyName.toUtf8();
  const QByteArray title = (request.societyName + QStringLiteral(" - Asset/Items")).toUtf8();
  const QByteArray comments =
      (QStringLiteral("Exported ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))
          .toUtf8();
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>(title.constData());
  properties.author = const_cast<char*>(society.constData());
  properties.company = const_cast<char*>(society.constData());
  properties.comments = const_cast<char*>(comments.constData());
  properties.created = QDateTime::currentSecsSinceEpoch();
  workbook_set_properties(book, &properties);

  // The book owns its sheets and formats, and workbook_close frees them. A sheet name may not
  // contain a slash, unlike the title above.
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Asset Items");
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* money = workbook_add_format(book);
  format_set_num_format(money, "0.00");
  lxw_format* day = workbook_add_format(book);
  format_set_num_format(day, "dd/mm/yyyy");

  for (qsizetype c = 0; c < fields.size(); ++c) {
    const auto col = lxw_col_t(c);
    worksheet_set_column(sheet, col, col, ColumnWidth(fields[c]), nullptr);
    worksheet_write_string(sheet, 0, col, fields[c].caption.toUtf8().constData(), bold);
  }
  worksheet_freeze_panes(sheet, 1, 0);

  lxw_row_t row = 0;
  while (query.Next()) {
    ++row;
    for (qsizetype c = 0; c < fields.size(); ++c) {
      if (positions[c] < 0) continue;
      const QString text = query.Text(positions[c]);
      // No cell is written for an empty value, so it counts as blank.
      if (text.isEmpty()) continue;
      const auto col = lxw_col_t(c);
      lxw_datetime date;
      double number = 0;
      const store::ColumnKind kind = fields[c].kind;
      // Each kind is paired with its conversion, so a value that doesn't convert falls through to
      // the text cell: "12.50" becomes a number, "n/a" stays as typed.
      if (kind == store::ColumnKind::Amount && AmountCell(text, &number)) {
        worksheet_write_number(sheet, row, col, number, money);
      } else if (kind == store::ColumnKind::Number && WholeNumberCell(text, &number)) {
        worksheet_write_number(sheet, row, col, number, nullptr);  // sorts 1, 2, 10, not 1, 10, 2
      } else if (kind == store::ColumnKind::Date && DateCell(text, &date)) {
        worksheet_write_datetime(sheet, row, col, &date, day);
      } else {
        // A string cell is never run as a formula, so text needs no guard here.
        worksheet_write_string(sheet, row, col, text.toUtf8().constData(), nullptr);
      }
    }
    if (++result.rows % kProgressEvery == 0 && !progress(result.rows)) {
      // Breaks out instead of returning, because the book still has to be closed to release its
      // memory and working files.
      result.cancelled = true;
      break;
    }
  }
  // row is now the last row written, or 0 when there were no assets and the filter covers the
  // captions alone.
  worksheet_autofilter(sheet, 0, 0, row, lxw_col_t(fields.size() - 1));
  const bool closed = workbook_close(book) == LXW_NO_ERROR;
  result.ok = closed && !result.cancelled && !query.Failed();
  return result;
}

}  // namespace

QString GuardFormula(const QString& value) {
  return StartsFormula(value) ? QLatin1Char('\'') + value : value;
}

QString CsvField(const QString& value) {
  QString field;
  AppendCsvField(field, value);
  return field;
}

QString CsvRecord(const QStringList& fields) {
  QString record;
  AppendCsvRecord(record, fields);
  return record;
}

// Builds the whole text in memory before writing, so it suits short lists; an existing file is
// replaced only if the commit succeeds.
bool WriteCsvFile(const QString& path, const QList<QStringList>& records) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write("\xEF\xBB\xBF");
  QString text;
  for (const QStringList& record : records) AppendCsvRecord(text, record);
  file.write(text.toUtf8());
  return file.commit();
}

ExportResult ExportAssets(store::Database& db, const ExportRequest& request,
                          const std::function<bool(int)>& progress) {
  store::Query query(db, request.sql, request.params);
  // A query that can't be opened ends here, before any file is touched.
  if (!query.Ok()) return {};
  if (request.type == SheetType::Csv) return WriteCsv(query, request, progress);
  const QString temporary = TemporaryPath(request.path);
  ExportResult result = WriteXlsx(query, request, temporary, progress);
  if (result.ok) result.ok = Rename(temporary, request.path);
  // Covers a failed write, a cancel and a failed rename alike; if the file was never created, the
  // call does nothing.
  if (!result.ok) QFile::remove(temporary);
  return result;
}

}  // namespace exchange
