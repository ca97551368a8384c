#include "records/amount.h"

namespace records {

std::optional<QString> AmountAsStored(const QString& text) {
  for (const QChar c : text) {
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-')) {
      return std::nullopt;
    }
  }
  // A negative amount passes as it is typed.
  if (text.startsWith(QLatin1Char('-'))) return text;
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  if (text.contains(QLatin1Char('-')) || text.count(QLatin1Char('.')) > 1 ||
      (point >= 0 && text.size() - point - 1 > 2)) {
    return std::nullopt;
  }
  qsizetype first = 0;
  while (first < text.size() && text[first] == QLatin1Char('0')) ++first;
  const QString rest = text.mid(first);
  const qsizetype restPoint = rest.indexOf(QLatin1Char('.'));
  if (rest.isEmpty()) return QStringLiteral("0.00");
  if (restPoint < 0) return rest + QStringLiteral(".00");
  if (rest.size() == 1) return QStringLiteral(".00");  // only a point
  const qsizetype decimals = rest.size() - restPoint - 1;
  QString normal = rest + QString(2 - decimals, QLatin1Char('0'));
  if (restPoint == 0) normal.prepend(QLatin1Char('0'));
  return normal;
}

bool ExceedsLargestAmount(const QString& stored) {
  // No leading zeros and two decimals: above the largest exactly when more than seven digits
  // stand before the point.
  const qsizetype point = stored.indexOf(QLatin1Char('.'));
  return (point < 0 ? stored.size() : point) > 7;
}

}  // namespace records
