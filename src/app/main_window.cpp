/*
 * Builds the program's main window and turns its menu choices into work. A fixed table of rows
 * gives the menu entries and, for each command, a chain of small step functions; the menus are
 * built from it, and a chosen command is looked up in it again by its id. RunMainWindow waits for
 * events and passes commands to RunMainCommand, which runs the row's steps until one returns
 * false. Steps take no arguments: what one chooses reaches the next through the shared state in
 * shell::App(), so their order in a chain matters. OpenMainWindow must have succeeded before
 * RunMainWindow is called, since both use the one window object from TheMainWindow.
 */
#include "app/main_window.h"

#include <QLabel>
#include <QMenuBar>
#include <vector>

#include "assets/asset_saving.h"
#include "assets/asset_window.h"
#include "backup/backup_window.h"
#include "exchange/export_window.h"
#include "exchange/import_window.h"
#include "help/help_subjects.h"
#include "help/help_view.h"
#include "listings/asset_listing.h"
#include "listings/asset_selection.h"
#include "listings/find_asset.h"
#include "listings/listing_queries.h"
#include "listings/location_listing.h"
#include "listings/sort_criteria.h"
#include "loans/loan_reminders.h"
#include "loans/loans_window.h"
#include "loans/object_entry_window.h"
#include "loans/object_exit_window.h"
#include "loans/parties_window.h"
#include "loans/reminder_days_window.h"
#include "lookups/lookup_lists.h"
#include "movements/move_window.h"
#include "preferences/colours_window.h"
#include "preferences/demo_removal.h"
#include "preferences/insurer_change.h"
#include "preferences/society_name.h"
#include "preferences/working_date.h"
#include "reports/movement_report_window.h"
#include "reports/values_listing.h"
#include "search/detail_search.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/records.h"
#include "shell/version.h"
#include "shell/window_conventions.h"
#include "stocktake/label_window.h"
#include "stocktake/stocktake_window.h"
#include "ui/events.h"
#include "ui/picture.h"

namespace app {
namespace {

// The picture leaves room for the title bar, menu and status bar of a full-desktop window.
constexpr int kPictureHeightAllowance = 90;

// The caller passes the desktop height less the allowance, which can be zero or negative: a height
// of 80 arrives here as -10. A null pixmap then leaves the picture empty, and no picture is loaded
// for a size that cannot be shown.
QPixmap LoadBackground(int width, int height) {
  if (width <= 0 || height <= 0) return QPixmap();
  return QPixmap::fromImage(ui::LoadPicture(
      shell::App().ProgramFolder + QLatin1String(kBackgroundPictureName), QSize(width, height)));
}

// The steps a menu command runs in turn. Each reads what the window before it left in the
// shared state and says whether the chain goes on.
using Step = bool (*)();

// The window object lives on the stack for this one call: the open function prepares it and the
// run function needs that same prepared object, so the two stay in this order. The other steps
// that declare a window `w` follow the same pattern.
bool RunAssetWindow() {
  assets::AssetWindow w;
  assets::OpenAssetWindow(w);
  assets::RunAssetWindow(w);
  return true;
}

bool ShowNewAsset() {
  // Set before the window opens, because the step passes nothing to it directly. ShowLastAsset
  // sets the opposite value, so neither command depends on what an earlier one left here.
  shell::App().NewRecordMode = shell::kTrue;
  return RunAssetWindow();
}

bool ShowLastAsset() {
  shell::App().NewRecordMode = shell::kFalse;
  assets::SelectLastRecord();
  // A SelectedRecord of "0" after SelectLastRecord means there is no asset to show. The
  // short-circuit then skips the asset window and still returns true, so this is not treated as a
  // broken chain.
  return shell::App().SelectedRecord == QLatin1String("0") || RunAssetWindow();
}

// The last step of the listing chains: the asset picked, unless nothing was.
bool ShowPickedAsset() {
  // An empty SelectedRecord is the sign for no pick here, unlike the "0" that the find and search
  // steps leave. The two kinds of chain therefore need their own last step and cannot share one.
  shell::AppState& app = shell::App();
  // The selection list left NewRecordMode "false" with its pick.
  if (app.SelectedRecord.isEmpty()) return false;
  return RunAssetWindow();
}

// Find leaves "0" for no pick; a pick of no row is no asset either.
bool ShowFoundAsset() {
  return shell::App().SelectedRecord == QLatin1String("0") || RunAssetWindow();
}

bool AskSortOrder() {
  shell::AppState& app = shell::App();
  // Any answer other than yes falls to the alphabetical default, so there is no way to cancel at
  // this question: yes gives SortIndex 2, everything else gives 0, and the chain goes on to the
  // selection list either way.
  const bool byNumber =
      shell::Confirm(QStringLiteral("Sort List Using Record Numbers...(Alpha Sort Default)")) ==
      ui::kYes;
  app.SortIndex = byNumber ? 2 : 0;
  // The label is derived from the index just stored, so the pair always agrees when the next step
  // reads it. Change the index alone and the label would still describe the previous order.
  app.SortLabel = listings::DirectCriterionLabel(app.SortIndex);
  return true;
}

// Returns true whatever was chosen, so the step after it runs in any case, with the sort settings
// as this call left them in the shared state.
bool ChooseSortCriterion() {
  listings::ChooseSortCriterion();
  return true;
}

bool ChooseLocationSortCriterion() {
  listings::ChooseLocationSortCriterion();
  return true;
}

// Shows no window; it only stops the chain when the step before it left SortLabel empty. In the
// location list this means that neither the location search nor the selection list appears after a
// criterion was not chosen.
bool LocationCriterionChosen() {
  return !shell::App().SortLabel.isEmpty();
}

// The text searched for is handed on in SearchText. If it is empty the chain ends here, so no list
// or report opens without a location to look for.
bool SearchLocation() {
  listings::SearchLocation();
  return !shell::App().SearchText.isEmpty();
}

bool SelectAsset() {
  listings::SelectAsset();
  return true;
}

bool FindAsset() {
  listings::FindAsset();
  return true;
}

// Like find, it leaves "0" when no asset was picked.
bool SearchAllDetails() {
  search::SearchAllDetails();
  return true;
}

bool ShowAssetListing() {
  listings::ListingWindow w;
  listings::OpenAssetListingWindow(w);
  listings::RunAssetListingWindow(w);
  return true;
}

bool ShowLocationListing() {
  listings::ListingWindow w;
  listings::OpenLocationListingWindow(w);
  listings::RunLocationListingWindow(w);
  return true;
}

bool ShowValuesListing() {
  reports::ValuesListingWindow w;
  reports::OpenValuesListingWindow(w);
  reports::RunValuesListingWindow(w);
  return true;
}

bool MaintainCategories() {
  lookups::LookupWindow w;
  lookups::OpenLookupWindow(w, lookups::Categories());
  lookups::RunLookupWindow(w);
  return true;
}

bool MaintainLocations() {
  lookups::LookupWindow w;
  lookups::OpenLookupWindow(w, lookups::Locations());
  lookups::RunLookupWindow(w);
  return true;
}

bool SetColoursAndFont() {
  shell::AppState& app = shell::App();
  preferences::ColoursWindow w;
  preferences::OpenColoursWindow(w);
  preferences::RunColoursWindow(w);
  // Windows opened from now on take the saved colours and font; this one keeps its look.
  const QString title = app.MainWindowTitle;
  // LoadSettings refreshes the shared settings as a whole, and the title may be among them. It is
  // saved before the call and put back after it, so that the title kept in the state still matches
  // the window already on the screen.
  shell::LoadSettings();
  app.MainWindowTitle = title;
  return true;
}

bool ChangeInsurer() {
  preferences::InsurerWindow w;
  preferences::OpenInsurerWindow(w);
  preferences::RunInsurerWindow(w);
  return true;
}

bool EditSocietyName() {
  preferences::SocietyNameWindow w;
  preferences::OpenSocietyNameWindow(w);
  preferences::RunSocietyNameWindow(w);
  return true;
}

bool DeleteDemoData() {
  preferences::DeleteDemoData();
  // The outcome is read from the shared state, not from a return value. Unless RecordsExist is
  // kTrue after the call, the step ends without the message and leaves the window title unchanged.
  if (shell::App().RecordsExist != shell::kTrue) return false;
  shell::ShowMessage(QStringLiteral("Demo Data Has Been Deleted"));
  shell::SetMainWindowTitle(
      QStringLiteral("HISTORICAL/MUSEUM SOCIETY -----> ASSET/ITEMS MAIN WINDOW >>>"));
  return true;
}

bool SetWorkingDate() {
  preferences::WorkingDateWindow w;
  preferences::OpenWorkingDateWindow(w);
  preferences::RunWorkingDateWindow(w);
  return true;
}

bool KeepReminderDays() {
  loans::SetReminderDays();
  return true;
}

bool ImportSpreadsheet() {
  exchange::ImportWindow w;
  exchange::OpenImportWindow(w);
  exchange::RunImportWindow(w);
  return true;
}

bool ExportSpreadsheet() {
  exchange::ExportWindow w;
  exchange::OpenExportWindow(w);
  exchange::RunExportWindow(w);
  return true;
}

bool ViewHelp() {
  // Set before the subjects window opens, so that help starts from the overview subject and not
  // from a key left by another window.
  shell::App().WindowKey = QLatin1String(help::kOverviewSubject);
  help::HelpSubjectsWindow subjects;
  help::OpenHelpSubjectsWindow(subjects);
  help::RunHelpSubjectsWindow(subjects);
  return true;
}

bool PrintTheHelpFile() {
  help::PrintHelpFile();
  return true;
}

bool ReadTheManual() {
  help::OpenManual();
  return true;
}

bool ShowAbout() {
  shell::ShowInformation(
      QStringLiteral("QUENDALE\r") +
      QStringLiteral("Written by the QUENDALE developers for volunteer curators. ") +
      shell::LicenceLine() + QLatin1Char('\r') + QStringLiteral("Version ") +
      shell::App().VersionText + QStringLiteral("\rContact: quendale-support@example.org"));
  return true;
}

bool BackUpOrRestore() {
  backup::BackupWindow w;
  backup::OpenBackupWindow(w);
  backup::RunBackupWindow(w);
  return true;
}

bool MoveAssets() {
  movements::MoveAssets();
  return true;
}

bool TakeStock() {
  stocktake::TakeStock();
  return true;
}

bool PrintLabels() {
  stocktake::PrintAssetLabels();
  return true;
}

bool MaintainParties() {
  loans::MaintainParties();
  return true;
}

bool RecordObjectExits() {
  loans::RecordObjectExits();
  return true;
}

bool RecordObjectEntries() {
  loans::RecordObjectEntries();
  return true;
}

bool PrintRemindersReport() {
  loans::PrintRemindersReport();
  return true;
}

// A Step is a plain function pointer without parameters, so the direction cannot be passed when
// the chain runs. As a template argument it is fixed at compile time, and each direction gives its
// own function to put in the table.
template <records::LoanDirection direction>
bool ShowLoans() {
  loans::ShowLoans(direction);
  return true;
}

// One report of movements and locations; its window asks what it is about.
template <reports::MovementReportKind kind>
bool ShowMovementReport() {
  reports::ShowMovementReport(kind);
  return true;
}

// The numeric value of each entry is the index of its title in kMenuTitles: Help is 3, and so is
// the position of "&Help". A new menu must go in the same place in both, or its rows would appear
// under another title.
enum class Menu { Assets, Reports, Procedures, Help, Sundry };

// One row a menu command: where it sits in the menu (a separator follows unless it is the last
// of its menu), whether it needs assets on file, the CallerContext it sets (none: emptied), and
// the windows it runs in turn. The menu is built in the order of this table.
struct CommandRow {
  // The id that comes back in the event when the item is chosen. It must be unique in the table,
  // because the search stops at the first match, and it must not be 0, which AddMenus gives to
  // separators.
  int command;
  Menu menu;
  const char* caption;
  // Tested when the command is chosen, not when the menu is built, so the item stays in the menu
  // even while there are no assets and the answer follows records added or removed since the
  // start.
  bool needsRecords;
  const char* callerContext;
  // Run from left to right. A step that reads a choice must come after the one that makes it: in
  // {AskSortOrder, SelectAsset, ShowPickedAsset} the sort order is set before the list is shown,
  // and the pick is made before the asset window opens.
  std::vector<Step> chain;
};

const char* const kMenuTitles[] = {"&Assets", "&Reports", "&Procedures", "&Help", "&Sundry"};

const std::vector<CommandRow>& Commands() {
  using M = Menu;
  // Built on the first call and kept until the program ends, so the reference returned stays valid
  // while a chain runs, even though RunMainCommand is still iterating over the rows at that time.
  static const std::vector<CommandRow> rows = {
      {kSelectAsset,
       M::Assets,
       "&Select Asset/Item",
       true,
       nullptr,
       {AskSortOrder, SelectAsset, ShowPickedAsset}},
      {kSortedList,
       M::Assets,
       "Sorted Asset/Item &List",
       true,
       nullptr,
       {ChooseSortCriterion, SelectAsset, ShowPickedAsset}},
      {kLocationList,
       M::Assets,
       "Location Asset/&Item List",
       true,
       "Location",
       {ChooseLocationSortCriterion, LocationCriterionChosen, SearchLocation, SelectAsset,
        ShowPickedAsset}},
      {kLastAsset, M::Assets, "&Edit/View Last Asset/Item", true, nullptr, {ShowLastAsset}},
      {kNewAsset, M::Assets, "&New Asset/Item", false, nullptr, {ShowNewAsset}},
      {kFindAsset, M::Assets, "&Find Asset/Item", true, nullptr, {FindAsset, ShowFoundAsset}},
      {kSearchDetails,
       M::Assets,
       "Search All Asset/Item &Details",
       true,
       nullptr,
       {SearchAllDetails, ShowFoundAsset}},
      {kCategories,
       M::Assets,
       "&Add/View Asset/Item Category",
       false,
       nullptr,
       {MaintainCategories}},
      {kLocations, M::Assets, "Add/&View Asset/Item Location", false, nullptr, {MaintainLocations}},
      {kListReport,
       M::Reports,
       "&Asset/Item List Report",
       true,
       nullptr,
       {ChooseSortCriterion, ShowAssetListing}},
      {kValuesReport,
       M::Reports,
       "Asset/Item &Values Report",
       true,
       nullptr,
       {ChooseSortCriterion, ShowValuesListing}},
      {kLocationReport,
       M::Reports,
       "Asset/Item &Location Report",
       true,
       nullptr,
       {ChooseLocationSortCriterion, SearchLocation, ShowLocationListing}},
      {kMovementHistoryReport,
       M::Reports,
       "Asset/Item &Movement History",
       true,
       nullptr,
       {ShowMovementReport<reports::MovementReportKind::History>}},
      {kMovementsBetweenReport,
       M::Reports,
       "Movements &Between Dates",
       true,
       nullptr,
       {ShowMovementReport<reports::MovementReportKind::Between>}},
      {kObjectsAtLocationReport,
       M::Reports,
       "Asset/Items At A L&ocation",
       true,
       nullptr,
       {ShowMovementReport<reports::MovementReportKind::AtLocation>}},
      {kObjectsAwayReport,
       M::Reports,
       "Asset/Items Away From &Normal Location",
       true,
       nullptr,
       {ShowMovementReport<reports::MovementReportKind::Away>}},
      {kLoansDueReport,
       M::Reports,
       "Loans And Checks &Due",
       false,
       nullptr,
       {PrintRemindersReport}},
      {kMoveAssets, M::Procedures, "&Move Asset/Items", true, nullptr, {MoveAssets}},
      {kStocktake, M::Procedures, "&Stocktake", true, nullptr, {TakeStock}},
      {kPrintLabels, M::Procedures, "Print &Labels", true, nullptr, {PrintLabels}},
      {kPeopleAndOrganisations,
       M::Procedures,
       "&People And Organisations",
       false,
       nullptr,
       {MaintainParties}},
      {kLoansOut,
       M::Procedures,
       "Loans &Out",
       true,
       nullptr,
       {ShowLoans<records::LoanDirection::Out>}},
      {kLoansIn,
       M::Procedures,
       "Loans &In",
       false,
       nullptr,
       {ShowLoans<records::LoanDirection::In>}},
      {kObjectExit, M::Procedures, "Object E&xit", true, nullptr, {RecordObjectExits}},
      {kObjectEntry, M::Procedures, "Object &Entry", false, nullptr, {RecordObjectEntries}},
      {kViewHelp, M::Help, "&View Help File", false, nullptr, {ViewHelp}},
      {kHelpPrint, M::Help, "&Help File Print", false, nullptr, {PrintTheHelpFile}},
      {kReadManual, M::Help, "Read The &Manual", false, nullptr, {ReadTheManual}},
      {kAbout, M::Sundry, "&About", false, nullptr, {ShowAbout}},
      {kBackUpRestore, M::Sundry, "&Back-Up/Restore", false, nullptr, {BackUpOrRestore}},
      {kColoursAndFont,
       M::Sundry,
       "Set Display Colours/&Font Type",
       false,
       nullptr,
       {SetColoursAndFont}},
      {kInsurerChange, M::Sundry, "&Change Insurer/Policy Details", true, nullptr, {ChangeInsurer}},
      {kSocietyTitle, M::Sundry, "New/Edit Society &Title", false, nullptr, {EditSocietyName}},
      {kDeleteDemoData, M::Sundry, "&Delete Demo Data", false, nullptr, {DeleteDemoData}},
      {kWorkingDate, M::Sundry, "New Working Date", false, nullptr, {SetWorkingDate}},
      {kReminderDays, M::Sundry, "Loan &Reminder Days", false, nullptr, {KeepReminderDays}},
      {kImportSpreadsheet,
       M::Sundry,
       "&Import Asset/Items From Spreadsheet",
       false,
       nullptr,
       {ImportSpreadsheet}},
      {kExportSpreadsheet,
       M::Sundry,
       "E&xport Asset/Items To Spreadsheet",
       true,
       nullptr,
       {ExportSpreadsheet}},
      // Ends the main loop, which looks for it before any row runs.
      {kProgramClose, M::Sundry, "&Program Close", false, nullptr, {}},
  };
  return rows;
}

void AddMenus(ui::Window& window) {
  const std::vector<CommandRow>& rows = Commands();
  for (int menu = 0; menu < int(std::size(kMenuTitles)); ++menu) {
    QList<ui::MenuItem> items;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The whole table is scanned once for each menu, so rows of one menu need not be neighbours;
      // only their order relative to each other decides how the menu looks.
      if (int(rows[i].menu) != menu) continue;
      items << ui::MenuItem{QString::fromLatin1(rows[i].caption), rows[i].command};
      const bool lastOfAll = i + 1 == rows.size();
      if (!lastOfAll) items << ui::MenuItem{QString(), 0};
    }
    ui::AddMenu(window, QLatin1String(kMenuTitles[menu]), items);
  }
}

// Refreshes RecordsExist before reading it, because an earlier command, such as an import or the
// removal of the demo data, may have changed whether there are assets.
bool RecordsCheck() {
  shell::CheckRecordsExist();
  return shell::App().RecordsExist == shell::kTrue;
}

}  // namespace

// Created on the first call and the same object ever after, which is how the window that
// OpenMainWindow fills in reaches RunMainWindow without being passed along.
MainWindow& TheMainWindow() {
  static MainWindow main;
  return main;
}

bool OpenMainWindow() {
  shell::AppState& app = shell::App();
  MainWindow& main = TheMainWindow();
  const int width = app.DesktopWidth;
  const int height = app.DesktopHeight;
  main.window = ui::CreateWindow(app.MainWindowTitle, width, height, ui::Frame::Main);
  // Without a frame there is nothing to attach menus or a picture to, so the caller is told before
  // any of the later steps touch the window.
  if (!main.window.frame) return false;
  main.window.frame->setObjectName(QStringLiteral("mainWindow"));

  // The menus come before the size calculation below, because the menu bar's size hint depends on
  // the items it holds.
  AddMenus(main.window);

  // The menu bar sits above the client area; together they fill the desktop.
  const int clientHeight = std::max(0, height - main.window.menuBar->sizeHint().height());
  // Fixed to what the menu bar leaves: with a desktop height of 1080 and a bar of 25, the client
  // area is 1055 high. The height is held at 0 at the least, so a very small desktop never gives a
  // negative size.
  main.window.client->setFixedSize(width, clientHeight);

  main.picture =
      ui::AddImageBox(main.window, {0, 0, width, std::max(0, height - kPictureHeightAllowance)});
  main.picture->setObjectName(QStringLiteral("backgroundPicture"));
  main.picture->setAccessibleName(QStringLiteral("Background Picture: Larkmoor Mill"));
  main.picture->setPixmap(LoadBackground(width, height - kPictureHeightAllowance));

  ui::AddStatusBar(main.window, QStringLiteral(">>>> Select a Menu Item Or Exit Program <<<<"),
                   QStringLiteral("Current Working Date ---> ") + app.WorkingDate, 0, false);
  ui::KeepFrameOnScreen(main.window);
  // Registered before it is shown, and before any command can run, so steps that reach the main
  // window through the shell, such as the title change after the demo data is deleted, find it
  // there.
  shell::RegisterMainWindow(main.window);
  ui::ShowWindowAt(main.window, 0, 0);
  return true;
}

// An id that no row has does nothing. When the records check fails the function returns before
// CallerContext is touched, so the old value stays; otherwise it is set or emptied for every
// command, and a "Location" left by the location list cannot affect the next one.
void RunMainCommand(int command) {
  for (const CommandRow& row : Commands()) {
    if (row.command != command) continue;
    if (row.needsRecords && !RecordsCheck()) return;
    // Only the selection list reads it, to tell a location's list from the others.
    shell::App().CallerContext =
        row.callerContext ? QLatin1String(row.callerContext) : QLatin1String();
    for (const Step step : row.chain) {
      // A false result drops the remaining steps without a message from here; whatever the earlier
      // steps wrote to the shared state is not undone.
      if (!step()) return;
    }
    return;
  }
}

void RunMainWindow() {
  MainWindow& main = TheMainWindow();
  for (;;) {
    const ui::Event event = ui::WaitEvent();
    if (event.kind == ui::EventKind::Close) break;
    // Only commands from the main window's own frame are acted on; other events are dropped. The
    // command runs inside this loop, so the next event is not fetched here until its chain has
    // returned.
    if (event.window != main.window.frame || event.kind != ui::EventKind::Command) continue;
    if (event.id == kProgramClose) break;
    RunMainCommand(event.id);
  }
  ui::DestroyWindow(main.window);
  // The MainWindow object outlives the window just destroyed, so the pointer to the picture placed
  // in it is cleared and not left pointing at a widget of a closed window.
  main.picture = nullptr;
}

}  // namespace app
