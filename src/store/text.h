#pragma once
// Small text conversions the program relies on everywhere.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace store {

// The toolkit's text-to-number conversion: leading blanks and tabs skipped, an optional sign,
// then decimal digits up to the first other character. No digits gives 0.
qint64 TextToInteger(const QString& text);

// Bytes from outside (a text file, a column written by another tool): UTF-8 when they are valid
// UTF-8, Latin-1 otherwise, so that no character turns into a replacement mark.
QString DecodeText(const QByteArray& bytes);

// Splits at CR, LF or CR LF. A final line ending does not start another line.
QStringList SplitLines(const QString& text);

// Removes blanks (spaces) at both ends, nothing else.
QString TrimBlanks(const QString& text);

}  // namespace store
