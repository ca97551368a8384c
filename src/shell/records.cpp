#include "shell/records.h"

#include <QCoreApplication>
#include <future>

#include "records/movements.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "store/asset_rows.h"
#include "store/movement_tables.h"
#include "store/schema.h"
#include "store/search_index.h"
#include "ui/dialogs.h"

namespace shell {
namespace {

// The progress window of a build of the full-text index; it shows only when the build looks
// like taking more than a moment, and its Cancel leaves the register without the index.
store::BuildProgress SearchIndexProgress() {
  return [](qint64 done, qint64 total) {
    if (done == 0) {
      ui::BeginProgress(QStringLiteral("Preparing The Search Of All Asset/Item Details"),
                        int(total));
    }
    const bool goOn =
        ui::StepProgress(int(done), QStringLiteral("Asset/Item %1 of %2").arg(done).arg(total));
    if (!goOn || done == total) ui::EndProgress();
    return goOn;
  };
}

QString RegisterPath() {
  return App().ProgramFolder + QLatin1String(store::kDatabaseFileName);
}

// The register's connection was found damaged: it changes nothing from now on, and the person
// learns why every save fails and where the copies to go back to are.
void ReportDamage(store::Database& db) {
  if (&db != &App().DatabaseId) return;
  ShowError(QStringLiteral("The Register [") + RegisterPath() +
            QStringLiteral("] Is Damaged\rNothing more is written to it while the program runs, "
                           "so that it gets no worse.\rIts automatic copies are kept in ") +
            App().ProgramFolder +
            QStringLiteral("Backups/\rTo go back to one, use Back-Up/Restore in the Sundry menu."));
}

// Another program holds the register: said once, until a statement gets through again, instead
// of a wait of the full time-out and a wrong "No Records" at every step.
void ReportLock(store::Database& db) {
  if (&db != &App().DatabaseId) return;
  ShowError(QStringLiteral("The Register [") + RegisterPath() +
            QStringLiteral("] Is In Use By Another Program\rNothing can be read from it or saved "
                           "to it until that program lets it go.\rClose it there, then try "
                           "again."));
}

// The entries of the full-text index counted against the assets, once for each opening of the
// register and before its first search; the counts grow with the register, so start-up has them
// made off the interface thread once the main window has painted. Since a count found them in step,
// the triggers have kept them so.
struct EntryCount {
  bool inStep = false;
  std::future<store::SearchIndexState> running;
};

EntryCount& Entries() {
  static EntryCount count;
  return count;
}

}  // namespace

void BringHistoryUpToDate(bool notedOutsideWrites) {
  const std::optional<int> corrected =
      records::BringHistoryUpToDate(App().DatabaseId, records::Date::Today(), notedOutsideWrites);
  if (corrected && *corrected > 0) {
    ShowMessage(QStringLiteral("The Location Of ") + QString::number(*corrected) +
                QStringLiteral(" Asset/Items Was Changed Outside The Program\rEach Change Is "
                               "Recorded As A Correction Movement Dated Today"));
  }
}

void OpenDatabaseFile() {
  AppState& app = App();
  const QString path = RegisterPath();
  if (Entries().running.valid()) Entries().running.wait();
  Entries() = {};
  store::SetDamageHandler(ReportDamage);
  store::SetLockHandler(ReportLock);
  switch (store::OpenConnection(app.DatabaseId, path)) {
    case store::OpenResult::FileFailed:
      ui::Message(QStringLiteral("Database open error"),
                  QStringLiteral("There was a serious problem attempting to open the system "
                                 "database, try another one"),
                  ui::Buttons::Ok, ui::Icon::None);
      return;
    case store::OpenResult::ConnectFailed:
      ui::Message(QStringLiteral("Database open error"),
                  QStringLiteral("There was a serious problem attempting to connect to the system "
                                 "database, try another one"),
                  ui::Buttons::Ok, ui::Icon::None);
      return;
    case store::OpenResult::NotARegister:
      // Someone else's file under the register's name: the program runs without it.
      ui::Message(QStringLiteral("Database open error"),
                  QStringLiteral("There was a serious problem attempting to connect to the system "
                                 "database, try another one\r") +
                      path +
                      QStringLiteral(" is not a register: it is left as it is and nothing is "
                                     "written to it"),
                  ui::Buttons::Ok, ui::Icon::None);
      return;
    case store::OpenResult::Opened:
      break;
  }
  // Another program holding the register must not make it look empty, nor cost a wait for
  // every statement of start-up: one wait, then the register is left alone.
  if (store::HeldByAnother(app.DatabaseId)) {
    store::CloseConnection(app.DatabaseId);
    ui::Message(QStringLiteral("Database open error"),
                QStringLiteral("There was a serious problem attempting to connect to the system "
                               "database, try another one\rThe register is in use by another "
                               "program: close it there and start again"),
                ui::Buttons::Ok, ui::Icon::None);
    return;
  }
  // A register cut short or with a broken schema is found at once; the rest of the file is
  // checked once the main window has painted (StartRegisterCheck). A damaged one creates nothing.
  // The full-text index's shape is checked here by keyed reads, its entries counted later.
  store::LooksSound(app.DatabaseId);
  // Whether LOCATIONs written by another tool since the last run were noted as they were made.
  const bool notedOutsideWrites = store::LocationTriggersPresent(app.DatabaseId);
  const store::UpgradeResult upgrade =
      store::CreateTables(app.DatabaseId, SearchIndexProgress(), store::IndexCheck::Schema);
  if (upgrade == store::UpgradeResult::Current) BringHistoryUpToDate(notedOutsideWrites);
  if (upgrade == store::UpgradeResult::Newer) {
    // Never downgraded: what the later version keeps in it stays as it is.
    store::SetReadOnly(app.DatabaseId);
    ShowMessage(QStringLiteral("The Register [") + path +
                QStringLiteral("] Was Written By A Later Version Of The Program\rIt is opened for "
                               "reading only: nothing is written to it while this version "
                               "runs.\rTo change it, use the version that wrote it."));
  }
}

store::BuildResult EnsureSearchIndex() {
  store::Database& db = App().DatabaseId;
  if (!db.IsOpen()) return store::BuildResult::Failed;
  EntryCount& entries = Entries();
  store::SearchIndexState state = store::CheckSearchIndex(db, store::IndexCheck::Schema);
  if (state == store::SearchIndexState::InStep && !entries.inStep) {
    state = entries.running.valid() ? entries.running.get()
                                    : store::CheckSearchIndex(db, store::IndexCheck::Entries);
  }
  if (state == store::SearchIndexState::InStep) {
    entries.inStep = true;
    return store::BuildResult::Built;
  }
  const store::BuildResult built = store::BuildSearchIndex(db, SearchIndexProgress());
  entries.inStep = built == store::BuildResult::Built;
  return built;
}

void StartRegisterCheck() {
  store::Database& db = App().DatabaseId;
  store::StartQuickCheck(db, [] {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { store::TakeQuickCheck(App().DatabaseId); },
        Qt::QueuedConnection);
  });
  EntryCount& entries = Entries();
  if (db.IsOpen() && !entries.inStep && !entries.running.valid()) {
    entries.running =
        std::async(std::launch::async, store::CountSearchIndexEntries, RegisterPath());
  }
}

void CheckRecordsExist() {
  AppState& app = App();
  app.RecordsExist = kTrue;
  if (store::AnyAssets(app.DatabaseId)) return;
  // A register another program holds, or one found damaged, has been told of already: it is
  // not an empty one.
  const store::Database& db = app.DatabaseId;
  if (!db.locked && !db.damaged) ShowError(QStringLiteral("No Records in [Assets] Database"));
  app.RecordsExist = kFalse;
  app.SelectedRecord = QStringLiteral("0");
  app.SearchText = QString();
}

}  // namespace shell
