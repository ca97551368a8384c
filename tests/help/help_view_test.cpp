/*
 * Checks how the help view cuts one subject out of the help file, and how the windows around it
 * open, report errors and close. The window tests write an AssetHelp.txt into the test's own
 * register folder, queue the user's actions in a ScriptedInput, then call a help function that
 * runs until its window is closed, so the script has to be filled before that call. The steps run
 * inside the call and look at the open view; what is checked after it is the state left behind.
 * The last tests cover F1 from another window and the size limit, where the process's own read
 * counter shows whether a refused file was read.
 */
#include "help/help_view.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "help/help_subjects.h"
#include "shell/app_state.h"
#include "shell/window_conventions.h"
#include "store/text.h"
#include "support/register_fixture.h"
#include "ui/events.h"
#include "ui/window.h"

namespace {

using namespace testing_support;

// Each odd line sets a trap: a <<>> inside the overview and another inside a heading, a subject's
// word in body text, a heading that differs only in case, and a last subject with neither marker
// nor final newline.
const char kSample[] =
    "AN OVERVIEW OF QUENDALE PROGRAM\n"
    "overview text\n"
    "<<>> is not the end of the overview\n"
    "END TEXT\n"
    "ASSET DETAILS <<>> in the heading\n"
    "one\n"
    "\n"
    "three DELETED\n"
    "<<>>\n"
    "Category\n"
    "not the real heading\n"
    "<<>>\n"
    "CATEGORY\n"
    "no marker follows\n"
    "last line";

// A subject starts at the first line that contains it, and the search for its end starts on the
// line after. So ASSET DETAILS runs from its heading, despite the <<>> there, to the next <<>>:
// five lines. CATEGORY passes over "Category" and starts three lines further down. A subject found
// nowhere gives an empty list.
TEST(SubjectLines, FollowTheHeadingAndMarkerRules) {
  const QStringList lines = store::SplitLines(QString::fromLatin1(kSample));
  const struct {
    const char* subject;
    QStringList shown;
  } cases[] = {
      {"AN OVERVIEW OF QUENDALE PROGRAM",
       {QStringLiteral("AN OVERVIEW OF QUENDALE PROGRAM"), QStringLiteral("overview text"),
        QStringLiteral("<<>> is not the end of the overview"), QStringLiteral("END TEXT")}},
      {"ASSET DETAILS",
       {QStringLiteral("ASSET DETAILS <<>> in the heading"), QStringLiteral("one"), QString(),
        QStringLiteral("three DELETED"), QStringLiteral("<<>>")}},
      // Found inside another subject's text, as the first line holding the word.
      {"DELETED", {QStringLiteral("three DELETED"), QStringLiteral("<<>>")}},
      // Case counts; without an end marker the rest of the file is shown.
      {"CATEGORY",
       {QStringLiteral("CATEGORY"), QStringLiteral("no marker follows"),
        QStringLiteral("last line")}},
      {"REPORTS", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(help::SubjectLines(lines, QLatin1String(c.subject)), c.shown) << c.subject;
  }
}

class HelpViewTest : public RegisterTest {
 protected:
  void WriteHelp(const QByteArray& bytes) {
    QFile file(PathOf(QStringLiteral("AssetHelp.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // Looked up afresh on each call, because every view opened is a new window; null while no view
  // is open.
  static QPlainTextEdit* TextList() {
    return Find<QPlainTextEdit>(
        WindowTitled(QStringLiteral("  VIEW HELP FILE SUBJECT SELECTED >>>")),
        QStringLiteral("helpTextList"));
  }
  // A missing box gives no rows, just as an empty one does, so a test that expects zero rows must
  // first assert that the box exists.
  static QStringList Rows(const QPlainTextEdit* box) {
    return box ? ui::TextLines(box) : QStringList();
  }
};

TEST_F(HelpViewTest, SubjectsWindowShowsTheChosenSubject) {
  // Windows line ends: the row comparisons below would fail if a carriage return stayed on a line.
  WriteHelp(QByteArray(kSample).replace('\n', "\r\n"));
  help::HelpSubjectsWindow subjects;
  MessageResponder none;
  ScriptedInput script;
  script
      .Then([&] {
        // The headings of the shipped help file, in its order.
        ASSERT_EQ(subjects.subjectList->count(), 41);
        EXPECT_EQ(subjects.subjectList->item(40)->text(), QStringLiteral("WORKING DATE"));
        EXPECT_EQ(subjects.subjectList->item(7)->text(),
                  QStringLiteral("CHANGE INSURANCE DETAILS"));
        // HelpSubjects() ends with this entry as a terminator; it must not be offered as a
        // subject.
        EXPECT_TRUE(subjects.subjectList->findItems(QStringLiteral("Last Entry"), Qt::MatchExactly)
                        .isEmpty());
        EXPECT_EQ(subjects.subjectList->currentRow(), 0);
        EXPECT_TRUE(subjects.subjectList->hasFocus());
        // From row 0, Down moves to the second subject and Return opens it, which the view's label
        // confirms in the next step.
        PressKey(Qt::Key_Down);
        PressKey(Qt::Key_Return);
      })
      .Then([&] {
        QWidget* view = WindowTitled(QStringLiteral("  VIEW HELP FILE SUBJECT SELECTED >>>"));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Find<QLabel>(view, QStringLiteral("subjectLabel"))->text(),
                  QStringLiteral("Subject ---> ASSET DETAILS"));
        // The heading, "one", the blank line, "three DELETED" and the marker: blank lines count as
        // rows.
        EXPECT_EQ(Rows(TextList()).size(), 5);
        EXPECT_EQ(Rows(TextList()).last(), QStringLiteral("<<>>"));
        PressAlt(Qt::Key_E);
      })
      .Then([&] {
        // Back in the subjects, the first subject is selected again; a click shows a subject.
        EXPECT_EQ(subjects.subjectList->currentRow(), 0);
        // visualItemRect gives viewport coordinates, so the click has to go to the viewport and
        // not to the list itself.
        const QRect row = subjects.subjectList->visualItemRect(subjects.subjectList->item(6));
        QTest::mouseClick(subjects.subjectList->viewport(), Qt::LeftButton, {}, row.center());
      })
      .Then([&] {
        EXPECT_EQ(Rows(TextList()),
                  (QStringList{QStringLiteral("CATEGORY"), QStringLiteral("no marker follows"),
                               QStringLiteral("last line")}));
        Click(
            Find<QPushButton>(WindowTitled(QStringLiteral("  VIEW HELP FILE SUBJECT SELECTED >>>")),
                              QStringLiteral("exitButton")));
      })
      .Then([&] { Click(subjects.exitButton); });
  help::OpenHelpSubjectsWindow(subjects);
  help::RunHelpSubjectsWindow(subjects);
  // The subjects are held in the application state only while the window is open.
  EXPECT_TRUE(shell::App().HelpSubjectsArray.isEmpty());
  EXPECT_EQ(WindowTitled(QStringLiteral("  HELP FILE SUBJECTS SELECTION >>>")), nullptr);
}

// No WriteHelp here, so the register folder has no help file.
TEST_F(HelpViewTest, MissingHelpFileIsReportedAndNoViewStays) {
  MessageResponder messages;
  messages.Expect(QStringLiteral("Cannot Find [AssetHelp.txt] Help File"));
  help::RunHelpCommand(QStringLiteral("ASSET DETAILS"));
  EXPECT_EQ(messages.Calls().at(0).title, QStringLiteral("ERROR >>>"));
  EXPECT_EQ(WindowTitled(QStringLiteral("  VIEW HELP FILE SUBJECT SELECTED >>>")), nullptr);
}

TEST_F(HelpViewTest, Latin1HelpFileReadsAsWritten) {
  // A lone 0xE9 followed by a space is not valid UTF-8, so the text can only come out right if it
  // is decoded as Latin-1.
  WriteHelp(QByteArray("MEMO DETAILS\nNotes on the caf\xe9 chairs\n<<>>\n"));
  MessageResponder none;
  ScriptedInput script;
  script.Then([] {
    EXPECT_EQ(Rows(TextList()).value(1), QStringLiteral("Notes on the caf\u00e9 chairs"));
    CloseBox();
  });
  help::RunHelpCommand(QStringLiteral("MEMO DETAILS"));
  // The subject asked for stays in WindowKey after the view has closed.
  EXPECT_EQ(shell::App().WindowKey, QStringLiteral("MEMO DETAILS"));
}

TEST_F(HelpViewTest, UnreadableHelpFileShowsAnEmptyView) {
  // There, but not a file to read: a folder, and a pipe, which would block the program for good
  // if it were opened.
  const QString path = PathOf(QStringLiteral("AssetHelp.txt"));
  // The order matters: the second maker removes the folder left by the first before it puts a pipe
  // at the same path.
  const std::function<bool()> makers[] = {
      [&] { return QDir().mkdir(path); },
      [&] { return QDir().rmdir(path) && mkfifo(path.toUtf8().constData(), 0600) == 0; },
  };
  for (const auto& make : makers) {
    ASSERT_TRUE(make());
    MessageResponder none;
    ScriptedInput script;
    script.Then([] {
      ASSERT_NE(TextList(), nullptr);
      EXPECT_EQ(Rows(TextList()).size(), 0);
      CloseBox();
    });
    help::RunHelpCommand(QStringLiteral("ASSET DETAILS"));
  }
}

TEST_F(HelpViewTest, UnknownSubjectShowsAnEmptyView) {
  WriteHelp(QByteArray(kSample));
  MessageResponder none;
  ScriptedInput script;
  script.Then([] {
    ASSERT_NE(TextList(), nullptr);
    EXPECT_EQ(Rows(TextList()).size(), 0);
    PressAlt(Qt::Key_E);
  });
  // A subject the program knows, but one that no line of the sample contains.
  help::RunHelpCommand(QStringLiteral("CHANGE INSURANCE DETAILS"));
}

}  // namespace

namespace {

using namespace testing_support;

TEST_F(HelpViewTest, F1InAWindowShowsItsSubjectAndGivesTheFocusBack) {
  WriteHelp(QByteArray("WORKING DATE\nThe date of the reports.\n<<>>\n"));
  ui::Window window =
      shell::OpenStandardWindow({.title = QStringLiteral("  CHANGE WORKING DATE >>>"),
                                 .width = 400,
                                 .height = 140,
                                 .help = true,
                                 .objectName = QStringLiteral("dateWindow")});
  QLineEdit* box = shell::InputBox(window, {170, 15, 90, 25});
  QLineEdit* other = shell::InputBox(window, {170, 50, 90, 25});
  shell::ShowStandardWindow(window, box);
  MessageResponder none;
  ScriptedInput script;
  script
      .Then([&] {
        // Focus leaves the first box before F1, so finding it there afterwards shows that it was
        // set again and did not simply stay.
        other->setFocus();
        PressKey(Qt::Key_F1);
      })
      .Then([&] {
        EXPECT_EQ(Rows(TextList()), (QStringList{QStringLiteral("WORKING DATE"),
                                                 QStringLiteral("The date of the reports."),
                                                 QStringLiteral("<<>>")}));
        PressAlt(Qt::Key_E);
      })
      .Then([&] {
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(QApplication::activeWindow(), window.frame);
        CloseBox();
      });
  // Stands in for a window's own event loop. F1 arrives as a kHelpCommand event; RunHelpCommand
  // returns once the view is closed, and only then can the focus go back to the first box.
  for (;;) {
    const ui::Event e = ui::WaitEvent();
    if (e.kind == ui::EventKind::Close) break;
    if (e.window == window.frame && e.id == shell::kHelpCommand) {
      help::RunHelpCommand(QStringLiteral("WORKING DATE"));
      shell::FocusFirst(box);
    }
  }
  ui::DestroyWindow(window);
}

}  // namespace

namespace {

using namespace testing_support;

// Bytes this process has read through read() so far.
qint64 BytesRead() {
  // The kernel's rchar counts bytes asked for through read calls even when they come from the
  // cache or from a hole in a sparse file. Returns -1 if the counter cannot be read.
  QFile io(QStringLiteral("/proc/self/io"));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : io.readAll().split('\n')) {
    if (line.startsWith("rchar: ")) return line.mid(7).toLongLong();
  }
  return -1;
}

TEST_F(HelpViewTest, HelpFileLargerThanTheLimitIsRefusedUnread) {
  // Sparse files: a subject at the top and holes after it, so the size costs no disk.
  const struct {
    qint64 size;
    bool shown;
  } cases[] = {
      {help::kHelpFileSizeLimit, true},
      {help::kHelpFileSizeLimit + 1, false},
      {qint64(64) << 20, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    {
      // Scoped so that the file is flushed and closed before the help command opens it.
      QFile file(PathOf(QStringLiteral("AssetHelp.txt")));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write("MEMO DETAILS\nTwelve lines a record.\n<<>>\n");
      // Growing the file fills it with zero bytes, all after the <<>> line, so the subject shown
      // is still three lines.
      ASSERT_TRUE(file.resize(c.size));
    }
    MessageResponder messages;
    ScriptedInput script;
    if (c.shown) {
      script.Then([] {
        EXPECT_EQ(Rows(TextList()),
                  (QStringList{QStringLiteral("MEMO DETAILS"),
                               QStringLiteral("Twelve lines a record."), QStringLiteral("<<>>")}));
        CloseBox();
      });
    } else {
      // The size is rounded up to whole megabytes: one byte over 4 MB gives (4194305 + 1048575) >>
      // 20 = 5, so a refused file is never said to hold the 4 MB that is allowed.
      messages.Expect(QStringLiteral("[AssetHelp.txt] Help File Is Too Large To Show\rIt holds ") +
                      QString::number((c.size + (1 << 20) - 1) >> 20) +
                      QStringLiteral(" MB; a help file holds at most 4 MB"));
    }
    // Taken right before the command, so that writing the file and setting up the script are not
    // counted.
    const qint64 before = BytesRead();
    ASSERT_GE(before, 0);
    help::RunHelpCommand(QStringLiteral("MEMO DETAILS"));
    const qint64 read = BytesRead() - before;
    if (c.shown) {
      EXPECT_GE(read, help::kHelpFileSizeLimit);
    } else {
      ASSERT_EQ(messages.Calls().size(), 1u);
      EXPECT_EQ(messages.Calls()[0].title, QStringLiteral("ERROR >>>"));
      // Not zero, as reading the counter and opening windows also read a little; 1 MB leaves room
      // for that and is still far below the smallest refused file.
      EXPECT_LT(read, 1 << 20) << "the refused file was read";
      EXPECT_EQ(WindowTitled(QStringLiteral("  VIEW HELP FILE SUBJECT SELECTED >>>")), nullptr);
    }
  }
}

}  // namespace
