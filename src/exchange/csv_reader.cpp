#include "exchange/csv_reader.h"

#include <sys/stat.h>

#include <QFile>
#include <QStringDecoder>
#include <algorithm>

#include "backup/sha256.h"

namespace exchange {
namespace {

// The first characters of a sheet its separator is told from.
constexpr qsizetype kSeparatorSample = qsizetype(64) * 1024;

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

// Blanks and line ends only; control characters other than those. Both are ASCII, so either
// form of the text is read unit by unit.
char16_t CodeOf(QChar c) {
  return c.unicode();
}
char16_t CodeOf(char c) {
  return static_cast<unsigned char>(c);
}

template <class Text>
bool IsBlankText(const Text& text) {
  return std::all_of(text.begin(), text.end(), [](auto c) {
    const char16_t u = CodeOf(c);
    return u == ' ' || u == '\t' || u == '\r' || u == '\n';
  });
}

template <class Text>
bool HasControlCharacters(const Text& text) {
  return std::any_of(text.begin(), text.end(), [](auto c) {
    const char16_t u = CodeOf(c);
    return u < 0x20 && u != '\t' && u != '\r' && u != '\n';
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

// The cut works over a sheet's text in memory in either of two forms: QString, or UTF-8 (the
// form an opened sheet keeps, a byte a character for most sheets). Separators, quotes and line
// ends are the same single units in both.
template <class Char>
constexpr Char Unit(char c) {
  if constexpr (std::is_same_v<Char, QChar>) {
    return QLatin1Char(c);
  } else {
    return c;
  }
}

// The length in UTF-16 units, which the cap on a cell counts, of a run of text.
qsizetype Units(const QChar*, qsizetype n) {
  return n;
}
qsizetype Units(const char* run, qsizetype n) {
  qsizetype units = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(run[i]);
    units += (b & 0xC0) != 0x80 ? 1 : 0;  // each character's first byte
    units += b >= 0xF0 ? 1 : 0;           // beyond the first plane, two units
  }
  return units;
}

QString TextOf(const QChar* run, qsizetype n) {
  return QString(run, n);
}
QString TextOf(const char* run, qsizetype n) {
  return QString::fromUtf8(run, n);
}

// Whether a run is blanks only, as QString::trimmed() takes them away.
bool AllSpace(const QChar* run, qsizetype n) {
  return std::all_of(run, run + n, [](QChar c) { return c.isSpace(); });
}
bool AllSpace(const char* run, qsizetype n) {
  for (qsizetype i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(run[i]);
    if (b >= 0x80) {
      const QString rest = QString::fromUtf8(run + i, n - i);
      return AllSpace(rest.constData(), rest.size());
    }
    if (b != ' ' && (b < '\t' || b > '\r')) return false;
  }
  return true;
}

// A field's text as it is cut, kept.
template <class Char>
struct KeptField {
  QString text;
  qsizetype Size() const { return text.size(); }
  void Append(const Char* run, qsizetype n) { text += TextOf(run, n); }
  void Set(const Char* run, qsizetype n) { text = TextOf(run, n); }
};
struct KeptRecord {
  QStringList* fields;
  void Clear() { fields->clear(); }
  template <class Field>
  void Add(Field&& field) {
    *fields << std::move(field.text);
  }
  qsizetype Size() const { return fields->size(); }
};

// Only what is asked of a field when the rows are counted: its length and whether it is blank,
// nothing copied.
template <class Char>
struct MeasuredField {
  qsizetype size = 0;
  bool blank = true;
  qsizetype Size() const { return size; }
  void Append(const Char* run, qsizetype n) {
    size += Units(run, n);
    blank = blank && AllSpace(run, n);
  }
  void Set(const Char* run, qsizetype n) { Append(run, n); }
};
struct MeasuredRecord {
  qsizetype fields = 0;
  bool blank = true;
  void Clear() { *this = MeasuredRecord(); }
  template <class Field>
  void Add(Field&& field) {
    ++fields;
    blank = blank && field.blank;
  }
  qsizetype Size() const { return fields; }
};

// The one cut of a record of `text`, `size` units long, into kept or measured fields.
template <class Field, class Char, class Record>
bool CutRecord(const Char* const begin, qsizetype size, qsizetype* at, Char separator,
               Record& record, bool* unclosed, SheetError* refused) {
  const Char* const end = begin + size;
  const Char* p = begin + *at;
  const Char quote = Unit<Char>('"'), cr = Unit<Char>('\r'), lf = Unit<Char>('\n');
  record.Clear();
  *unclosed = false;
  if (refused) *refused = SheetError::None;
  if (p >= end) return false;
  const auto endsField = [&](Char c) { return c == separator || c == cr || c == lf; };
  // Whether a cap stops the cut here, before the cell is copied; the rest of the text is left.
  const auto stop = [&](bool beyond, SheetError error) {
    if (!refused || !beyond) return false;
    *refused = error;
    *at = size;
    return true;
  };
  // Whether a run added to a field would make it longer than a cell may be.
  const auto tooLong = [&](const Field& field, const Char* run, qsizetype n) {
    return field.Size() + n > kLongestCell && field.Size() + Units(run, n) > kLongestCell;
  };
  // One field per pass, from p; afterwards p stands on its separator, line end or the end.
  for (;;) {
    Field field;
    if (*p == quote) {
      // Quoted: copied in runs up to each quote; a doubled quote is one quote.
      ++p;
      for (;;) {
        const Char* run = p;
        while (p < end && *p != quote) ++p;
        if (stop(tooLong(field, run, p - run), SheetError::CellTooLong)) return true;
        field.Append(run, p - run);
        if (p == end) {
          *unclosed = true;
          record.Add(std::move(field));
          *at = size;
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
      const Char* run = p;
      while (p < end && !endsField(*p)) ++p;
      if (stop(tooLong(field, run, p - run), SheetError::CellTooLong)) return true;
      field.Append(run, p - run);
    } else {
      // Unquoted: one slice; a quote inside is a character as any.
      const Char* run = p;
      while (p < end && !endsField(*p)) ++p;
      if (stop(tooLong(field, run, p - run), SheetError::CellTooLong)) return true;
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

// The record of an opened sheet's UTF-8 text that begins at `*at`.
bool NextUtf8Record(const QByteArray& text, qsizetype* at, QChar separator, QStringList* record,
                    bool* unclosed) {
  KeptRecord kept{record};
  return CutRecord<KeptField<char>>(text.constData(), text.size(), at, char(separator.unicode()),
                                    kept, unclosed, nullptr);
}

}  // namespace

bool NextRecord(const QString& text, qsizetype* at, QChar separator, QStringList* record,
                bool* unclosed, SheetError* refused) {
  KeptRecord kept{record};
  return CutRecord<KeptField<QChar>>(text.constData(), text.size(), at, separator, kept, unclosed,
                                     refused);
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
  constexpr qsizetype kSampleChars = kSeparatorSample;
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
bool Readable(const QByteArray& bytes, CsvSheet& sheet, QString& text) {
  if (bytes.size() > kLargestSheetBytes) {
    sheet.error = SheetError::TooLarge;
    return false;
  }
  text = DecodeSheetBytes(bytes, &sheet.encoding);
  if (IsBlankText(text)) {
    sheet.error = SheetError::Empty;
  } else if (HasControlCharacters(text)) {
    sheet.error = SheetError::NotText;
  }
  if (sheet.error != SheetError::None) return false;
  sheet.separator = DetectSeparator(text);
  return true;
}

}  // namespace

qsizetype RowCount(const CsvSheet& sheet) {
  return sheet.rows.isEmpty() ? sheet.rowStarts.size() : sheet.rows.size();
}

QStringList RowAt(const CsvSheet& sheet, qsizetype r) {
  if (!sheet.rows.isEmpty()) return sheet.rows.value(r);
  QStringList record;
  record.reserve(sheet.header.size());
  qsizetype at = sheet.rowStarts.value(r, sheet.text.size());
  bool unclosed = false;
  NextUtf8Record(sheet.text, &at, sheet.separator, &record, &unclosed);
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
  // The first characters are enough to tell the separator: no more than four bytes each.
  sheet.separator = DetectSeparator(QString::fromUtf8(sheet.text.left(4 * kSeparatorSample)));
  qsizetype at = 0;
  int row = 0;
  // The rows are measured, not cut into fields: only the header is kept here.
  MeasuredRecord record;
  bool unclosed = false;
  SheetError refused = SheetError::None;
  for (qsizetype start = at;
       CutRecord<MeasuredField<char>>(sheet.text.constData(), sheet.text.size(), &at,
                                      char(sheet.separator.unicode()), record, &unclosed, &refused);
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
      NextUtf8Record(sheet.text, &headerAt, sheet.separator, &sheet.header, &unclosed);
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

// Where the text before it can be cut from what follows without splitting a UTF-8 sequence:
// just before the last byte below 0x80 at or after `from`; `from` when there is none.
qsizetype CutBeforeAscii(const QByteArray& bytes, qsizetype from) {
  for (qsizetype i = bytes.size() - 1; i > from; --i) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) return i;
  }
  return from;
}

// Bytes of another form made UTF-8 a piece at a time, each piece cut where no character is
// split, so that the bytes, the UTF-8 and one piece are all that is held at once.
template <class Decode>
QByteArray ToUtf8(const QByteArray& bytes, Decode decode) {
  QByteArray utf8;
  utf8.reserve(bytes.size() + bytes.size() / 8);
  for (qsizetype at = 0; at < bytes.size();) {
    qsizetype end = std::min<qsizetype>(bytes.size(), at + kBlock);
    if (end < bytes.size()) {
      for (qsizetype i = end; i > at; --i) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
          end = i;
          break;
        }
      }
    }
    utf8 += decode(QByteArrayView(bytes).sliced(at, end - at)).toUtf8();
    at = end;
  }
  return utf8;
}

}  // namespace

CsvSheet OpenCsv(const QByteArray& bytes) {
  CsvSheet sheet;
  if (bytes.size() > kLargestSheetBytes) {
    sheet.error = SheetError::TooLarge;
    return sheet;
  }
  sheet.text = DecodeSheetBytes(bytes, &sheet.encoding).toUtf8();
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
  // One read, a block at a time into one buffer: the digest, the encoding as DecodeSheetBytes
  // finds it, and the text as UTF-8. Bytes already UTF-8 are kept as they are; others are made
  // UTF-8 afterwards, or as they come for UTF-16.
  backup::Sha256 hash;
  const QByteArray head = file.peek(3);
  const bool utf16 = head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF");
  const bool bom8 = head.startsWith("\xEF\xBB\xBF");
  bool utf8 = true;
  qsizetype checkedTo = 0;  // the bytes of the text found to be UTF-8
  QStringDecoder wide(head.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                  : QStringConverter::Utf16BE);
  QString held;  // a surrogate whose pair is in the next block
  sheet.text.reserve(utf16 ? file.size() / 2 : file.size());
  QByteArray buffer(kBlock, Qt::Uninitialized);
  // The largest sheet and one byte, however the file grows while it is read.
  qint64 length = 0;
  for (;;) {
    const qint64 got = file.read(buffer.data(), std::min(kBlock, kLargestSheetBytes + 1 - length));
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    QByteArrayView block(buffer.constData(), got);
    hash.Add(block);
    // The byte-order mark is no part of the text.
    const qint64 mark = utf16 ? 2 : bom8 ? 3 : 0;
    if (length < mark) block = block.sliced(std::min<qint64>(got, mark - length));
    length += got;
    if (utf16) {
      QString decoded = held + QString(wide.decode(block));
      held.clear();
      if (!decoded.isEmpty() && decoded.back().isHighSurrogate()) {
        held = decoded.back();
        decoded.chop(1);
      }
      sheet.text += decoded.toUtf8();
      continue;
    }
    sheet.text.append(block);
    if (utf8) {
      const qsizetype cut = CutBeforeAscii(sheet.text, checkedTo);
      utf8 = QByteArrayView(sheet.text).sliced(checkedTo, cut - checkedTo).isValidUtf8();
      checkedTo = cut;
    }
  }
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  if (length > kLargestSheetBytes) {
    sheet.text.clear();
    sheet.error = SheetError::TooLarge;
    return sheet;
  }
  if (sha256) *sha256 = hash.Hex();
  sheet.text += held.toUtf8();
  if (!utf16 && utf8) utf8 = QByteArrayView(sheet.text).sliced(checkedTo).isValidUtf8();
  if (utf16) {
    sheet.encoding = QStringLiteral("UTF-16");
  } else if (bom8) {
    sheet.encoding = QStringLiteral("UTF-8 with byte-order mark");
    // Said to be UTF-8: what is not is replaced, as decoding does.
    if (!utf8) {
      sheet.text =
          ToUtf8(sheet.text, [](QByteArrayView bytes) { return QString::fromUtf8(bytes); });
    }
  } else if (utf8) {
    sheet.encoding = QStringLiteral("UTF-8");
  } else {
    sheet.encoding = QStringLiteral("Windows-1252");
    sheet.text = ToUtf8(sheet.text, [](QByteArrayView bytes) {
      QString text;
      AppendWindows1252(text, bytes);
      return text;
    });
  }
  IndexRows(sheet);
  return sheet;
}

CsvSheet ReadCsv(const QByteArray& bytes) {
  CsvSheet sheet;
  QString text;
  if (!Readable(bytes, sheet, text)) return sheet;
  int unclosed = 0;
  SheetError refused = SheetError::None;
  int refusedRow = 0;
  QList<QStringList> records = ParseCsv(text, sheet.separator, &unclosed, &refused, &refusedRow);
  text.clear();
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
