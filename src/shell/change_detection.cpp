#include "shell/change_detection.h"

#include <QLineEdit>
#include <QMap>

#include "shell/app_state.h"
#include "ui/dialogs.h"
#include "ui/text.h"

namespace shell {
namespace {

QMap<QString, QList<QLineEdit*>> openWindows;

// The boxes of WindowKey's window, or nullptr when the key is unknown or its window not open.
const QList<QLineEdit*>* CurrentBoxes() {
  const auto it = openWindows.constFind(App().WindowKey);
  return it == openWindows.constEnd() ? nullptr : &*it;
}

QStringList Texts(const QList<QLineEdit*>& boxes) {
  QStringList texts;
  for (const QLineEdit* box : boxes) texts << box->text();
  return texts;
}

}  // namespace

int SnapshotSize(const QString& key) {
  static const QMap<QString, int> sizes = {{QStringLiteral("W1"), 24},
                                           {QStringLiteral("W2"), 12},
                                           {QStringLiteral("W9"), 1},
                                           {QStringLiteral("W32"), 1},
                                           {QStringLiteral("W122"), 6}};
  return sizes.value(key, 0);
}

void SetSnapshotControls(const QString& key, const QList<QLineEdit*>& boxes) {
  Q_ASSERT(SnapshotSize(key) == boxes.size());
  if (SnapshotSize(key) == boxes.size()) openWindows.insert(key, boxes);
}

void ForgetSnapshotControls(const QString& key) {
  openWindows.remove(key);
  App().OpenSnapshot.remove(key);
  App().ExitSnapshot.remove(key);
}

void TakeOpenSnapshot() {
  if (const auto* boxes = CurrentBoxes()) App().OpenSnapshot.insert(App().WindowKey, Texts(*boxes));
}

void TakeExitSnapshot() {
  if (const auto* boxes = CurrentBoxes()) App().ExitSnapshot.insert(App().WindowKey, Texts(*boxes));
}

void CompareSnapshots() {
  AppState& app = App();
  app.DataChanged = QStringLiteral("false");
  if (!CurrentBoxes()) return;
  const QStringList opened = app.OpenSnapshot.value(app.WindowKey);
  const QStringList leaving = app.ExitSnapshot.value(app.WindowKey);
  const qsizetype count = std::max(opened.size(), leaving.size());
  for (qsizetype i = 0; i < count; ++i) {
    if (ui::TrimBlanks(opened.value(i)) != ui::TrimBlanks(leaving.value(i))) {
      app.DataChanged = QStringLiteral("true");
      return;
    }
  }
}

void BeginChangeDetection(const QString& key) {
  AppState& app = App();
  app.DataChanged = QString();
  app.WindowKey = key;
  TakeOpenSnapshot();
}

bool ConfirmLeave(const LeaveCheck& check) {
  AppState& app = App();
  app.WindowKey = check.key;
  if (check.entryCheck && !check.entryCheck()) return false;
  TakeExitSnapshot();
  if (app.DataChanged == QLatin1String("clear")) return true;
  CompareSnapshots();
  if (app.DataChanged == QLatin1String("false")) return true;
  app.ReplyCode = ui::Message(QStringLiteral("CONFIRM >>>"), check.question, ui::Buttons::YesNo,
                              ui::Icon::Warning);
  if (app.ReplyCode == ui::kNo) return true;
  return check.save ? check.save() : false;
}

}  // namespace shell
