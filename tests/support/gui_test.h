#pragma once
// Headless test support: a scripted person at the keyboard and responders for message boxes, the
// file dialog and the print dialog. Each responder removes its hook when it goes out of scope.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <deque>
#include <functional>
#include <vector>

#include "ui/dialogs.h"

class QListView;
class QPushButton;

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < texts.size(); ++i) {
    *os << (i ? ", " : "");
    PrintTo(texts[i], os);
  }
  *os << '}';
}

namespace testing_support {

// Each time the program waits for an event with nothing queued, the next step runs. A script
// that runs dry while the program still waits fails the test and closes the windows.
class ScriptedInput {
 public:
  using Step = std::function<void()>;
  ScriptedInput();
  ~ScriptedInput();
  ScriptedInput& Then(Step step);

 private:
  std::deque<Step> steps_;
  int dryRounds_ = 0;
};

// Answers message boxes in order of expectation and records every one shown. A message nobody
// expected fails the test and is answered No.
class MessageResponder {
 public:
  struct Call {
    QString title;
    QString text;
    ui::Buttons buttons;
    ui::Icon icon;
  };
  MessageResponder();
  ~MessageResponder();
  MessageResponder& Expect(const QString& text, int answer = ui::kOk);
  const std::vector<Call>& Calls() const { return calls_; }

 private:
  std::deque<std::pair<QString, int>> expected_;
  std::vector<Call> calls_;
};

// What a person does.
QWidget* ActiveWindow();
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void PressAlt(Qt::Key key);
void TypeInto(QLineEdit* box, const QString& text);
void Click(QWidget* widget);
// A left click on row `row` of a list.
void ClickRow(QListView* list, int row);
// Every row a list shows, as texts.
QStringList RowsOf(const QListView* list);
// The close box of the active window (or of `window`).
void CloseBox(QWidget* window = nullptr);

// The visible top-level window with `title`, or nullptr.
QWidget* WindowTitled(const QString& title);

template <typename T>
T* Find(QWidget* window, const QString& objectName) {
  return window ? window->findChild<T*>(objectName) : nullptr;
}

// Answers the file-open dialog in order and records every one shown; a dialog with no answer
// left fails the test and is cancelled. The hook goes with the responder.
class FileDialogResponder {
 public:
  struct Call {
    QString title;
    QString initialPath;
    QList<ui::FileFilter> filters;
  };
  FileDialogResponder();
  ~FileDialogResponder();
  // "" answers as Cancel does.
  FileDialogResponder& Answer(const QString& path);
  const std::vector<Call>& Calls() const { return calls_; }

 private:
  std::deque<QString> answers_;
  std::vector<Call> calls_;
};

// Answers the print dialog: each accepted dialog prints to the next file `pdfPath(n)` of the
// test folder as a PDF; Cancel() makes the next dialog cancel. The hook goes with the responder.
class PrintResponder {
 public:
  // `resolution` 0 keeps the printer's own.
  explicit PrintResponder(QString folder, int resolution = 0);
  ~PrintResponder();
  PrintResponder& Cancel();
  // The PDF files printed so far, in order.
  const QStringList& Printed() const { return printed_; }
  // Document names of the jobs, accepted or not.
  const QStringList& JobNames() const { return jobNames_; }
  // The printable area of the last accepted job, in points from the page's top-left corner.
  QRectF PrintableArea() const { return printable_; }

 private:
  QString folder_;
  int resolution_ = 0;
  QRectF printable_;
  std::deque<bool> cancels_;
  QStringList printed_;
  QStringList jobNames_;
};

}  // namespace testing_support
