/*
 * Drives the user interface from a test through hooks in the ui layer: a constructor installs a
 * lambda that captures `this`, the program calls it when it waits or would show a dialog, and the
 * destructor clears it. A script or responder must therefore stay at its address and outlive the
 * program code it serves. Answers are queued beforehand and taken from the front; leftovers fail
 * the test at destruction, except for unused print cancellations. The free functions find windows
 * and send them key and mouse events, which scripted steps can use.
 */
#include "support/gui_test.h"

#include <QDir>
#include <QListView>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "ui/events.h"

namespace testing_support {

namespace {
constexpr int kMostDryRounds = 50;
}

ScriptedInput::ScriptedInput() {
  ui::SetWaitHook([this] {
    QCoreApplication::processEvents();
    if (!steps_.empty()) {
      // The step leaves the queue before it runs, because it may open a window that waits in turn;
      // that nested wait then takes the next step and not this one again.
      Step step = std::move(steps_.front());
      steps_.pop_front();
      step();
      return;
    }
    // Only the first dry round reports a failure. Each round up to the 50th asks the program to
    // close; the 51st ends the process, since a loop that goes on waiting would hang the whole
    // test run.
    if (dryRounds_++ == 0) ADD_FAILURE() << "the script ran dry while the program still waits";
    if (dryRounds_ > kMostDryRounds) {
      std::fprintf(stderr, "the program kept waiting after the script ran dry; giving up\n");
      std::_Exit(1);
    }
    ui::Post({ui::EventKind::Close, nullptr, 0});
  });
}

ScriptedInput::~ScriptedInput() {
  ui::SetWaitHook(nullptr);
  EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted steps were never run";
}

ScriptedInput& ScriptedInput::Then(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

MessageResponder::MessageResponder() {
  ui::SetMessageHook([this](const QString& title, const QString& text, ui::Buttons buttons,
                            ui::Icon icon) {
    calls_.push_back({title, text, buttons, icon});
    // Only the text at the front of the queue is compared, so order matters and the title does
    // not. After a mismatch the expectation stays queued, and the destructor reports it if it is
    // never met.
    if (expected_.empty() || expected_.front().first != text) {
      ADD_FAILURE() << "unexpected message: " << title.toStdString() << " / " << text.toStdString()
                    << (expected_.empty()
                            ? std::string()
                            : " (expected " + expected_.front().first.toStdString() + ")");
      return ui::kNo;
    }
    const int answer = expected_.front().second;
    expected_.pop_front();
    return answer;
  });
}

MessageResponder::~MessageResponder() {
  ui::SetMessageHook(nullptr);
  for (const auto& [text, answer] : expected_) {
    ADD_FAILURE() << "expected message never shown: " << text.toStdString();
  }
}

MessageResponder& MessageResponder::Expect(const QString& text, int answer) {
  expected_.emplace_back(text, answer);
  return *this;
}

QWidget* ActiveWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  // With no active window, the visible one latest in Qt's list is taken.
  const auto windows = QApplication::topLevelWidgets();
  for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
    if ((*it)->isVisible() && (*it)->isWindow()) return *it;
  }
  return nullptr;
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* window = ActiveWindow();
  ASSERT_NE(window, nullptr) << "no window to press a key in";
  // The focused widget gets the key, as it would from a keyboard. A failed ASSERT leaves only this
  // helper, not the test that called it.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
  QTest::keyClick(target, key, modifiers);
}

void PressAlt(Qt::Key key) {
  PressKey(key, Qt::AltModifier);
}

void TypeInto(QLineEdit* box, const QString& text) {
  ASSERT_NE(box, nullptr);
  box->setFocus();
  QTest::keyClicks(box, text);
}

void Click(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton);
}

void ClickRow(QListView* list, int row) {
  ASSERT_NE(list, nullptr);
  const QModelIndex index = list->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << "no row " << row;
  // The row has to be in view first: visualRect gives viewport coordinates, and a click outside
  // the viewport would miss the row.
  list->scrollTo(index);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

QStringList RowsOf(const QListView* list) {
  QStringList rows;
  if (!list) return rows;
  for (int i = 0; i < list->model()->rowCount(); ++i) {
    rows << list->model()->index(i, 0).data().toString();
  }
  return rows;
}

void CloseBox(QWidget* window) {
  if (!window) window = ActiveWindow();
  ASSERT_NE(window, nullptr);
  window->close();  // the interceptor turns the close request into a queued event
}

QWidget* WindowTitled(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->windowTitle() == title) return w;
  }
  return nullptr;
}

FileDialogResponder::FileDialogResponder() {
  ui::SetFileDialogHook([this](const QString& title, const QString& initialPath,
                               const QList<ui::FileFilter>& filters) {
    calls_.push_back({title, initialPath, filters});
    if (answers_.empty()) {
      ADD_FAILURE() << "unexpected file dialog: " << title.toStdString();
      return QString();
    }
    QString answer = answers_.front();
    answers_.pop_front();
    return answer;
  });
}

FileDialogResponder::~FileDialogResponder() {
  ui::SetFileDialogHook(nullptr);
  EXPECT_TRUE(answers_.empty()) << answers_.size() << " file dialog answers were never asked for";
}

FileDialogResponder& FileDialogResponder::Answer(const QString& path) {
  answers_.push_back(path);
  return *this;
}

PrintResponder::PrintResponder(QString folder, int resolution)
    : folder_(std::move(folder)), resolution_(resolution) {
  ui::SetPrintDialogHook([this](QPrinter& printer) {
    jobNames_ << printer.docName();
    if (!cancels_.empty()) {
      // A cancelled job uses up no file number: accept, cancel, accept gives printed-1.pdf and
      // printed-2.pdf.
      cancels_.pop_front();
      return false;
    }
    const QString path =
        QDir(folder_).filePath(QStringLiteral("printed-%1.pdf").arg(printed_.size() + 1));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    if (resolution_ > 0) printer.setResolution(resolution_);
    printable_ = printer.pageLayout().paintRect(QPageLayout::Point);
    printed_ << path;
    return true;
  });
}

PrintResponder::~PrintResponder() {
  ui::SetPrintDialogHook(nullptr);
}

PrintResponder& PrintResponder::Cancel() {
  // The value itself is not read; the number of entries is the number of dialogs still to cancel.
  cancels_.push_back(true);
  return *this;
}

}  // namespace testing_support
