#include "preferences/demo_removal.h"

#include "loans/check_pictures.h"
#include "records/condition_checks.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "store/demo_data.h"

namespace preferences {

void DeleteDemoData() {
  shell::AppState& app = shell::App();
  app.RecordsExist = shell::kFalse;
  const struct {
    const char* question;
    ui::Icon icon;
  } questions[] = {
      {"This Procedure MUST ONLY BE USED TO DELETE DEMONSTRATION DATA\rO.K. To Proceed?",
       ui::Icon::Stop},
      {"Delete ALL DEMO Data?\rAre You Sure?\rDeleted Data Cannot Be Recovered", ui::Icon::Stop},
      {"You Are About To Delete ALL DEMO Data?\rO.K To Proceed?\rDeleted Data Cannot Be Recovered",
       ui::Icon::Question},
  };
  for (const auto& q : questions) {
    if (shell::Confirm(QLatin1String(q.question), q.icon) != ui::kYes) return;
  }
  app.SettingsRecordId = QStringLiteral("1");
  // The condition checks go with the demonstration objects, and their pictures with them.
  const QStringList checkPictures = records::AllCheckPictureFiles(app.DatabaseId);
  if (!store::RemoveDemoData(app.DatabaseId)) {
    shell::ShowMessage(QStringLiteral("Demo Data Has Failed To Be Deleted"));
    return;
  }
  loans::RemoveCheckPictureFiles(checkPictures);
  // The row now names no society: every later window and report reads what it holds. The main
  // window's title is set by its own command, and stays its own.
  const QString title = app.MainWindowTitle;
  shell::LoadSettings();
  app.MainWindowTitle = title;
  app.RecordsExist = shell::kTrue;
}

}  // namespace preferences
