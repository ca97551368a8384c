/*
 * Plain functions with no shared state scan or decode one text each, and answer malformed input
 * with a best-effort value instead of an error.
 */
#include "store/text.h"

#include <QStringDecoder>

namespace store {

qint64 TextToInteger(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }
  qint64 value = 0;
  for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
    // Up to 922337203685477579, ten times the value plus a digit 9 still fits; above it, the
    // digits read so far are the result.
    if (value > (INT64_MAX - 9) / 10) break;  // stop before overflowing; such texts are nonsense
    value = value * 10 + (text[i].unicode() - '0');
  }
  return negative ? -value : value;
}

QString DecodeText(const QByteArray& bytes) {
  // Most texts are plain ASCII, which reads the same either way; only the rest needs a decoder.
  bool ascii = true;
  for (const char c : bytes) {
    // Where char is signed, bytes from 0x80 up are negative and would pass as ASCII without the
    // cast.
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) return QString::fromLatin1(bytes);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  // One bad sequence sends the whole text to Latin-1: C3 A9 reads as é here, E9 before a blank
  // does below.
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes);
}

QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines << text.mid(start, i - start);
    // Steps over the LF of a CR LF pair, so "a\r\n\nb" gives "a", "" and "b".
    if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < text.size()) lines << text.mid(start);
  return lines;
}

QString TrimBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text[begin] == QLatin1Char(' ')) ++begin;
  while (end > begin && text[end - 1] == QLatin1Char(' ')) --end;
  return text.mid(begin, end - begin);
}

}  // namespace store
