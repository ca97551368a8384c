#pragma once
// The full-desktop main window: background picture, menu of every command, status bar, and the
// loop that runs one menu command at a time.

#include "ui/window.h"

class QLabel;

namespace app {

// Menu command numbers.
enum MainCommand {
  kSelectAsset = 2,
  kSortedList = 3,
  kLocationList = 4,
  kLastAsset = 5,
  kNewAsset = 6,
  kFindAsset = 7,
  kCategories = 10,
  kLocations = 11,
  kListReport = 12,
  kValuesReport = 13,
  kLocationReport = 14,
  kViewHelp = 15,
  kHelpPrint = 16,
  kAbout = 17,
  kBackUpRestore = 18,
  kColoursAndFont = 19,
  kInsurerChange = 20,
  kSocietyTitle = 21,
  kDeleteDemoData = 22,
  kWorkingDate = 23,
  kProgramClose = 24,
  kImportSpreadsheet = 25,
  kExportSpreadsheet = 26,
  kSearchDetails = 27,
  kReadManual = 28,
  kMoveAssets = 29,
  kMovementHistoryReport = 30,
  kMovementsBetweenReport = 31,
  kObjectsAtLocationReport = 32,
  kObjectsAwayReport = 33,
  kStocktake = 40,
  kPrintLabels = 41,
  kPeopleAndOrganisations = 50,
  kLoansOut = 51,
  kLoansIn = 52,
  kLoansDueReport = 53,
  kObjectExit = 54,
  kObjectEntry = 55,
  kReminderDays = 56,
};

struct MainWindow {
  ui::Window window;
  QLabel* picture = nullptr;
};

inline constexpr const char kBackgroundPictureName[] = "Larkmoor_Mill.bmp";

MainWindow& TheMainWindow();

// Builds the window, menu, picture and status bar, then shows it. False when it could not be
// built.
bool OpenMainWindow();
// Runs menu commands until Program Close or the close box; the window is destroyed on return.
void RunMainWindow();
// One menu command, as the loop runs it.
void RunMainCommand(int command);

}  // namespace app
