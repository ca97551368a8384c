#include "app/main_window.h"

#include <QLabel>
#include <QMenuBar>

#include "assets/asset_saving.h"
#include "assets/asset_window.h"
#include "help/help_subjects.h"
#include "help/help_view.h"
#include "listings/asset_listing.h"
#include "listings/asset_selection.h"
#include "listings/find_asset.h"
#include "listings/location_listing.h"
#include "listings/sort_criteria.h"
#include "lookups/lookup_lists.h"
#include "preferences/colours_window.h"
#include "preferences/demo_removal.h"
#include "preferences/insurer_change.h"
#include "preferences/society_name.h"
#include "preferences/working_date.h"
#include "reports/values_listing.h"
#include "search/detail_search.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/records.h"
#include "shell/window_conventions.h"
#include "ui/events.h"
#include "ui/picture.h"

namespace app {
namespace {

// The picture leaves room for the title bar, menu and status bar of a full-desktop window.
constexpr int kPictureHeightAllowance = 90;

QPixmap LoadBackground(int width, int height) {
  if (width <= 0 || height <= 0) return QPixmap();
  return QPixmap::fromImage(ui::LoadPicture(
      shell::App().ProgramFolder + QLatin1String(kBackgroundPictureName), QSize(width, height)));
}

void RunAssetWindow() {
  assets::AssetWindow w;
  if (assets::OpenAssetWindow(w)) assets::RunAssetWindow(w);
}

// The last step of the listing chains: the asset picked, unless nothing was.
void RunAssetWindowOnSelection() {
  shell::AppState& app = shell::App();
  if (app.SelectedRecord.isEmpty()) return;
  app.NewRecordMode = shell::kFalse;
  RunAssetWindow();
}

void RunLookupWindow(const lookups::LookupList& list) {
  shell::App().CallerContext = QStringLiteral("Menu");
  lookups::LookupWindow w;
  if (lookups::OpenLookupWindow(w, list)) lookups::RunLookupWindow(w);
}

bool RecordsCheck() {
  shell::CheckRecordsExist();
  return shell::App().RecordsExist == shell::kTrue;
}

}  // namespace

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
  if (!main.window.frame) return false;
  main.window.frame->setObjectName(QStringLiteral("mainWindow"));

  const auto item = [](const char* caption, int command) {
    return ui::MenuItem{QString::fromLatin1(caption), command};
  };
  const ui::MenuItem separator{QString(), 0};
  ui::AddMenu(main.window, QStringLiteral("&Assets"),
              {item("&Select Asset/Item", kSelectAsset), separator,
               item("Sorted Asset/Item &List", kSortedList), separator,
               item("Location Asset/&Item List", kLocationList), separator,
               item("&Edit/View Last Asset/Item", kLastAsset), separator,
               item("&New Asset/Item", kNewAsset), separator, item("&Find Asset/Item", kFindAsset),
               separator, item("Search All Asset/Item &Details", kSearchDetails), separator,
               item("&Add/View Asset/Item Category", kCategories), separator,
               item("Add/&View Asset/Item Location", kLocations), separator});
  ui::AddMenu(main.window, QStringLiteral("&Reports"),
              {item("&Asset/Item List Report", kListReport), separator,
               item("Asset/Item &Values Report", kValuesReport), separator,
               item("Asset/Item &Location Report", kLocationReport), separator});
  ui::AddMenu(main.window, QStringLiteral("&Help"),
              {item("&View Help File", kViewHelp), separator, item("&Help File Print", kHelpPrint),
               separator});
  ui::AddMenu(
      main.window, QStringLiteral("&Sundry"),
      {item("&About", kAbout), separator, item("&Back-Up/Restore", kBackUpRestore), separator,
       item("Set Display Colours/&Font Type", kColoursAndFont), separator,
       item("&Change Insurer/Policy Details", kInsurerChange), separator,
       item("New/Edit Society &Title", kSocietyTitle), separator,
       item("&Delete Demo Data", kDeleteDemoData), separator,
       item("New Working Date", kWorkingDate), separator, item("&Program Close", kProgramClose)});

  // The menu bar sits above the client area; together they fill the desktop.
  const int clientHeight = std::max(0, height - main.window.menuBar->sizeHint().height());
  main.window.client->setFixedSize(width, clientHeight);

  main.picture =
      ui::AddImageBox(main.window, {0, 0, width, std::max(0, height - kPictureHeightAllowance)});
  main.picture->setObjectName(QStringLiteral("backgroundPicture"));
  main.picture->setPixmap(LoadBackground(width, height - kPictureHeightAllowance));

  ui::AddStatusBar(main.window, QStringLiteral(">>>> Select a Menu Item Or Exit Program <<<<"),
                   QStringLiteral("Current Working Date ---> ") + app.WorkingDate, 0, false);
  ui::KeepFrameOnScreen(main.window);
  shell::RegisterMainWindow(main.window);
  ui::ShowWindowAt(main.window, 0, 0);
  return true;
}

void RunMainCommand(int command) {
  shell::AppState& app = shell::App();
  switch (command) {
    case kLastAsset:
      if (!RecordsCheck()) return;
      app.CallerContext = QStringLiteral("Menu");
      app.NewRecordMode = shell::kFalse;
      assets::SelectLastRecord();
      if (app.SelectedRecord != QLatin1String("0")) RunAssetWindow();
      return;
    case kNewAsset:
      app.CallerContext = QStringLiteral("Menu");
      app.NewRecordMode = shell::kTrue;
      RunAssetWindow();
      return;
    case kSelectAsset: {
      if (!RecordsCheck()) return;
      app.CallerContext = QStringLiteral("Menu");
      const bool byNumber =
          shell::Confirm(QStringLiteral("Sort List Using Record Numbers...(Alpha Sort Default)")) ==
          ui::kYes;
      app.SortIndex = byNumber ? 2 : 0;
      app.SortLabel =
          byNumber ? QStringLiteral("[ALL] BY RECORD NUMBER Including Disposal Asset/Items")
                   : QStringLiteral("[ALL] BY NAME Including Disposal Asset/Items [DEFAULT]");
      listings::SelectAsset();
      RunAssetWindowOnSelection();
      return;
    }
    case kSortedList:
      if (!RecordsCheck()) return;
      app.CallerContext = QStringLiteral("Menu");
      listings::ChooseSortCriterion();
      listings::SelectAsset();
      RunAssetWindowOnSelection();
      return;
    case kLocationList:
      if (!RecordsCheck()) return;
      app.CallerContext = QStringLiteral("Location");
      listings::ChooseLocationSortCriterion();
      if (app.SortLabel.isEmpty()) return;
      listings::SearchLocation();
      if (app.SearchText.isEmpty()) return;
      listings::SelectAsset();
      RunAssetWindowOnSelection();
      return;
    case kFindAsset:
      if (!RecordsCheck()) return;
      app.CallerContext = QStringLiteral("Menu");
      listings::FindAsset();
      // Find leaves "0" for no pick; a pick of no row is no asset either.
      if (app.SelectedRecord != QLatin1String("0")) RunAssetWindow();
      return;
    case kSearchDetails:
      if (!RecordsCheck()) return;
      app.CallerContext = QStringLiteral("Menu");
      search::SearchAllDetails();
      if (app.SelectedRecord != QLatin1String("0")) RunAssetWindow();
      return;
    case kListReport: {
      if (!RecordsCheck()) return;
      app.CallerContext = QStringLiteral("Menu");
      listings::ChooseSortCriterion();
      listings::ListingWindow w;
      if (listings::OpenAssetListingWindow(w)) listings::RunAssetListingWindow(w);
      return;
    }
    case kValuesReport: {
      if (!RecordsCheck()) return;
      app.CallerContext = QStringLiteral("Menu");
      listings::ChooseSortCriterion();
      reports::ValuesListingWindow w;
      if (reports::OpenValuesListingWindow(w)) reports::RunValuesListingWindow(w);
      return;
    }
    case kLocationReport: {
      if (!RecordsCheck()) return;
      app.CallerContext = QStringLiteral("Menu");
      listings::ChooseLocationSortCriterion();
      listings::SearchLocation();
      if (app.SearchText.isEmpty()) return;
      listings::ListingWindow w;
      if (listings::OpenLocationListingWindow(w)) listings::RunLocationListingWindow(w);
      return;
    }
    case kCategories:
      RunLookupWindow(lookups::Categories());
      return;
    case kLocations:
      RunLookupWindow(lookups::Locations());
      return;
    case kColoursAndFont: {
      app.CallerContext = QStringLiteral("Menu");
      preferences::ColoursWindow w;
      if (preferences::OpenColoursWindow(w)) preferences::RunColoursWindow(w);
      // Windows opened from now on take the saved colours and font; this one keeps its look.
      const QString title = app.MainWindowTitle;
      shell::LoadSettings();
      app.MainWindowTitle = title;
      return;
    }
    case kInsurerChange: {
      if (!RecordsCheck()) return;
      app.CallerContext = QStringLiteral("Menu");
      preferences::InsurerWindow w;
      if (preferences::OpenInsurerWindow(w)) preferences::RunInsurerWindow(w);
      return;
    }
    case kSocietyTitle: {
      preferences::SocietyNameWindow w;
      if (preferences::OpenSocietyNameWindow(w)) preferences::RunSocietyNameWindow(w);
      return;
    }
    case kDeleteDemoData:
      preferences::DeleteDemoData();
      if (app.RecordsExist != shell::kTrue) return;
      shell::ShowMessage(QStringLiteral("Demo Data Has Been Deleted"));
      shell::SetMainWindowTitle(
          QStringLiteral("HISTORICAL/MUSEUM SOCIETY -----> ASSET/ITEMS MAIN WINDOW >>>"));
      return;
    case kWorkingDate: {
      preferences::WorkingDateWindow w;
      if (preferences::OpenWorkingDateWindow(w)) preferences::RunWorkingDateWindow(w);
      return;
    }
    case kViewHelp: {
      app.CallerContext = QStringLiteral("MenuHelp");
      app.WindowKey = QLatin1String(help::kOverviewSubject);
      help::HelpSubjectsWindow subjects;
      if (help::OpenHelpSubjectsWindow(subjects)) help::RunHelpSubjectsWindow(subjects);
      return;
    }
    case kHelpPrint:
      shell::ShowInformation(
          QStringLiteral("Use Any Wordprocessor or Wordpad To Print Help File\rASCII Text [") +
          QLatin1String(help::kHelpFileName) +
          QStringLiteral("] Help File\rLocated In Working Directory/Folder"));
      return;
    case kAbout:
      shell::ShowInformation(
          QStringLiteral("QUENDALE\r") +
          QStringLiteral("Written by the QUENDALE developers for volunteer curators\r") +
          QStringLiteral("Version ") + app.VersionText +
          QStringLiteral("\rContact: quendale-support@example.org"));
      return;
    case kBackUpRestore:
      shell::ShowInformation(QStringLiteral(
          "No Backup/Restore Included With This Version\rSee Help File For Details"));
      return;
    default:
      return;
  }
}

void RunMainWindow() {
  MainWindow& main = TheMainWindow();
  for (;;) {
    const ui::Event event = ui::WaitEvent();
    if (event.kind == ui::EventKind::Close) break;
    if (event.window != main.window.frame || event.kind != ui::EventKind::Command) continue;
    if (event.id == kProgramClose) break;
    RunMainCommand(event.id);
  }
  ui::DestroyWindow(main.window);
  main.picture = nullptr;
}

}  // namespace app
