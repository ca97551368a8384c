#include "exchange/csv_reader.h"

#include <QStringDecoder>
#include <algorithm>

namespace exchange {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; the five unused codes stay as they are.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeWindows1252(const QByteArray& bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
  }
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

QList<QStringList> ParseCsv(const QString& text, QChar separator, int* unclosedRow,
                            SheetError* refused, int* refusedRow) {
  QList<QStringList> records;
  QStringList record;
  const QChar* const begin = text.constData();
  const QChar* const end = begin + text.size();
  const QChar* p = begin;
  const QChar quote = QLatin1Char('"'), cr = QLatin1Char('\r'), lf = QLatin1Char('\n');
  if (unclosedRow) *unclosedRow = 0;
  const auto endsField = [&](QChar c) { return c == separator || c == cr || c == lf; };
  if (refused) *refused = SheetError::None;
  // Whether a cap stops the reading here.
  const auto stop = [&](bool beyond, SheetError error) {
    if (!refused || !beyond) return false;
    *refused = error;
    if (refusedRow) *refusedRow = int(records.size()) + 1;
    return true;
  };
  // One field per pass, from p; afterwards p stands on its separator, line end or the end.
  while (p < end) {
    QString field;
    if (*p == quote) {
      // Quoted: copied in runs up to each quote; a doubled quote is one quote.
      const int openedIn = int(records.size()) + 1;
      ++p;
      for (;;) {
        const QChar* run = p;
        while (p < end && *p != quote) ++p;
        if (stop(field.size() + (p - run) > kLongestCell, SheetError::CellTooLong)) return records;
        field.append(run, p - run);
        if (p == end) {
          if (unclosedRow) *unclosedRow = openedIn;
          record << field;
          records << record;
          return records;
        }
        ++p;  // the quote
        if (p < end && *p == quote) {
          field += quote;
          ++p;
          continue;
        }
        break;
      }
      // Whatever follows the closing quote up to the separator belongs to the field as well.
      const QChar* run = p;
      while (p < end && !endsField(*p)) ++p;
      if (stop(field.size() + (p - run) > kLongestCell, SheetError::CellTooLong)) return records;
      field.append(run, p - run);
    } else {
      // Unquoted: one slice; a quote inside is a character as any.
      const QChar* run = p;
      while (p < end && !endsField(*p)) ++p;
      if (stop(p - run > kLongestCell, SheetError::CellTooLong)) return records;
      field = QString(run, p - run);
    }
    record << field;
    if (stop(record.size() > kMostColumns, SheetError::TooManyColumns)) return records;
    if (p == end) break;
    if (*p == separator) {
      ++p;
      if (p == end) record << QString();  // a separator last of all ends in an empty field
      continue;
    }
    // A line end: CR LF, LF or a lone CR.
    if (*p == cr && p + 1 < end && p[1] == lf) ++p;
    ++p;
    const qsizetype width = record.size();
    records << std::move(record);
    record = QStringList();
    record.reserve(width);
  }
  if (!record.isEmpty()) records << record;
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

CsvSheet ReadCsv(const QByteArray& bytes) {
  CsvSheet sheet;
  if (bytes.size() > kLargestSheetBytes) {
    sheet.error = SheetError::TooLarge;
    return sheet;
  }
  const QString text = DecodeSheetBytes(bytes, &sheet.encoding);
  if (IsBlankText(text)) {
    sheet.error = SheetError::Empty;
    return sheet;
  }
  if (HasControlCharacters(text)) {
    sheet.error = SheetError::NotText;
    return sheet;
  }
  sheet.separator = DetectSeparator(text);
  int unclosed = 0;
  SheetError refused = SheetError::None;
  int refusedRow = 0;
  QList<QStringList> records = ParseCsv(text, sheet.separator, &unclosed, &refused, &refusedRow);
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
