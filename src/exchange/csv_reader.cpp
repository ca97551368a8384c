#include "exchange/csv_reader.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>

namespace exchange {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; the five unused codes stay as they are.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendWindows1252(QString& text, QByteArrayView bytes) {
  const qsizetype at = text.size();
  text.resize(at + bytes.size());
  QChar* out = text.data() + at;
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
  }
}

QString DecodeWindows1252(const QByteArray& bytes) {
  QString text;
  AppendWindows1252(text, bytes);
  return text;
}

bool IsBlankText(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
  });
}

bool HasControlCharacters(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) {
    return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r') &&
           c != QLatin1Char('\n');
  });
}

bool IsBlankRecord(const QStringList& record) {
  return std::all_of(record.begin(), record.end(),
                     [](const QString& field) { return field.trimmed().isEmpty(); });
}

}  // namespace

QString DecodeSheetBytes(const QByteArray& bytes, QString* encoding) {
  const auto set = [encoding](const char* name) {
    if (encoding) *encoding = QLatin1String(name);
  };
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
    set("UTF-16");
    const bool little = bytes.startsWith("\xFF\xFE");
    QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return decoder.decode(bytes.mid(2));
  }
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    set("UTF-8 with byte-order mark");
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes.mid(3));
  }
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (!decoder.hasError()) {
    set("UTF-8");
    return text;
  }
  set("Windows-1252");
  return DecodeWindows1252(bytes);
}

namespace {

// A field's text as it is cut, kept.
struct KeptField {
  QString text;
  qsizetype Size() const { return text.size(); }
  void Append(const QChar* run, qsizetype n) { text.append(run, n); }
  void Set(const QChar* run, qsizetype n) { text = QString(run, n); }
};
struct KeptRecord {
  QStringList* fields;
  void Clear() { fields->clear(); }
  void Add(KeptField&& field) { *fields << std::move(field.text); }
  qsizetype Size() const { return fields->size(); }
};

// Only what is asked of a field when the rows are counted: its length and whether it is blank,
// nothing copied.
struct MeasuredField {
  qsizetype size = 0;
  bool blank = true;
  qsizetype Size() const { return size; }
  void Append(const QChar* run, qsizetype n) {
    size += n;
    for (qsizetype i = 0; blank && i < n; ++i) blank = run[i].isSpace();
  }
  void Set(const QChar* run, qsizetype n) { Append(run, n); }
};
struct MeasuredRecord {
  qsizetype fields = 0;
  bool blank = true;
  void Clear() { *this = MeasuredRecord(); }
  void Add(MeasuredField&& field) {
    ++fields;
    blank = blank && field.blank;
  }
  qsizetype Size() const { return fields; }
};

// The one cut of a record, into kept or measured fields.
template <class Field, class Record>
bool CutRecord(const QString& text, qsizetype* at, QChar separator, Record& record, bool* unclosed,
               SheetError* refused) {
  const QChar* const begin = text.constData();
  const QChar* const end = begin + text.size();
  const QChar* p = begin + *at;
  const QChar quote = QLatin1Char('"'), cr = QLatin1Char('\r'), lf = QLatin1Char('\n');
  record.Clear();
  *unclosed = false;
  if (refused) *refused = SheetError::None;
  if (p >= end) return false;
  const auto endsField = [&](QChar c) { return c == separator || c == cr || c == lf; };
  // Whether a cap stops the cut here, before the cell is copied; the rest of the text is left.
  const auto stop = [&](bool beyond, SheetError error) {
    if (!refused || !beyond) return false;
    *refused = error;
    *at = text.size();
    return true;
  };
  // One field per pass, from p; afterwards p stands on its separator, line end or the end.
  for (;;) {
    Field field;
    if (*p == quote) {
      // Quoted: copied in runs up to each quote; a doubled quote is one quote.
      ++p;
      for (;;) {
        const QChar* run = p;
        while (p < end && *p != quote) ++p;
        if (stop(field.Size() + (p - run) > kLongestCell, SheetError::CellTooLong)) return true;
        field.Append(run, p - run);
        if (p == end) {
          *unclosed = true;
          record.Add(std::move(field));
          *at = text.size();
          return true;
        }
        ++p;  // the quote
        if (p < end && *p == quote) {
          field.Append(p, 1);
          ++p;
          continue;
        }
        break;
      }
      // Whatever follows the closing quote up to the separator belongs to the field as well.
      const QChar* run = p;
      while (p < end && !endsField(*p)) ++p;
      if (stop(field.Size() + (p - run) > kLongestCell, SheetError::CellTooLong)) return true;
      field.Append(run, p - run);
    } else {
      // Unquoted: one slice; a quote inside is a character as any.
      const QChar* run = p;
      while (p < end && !endsField(*p)) ++p;
      if (stop(p - run > kLongestCell, SheetError::CellTooLong)) return true;
      field.Set(run, p - run);
    }
    record.Add(std::move(field));
    if (stop(record.Size() > kMostColumns, SheetError::TooManyColumns)) return true;
    if (p == end) break;
    if (*p == separator) {
      ++p;
      if (p == end) {
        record.Add(Field());  // a separator last of all ends in an empty field
        break;
      }
      continue;
    }
    // A line end: CR LF, LF or a lone CR.
    if (*p == cr && p + 1 < end && p[1] == lf) ++p;
    ++p;
    break;
  }
  *at = p - begin;
  return true;
}

}  // namespace

bool NextRecord(const QString& text, qsizetype* at, QChar separator, QStringList* record,
                bool* unclosed, SheetError* refused) {
  KeptRecord kept{record};
  return CutRecord<KeptField>(text, at, separator, kept, unclosed, refused);
}

QList<QStringList> ParseCsv(const QString& text, QChar separator, int* unclosedRow,
                            SheetError* refused, int* refusedRow) {
  QList<QStringList> records;
  if (unclosedRow) *unclosedRow = 0;
  if (refused) *refused = SheetError::None;
  qsizetype at = 0;
  QStringList record;
  bool unclosed = false;
  SheetError cap = SheetError::None;
  while (NextRecord(text, &at, separator, &record, &unclosed, refused ? &cap : nullptr)) {
    if (cap != SheetError::None) {
      *refused = cap;
      if (refusedRow) *refusedRow = int(records.size()) + 1;
      break;
    }
    const qsizetype width = record.size();
    records << std::move(record);
    record = QStringList();
    record.reserve(width);
    if (unclosed) {
      if (unclosedRow) *unclosedRow = int(records.size());
      break;
    }
  }
  return records;
}

QChar DetectSeparator(const QString& text) {
  // The first records are enough; a quoted line break counts as it should.
  constexpr int kSampleChars = 64 * 1024;
  const QString sample = text.left(kSampleChars);
  QChar best = QLatin1Char(',');
  int bestScore = 0;
  for (const QChar candidate : {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')}) {
    QList<QStringList> records = ParseCsv(sample, candidate);
    if (records.size() > 1 && sample.size() == kSampleChars) records.removeLast();  // cut short
    if (records.isEmpty() || records.first().size() < 2) continue;
    const qsizetype width = records.first().size();
    int score = 0;
    for (const QStringList& record : records) score += record.size() == width ? 2 : 0;
    score += int(width);  // more fields in the header break ties
    if (score > bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  return best;
}

namespace {

// The checks every sheet passes before its records are cut: size, blank, control characters.
bool Readable(const QByteArray& bytes, CsvSheet& sheet) {
  if (bytes.size() > kLargestSheetBytes) {
    sheet.error = SheetError::TooLarge;
    return false;
  }
  sheet.text = DecodeSheetBytes(bytes, &sheet.encoding);
  if (IsBlankText(sheet.text)) {
    sheet.error = SheetError::Empty;
  } else if (HasControlCharacters(sheet.text)) {
    sheet.error = SheetError::NotText;
  }
  if (sheet.error != SheetError::None) {
    sheet.text.clear();
    return false;
  }
  sheet.separator = DetectSeparator(sheet.text);
  return true;
}

}  // namespace

qsizetype RowCount(const CsvSheet& sheet) {
  return sheet.rows.isEmpty() ? sheet.rowStarts.size() : sheet.rows.size();
}

QStringList RowAt(const CsvSheet& sheet, qsizetype r) {
  if (!sheet.rows.isEmpty()) return sheet.rows.value(r);
  QStringList record;
  qsizetype at = sheet.rowStarts.value(r, sheet.text.size());
  bool unclosed = false;
  NextRecord(sheet.text, &at, sheet.separator, &record, &unclosed);
  return record;
}

namespace {

// Blank, control characters, separator, then the header and where each row begins.
void IndexRows(CsvSheet& sheet) {
  if (IsBlankText(sheet.text)) {
    sheet.error = SheetError::Empty;
  } else if (HasControlCharacters(sheet.text)) {
    sheet.error = SheetError::NotText;
  }
  if (sheet.error != SheetError::None) {
    sheet.text.clear();
    return;
  }
  sheet.separator = DetectSeparator(sheet.text);
  qsizetype at = 0;
  int row = 0;
  // The rows are measured, not cut into fields: only the header is kept here.
  MeasuredRecord record;
  bool unclosed = false;
  SheetError refused = SheetError::None;
  for (qsizetype start = at;
       CutRecord<MeasuredField>(sheet.text, &at, sheet.separator, record, &unclosed, &refused);
       start = at) {
    ++row;
    if (refused != SheetError::None) {
      sheet.error = refused;
      sheet.errorRow = row;
      break;
    }
    if (unclosed) {
      sheet.error = SheetError::UnclosedQuote;
      sheet.errorRow = row;
      break;
    }
    if (record.blank) continue;
    if (sheet.header.isEmpty()) {
      qsizetype headerAt = start;
      NextRecord(sheet.text, &headerAt, sheet.separator, &sheet.header, &unclosed);
      continue;
    }
    sheet.rowStarts << start;
    sheet.rowNumbers << row;
  }
  if (sheet.error == SheetError::None && sheet.header.isEmpty()) sheet.error = SheetError::Empty;
  if (sheet.error != SheetError::None) {
    sheet.text.clear();
    sheet.rowStarts.clear();
    sheet.rowNumbers.clear();
  }
}

constexpr qint64 kBlock = 1 << 20;

// The next block of the file, cut just before a byte below 0x80 so that no UTF-8 sequence is
// split between two blocks; "" at the end. No more than `*budget` bytes in all are read.
QByteArray NextBlock(QFile& file, QByteArray& carry, qint64* budget) {
  QByteArray block = std::move(carry);
  carry = QByteArray();
  for (;;) {
    const QByteArray more = file.read(std::min(kBlock, *budget));
    *budget -= more.size();
    block += more;
    if (more.isEmpty()) return block;
    for (qsizetype i = block.size() - 1; i > 0; --i) {
      if (static_cast<unsigned char>(block[i]) < 0x80) {
        carry = block.mid(i);
        block.truncate(i);
        return block;
      }
    }
  }
}

}  // namespace

CsvSheet OpenCsv(const QByteArray& bytes) {
  CsvSheet sheet;
  if (bytes.size() > kLargestSheetBytes) {
    sheet.error = SheetError::TooLarge;
    return sheet;
  }
  sheet.text = DecodeSheetBytes(bytes, &sheet.encoding);
  IndexRows(sheet);
  return sheet;
}

std::optional<CsvSheet> OpenCsvFile(const QString& path, QByteArray* sha256) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  CsvSheet sheet;
  if (file.size() > kLargestSheetBytes) {
    sheet.error = SheetError::TooLarge;
    return sheet;
  }
  // First the digest and the encoding, as DecodeSheetBytes finds it, block by block.
  QCryptographicHash hash(QCryptographicHash::Sha256);
  const QByteArray head = file.peek(3);
  const bool utf16 = head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF");
  const bool bom8 = head.startsWith("\xEF\xBB\xBF");
  bool utf8 = true;
  QByteArray carry;
  // The largest sheet and one byte, however the file grows while it is read.
  qint64 budget = kLargestSheetBytes + 1;
  for (QByteArray block = NextBlock(file, carry, &budget); !block.isEmpty();
       block = NextBlock(file, carry, &budget)) {
    hash.addData(block);
    if (!utf16 && !bom8 && utf8) {
      QStringDecoder check(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
      const QString decoded = check.decode(block);  // decodes only when made a QString
      utf8 = !check.hasError();
    }
  }
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  const qint64 length = kLargestSheetBytes + 1 - budget;
  if (length > kLargestSheetBytes) {
    sheet.error = SheetError::TooLarge;
    return sheet;
  }
  if (sha256) *sha256 = hash.result().toHex();
  // Then the text, a block at a time.
  file.seek(0);
  if (utf16) {
    sheet.encoding = QStringLiteral("UTF-16");
    file.read(2);
    QStringDecoder decoder(head.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                       : QStringConverter::Utf16BE);
    sheet.text.reserve(length / 2);
    budget = length - 2;  // only the bytes the digest was taken of
    for (QByteArray block = file.read(std::min(kBlock, budget)); !block.isEmpty();
         block = file.read(std::min(kBlock, budget))) {
      budget -= block.size();
      sheet.text += decoder.decode(block);
    }
  } else {
    sheet.encoding = bom8   ? QStringLiteral("UTF-8 with byte-order mark")
                     : utf8 ? QStringLiteral("UTF-8")
                            : QStringLiteral("Windows-1252");
    if (bom8) file.read(3);
    sheet.text.reserve(length);
    carry.clear();
    budget = bom8 ? length - 3 : length;  // only the bytes the digest was taken of
    for (QByteArray block = NextBlock(file, carry, &budget); !block.isEmpty();
         block = NextBlock(file, carry, &budget)) {
      if (utf8 || bom8) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        sheet.text += decoder.decode(block);
      } else {
        AppendWindows1252(sheet.text, block);
      }
    }
  }
  IndexRows(sheet);
  return sheet;
}

CsvSheet ReadCsv(const QByteArray& bytes) {
  CsvSheet sheet;
  if (!Readable(bytes, sheet)) return sheet;
  int unclosed = 0;
  SheetError refused = SheetError::None;
  int refusedRow = 0;
  QList<QStringList> records =
      ParseCsv(sheet.text, sheet.separator, &unclosed, &refused, &refusedRow);
  sheet.text.clear();
  if (refused != SheetError::None) {
    sheet.error = refused;
    sheet.errorRow = refusedRow;
    return sheet;
  }
  if (unclosed > 0) {
    sheet.error = SheetError::UnclosedQuote;
    sheet.errorRow = unclosed;
    return sheet;
  }
  int row = 0;
  for (QStringList& record : records) {
    ++row;
    if (IsBlankRecord(record)) continue;
    if (sheet.header.isEmpty()) {
      sheet.header = std::move(record);
      continue;
    }
    sheet.rows << std::move(record);
    sheet.rowNumbers << row;
  }
  if (sheet.header.isEmpty()) sheet.error = SheetError::Empty;
  return sheet;
}

}  // namespace exchange
