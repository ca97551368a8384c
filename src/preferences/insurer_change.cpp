/*
 * Moves assets from one insurer and policy number to another, using four text boxes as the whole
 * input. RunInsurerWindow handles the buttons: Accept first runs CheckInsurerEntries, which leaves
 * its verdict in the shared RecordsExist, and only a "true" there leads to ChangeInsurerPolicy.
 * The window must have been opened first, since the other functions use the boxes that
 * OpenInsurerWindow creates.
 */
#include "preferences/insurer_change.h"

#include <QLineEdit>
#include <QPushButton>

#include "help/help_view.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "store/asset_rows.h"
#include "ui/events.h"

namespace preferences {
namespace {

enum { kAccept = 1, kExit };

}  // namespace

void OpenInsurerWindow(InsurerWindow& w) {
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  CHANGE INSURER/POLICY DETAILS >>>"),
       .width = 550,
       .height = 250,
       .help = true,
       .prompt = QStringLiteral(">>>>> Enter New Insurer/Policy Number Details"),
       .objectName = QStringLiteral("insurerWindow")});
  const struct {
    const char* label;
    // A pointer to member, so that the loop below can fill the struct's own fields while it builds
    // the rows.
    QLineEdit* InsurerWindow::*box;
    const char* name;
    int width;
    int limit;
  } rows[] = {
      {"[OLD] Insurer", &InsurerWindow::oldInsurerBox, "oldInsurerBox", 400, 35},
      {"[OLD] Policy #", &InsurerWindow::oldPolicyBox, "oldPolicyBox", 340, 30},
      {"[NEW] Insurer", &InsurerWindow::newInsurerBox, "newInsurerBox", 400, 35},
      {"[NEW] Policy #", &InsurerWindow::newPolicyBox, "newPolicyBox", 340, 30},
  };
  // Rows lie 30 pixels apart: the boxes start at 10, 40, 70 and 100, so the last ends at 125,
  // above the buttons at 160.
  for (int i = 0; i < 4; ++i) {
    shell::TextLabel(w.window, {10, 15 + 30 * i, 120, 20}, QLatin1String(rows[i].label));
    QLineEdit* box = shell::InputBox(w.window, {130, 10 + 30 * i, rows[i].width, 25},
                                     {.maxLength = rows[i].limit});
    box->setObjectName(QLatin1String(rows[i].name));
    w.*rows[i].box = box;
  }
  static const shell::ButtonSpec<InsurerWindow> kButtons[] = {
      {nullptr,
       "acceptButton",
       "&Accept",
       {260, 160, 80, 25},
       kAccept,
       "Insert New Details",
       Qt::Key_A},
      {nullptr, "exitButton", "&Exit", {460, 160, 70, 25}, kExit, "Exit/Close Window", Qt::Key_E},
  };
  shell::AddButtons<InsurerWindow>(w, kButtons);
  shell::ShowStandardWindow(w.window, w.oldInsurerBox);
}

// The verdict starts as "true" and the first empty box turns it to "false", with its message and
// the focus, so one refusal is shown at a time. Only emptiness is tested: a box holding a single
// blank passes.
void CheckInsurerEntries(InsurerWindow& w) {
  shell::AppState& app = shell::App();
  app.RecordsExist = shell::kTrue;
  const struct {
    QLineEdit* box;
    const char* message;
  } checks[] = {
      {w.oldInsurerBox, "Cannot Accept Empty [OLD] Insurer"},
      {w.oldPolicyBox, "Cannot Accept Empty [OLD] Policy Number"},
      {w.newInsurerBox, "Cannot Accept Empty [NEW] Insurer"},
      {w.newPolicyBox, "Cannot Accept Empty [NEW] Policy Number"},
  };
  for (const auto& check : checks) {
    if (!check.box->text().isEmpty()) continue;
    shell::ShowMessage(QLatin1String(check.message));
    check.box->setFocus();
    app.RecordsExist = shell::kFalse;
    return;
  }
}

void ChangeInsurerPolicy(InsurerWindow& w) {
  store::Database& db = shell::App().DatabaseId;
  const QString oldInsurer = w.oldInsurerBox->text(), oldPolicy = w.oldPolicyBox->text();
  // An empty table and a pair that matches nothing get different messages, and neither reaches the
  // update.
  if (!store::AnyAssets(db)) {
    shell::ShowError(QStringLiteral("No Records in [Assets] Database"));
  } else if (store::CountInsuredAssets(db, oldInsurer, oldPolicy) == 0) {
    // Only assets still held change, so only they are counted.
    shell::ShowError(QStringLiteral("No Records Match Insurer/PolicyNumber to Change"));
  } else {
    const store::ChangeResult result = store::ChangeInsurer(
        db, oldInsurer, oldPolicy, w.newInsurerBox->text(), w.newPolicyBox->text());
    if (result.ok) {
      shell::ShowMessage(
          QStringLiteral("Asset/Item Records Have Been Updated In The Database\tChanged  ") +
          QString::number(result.changes) + QStringLiteral("  Records"));
    } else {
      shell::ShowMessage(QStringLiteral("Asset/Item Records Failed To Be Updated In The Database"));
    }
  }
  w.oldInsurerBox->setFocus();
}

void RunInsurerWindow(InsurerWindow& w) {
  shell::AppState& app = shell::App();
  w.oldInsurerBox->setFocus();
  // The handler returns false for each event, so an accepted change leaves the window open for
  // another one; kExit is what closes it.
  shell::RunWindowLoop(w.window, kExit, [&](const ui::Event& e) {
    if (e.id == shell::kHelpCommand) {
      help::RunHelpCommand(QStringLiteral("CHANGE INSURANCE DETAILS"));
      w.oldInsurerBox->setFocus();
    } else if (e.id == kAccept) {
      CheckInsurerEntries(w);
      if (app.RecordsExist == shell::kTrue) ChangeInsurerPolicy(w);
    }
    return false;
  });
}

}  // namespace preferences
