// The help file the program ships with: every subject must be found at its own heading and end
// at its own marker, or a curator pressing F1 reads the wrong text.

#include <QFile>

#include "exchange/export_window.h"
#include "exchange/import_window.h"
#include "help/help_subjects.h"
#include "help/help_view.h"
#include "search/detail_search.h"
#include "store/text.h"
#include "support/gui_test.h"

namespace {

QStringList ShippedHelpLines() {
  QFile file(QStringLiteral(QUENDALE_SOURCE_DIR "/data/AssetHelp.txt"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return store::SplitLines(store::DecodeText(file.readAll()));
}

QString Heading(const QString& subject) {
  return QStringLiteral("==== ") + subject + QStringLiteral(" ====");
}

TEST(ShippedHelpFile, EverySubjectStandsAtItsOwnHeadingAndEndsAtItsMarker) {
  const QStringList lines = ShippedHelpLines();
  QStringList subjects = help::HelpSubjects();
  subjects.removeLast();  // "Last Entry"
  // Subjects reached only through F1 in their windows.
  subjects << QStringLiteral("CHANGE INSURANCE DETAILS")
           << QLatin1String(exchange::kImportHelpSubject)
           << QLatin1String(exchange::kExportHelpSubject)
           << QLatin1String(search::kDetailSearchHelp) << QStringLiteral("BACK-UP/RESTORE WINDOW");
  for (const QString& subject : subjects) {
    SCOPED_TRACE(subject.toStdString());
    const QStringList shown = help::SubjectLines(lines, subject);
    ASSERT_GE(shown.size(), 4);
    EXPECT_EQ(shown.first(), Heading(subject)) << "an earlier line holds the subject";
    const QString marker = subject == QLatin1String(help::kOverviewSubject)
                               ? QStringLiteral("END TEXT")
                               : QStringLiteral("<<>>");
    EXPECT_EQ(shown.last(), marker);
    // The text ends where the next subject begins, not at a marker inside it.
    const qsizetype end = lines.indexOf(Heading(subject)) + shown.size();
    if (end < lines.size()) {
      EXPECT_EQ(lines[end], QString());
      EXPECT_TRUE(end + 1 == lines.size() || lines[end + 1].startsWith(QStringLiteral("==== ")));
    }
  }
  // Nothing in the file is a subject nobody can reach.
  EXPECT_EQ(lines.filter(QStringLiteral("==== ")).size(), subjects.size());
}

}  // namespace
