#pragma once
// The values listing's first reader of the leading number of a money text, a regular
// expression, kept as the reference that the hand-written reader must agree with on every text.

#include <QRegularExpression>
#include <QString>

namespace testing_support {

inline double ReferenceLeadingNumber(const QString& text) {
  static const QRegularExpression number(
      QStringLiteral("^[ \\t]*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)"));
  const QRegularExpressionMatch match = number.match(text);
  return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

}  // namespace testing_support
