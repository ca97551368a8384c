/*
 * Turns a PDF into text that can be checked, by running pdftotext and scanning its markup with one
 * regular expression. ReadPrintedPdf fills the page count and the words in the order found; Lines
 * and Find then work on that list alone. `ok` is set last, so a result without it holds no pages
 * or words.
 */
#include "support/printed_pdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace testing_support {
namespace {

QString Unescape(QString text) {
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
  text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
  // The ampersand goes last, so that "&amp;lt;" ends as the literal text "&lt;" and is not
  // unescaped a second time into "<".
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return text;
}

}  // namespace

PrintedPdf ReadPrintedPdf(const QString& path) {
  PrintedPdf pdf;
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                              QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    return pdf;
  }
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  // Page tags and words are matched in document order, so the page count reached when a word is
  // met is that word's page number.
  static const QRegularExpression tag(
      QStringLiteral("<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
                     "yMax=\"([-0-9.]+)\">([^<]*)</word>"));
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(0).startsWith(QStringLiteral("<page"))) {
      ++pdf.pages;
      continue;
    }
    pdf.words.append({pdf.pages, Unescape(m.captured(5)), m.captured(1).toDouble(),
                      m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
  }
  pdf.ok = true;
  return pdf;
}

QStringList PrintedPdf::Lines(int page) const {
  QList<PrintedWord> onPage;
  for (const PrintedWord& word : words) {
    if (word.page == page) onPage << word;
  }
  std::stable_sort(onPage.begin(), onPage.end(),
                   [](const PrintedWord& a, const PrintedWord& b) { return a.yMin < b.yMin; });
  QList<QList<PrintedWord>> lines;
  for (const PrintedWord& word : onPage) {
    // The distance is taken from the line's first word, so a line cannot creep downwards: tops at
    // 100, 101.5 and 103 give two lines, since 103 is 3 points from 100.
    if (lines.isEmpty() || std::abs(lines.last().first().yMin - word.yMin) > 2.0) {
      lines.append(QList<PrintedWord>());
    }
    lines.last().append(word);
  }
  QStringList texts;
  for (QList<PrintedWord>& line : lines) {
    std::stable_sort(line.begin(), line.end(),
                     [](const PrintedWord& a, const PrintedWord& b) { return a.xMin < b.xMin; });
    QStringList parts;
    for (const PrintedWord& word : line) parts << word.text;
    texts << parts.join(QLatin1Char(' '));
  }
  return texts;
}

// The pointer leads into `words`, so it is valid only while this object lives and the list is
// unchanged.
const PrintedWord* PrintedPdf::Find(const QString& text) const {
  for (const PrintedWord& word : words) {
    if (word.text == text) return &word;
  }
  return nullptr;
}

}  // namespace testing_support
