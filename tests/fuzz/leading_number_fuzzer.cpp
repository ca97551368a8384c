// libFuzzer target: any bytes as a money text, read by the values listing's leading-number
// reader and by the regular expression it replaced; the two must give the same number (the same
// bits, so that a sign of zero or an infinity counts too).

#include <QtGlobal>
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "leading_number_reference.h"
#include "listings/listing_rows.h"

namespace {

bool Same(double a, double b) {
  if (a != a && b != b) return true;  // both not a number
  return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto* bytes = reinterpret_cast<const char*>(data);
  // As stored text (UTF-8, as SQLite gives it) and as raw UTF-16 units, broken pairs and all.
  const QString texts[] = {
      QString::fromUtf8(bytes, qsizetype(size)),
      QString(reinterpret_cast<const QChar*>(data), qsizetype(size / sizeof(QChar))),
  };
  for (const QString& text : texts) {
    if (!Same(listings::LeadingNumber(text), testing_support::ReferenceLeadingNumber(text))) {
      abort();
    }
  }
  return 0;
}
