#pragma once
// The help text of one subject, read from AssetHelp.txt in the register folder.

#include <QString>
#include <QStringList>
#include <optional>

#include "ui/window.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace help {

inline constexpr const char kHelpFileName[] = "AssetHelp.txt";
inline constexpr const char kOverviewSubject[] = "AN OVERVIEW OF QUENDALE PROGRAM";
// The largest help file the view reads; the shipped one is a few dozen kilobytes.
inline constexpr qint64 kHelpFileSizeLimit = qint64(4) << 20;

struct HelpViewWindow {
  ui::Window window;
  QLabel* subjectLabel = nullptr;
  QPlainTextEdit* textList = nullptr;  // the subject's lines, read-only
  QPushButton* exitButton = nullptr;
};

// The lines of `subject` in the help text: from the first line containing the subject up to and
// including the first later line holding the end marker ("END TEXT" for the overview, "<<>>"
// for the rest), or to the end of the text.
QStringList SubjectLines(const QStringList& helpLines, const QString& subject);

// Builds and shows the view for the subject in WindowKey.
void OpenHelpView(HelpViewWindow& view);
// Reads the subject from the file and waits until the person leaves the view; closes it. A
// missing file, or one larger than kHelpFileSizeLimit, is reported and the view closed at once.
void RunHelpView(HelpViewWindow& view);

// The lines of the help file in the register folder; nullopt, with the message said, when it is
// missing or too large; no lines when it cannot be read.
std::optional<QStringList> ReadHelpFile();

// Help File Print: the whole help file through the report frame, under the society's name with
// page numbers.
void PrintHelpFile();

// Where the program's manual is: the README installed beside its files (for a program in
// `programFolder`), then the manual page.
QStringList ManualLocations(const QString& programFolder);
// Opens the first of them a viewer takes; says how to read the manual page when none does.
void OpenManual();

// The Help command of a window: WindowKey <- `subject`, then the view until it is left. The
// caller puts the focus back on its first box or list.
void RunHelpCommand(const QString& subject);

}  // namespace help
