#include "exchange/import_window.h"

#include <sys/stat.h>

#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTableWidget>

#include "exchange/sheet_export.h"
#include "help/help_view.h"
#include "records/sheet_fields.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "store/import_log.h"
#include "ui/dialogs.h"
#include "ui/events.h"

namespace exchange {

using records::ExportFields;
using records::ImportFields;
using records::MatchColumns;
using records::SheetField;

namespace {

enum { kOpen = 1, kCheck, kSaveProblems, kImport, kExit, kRefresh };

constexpr int kPreviewRows = 5;
const char* const kNotUsed = "(Not Used: Into Memo Lines)";

struct TypeChoice {
  const char* caption;
  QLatin1String column;
};
const TypeChoice kTypes[] = {{"New", store::col::New},
                             {"Used", store::col::Used},
                             {"Gift", store::col::Gift},
                             {"Loan", store::col::Loan}};

QTableWidget* AddTable(ui::Window& window, const QRect& rect) {
  auto* table = new QTableWidget(window.client);
  table->setGeometry(rect);
  table->setFont(ui::ControlFont());
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab moves on to the next control (or a cell's combo), not from cell to cell.
  table->setTabKeyNavigation(false);
  table->verticalHeader()->setVisible(false);
  table->verticalHeader()->setDefaultSectionSize(24);
  ui::SetBackground(table, shell::App().ListViewColour);
  return table;
}

QString SeparatorName(QChar separator) {
  if (separator == QLatin1Char(';')) return QStringLiteral("Semicolon");
  if (separator == QLatin1Char('\t')) return QStringLiteral("Tab");
  return QStringLiteral("Comma");
}

void ShowProblems(ImportWindow& w) {
  QList<QStringList> rows;
  for (const ImportProblem& p : w.problems)
    rows << QStringList{QString::number(p.row), p.column, p.text};
  ui::ShowRows(w.problemTable, rows);
}

void RefreshPreview(ImportWindow& w) {
  QTableWidget* table = w.previewTable;
  table->clear();
  table->setRowCount(0);
  if (w.path.isEmpty()) return;
  const ImportPlan plan =
      PrepareImport(w.sheet, MappingOf(w), ReadListNames(shell::App().DatabaseId), kPreviewRows);
  QStringList headings{QStringLiteral("Row")};
  QHash<QString, QString> captionOf;
  for (const SheetField& field : ExportFields()) captionOf.insert(field.column, field.caption);
  for (const QString& column : plan.columns) headings << captionOf.value(column, column);
  table->setColumnCount(int(headings.size()));
  table->setHorizontalHeaderLabels(headings);
  table->setRowCount(int(plan.assets.size()));
  for (qsizetype r = 0; r < plan.assets.size(); ++r) {
    table->setItem(int(r), 0, new QTableWidgetItem(QString::number(plan.rowNumbers[r])));
    for (qsizetype c = 0; c < plan.assets[r].size(); ++c) {
      table->setItem(int(r), int(c + 1), new QTableWidgetItem(plan.assets[r][c]));
    }
  }
  table->resizeColumnsToContents();
}

void FillMapping(ImportWindow& w) {
  const QList<int> matched = MatchColumns(w.sheet.header);
  for (qsizetype f = 0; f < w.mapBoxes.size(); ++f) {
    QComboBox* box = w.mapBoxes[f];
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItem(QLatin1String(kNotUsed));
    for (qsizetype c = 0; c < w.sheet.header.size(); ++c) {
      box->addItem(QStringLiteral("%1: %2").arg(c + 1).arg(w.sheet.header[c].trimmed()));
    }
    box->setCurrentIndex(matched.value(f, -1) + 1);
  }
}

void OpenSheet(ImportWindow& w) {
  const QString initial =
      w.fileBox->text().isEmpty() ? shell::App().ProgramFolder : w.fileBox->text();
  const QString path =
      ui::OpenFileDialog(QStringLiteral("Open Spreadsheet File (CSV)"), initial,
                         {{QStringLiteral("CSV Files"), QStringLiteral("*.csv *.txt")},
                          {QStringLiteral("All Files"), QStringLiteral("*")}});
  if (path.isEmpty()) return;
  // Only a plain file: opening a pipe would wait for a writer for ever, and a device never ends.
  struct stat info;
  QFile file(path);
  if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
      !file.open(QIODevice::ReadOnly)) {
    shell::ShowError(QStringLiteral("Cannot Open File [ ") + path + QStringLiteral(" ]"));
    return;
  }
  // Read no more than the largest sheet and one byte, whatever the file says its size is.
  const QByteArray bytes = file.read(kLargestSheetBytes + 1);
  if (file.size() > kLargestSheetBytes || bytes.size() > kLargestSheetBytes) {
    shell::ShowError(QStringLiteral("Spreadsheet File Too Large..[256] MB Allowed"));
    return;
  }
  CsvSheet sheet = ReadCsv(bytes);
  switch (sheet.error) {
    case SheetError::Empty:
      return shell::ShowError(QStringLiteral("Spreadsheet File Is Empty..Nothing To Import"));
    case SheetError::NotText:
      return shell::ShowError(
          QStringLiteral("File Is Not a CSV Spreadsheet File\rSave The Sheet As CSV (Comma "
                         "Separated) And Open It Again"));
    case SheetError::UnclosedQuote:
      return shell::ShowError(
          QStringLiteral("Quoted Text Not Closed..Starting At Row [ %1 ]").arg(sheet.errorRow));
    case SheetError::TooLarge:
      return shell::ShowError(QStringLiteral("Spreadsheet File Too Large..[256] MB Allowed"));
    case SheetError::CellTooLong:
      return shell::ShowError(
          QStringLiteral("Spreadsheet Cell Too Long..Row [ %1 ]\r[%2] Characters Allowed")
              .arg(sheet.errorRow)
              .arg(kLongestCell));
    case SheetError::TooManyColumns:
      return shell::ShowError(
          QStringLiteral("Spreadsheet Has Too Many Columns..Row [ %1 ]\r[%2] Columns Allowed")
              .arg(sheet.errorRow)
              .arg(kMostColumns));
    case SheetError::None:
      break;
  }
  w.path = path;
  w.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
  w.sheet = std::move(sheet);
  w.problems.clear();
  ShowProblems(w);
  w.fileBox->setText(path);
  w.sheetInfo->setText(QStringLiteral("Rows: %1   Columns: %2   Separator: %3   Encoding: %4")
                           .arg(w.sheet.rows.size())
                           .arg(w.sheet.header.size())
                           .arg(SeparatorName(w.sheet.separator), w.sheet.encoding));
  FillMapping(w);
  RefreshPreview(w);
  if (w.sheet.rows.isEmpty()) {
    shell::ShowError(QStringLiteral("No Asset/Item Rows Below The Header Row..Nothing To Import"));
  }
}

bool SheetOpen(const ImportWindow& w) {
  if (!w.path.isEmpty()) return true;
  shell::ShowError(QStringLiteral("Open a Spreadsheet File First"));
  return false;
}

int ProblemRows(const QList<ImportProblem>& problems) {
  QSet<int> rows;
  for (const ImportProblem& p : problems) rows.insert(p.row);
  return int(rows.size());
}

// Every row made into an asset and checked, with the progress window and its Cancel.
ImportPlan CheckedPlan(const ImportWindow& w) {
  ui::BeginProgress(QStringLiteral("Checking Asset/Items"), int(w.sheet.rows.size()),
                    QStringLiteral("Row"));
  ImportPlan plan = PrepareImport(w.sheet, MappingOf(w), ReadListNames(shell::App().DatabaseId), -1,
                                  [](int done) { return ui::StepProgress(done); });
  ui::EndProgress();
  return plan;
}

void CheckSheet(ImportWindow& w) {
  if (!SheetOpen(w)) return;
  const ImportPlan plan = CheckedPlan(w);
  if (plan.cancelled) return shell::ShowMessage(QStringLiteral("Check Cancelled"));
  w.problems = plan.problems;
  ShowProblems(w);
  if (w.problems.isEmpty()) {
    shell::ShowMessage(QStringLiteral("No Problems Found..[%1] Asset/Items Ready To Import")
                           .arg(plan.assets.size()));
  } else {
    shell::ShowMessage(QStringLiteral("[%1] Problems Found In [%2] Rows\rSee The List Of Problems")
                           .arg(w.problems.size())
                           .arg(ProblemRows(w.problems)));
  }
}

QString ProblemsPath(const QString& sheetPath) {
  const QFileInfo info(sheetPath);
  return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
         QStringLiteral("-problems.csv");
}

void SaveProblems(ImportWindow& w) {
  if (w.problems.isEmpty()) {
    shell::ShowError(QStringLiteral("No Problems To Save..Press Check First"));
    return;
  }
  QList<QStringList> records{
      {QStringLiteral("Row"), QStringLiteral("Column"), QStringLiteral("Problem")}};
  for (const ImportProblem& p : w.problems)
    records << QStringList{QString::number(p.row), p.column, p.text};
  const QString path = ProblemsPath(w.path);
  if (WriteCsvFile(path, records)) {
    shell::ShowMessage(QStringLiteral("Problems Saved To\r") + path);
  } else {
    shell::ShowError(QStringLiteral("Problems Could Not Be Saved To\r") + path);
  }
}

// The plan written in one transaction, with the progress window and its Cancel.
ImportOutcome WritePlan(const ImportWindow& w, const ImportPlan& plan) {
  ui::BeginProgress(QStringLiteral("Importing Asset/Items"), int(plan.assets.size()),
                    QStringLiteral("Asset/Item"));
  const ImportOutcome outcome = WriteImport(
      shell::App().DatabaseId, plan, QString::fromLatin1(w.hash), QFileInfo(w.path).fileName(),
      shell::TodayText(), [](int done) { return ui::StepProgress(done); });
  ui::EndProgress();
  return outcome;
}

void ImportSheet(ImportWindow& w) {
  if (!SheetOpen(w)) return;
  store::Database& db = shell::App().DatabaseId;
  const ImportPlan plan = CheckedPlan(w);
  if (plan.cancelled) {
    return shell::ShowMessage(QStringLiteral("Import Cancelled..Nothing Added To Database"));
  }
  w.problems = plan.problems;
  ShowProblems(w);
  if (!plan.problems.isEmpty()) {
    shell::ShowMessage(QStringLiteral("[%1] Rows With Problems..Nothing Imported\rCorrect The "
                                      "Rows In The Sheet (See The List) And Open It Again")
                           .arg(ProblemRows(plan.problems)));
    return;
  }
  if (plan.assets.isEmpty()) {
    shell::ShowError(QStringLiteral("No Asset/Item Rows Below The Header Row..Nothing To Import"));
    return;
  }
  if (const std::optional<QString> on = store::ImportedOn(db, QString::fromLatin1(w.hash))) {
    if (shell::Confirm(QStringLiteral("This File Was Imported On ") + *on +
                       QStringLiteral("\rImport Its Asset/Items Again (Twice)?")) != ui::kYes) {
      return;
    }
  }
  switch (WritePlan(w, plan)) {
    case ImportOutcome::Done:
      shell::ShowMessage(QStringLiteral("Import Complete..[%1] Asset/Items Added\r[%2] Categories "
                                        "Added\r[%3] Locations Added")
                             .arg(plan.assets.size())
                             .arg(plan.newCategories.size())
                             .arg(plan.newLocations.size()));
      RefreshPreview(w);
      return;
    case ImportOutcome::Cancelled:
      shell::ShowMessage(QStringLiteral("Import Cancelled..Nothing Added To Database"));
      return;
    case ImportOutcome::Busy:
      shell::ShowError(QStringLiteral("Database Is In Use..Nothing Imported"));
      return;
    case ImportOutcome::Failed:
      shell::ShowError(QStringLiteral("Import Failed..Nothing Added To Database"));
      return;
  }
}

}  // namespace

ImportMapping MappingOf(const ImportWindow& w) {
  ImportMapping mapping;
  for (QComboBox* box : w.mapBoxes) mapping.columnOf << box->currentIndex() - 1;
  const int type = w.typeBox->currentIndex();
  mapping.defaultType = type >= 0 && type < 4 ? QString(kTypes[type].column) : QString();
  return mapping;
}

void OpenImportWindow(ImportWindow& w) {
  w.window = shell::OpenStandardWindow(
      {.title = QStringLiteral("  IMPORT ASSET/ITEMS FROM SPREADSHEET >>>"),
       .width = 940,
       .height = 640,
       .help = true,
       .prompt = QStringLiteral(">>>>> Open a CSV Spreadsheet File, Check It, Then Import"),
       .objectName = QStringLiteral("importWindow")});
  static const shell::LabelSpec labels[] = {
      {"Spreadsheet File", {10, 15, 120, 20}},
      {"Register Field <-- Spreadsheet Column", {10, 45, 300, 20}},
      {"Problems Found By Check", {470, 45, 300, 20}},
      {"Acquired As When Not Given", {10, 445, 190, 20}},
      {"Preview Of The First Rows As They Will Be Stored", {330, 445, 400, 20}},
  };
  shell::TextLabels(w.window, labels);
  w.fileBox = shell::InputBox(w.window, {140, 10, 640, 25}, {.readOnly = true});
  w.fileBox->setObjectName(QStringLiteral("fileBox"));
  static const shell::ButtonSpec<ImportWindow> kOpenButton[] = {
      {&ImportWindow::openButton,
       "openButton",
       "&Open File",
       {790, 10, 140, 25},
       kOpen,
       "Open CSV Spreadsheet File",
       Qt::Key_O},
  };
  shell::AddButtons<ImportWindow>(w, kOpenButton);
  w.sheetInfo = shell::TextLabel(w.window, {470, 418, 460, 20}, QString());
  w.sheetInfo->setObjectName(QStringLiteral("sheetInfo"));

  // One row a field: its caption and the combo that maps a sheet column to it, each combo
  // named after its field (the caption is its label) so a screen reader reads both.
  const QList<SheetField>& fields = ImportFields();
  constexpr int kRowHeight = 26;
  w.mappingArea = new QScrollArea(w.window.client);
  w.mappingArea->setGeometry(10, 70, 450, 365);
  w.mappingArea->setObjectName(QStringLiteral("mappingArea"));
  w.mappingArea->setAccessibleName(QStringLiteral("Register Field <-- Spreadsheet Column"));
  w.mappingArea->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* rows = new QWidget;
  rows->setObjectName(QStringLiteral("mappingRows"));
  rows->setFixedSize(430, kRowHeight * int(fields.size()) + 2);
  ui::SetBackground(rows, shell::App().ListViewColour);
  for (qsizetype f = 0; f < fields.size(); ++f) {
    const int y = kRowHeight * int(f) + 1;
    auto* caption = new QLabel(fields[f].caption, rows);
    caption->setGeometry(4, y + 3, 136, 20);
    caption->setFont(ui::ControlFont());
    QComboBox* box =
        shell::ComboBox(w.window, {}, fields[f].caption, {QLatin1String(kNotUsed)}, kRefresh);
    box->setParent(rows);
    box->setGeometry(144, y, 282, 25);
    box->setObjectName(QStringLiteral("map_") + fields[f].column);
    caption->setBuddy(box);
    w.mapBoxes << box;
  }
  w.mappingArea->setWidget(rows);
  ui::KeepFocusInView(w.mappingArea);

  w.problemTable =
      shell::Table(w.window, {470, 70, 460, 345}, QStringLiteral("Problems Found By Check"),
                   {QStringLiteral("Row"), QStringLiteral("Column"), QStringLiteral("Problem")});
  w.problemTable->setObjectName(QStringLiteral("problemTable"));
  w.problemTable->setColumnWidth(0, 50);
  w.problemTable->setColumnWidth(1, 120);

  QStringList types;
  for (const TypeChoice& type : kTypes) types << QLatin1String(type.caption);
  w.typeBox = shell::ComboBox(w.window, {205, 440, 110, 25},
                              QStringLiteral("Acquired As When Not Given"), types, kRefresh);
  w.typeBox->setObjectName(QStringLiteral("acquiredAsBox"));
  {
    const QSignalBlocker quiet(w.typeBox);
    w.typeBox->setCurrentIndex(2);  // most of a society's objects were given
  }

  w.previewTable = AddTable(w.window, {10, 470, 920, 110});
  w.previewTable->setObjectName(QStringLiteral("previewTable"));
  w.previewTable->setAccessibleName(
      QStringLiteral("Preview Of The First Rows As They Will Be Stored"));

  static const shell::ButtonSpec<ImportWindow> kButtons[] = {
      {&ImportWindow::checkButton,
       "checkButton",
       "&Check",
       {10, 590, 80, 25},
       kCheck,
       "Check Every Row",
       Qt::Key_C},
      {&ImportWindow::saveProblemsButton,
       "saveProblemsButton",
       "Sa&ve Problems",
       {100, 590, 120, 25},
       kSaveProblems,
       "Save Problems As CSV Beside The File",
       Qt::Key_V},
      {&ImportWindow::importButton,
       "importButton",
       "&Import",
       {230, 590, 80, 25},
       kImport,
       "Import Every Row Into Database",
       Qt::Key_I},
      {&ImportWindow::exitButton,
       "exitButton",
       "&Exit",
       {850, 590, 80, 25},
       kExit,
       "Exit/Close Window",
       Qt::Key_E},
  };
  shell::AddButtons<ImportWindow>(w, kButtons);
  shell::ShowStandardWindow(w.window, w.openButton);
}

void RunImportWindow(ImportWindow& w) {
  w.openButton->setFocus();
  shell::RunWindowLoop(w.window, kExit, [&](const ui::Event& e) {
    switch (e.id) {
      case shell::kHelpCommand:
        help::RunHelpCommand(QLatin1String(kImportHelpSubject));
        w.openButton->setFocus();
        break;
      case kOpen:
        OpenSheet(w);
        break;
      case kCheck:
        CheckSheet(w);
        break;
      case kSaveProblems:
        SaveProblems(w);
        break;
      case kImport:
        ImportSheet(w);
        break;
      case kRefresh:
        RefreshPreview(w);
        break;
      default:
        break;
    }
    return false;
  });
}

}  // namespace exchange
