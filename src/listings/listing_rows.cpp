#include "listings/listing_rows.h"

#include <QRegularExpression>

namespace listings {
namespace {

// A row's columns are counted in characters: a character outside the Basic Multilingual Plane
// (an emoji, some CJK) is two UTF-16 units but takes one place in the row.
int Characters(const QString& text) {
  int characters = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!(text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())) {
      ++characters;
    }
  }
  return characters;
}

}  // namespace

QString PadRight(const QString& text, int width) {
  const int characters = Characters(text);
  return characters >= width ? text : text + QString(width - characters, QLatin1Char(' '));
}

QString PadLeft(const QString& text, int width) {
  const int characters = Characters(text);
  return characters >= width ? text : QString(width - characters, QLatin1Char(' ')) + text;
}

QString TypeWord(const TypeFlags& flags, QString& held) {
  const QLatin1String yes("Y");
  if (flags.isNew == yes) held = QStringLiteral("New");
  if (flags.used == yes) held = QStringLiteral("Used");
  if (flags.gift == yes) held = QStringLiteral("Gift");
  if (flags.loan == yes) held = QStringLiteral("Loan");
  return held;
}

QString SelectionRow(const QString& assetNo, const QString& name, const QString& category,
                     const QString& typeWord, const QString& deleted) {
  return PadLeft(assetNo, 7) + QStringLiteral("     ") + PadRight(name, 44) +
         PadRight(category, 24) + PadRight(typeWord, 6) + deleted;
}

QStringList ListingRowPair(const ListingColumns& c, const QString& typeWord) {
  const QString picture = c.picture.isEmpty() ? QStringLiteral("No") : QStringLiteral("Yes");
  return {PadLeft(c.assetNo, 7) + QStringLiteral("  ") + PadRight(c.name, 44) +
              PadRight(c.dateIn, 12) + PadRight(typeWord, 6) + c.category,
          PadRight(c.sourced, 40) + PadRight(c.location, 43) + PadRight(picture, 5) + c.deleted};
}

QString FindResultRow(const QString& assetNo, const QString& name, const QString& location,
                      const QString& deleted) {
  return PadLeft(assetNo, 7) + QStringLiteral("   ") + PadRight(name, 42) + PadRight(location, 42) +
         deleted;
}

QString ValuesRow(const QString& assetNo, const QString& name, const QString& initialCost,
                  const QString& replacementCost, const QString& insuredValue,
                  const QString& typeWord) {
  return PadLeft(assetNo, 7) + QStringLiteral("  ") + PadRight(name, 42) +
         PadLeft(initialCost, 12) + QStringLiteral("  ") + PadLeft(replacementCost, 12) +
         QStringLiteral("  ") + PadLeft(insuredValue, 12) + QStringLiteral("  ") + typeWord;
}

QString ValuesTotalsLine(double initialCost, double replacementCost, double insuredValue) {
  const auto money = [](double total) { return QString::number(total, 'f', 2); };
  return QStringLiteral("Totals >>>>") + QString(39, QLatin1Char(' ')) +
         PadLeft(money(initialCost), 13) + PadLeft(money(replacementCost), 14) +
         PadLeft(money(insuredValue), 14);
}

double LeadingNumber(const QString& text) {
  // QString::toDouble reads the C locale's form whatever the desktop's language is.
  static const QRegularExpression number(
      QStringLiteral("^[ \\t]*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)"));
  const QRegularExpressionMatch match = number.match(text);
  return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

}  // namespace listings
