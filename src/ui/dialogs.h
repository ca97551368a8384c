#pragma once
// Every place where the program waits for a person's answer, apart from the event queue: message
// boxes, the file-open dialog and the print dialog. Each goes through a hook that tests replace.

#include <QString>
#include <functional>

class QPrinter;

namespace ui {

enum class Buttons { Ok, YesNo };
enum class Icon { None, Warning, Stop, Question, Information };

constexpr int kOk = 1;
constexpr int kYes = 6;
constexpr int kNo = 7;

// Shows a message box and returns kOk, kYes or kNo. A "\r" in the text is a line break.
int Message(const QString& title, const QString& text, Buttons buttons = Buttons::Ok,
            Icon icon = Icon::Warning);

using MessageHook =
    std::function<int(const QString& title, const QString& text, Buttons buttons, Icon icon)>;
void SetMessageHook(MessageHook hook);

// One label/pattern pair of the file dialog, for example {"JPEG Files", "*.jpg *.jpeg"}.
struct FileFilter {
  QString label;
  QString pattern;
};

// The system file-open dialog. Returns the chosen path, or "" when cancelled.
QString OpenFileDialog(const QString& title, const QString& initialPath,
                       const QList<FileFilter>& filters);

using FileDialogHook = std::function<QString(const QString& title, const QString& initialPath,
                                             const QList<FileFilter>& filters)>;
void SetFileDialogHook(FileDialogHook hook);

// The system file-save dialog. Returns the chosen path, or "" when cancelled.
QString SaveFileDialog(const QString& title, const QString& initialPath,
                       const QList<FileFilter>& filters);
void SetSaveFileDialogHook(FileDialogHook hook);

// The system print dialog for `printer`. Returns false when cancelled.
bool ChoosePrinter(QPrinter& printer);

using PrintDialogHook = std::function<bool(QPrinter& printer)>;
void SetPrintDialogHook(PrintDialogHook hook);

// Opens `location` (a file's path, or a URL such as "man:quendale(1)") in the desktop's viewer
// for its kind. False when no viewer took it.
bool OpenDocument(const QString& location);
using OpenDocumentHook = std::function<bool(const QString& location)>;
void SetOpenDocumentHook(OpenDocumentHook hook);

// A progress window for a long job the person may cancel, one at a time. It appears only when
// the job looks like taking more than a few seconds, and is brought up to date (and repainted)
// at most ten times a second, however often StepProgress is called. StepProgress returns false
// once cancelled.
// `unit` names what is counted ("Page 3 of 12").
void BeginProgress(const QString& label, int total, const QString& unit = QStringLiteral("Page"));
// `detail`, when given, is the second line of the label instead of "Page 3 of 12".
bool StepProgress(int done, const QString& detail = QString());
void EndProgress();

// Tests answer each step instead: the hook returns false to cancel.
using ProgressHook = std::function<bool(int done, int total)>;
void SetProgressHook(ProgressHook hook);

}  // namespace ui
