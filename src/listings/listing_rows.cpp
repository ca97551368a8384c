#include "listings/listing_rows.h"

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

namespace {

// Up to 15 digits a whole number is exact in a double, and so is every power of ten up to 10^22.
constexpr int kExactDigits = 15;
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// A text with a half of a UTF-16 pair on its own, anywhere in it. The reader was once a regular
// expression, which refuses such a text whole; it still counts 0.
bool HasBrokenPair(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0xD800 || c > 0xDFFF) continue;
    if (c >= 0xDC00 || i + 1 == text.size() || !QChar::isLowSurrogate(text[i + 1].unicode())) {
      return true;
    }
    ++i;
  }
  return false;
}

}  // namespace

double LeadingNumber(const QString& text) {
  // Blanks and tabs, a sign, digits with a point (or a point and digits), an exponent only
  // when digits follow its letter and sign.
  const QStringView view(text);
  const qsizetype size = view.size();
  const auto at = [&view, size](qsizetype i) { return i < size ? view[i].unicode() : u'\0'; };
  qsizetype i = 0;
  while (at(i) == u' ' || at(i) == u'\t') ++i;
  const qsizetype start = i;
  const bool negative = at(i) == u'-';
  if (at(i) == u'+' || at(i) == u'-') ++i;
  // The digits as a whole number, while it stays exact, and how many stand after the point.
  quint64 mantissa = 0;
  int digits = 0, decimals = 0;
  const auto take = [&](bool afterPoint) {
    while (IsDigit(at(i))) {
      mantissa = mantissa * 10 + (at(i) - u'0');
      if (mantissa != 0) ++digits;
      if (afterPoint && decimals <= kExactDigits) ++decimals;
      if (digits > kExactDigits) digits = kExactDigits + 1;  // no overflow of the count
      ++i;
    }
  };
  if (IsDigit(at(i))) {
    take(false);
    if (at(i) == u'.') ++i;
  } else if (at(i) == u'.' && IsDigit(at(i + 1))) {
    ++i;
  } else {
    return 0.0;
  }
  take(true);
  bool exponent = false;
  if (at(i) == u'e' || at(i) == u'E') {
    qsizetype end = i + 1;
    if (at(end) == u'+' || at(end) == u'-') ++end;
    if (IsDigit(at(end))) {
      while (IsDigit(at(end))) ++end;
      i = end;
      exponent = true;
    }
  }
  if (HasBrokenPair(view.sliced(i))) return 0.0;
  // A money text has a few digits and no exponent: its whole number and the power of ten are
  // both exact in a double, so one division gives the correctly rounded value, the very one
  // toDouble gives.
  if (!exponent && digits <= kExactDigits && decimals <= kExactDigits) {
    const double value = double(mantissa) / kPowersOfTen[decimals];
    return negative ? -value : value;
  }
  // toDouble reads the C locale's form whatever the desktop's language is.
  return view.sliced(start, i - start).toDouble();
}

}  // namespace listings
