#pragma once
// A printed PDF read back with poppler's `pdftotext -bbox`: its pages and every word with its
// box, in points from the top-left corner of the page.

#include <QList>
#include <QString>
#include <QStringList>

namespace testing_support {

struct PrintedWord {
  int page = 0;  // from 1
  QString text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PrintedPdf {
  bool ok = false;  // pdftotext ran and read the file
  int pages = 0;
  QList<PrintedWord> words;

  // The words of `page` grouped into lines (words whose tops lie within 2 points), top to
  // bottom, each line's words left to right joined by one blank.
  QStringList Lines(int page) const;
  // The first word equal to `text`, or nullptr.
  const PrintedWord* Find(const QString& text) const;
};

PrintedPdf ReadPrintedPdf(const QString& path);

}  // namespace testing_support
