// libFuzzer target: any bytes as the help file, its headings read and the file cut into every
// subject's text as the help view does.

#include <QCoreApplication>
#include <cstdint>

#include "help/help_subjects.h"
#include "help/help_view.h"
#include "store/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QStringList lines = store::SplitLines(
      store::DecodeText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
  if (help::HeadingSubjects(lines).size() > lines.size()) abort();
  for (const QString& subject : help::HelpSubjects()) {
    const QStringList text = help::SubjectLines(lines, subject);
    if (text.size() > lines.size()) abort();
  }
  return 0;
}
