#pragma once
// Headless test support: a scripted person at the keyboard, a responder for message boxes, and a
// fresh register folder with its database for every test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <vector>

#include "store/database.h"
#include "ui/dialogs.h"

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
// The close box of the active window (or of `window`).
void CloseBox(QWidget* window = nullptr);

// The visible top-level window with `title`, or nullptr.
QWidget* WindowTitled(const QString& title);

template <typename T>
T* Find(QWidget* window, const QString& objectName) {
  return window ? window->findChild<T*>(objectName) : nullptr;
}

// A fresh register folder as ProgramFolder, fresh shared state and an open Zovizavuro.db.
class RegisterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  QString Folder() const;
  QString PathOf(const QString& name) const;
  store::Database& Db();
  // Runs `sql` and returns every row as texts joined by '|'.
  QStringList Rows(const QString& sql);
  void Exec(const QString& sql, const QStringList& params = {});

  QTemporaryDir dir_;
};

}  // namespace testing_support
