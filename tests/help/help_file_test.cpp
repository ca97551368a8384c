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
  ASSERT_EQ(subjects.takeLast(), QStringLiteral("Last Entry"));
  // Every heading of the file is a subject of the list, in the file's order.
  EXPECT_EQ(subjects, help::HeadingSubjects(lines));
  EXPECT_EQ(lines.filter(QStringLiteral("==== ")).size(), subjects.size());
  // The subjects reached through F1 in their windows are listed too.
  for (const QString& f1 :
       {QStringLiteral("CHANGE INSURANCE DETAILS"),
        QString(QLatin1String(exchange::kImportHelpSubject)),
        QString(QLatin1String(exchange::kExportHelpSubject)),
        QString(QLatin1String(search::kDetailSearchHelp)), QStringLiteral("BACK-UP/RESTORE WINDOW"),
        QStringLiteral("ASSET DETAILS"), QStringLiteral("WORKING DATE")}) {
    EXPECT_TRUE(subjects.contains(f1)) << f1.toStdString();
  }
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
}

TEST(HeadingSubjects, AreTheTextsBetweenTheHeadingMarks) {
  const QStringList lines = {
      QStringLiteral("==== ASSET DETAILS ===="),
      QStringLiteral("text ==== NOT A HEADING ===="),
      QStringLiteral("==== ===="),
      QStringLiteral(" ==== INDENTED ===="),
      QStringLiteral("==== CALENDAR ===="),
      QStringLiteral("==== OPEN ==="),
      QStringLiteral("==== A ===="),
  };
  EXPECT_EQ(help::HeadingSubjects(lines),
            (QStringList{QStringLiteral("ASSET DETAILS"), QStringLiteral("CALENDAR"),
                         QStringLiteral("A")}));
}

}  // namespace
