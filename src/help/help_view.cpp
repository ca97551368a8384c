/*
 * Shows one subject of the help text in a window, prints the whole text, and opens the program's
 * manual. RunHelpCommand puts the subject in the shared WindowKey, from which OpenHelpView makes
 * the label and RunHelpView picks the lines, so it has to be set before both and stay unchanged
 * between them. Viewing and printing each read the file anew through ReadHelpFile.
 */
#include "help/help_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "reports/report_frame.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "store/text.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace help {
namespace {

constexpr int kExit = 1;

}  // namespace

// The search is a case-sensitive "contains", so a line that merely mentions the subject starts the
// extract if it comes first. For LOANS, the lines "==== LOANS ====", "text", "<<>>", "more" give
// the first three.
QStringList SubjectLines(const QStringList& helpLines, const QString& subject) {
  const QString marker = subject == QLatin1String(kOverviewSubject) ? QStringLiteral("END TEXT")
                                                                    : QStringLiteral("<<>>");
  QStringList shown;
  qsizetype i = 0;
  while (i < helpLines.size() && !helpLines[i].contains(subject)) ++i;
  // An unknown subject gives no lines, and the view then opens empty.
  if (i == helpLines.size()) return shown;
  shown << helpLines[i];
  // Starts behind the heading, so a marker on the heading line itself would not end the extract.
  for (++i; i < helpLines.size(); ++i) {
    shown << helpLines[i];
    if (helpLines[i].contains(marker)) break;
  }
  return shown;
}

void OpenHelpView(HelpViewWindow& view) {
  shell::AppState& app = shell::App();
  view.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  VIEW HELP FILE SUBJECT SELECTED >>>"),
       .width = 700,
       .height = 580,
       .prompt = QStringLiteral("---> Selected  Help File Subject Displayed"),
       .objectName = QStringLiteral("helpViewWindow")});
  view.subjectLabel = shell::TextLabel(view.window, {20, 10, 470, 20},
                                       QStringLiteral("Subject ---> ") + app.WindowKey);
  view.subjectLabel->setObjectName(QStringLiteral("subjectLabel"));
  view.textList =
      shell::MultiLineBox(view.window, {10, 30, 680, 460}, view.subjectLabel->text(), true);
  view.textList->setObjectName(QStringLiteral("helpTextList"));
  static const shell::ButtonSpec<HelpViewWindow> kButtons[] = {
      {&HelpViewWindow::exitButton,
       "exitButton",
       "&Exit",
       {325, 510, 70, 25},
       kExit,
       "",
       Qt::Key_E},
  };
  shell::AddButtons<HelpViewWindow>(view, kButtons);
  shell::ShowStandardWindow(view.window, view.textList);
}

std::optional<QStringList> ReadHelpFile() {
  const shell::AppState& app = shell::App();
  // The two parts are joined as they are, so ProgramFolder has to end with its own separator.
  const QString path = app.ProgramFolder + QLatin1String(kHelpFileName);
  if (!QFile::exists(path)) {
    shell::ShowError(QStringLiteral("Cannot Find [") + QLatin1String(kHelpFileName) +
                     QStringLiteral("] Help File"));
    return std::nullopt;
  }
  // Only a regular file is read: a pipe under the help file's name would block for good. A help
  // file holds a few hundred kilobytes; one far larger is not read at all, since reading it
  // whole would take the memory of several copies of it and stall the window.
  const QFileInfo info(path);
  if (info.isFile() && info.size() > kHelpFileSizeLimit) {
    // The size is rounded up to whole megabytes, so a refused file is never reported as holding
    // just the limit: 4194305 bytes, one over, shows as 5 MB against at most 4 MB. A file of
    // exactly the limit is read.
    shell::ShowError(QStringLiteral("[") + QLatin1String(kHelpFileName) +
                     QStringLiteral("] Help File Is Too Large To Show\rIt holds ") +
                     QString::number((info.size() + (1 << 20) - 1) >> 20) +
                     QStringLiteral(" MB; a help file holds at most ") +
                     QString::number(kHelpFileSizeLimit >> 20) + QStringLiteral(" MB"));
    return std::nullopt;
  }
  QFile file(path);
  // An empty list, unlike nullopt, lets the callers go on: the view stays open without text and
  // printing proceeds with no lines.
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return QStringList();
  // Read no more than the limit even if the file grew after the size was taken.
  return store::SplitLines(store::DecodeText(file.read(kHelpFileSizeLimit)));
}

void RunHelpView(HelpViewWindow& view) {
  const std::optional<QStringList> lines = ReadHelpFile();
  if (!lines) {
    // This path returns before the window loop, so the window OpenHelpView has already shown must
    // be destroyed here.
    ui::DestroyWindow(view.window);
    return;
  }
  ui::ShowTextLines(view.textList, SubjectLines(*lines, shell::App().WindowKey));
  shell::RunWindowLoop(view.window, kExit, [](const ui::Event&) { return false; });
}

void PrintHelpFile() {
  const std::optional<QStringList> lines = ReadHelpFile();
  // ReadHelpFile has already told the user why.
  if (!lines) return;
  reports::PrintLines({.jobName = QStringLiteral("QUENDALE Help File"),
                       .title = QStringLiteral("HELP FILE [") + QLatin1String(kHelpFileName) +
                                QStringLiteral("] >>>>"),
                       .headings = {},
                       .rule = 2.5f,
                       .firstRow = 3.0f},
                      *lines);
}

// The path is resolved as text, without asking the file system: for /usr/lib/quendale it is
// /usr/share/quendale/README.md.
QStringList ManualLocations(const QString& programFolder) {
  return {QDir::cleanPath(programFolder + QStringLiteral("/../../share/quendale/README.md")),
          QStringLiteral("man:quendale(1)")};
}

void OpenManual() {
  for (const QString& location : ManualLocations(QCoreApplication::applicationDirPath())) {
    // Only the entry that is a file path can be checked beforehand; the "man:" address goes
    // straight to OpenDocument, whose result decides whether the search ends.
    if (location.startsWith(QLatin1Char('/')) && !QFileInfo(location).isFile()) continue;
    if (ui::OpenDocument(location)) return;
  }
  shell::ShowInformation(
      QStringLiteral("No Viewer For The Manual Was Found\rType  man quendale  In A Terminal"
                     "\rOr Read README.md Of The Program's Source"));
}

// The view lives on this function's stack, which is enough because RunHelpView returns only when
// it is finished with. WindowKey keeps the subject afterwards.
void RunHelpCommand(const QString& subject) {
  shell::App().WindowKey = subject;
  HelpViewWindow view;
  OpenHelpView(view);
  RunHelpView(view);
}

}  // namespace help
