/*
 * Lets the user choose which assets to write, how dates look, the file type and the file, then
 * writes them as CSV or XLSX. OpenExportWindow builds the controls and has to run before
 * RunExportWindow, whose loop passes each event to a handler. The choices live in ExportWindow:
 * its boxes are read when the export starts, and a negative criterion stands for all assets. The
 * sort dialog hands its result over through the shared application state, from which it is copied
 * into the window. ExportFile then checks the path, builds the query and reports the outcome.
 */
#include "exchange/export_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "exchange/sheet_export.h"
#include "help/help_view.h"
#include "listings/listing_queries.h"
#include "listings/sort_criteria.h"
#include "records/sheet_fields.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "store/asset_rows.h"
#include "store/columns.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace exchange {
namespace {

// Ids given to the controls when the window is built and switched on in its loop. kTypeChanged
// comes from the file type box, not a button, and kExit has no case because the loop itself is
// told of it.
enum { kSort = 1, kAll, kBrowse, kExport, kExit, kTypeChanged };

// All assets, by record number, disposals included: fixed criterion 2.
constexpr int kAllByRecord = 2;
const char* const kAllLabel = "[ALL] Asset/Items By Record Number Including Disposals";

// Index 1 has to stay the XLSX entry of the box; any other index, no selection included, counts as
// CSV.
SheetType TypeOf(const ExportWindow& w) {
  return w.fileTypeBox->currentIndex() == 1 ? SheetType::Xlsx : SheetType::Csv;
}

QString Extension(SheetType type) {
  return type == SheetType::Xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
}

// The file name follows the file type chosen.
void MatchExtension(ExportWindow& w) {
  QString path = w.fileBox->text();
  const QString wanted = Extension(TypeOf(w));
  // The comparison ignores case, so LIST.CSV is left as typed when CSV is chosen.
  if (path.isEmpty() || path.endsWith(wanted, Qt::CaseInsensitive)) return;
  // Only these two endings are taken off: for XLSX, list.csv becomes list.xlsx, but report.v2
  // becomes report.v2.xlsx.
  for (const QString& other : {QStringLiteral(".csv"), QStringLiteral(".xlsx")}) {
    if (path.endsWith(other, Qt::CaseInsensitive)) path.chop(other.size());
  }
  w.fileBox->setText(path + wanted);
}

void ChooseCriterion(ExportWindow& w) {
  shell::AppState& app = shell::App();
  const QString label = app.SortLabel;
  const int index = app.SortIndex;
  // Emptied first, so that a label found after the dialog can only come from a choice made in it.
  app.SortLabel.clear();
  listings::ChooseSortCriterion();
  if (app.SortLabel.isEmpty() || app.SortIndex < 0) {
    // Closed without a choice: the earlier criterion stays in force for the listings.
    app.SortLabel = label;
    app.SortIndex = index;
  } else {
    // Copied into the window, so that later sorting elsewhere does not change what this export
    // writes.
    w.criterion = app.SortIndex;
    w.category = app.SortCategory;
    w.criterionBox->setText(app.SortLabel);
  }
  w.sortButton->setFocus();
}

void BrowseFile(ExportWindow& w) {
  const SheetType type = TypeOf(w);
  const QString path = ui::SaveFileDialog(
      QStringLiteral("Export To Spreadsheet File"), w.fileBox->text(),
      {type == SheetType::Xlsx
           ? ui::FileFilter{QStringLiteral("Excel Workbooks"), QStringLiteral("*.xlsx")}
           : ui::FileFilter{QStringLiteral("CSV Files"), QStringLiteral("*.csv")}});
  if (path.isEmpty()) return;
  w.fileBox->setText(path);
  // The file type box wins over the name picked: with CSV chosen, list.xlsx becomes list.csv.
  MatchExtension(w);
}

void ExportFile(ExportWindow& w) {
  shell::AppState& app = shell::App();
  const QString path = w.fileBox->text().trimmed();
  if (path.isEmpty()) {
    shell::ShowError(QStringLiteral("Must Enter a File Name To Export To"));
    w.fileBox->setFocus();
    return;
  }
  const QFileInfo info(path);
  if (!info.absoluteDir().exists()) {
    shell::ShowError(QStringLiteral("Folder Does Not Exist [ ") + info.absolutePath() +
                     QStringLiteral(" ]"));
    w.fileBox->setFocus();
    return;
  }
  // The question is asked only when the file exists, and any answer but yes leaves without
  // exporting.
  if (info.exists() &&
      shell::Confirm(QStringLiteral("File [ ") + info.fileName() +
                     QStringLiteral(" ] Already Exists\rReplace It?")) != ui::kYes) {
    return;
  }
  // A negative criterion is the window's own mark for all assets and is no criterion number, so it
  // is replaced before the statement is asked for.
  const int criterion = w.criterion < 0 ? kAllByRecord : w.criterion;
  const std::optional<listings::ListingStatement> statement =
      listings::AssetCriterionStatement(listings::ListingKind::Full, criterion, w.category);
  if (!statement) return;
  // The criterion's filter and order, over every column of the catalogue.
  const qsizetype from = statement->sql.indexOf(QStringLiteral(" FROM assets"));
  // The listing's own column list is dropped and the rest kept: in "SELECT record FROM assets
  // WHERE ..." the cut falls at 13. The kept part begins with a blank, which parts FROM from the
  // alias before it. The parameters pass unchanged, so they must belong to the kept part.
  if (from < 0) return;
  // The object number from the object record beside each asset, a keyed read a row.
  const QString sql = QStringLiteral("SELECT ") + store::AssetsTable().ColumnList() +
                      QStringLiteral(
                          ", (SELECT object_number FROM object_records o WHERE "
                          "o.record = assets.record) AS ") +
                      records::kObjectNumber + statement->sql.mid(from);
  // CountAssets is not told the criterion, so expectedRows can exceed the rows exported; the
  // closing message quotes result.rows instead.
  const ExportRequest request{.sql = sql,
                              .params = statement->params,
                              .type = TypeOf(w),
                              .path = info.absoluteFilePath(),
                              .societyName = app.SocietyName,
                              .isoDates = w.dateFormBox->currentIndex() == 0,
                              .expectedRows = store::CountAssets(app.DatabaseId)};
  ui::BeginProgress(QStringLiteral("Exporting Asset/Items"), request.expectedRows,
                    QStringLiteral("Asset/Item"));
  // StepProgress's answer is returned to the exporter after each report of rows done.
  const ExportResult result =
      ExportAssets(app.DatabaseId, request, [](int done) { return ui::StepProgress(done); });
  ui::EndProgress();
  // Tested before ok, so that a cancelled export is never reported as a failed one.
  if (result.cancelled) {
    shell::ShowMessage(QStringLiteral("Export Cancelled..No File Written"));
  } else if (!result.ok) {
    shell::ShowError(QStringLiteral("Export Failed..No File Written\r") + request.path);
  } else {
    shell::ShowMessage(QStringLiteral("[%1] Asset/Items Exported To\r").arg(result.rows) +
                       request.path);
  }
  w.exportButton->setFocus();
}

}  // namespace

void OpenExportWindow(ExportWindow& w) {
  shell::AppState& app = shell::App();
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  EXPORT ASSET/ITEMS TO SPREADSHEET >>>"),
       .width = 620,
       .height = 200,
       .help = true,
       .prompt = QStringLiteral(">>>>> Choose Asset/Items, File Type And File, Then Export"),
       .objectName = QStringLiteral("exportWindow")});
  static const shell::LabelSpec labels[] = {
      {"Asset/Items", {10, 15, 100, 20}},
      {"Dates In CSV", {10, 45, 100, 20}},
      {"File Type", {10, 75, 100, 20}},
      {"Export To File", {10, 105, 100, 20}},
  };
  shell::TextLabels(w.window, labels);
  w.criterionBox = shell::InputBox(w.window, {120, 10, 420, 25}, {.readOnly = true});
  w.criterionBox->setObjectName(QStringLiteral("criterionBox"));
  // Only the label is set here; it holds true as long as the window arrives with a negative
  // criterion.
  w.criterionBox->setText(QLatin1String(kAllLabel));
  w.fileTypeBox = shell::ComboBox(
      w.window, {120, 70, 220, 25}, QStringLiteral("File Type"),
      {QStringLiteral("CSV (Comma Separated)"), QStringLiteral("XLSX (Excel Workbook)")},
      kTypeChanged);
  w.fileTypeBox->setObjectName(QStringLiteral("fileTypeBox"));
  // A spreadsheet reads yyyy-mm-dd as a date in every locale; dd/mm/yyyy only in some.
  w.dateFormBox = shell::ComboBox(
      w.window, {120, 40, 220, 25}, QStringLiteral("Dates In CSV"),
      {QStringLiteral("Dates As yyyy-mm-dd"), QStringLiteral("Dates As dd/mm/yyyy")});
  // This box has no event id: its index is read when the export starts, 0 meaning yyyy-mm-dd.
  w.dateFormBox->setObjectName(QStringLiteral("dateFormBox"));
  w.fileBox = shell::InputBox(w.window, {120, 100, 420, 25});
  w.fileBox->setObjectName(QStringLiteral("fileBox"));
  // The folder and name are joined as they stand, so ProgramFolder has to end in a separator.
  w.fileBox->setText(app.ProgramFolder + QStringLiteral("Asset_Items.csv"));

  // Each entry names the ExportWindow member that holds its button, and its key matches the letter
  // after the ampersand; Export uses X because E belongs to Exit.
  static const shell::ButtonSpec<ExportWindow> kButtons[] = {
      {&ExportWindow::sortButton,
       "sortButton",
       "&Sort",
       {550, 10, 60, 25},
       kSort,
       "Choose Sort Criteria",
       Qt::Key_S},
      {&ExportWindow::allButton,
       "allButton",
       "&All",
       {550, 40, 60, 25},
       kAll,
       "All Asset/Items",
       Qt::Key_A},
      {&ExportWindow::browseButton,
       "browseButton",
       "&Browse",
       {550, 100, 60, 25},
       kBrowse,
       "Choose File",
       Qt::Key_B},
      {&ExportWindow::exportButton,
       "exportButton",
       "E&xport",
       {430, 140, 80, 25},
       kExport,
       "Export To Spreadsheet File",
       Qt::Key_X},
      {&ExportWindow::exitButton,
       "exitButton",
       "&Exit",
       {530, 140, 80, 25},
       kExit,
       "Exit/Close Window",
       Qt::Key_E},
  };
  shell::AddButtons<ExportWindow>(w, kButtons);
  // Comes after AddButtons, which sets sortButton.
  shell::ShowStandardWindow(w.window, w.sortButton);
}

void RunExportWindow(ExportWindow& w) {
  w.sortButton->setFocus();
  shell::RunWindowLoop(w.window, kExit, [&](const ui::Event& e) {
    switch (e.id) {
      case shell::kHelpCommand:
        help::RunHelpCommand(QLatin1String(kExportHelpSubject));
        w.sortButton->setFocus();
        break;
      case kSort:
        ChooseCriterion(w);
        break;
      case kAll:
        // The category goes too, or one from an earlier choice would still be passed with the
        // all-assets criterion.
        w.criterion = -1;
        w.category.clear();
        w.criterionBox->setText(QLatin1String(kAllLabel));
        break;
      case kBrowse:
        BrowseFile(w);
        break;
      case kTypeChanged:
        MatchExtension(w);
        break;
      case kExport:
        ExportFile(w);
        break;
      default:
        break;
    }
    return false;
  });
}

}  // namespace exchange
