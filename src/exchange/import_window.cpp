/*
 * Runs the window that opens a CSV sheet, lets the curator say which register field each column
 * goes to, checks the rows and imports them. OpenSheet fills the ImportWindow that the functions
 * here share (path, hash, sheet, column boxes, problems), and MappingOf reads the boxes into the
 * one mapping that preview, check and import work from, so that they agree. Commands reach
 * RunImportWindow as event ids; a changed box posts kRefresh, which makes the preview again and,
 * after a check, the problem list. A check or an import starts only with a sheet open and a
 * readable date and type words. OpenImportWindow has to come before RunImportWindow, since it
 * makes the controls the loop uses.
 */
#include "exchange/import_window.h"

#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>

#include "exchange/sheet_export.h"
#include "help/help_view.h"
#include "preferences/date_picker.h"
#include "records/date.h"
#include "records/sheet_fields.h"
#include "records/sheet_values.h"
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

// The ids RunImportWindow switches on. kRefresh belongs to no button: the combos post it when a
// choice changes and the line edits when an edit ends.
enum { kOpen = 1, kCheck, kSaveProblems, kImport, kExit, kRefresh, kDatePicker };

// Counts rows of the sheet, not assets: of the first five rows, those with problems are left out,
// so the preview can show fewer than five.
constexpr int kPreviewRows = 5;
// A change of mapping checks every row again up to this many; a larger sheet waits for Check.
constexpr int kRecheckRows = 20000;
// These two entries stand before the fields in every column's box, in this order. kIntoMemoChoice,
// kIgnoredChoice and kFirstFieldChoice have to agree with it.
const char* const kIntoMemo = "(Into Memo Lines)";
const char* const kIgnored = "(Ignored)";

// One entry of the type box: the caption shown, and the column name that goes into the mapping's
// defaultType.
struct TypeChoice {
  const char* caption;
  QLatin1String column;
};
// The box's index is used as the index into this table. A change of order or length also touches
// the bound of 4 in MappingOf and the index 2 (Gift) chosen in OpenImportWindow.
const TypeChoice kTypes[] = {{"New", store::col::New},
                             {"Used", store::col::Used},
                             {"Gift", store::col::Gift},
                             {"Loan", store::col::Loan}};

// Makes the read-only tables for the mapping and the preview. The window's client is the parent
// and so owns the table; only cell widgets, such as the mapping's combos, can be changed in it.
QTableWidget* AddTable(ui::Window& window, const QRect& rect) {
  auto* table = new QTableWidget(window.client);
  table->setGeometry(rect);
  table->setFont(ui::ControlFont());
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab moves on to the next control (or a cell's combo), not from cell to cell.
  table->setTabKeyNavigation(false);
  table->verticalHeader()->setVisible(false);
  table->verticalHeader()->setDefaultSectionSize(22);
  ui::SetBackground(table, shell::App().ListViewColour);
  return table;
}

// Whatever is neither a semicolon nor a tab is shown as a comma.
QString SeparatorName(QChar separator) {
  if (separator == QLatin1Char(';')) return QStringLiteral("Semicolon");
  if (separator == QLatin1Char('\t')) return QStringLiteral("Tab");
  return QStringLiteral("Comma");
}

// Columns are counted from 0 in the code and from 1 on the screen: column 0 with the heading "
// Name " reads "1: Name".
QString HeadingOf(const ImportWindow& w, qsizetype c) {
  return QStringLiteral("%1: %2").arg(c + 1).arg(w.sheet.header.value(c).trimmed());
}

// Column and text go into one arg call, so a "%3" inside the column's heading is not taken for a
// place to fill. A problem in row 7 with the value 31/02 ends in "[ 31/02 ]"; without a value that
// last part is left off.
QString ProblemLine(const ImportProblem& p) {
  QString line = QStringLiteral("Row %1  [%2]  %3").arg(p.row).arg(p.column, p.text);
  if (!p.value.isEmpty()) line += QStringLiteral("  [ ") + p.value + QStringLiteral(" ]");
  return line;
}

// The cells follow the headings OpenImportWindow gives this table: Row, Column, Problem, Value.
// SaveProblems writes the value before the problem, so the two orders must not be mixed.
void ShowProblems(ImportWindow& w) {
  QList<QStringList> rows;
  for (const ImportProblem& p : w.problems) {
    rows << QStringList{QString::number(p.row), p.column, p.text, p.value};
  }
  ui::ShowRows(w.problemTable, rows);
}

// The field index a sheet column's box names; -1 for the memo lines, -2 when ignored.
int FieldOfBox(const QComboBox* box) {
  // A box with nothing chosen has the index -1, which lies below kFirstFieldChoice and so counts
  // as the memo lines.
  const int choice = box->currentIndex();
  if (choice == kIgnoredChoice) return -2;
  if (choice < kFirstFieldChoice) return -1;
  return choice - kFirstFieldChoice;
}

// Each field's entry in every box names the sheet column that has it, so what is taken shows.
void MarkTakenFields(ImportWindow& w) {
  // Works in two passes, because a box can be labelled only when it is known what all the others
  // hold. If the third column has a field, the other boxes show that field with "(Column 3)" and
  // its own box shows the bare caption.
  const QList<SheetField>& fields = ImportFields();
  QList<int> takenBy(fields.size(), -1);
  for (qsizetype c = 0; c < w.columnBoxes.size(); ++c) {
    const int f = FieldOfBox(w.columnBoxes[c]);
    if (f >= 0) takenBy[f] = int(c);
  }
  for (qsizetype c = 0; c < w.columnBoxes.size(); ++c) {
    QComboBox* box = w.columnBoxes[c];
    // Signals are held while the entries are reworded, so that nothing listening to the box takes
    // the new wording for a choice.
    const QSignalBlocker blocker(box);
    for (qsizetype f = 0; f < fields.size(); ++f) {
      // The text starts from the plain caption each time, so a note about a column that has since
      // given the field up disappears.
      QString text = fields[f].caption;
      if (takenBy[f] >= 0 && takenBy[f] != c) {
        text += QStringLiteral("  (Column %1)").arg(takenBy[f] + 1);
      }
      box->setItemText(int(f) + kFirstFieldChoice, text);
    }
  }
}

// A field goes to one sheet column at most: chosen for one, it leaves any other.
void ColumnChosen(ImportWindow& w, qsizetype changed) {
  // The memo lines and "ignored" may be chosen for many columns at once, so only a real field (0
  // or more) is taken from the others.
  const int f = FieldOfBox(w.columnBoxes[changed]);
  if (f >= 0) {
    for (qsizetype c = 0; c < w.columnBoxes.size(); ++c) {
      if (c != changed && FieldOfBox(w.columnBoxes[c]) == f) {
        // Without the blocker, setting the index would run this box's own handler, which would
        // call ColumnChosen again and post a second kRefresh.
        const QSignalBlocker blocker(w.columnBoxes[c]);
        w.columnBoxes[c]->setCurrentIndex(kIntoMemoChoice);
      }
    }
  }
  // Needed for a change to the memo lines or to ignored as well: the field this column had before
  // is free again, and the notes in the other boxes have to go.
  MarkTakenFields(w);
}

// The sheet's headings as the saved mappings are keyed.
QString HeadingsKey(const QStringList& header) {
  // The order of the headings is part of the key, so the same headings in another order count as
  // another sheet and have a saved mapping of their own.
  QStringList keys;
  for (const QString& heading : header) keys << records::MatchKey(heading);
  return keys.join(QLatin1Char('|'));
}

// The boxes as a saved mapping: each column's field, "" for the memo lines, "-" when ignored.
QString MappingText(const ImportWindow& w) {
  // Three columns that go to a field X, are ignored and go to the memo lines give "X|-|".
  // FillMapping splits this at the same sign and counts the parts, so the empty last part matters.
  const QList<SheetField>& fields = ImportFields();
  QStringList choices;
  for (const QComboBox* box : w.columnBoxes) {
    const int f = FieldOfBox(box);
    choices << (f >= 0 ? fields[f].column : f == -2 ? QStringLiteral("-") : QString());
  }
  return choices.join(QLatin1Char('|'));
}

// Called after a completed check and after a completed import, so a mapping that was only tried
// out is not stored. The date is stored in ISO form, which FillMapping turns back for display.
void SaveMapping(const ImportWindow& w) {
  store::SaveImportMapping(
      shell::App().DatabaseId, HeadingsKey(w.sheet.header),
      {MappingText(w), w.typeWordsBox->text(), records::ShownToIso(shell::TodayText())});
}

// Needs w.sheet and the text of sheetInfo to be set already: it builds one row for each heading,
// and adds a note to that text when a saved mapping was used.
void FillMapping(ImportWindow& w) {
  QTableWidget* table = w.mappingTable;
  table->setRowCount(int(w.sheet.header.size()));
  // The table owns the combos and deletes the old ones as their rows and cells are replaced. The
  // list holds bare pointers to them, so it is emptied and filled anew together with the table.
  w.columnBoxes.clear();
  const QList<SheetField>& fields = ImportFields();
  // The saved mapping for these headings when there is one, the headings' words otherwise.
  QList<int> choiceOf(w.sheet.header.size(), kIntoMemoChoice);
  const std::optional<store::SavedMapping> saved =
      store::ReadImportMapping(shell::App().DatabaseId, HeadingsKey(w.sheet.header));
  const QStringList savedChoices = saved ? saved->mapping.split(QLatin1Char('|')) : QStringList();
  // The parts are matched to the columns by position alone, so a saved mapping with another count
  // of parts is passed over and the headings' words decide.
  if (saved && savedChoices.size() == w.sheet.header.size()) {
    for (qsizetype c = 0; c < savedChoices.size(); ++c) {
      if (savedChoices[c] == QLatin1String("-")) choiceOf[c] = kIgnoredChoice;
      // A part that equals no field's column name changes nothing, and the sheet column stays with
      // the memo lines it was given at the start.
      for (qsizetype f = 0; f < fields.size(); ++f) {
        if (fields[f].column == savedChoices[c]) choiceOf[c] = int(f) + kFirstFieldChoice;
      }
    }
    // When no type words were saved, the box keeps what it holds.
    if (!saved->typeWords.isEmpty()) w.typeWordsBox->setText(saved->typeWords);
  } else {
    // The result is by field: matched[f] is a sheet column or -1. It is turned round here into a
    // choice by column, so matched[4] == 1 makes column 1's box show field 4.
    const QList<int> matched = MatchColumns(w.sheet.header);
    for (qsizetype f = 0; f < matched.size(); ++f) {
      if (matched[f] >= 0) choiceOf[matched[f]] = int(f) + kFirstFieldChoice;
    }
  }
  for (qsizetype c = 0; c < w.sheet.header.size(); ++c) {
    const QString heading = HeadingOf(w, c);
    auto* item = new QTableWidgetItem(heading);
    item->setData(Qt::AccessibleTextRole, QString(QStringLiteral("Spreadsheet column ") + heading));
    table->setItem(int(c), 0, item);
    QStringList choices{QLatin1String(kIntoMemo), QLatin1String(kIgnored)};
    for (const SheetField& field : fields) choices << field.caption;
    // The kit's combo; a choice first leaves the field's other column, then the window refreshes.
    QComboBox* box = shell::ComboBox(
        w.window, {}, QStringLiteral("Register field for spreadsheet column ") + heading, choices);
    box->setObjectName(QStringLiteral("column_%1").arg(c + 1));
    box->setMaxVisibleItems(int(fields.size()) + kFirstFieldChoice);
    // Set before the signal is connected, so that filling the table does not count as a choice by
    // the curator and posts no refresh.
    box->setCurrentIndex(choiceOf[c]);
    // The handler keeps a reference to w, so the ImportWindow has to outlive its boxes; with the
    // box as context, the connection ends when the box is deleted. The other boxes are put right
    // at once, while the preview and the check wait for the posted event and so run from the
    // window's loop.
    QObject::connect(box, &QComboBox::currentIndexChanged, box, [&w, c, frame = w.window.frame] {
      ColumnChosen(w, c);
      ui::Post({ui::EventKind::Control, frame, kRefresh});
    });
    table->setCellWidget(int(c), 1, box);
    w.columnBoxes << box;
  }
  // Waits until every box exists and has its choice, because each label depends on all the boxes.
  MarkTakenFields(w);
  if (saved && savedChoices.size() == w.sheet.header.size()) {
    w.sheetInfo->setText(w.sheetInfo->text() + QStringLiteral("   Mapping: As Saved ") +
                         records::IsoToShown(saved->saved));
  }
}

// The names the lists hold, offered in the boxes of what a sheet does not say.
void FillDefaultBoxes(ImportWindow& w) {
  // Reads the lists from the database each time. It runs when the window opens, when a sheet is
  // opened and after an import, so names just added are offered as well. The boxes need their
  // completers first.
  const ListNames names = ReadListNames(shell::App().DatabaseId);
  for (const auto& [box, set] :
       {std::pair{w.categoryBox, &names.categories}, std::pair{w.locationBox, &names.locations}}) {
    // A QSet has no order of its own, so the names are sorted before they are offered.
    QStringList sorted(set->begin(), set->end());
    std::sort(sorted.begin(), sorted.end());
    auto* model = qobject_cast<QStringListModel*>(box->completer()->model());
    if (model) model->setStringList(sorted);
  }
}

// Runs the same PrepareImport as the real import, limited to the first rows and with no sink, so
// the assets are kept in plan.assets for showing. Nothing is written.
void RefreshPreview(ImportWindow& w) {
  QTableWidget* table = w.previewTable;
  table->clear();
  table->setRowCount(0);
  table->setColumnCount(0);
  // An empty path means no sheet is open; the table has been emptied by then and stays so.
  if (w.path.isEmpty()) return;
  const ImportPlan plan =
      PrepareImport(w.sheet, MappingOf(w), ReadListNames(shell::App().DatabaseId), kPreviewRows);
  // A sheet with no rows has neither assets nor problems. It passes this test and gets the
  // headings with nothing below them.
  if (plan.assets.isEmpty() && !plan.problems.isEmpty()) {
    // Not an empty table without a word: why none of the first rows would come in.
    table->setColumnCount(1);
    table->setHorizontalHeaderLabels({QStringLiteral("Preview")});
    table->setRowCount(1);
    table->setItem(0, 0,
                   new QTableWidgetItem(QStringLiteral("None Of The First Rows Can Be Imported As "
                                                       "They Are Mapped..") +
                                        ProblemLine(plan.problems.first())));
    table->horizontalHeader()->setStretchLastSection(true);
    return;
  }
  // The same table is used for every preview, so the stretching switched on for the one-cell
  // message has to be switched off again.
  table->horizontalHeader()->setStretchLastSection(false);
  // The number kept from the sheet ("" for the next one) and the object number beside the row.
  QStringList headings{QStringLiteral("Row"), QStringLiteral("Number"),
                       QStringLiteral("Object Number")};
  QHash<QString, QString> captionOf;
  for (const SheetField& field : ExportFields()) captionOf.insert(field.column, field.caption);
  // A column that has no caption among the export fields is headed by its own column name.
  for (const QString& column : plan.columns) headings << captionOf.value(column, column);
  table->setColumnCount(int(headings.size()));
  table->setHorizontalHeaderLabels(headings);
  table->setRowCount(int(plan.assets.size()));
  for (qsizetype r = 0; r < plan.assets.size(); ++r) {
    const QString row = QString::number(plan.rowNumbers[r]);
    const qint64 number = plan.numbers.value(r);
    // Three cells stand before the asset's values just as three headings stand before the plan's
    // columns, so headings[c] belongs to cells[c]. An extra cell in front needs an extra heading
    // at the same place.
    const QStringList cells = QStringList{row, number > 0 ? QString::number(number) : QString(),
                                          plan.objectNumbers.value(r)} +
                              plan.assets[r];
    for (qsizetype c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      item->setData(Qt::AccessibleTextRole,
                    QString(QStringLiteral("Row ") + row + QStringLiteral(", ") + headings[c] +
                            QStringLiteral(": ") + cells[c]));
      table->setItem(int(r), int(c), item);
    }
  }
  table->resizeColumnsToContents();
}

// Whole megabytes of 1024 * 1024 bytes; the division drops a fraction.
QString TooLargeText() {
  return QStringLiteral("Spreadsheet File Too Large..[%1] MB Allowed")
      .arg(kLargestSheetBytes / (qint64(1024) * 1024));
}

// Reads the chosen file into a local sheet first. Until that has passed the checks on its error
// nothing in w changes, so after a cancelled dialog or a refused file the earlier sheet stays open
// with its mapping and problems.
void OpenSheet(ImportWindow& w) {
  const QString initial =
      w.fileBox->text().isEmpty() ? shell::App().ProgramFolder : w.fileBox->text();
  const QString path =
      ui::OpenFileDialog(QStringLiteral("Open Spreadsheet File (CSV)"), initial,
                         {{QStringLiteral("CSV Files"), QStringLiteral("*.csv *.txt")},
                          {QStringLiteral("All Files"), QStringLiteral("*")}});
  if (path.isEmpty()) return;
  // Read a block at a time: the file's bytes and its text are never held together. Only a plain
  // file is opened.
  QByteArray hash;
  // An empty result means the file could not be opened. A file that was opened but cannot be used
  // comes back as a sheet with its error set, which the switch below tells apart.
  std::optional<CsvSheet> opened = OpenCsvFile(path, &hash);
  if (!opened) {
    shell::ShowError(QStringLiteral("Cannot Open File [ ") + path + QStringLiteral(" ]"));
    return;
  }
  CsvSheet& sheet = *opened;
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
      return shell::ShowError(TooLargeText());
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
  // Path, hash and sheet change together, because an import records the hash and the name beside
  // the rows it writes. The old problems belong to the old sheet, so they and the checked mark go
  // too.
  w.path = path;
  w.hash = hash;
  // The local sheet is moved from here, so everything below reads w.sheet.
  w.sheet = std::move(sheet);
  w.checked = false;
  w.problems.clear();
  ShowProblems(w);
  w.fileBox->setText(path);
  w.sheetInfo->setText(QStringLiteral("Rows: %1   Columns: %2   Separator: %3   Encoding: %4")
                           .arg(RowCount(w.sheet))
                           .arg(w.sheet.header.size())
                           .arg(SeparatorName(w.sheet.separator), w.sheet.encoding));
  // The order counts: FillMapping adds to the sheetInfo text set just above, and RefreshPreview
  // reads the boxes FillMapping has made.
  FillDefaultBoxes(w);
  FillMapping(w);
  RefreshPreview(w);
  // A sheet with headings alone stays open after this message; an import of it ends with the same
  // one.
  if (RowCount(w.sheet) == 0) {
    shell::ShowError(QStringLiteral("No Asset/Item Rows Below The Header Row..Nothing To Import"));
  }
}

// The path serves as the sign that a sheet is open, as OpenSheet sets it only after a good read.
bool SheetOpen(const ImportWindow& w) {
  if (!w.path.isEmpty()) return true;
  shell::ShowError(QStringLiteral("Open a Spreadsheet File First"));
  return false;
}

// What the curator chose for rows that do not say, checked before any row is.
bool ChoicesValid(const ImportWindow& w) {
  // Stops at the first box that cannot be read and puts the focus there, so one message is shown
  // at a time.
  if (!shell::TypedDate(w.dateBox)) {
    shell::ShowError(QStringLiteral("Invalid Date When Not Given [ ") + w.dateBox.box->text() +
                     QStringLiteral(" ]..Type It As dd/mm/yyyy"));
    w.dateBox.box->setFocus();
    return false;
  }
  // MappingOf takes the default words when the text cannot be read. Stopping here keeps a check or
  // an import from running with words other than those in the box.
  if (!records::ParseTypeWords(w.typeWordsBox->text())) {
    shell::ShowError(
        QStringLiteral("Type Words Not Understood..Write Them As\rGift = Bequest, "
                       "Donation; Used = Purchase; Loan = Lent"));
    w.typeWordsBox->setFocus();
    return false;
  }
  return true;
}

// A row can have several problems: problems in rows 4, 4 and 9 make two rows.
int ProblemRows(const QList<ImportProblem>& problems) {
  QSet<int> rows;
  for (const ImportProblem& p : problems) rows.insert(p.row);
  return int(rows.size());
}

// Every row made into an asset and checked, with the progress window and its Cancel; none is
// kept but its problems.
ImportPlan CheckedPlan(const ImportWindow& w, const ListNames& lists) {
  // The bar counts rows of the sheet. StepProgress's answer goes straight back to CheckImport,
  // where false stops the work and leaves a plan marked cancelled.
  ui::BeginProgress(QStringLiteral("Checking Asset/Items"), int(RowCount(w.sheet)),
                    QStringLiteral("Row"));
  ImportPlan plan = CheckImport(shell::App().DatabaseId, w.sheet, MappingOf(w), lists,
                                [](int done) { return ui::StepProgress(done); });
  ui::EndProgress();
  return plan;
}

// The date an import is recorded under: the log's, and the start of each new asset's history.
records::Date ImportDate() {
  // Asked again at each write, so a window left open past midnight records the day of the import
  // and not the day it was opened.
  return records::Date::Today();
}

void SuccessMessage(const QString& text) {
  ui::Message(QStringLiteral("MESSAGE >>>"), text, ui::Buttons::Ok, ui::Icon::Information);
}

// A cancelled check returns before anything in w is replaced, because its plan covers only some of
// the rows. A finished one saves the mapping even when it found problems, so the choices are there
// when the corrected sheet is opened.
void CheckSheet(ImportWindow& w) {
  if (!SheetOpen(w) || !ChoicesValid(w)) return;
  const ImportPlan plan = CheckedPlan(w, ReadListNames(shell::App().DatabaseId));
  if (plan.cancelled) return shell::ShowMessage(QStringLiteral("Check Cancelled"));
  w.problems = plan.problems;
  w.checked = true;
  ShowProblems(w);
  SaveMapping(w);
  if (w.problems.isEmpty()) {
    SuccessMessage(
        QStringLiteral("No Problems Found..[%1] Asset/Items Ready To Import").arg(plan.assetCount));
  } else {
    shell::ShowMessage(QStringLiteral("[%1] Problems Found In [%2] Rows\rSee The List Of Problems")
                           .arg(w.problems.size())
                           .arg(ProblemRows(w.problems)));
  }
}

// After a change of mapping or of a choice, the problems listed are those of what is shown.
void Recheck(ImportWindow& w) {
  // Before the first check there is no list to bring up to date, and a change of a box costs only
  // the preview.
  if (!w.checked) return;
  // A choice that cannot be read gets no message here, since this runs after each finished edit;
  // ChoicesValid tells of it when Check or Import is pressed. With the mark taken away, later
  // changes are not checked again until then.
  if (RowCount(w.sheet) > kRecheckRows || !shell::TypedDate(w.dateBox) ||
      !records::ParseTypeWords(w.typeWordsBox->text())) {
    w.checked = false;
    w.problems.clear();
    // This line goes only into the table and not into w.problems, so Save Problems still answers
    // that there is nothing to save.
    ui::ShowRows(w.problemTable,
                 {{QString(), QString(),
                   QStringLiteral("The Mapping Changed..Press Check To Look Again"), QString()}});
    return;
  }
  store::Database& db = shell::App().DatabaseId;
  // No progress function is passed, so this check has no window and cannot be cancelled; the limit
  // on rows above keeps it short enough for that.
  w.problems = CheckImport(db, w.sheet, MappingOf(w), ReadListNames(db), {}).problems;
  ShowProblems(w);
}

// Only the last suffix is taken off: gifts.old.csv with "-problems.csv" gives
// gifts.old-problems.csv in the same folder.
QString BesideSheet(const QString& sheetPath, const char* suffix) {
  const QFileInfo info(sheetPath);
  return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1String(suffix);
}

// Problems get into w.problems only by way of a check or an import, and both need an open sheet,
// so w.path is set once this first test is passed.
void SaveProblems(ImportWindow& w) {
  if (w.problems.isEmpty()) {
    shell::ShowError(QStringLiteral("No Problems To Save..Press Check First"));
    return;
  }
  QList<QStringList> records{{QStringLiteral("Row"), QStringLiteral("Column"),
                              QStringLiteral("Value"), QStringLiteral("Problem")}};
  for (const ImportProblem& p : w.problems) {
    records << QStringList{QString::number(p.row), p.column, p.value, p.text};
  }
  const QString path = BesideSheet(w.path, "-problems.csv");
  if (WriteCsvFile(path, records)) {
    shell::ShowMessage(QStringLiteral("Problems Saved To\r") + path);
  } else {
    shell::ShowError(QStringLiteral("Problems Could Not Be Saved To\r") + path);
  }
}

// The rows with problems, whole and as the sheet has them, with a Problem column at the end: to
// be corrected and imported later.
bool WriteSetAside(const ImportWindow& w, const ImportPlan& plan, const QString& path) {
  // Problems carry the sheet's row number, while plan.problemRows holds positions among the rows;
  // rowNumbers leads from one to the other. Position 0 may be row 2 of the sheet, so the two must
  // not be used for each other.
  QHash<int, QStringList> problemsOf;
  for (const ImportProblem& p : plan.problems) problemsOf[p.row] << ProblemLine(p);
  QList<QStringList> records{QStringList(w.sheet.header) << QStringLiteral("Problem")};
  for (const int r : plan.problemRows) {
    // A row may have fewer cells than the header. With four headings and two cells, two empty ones
    // are added, so the problem text lands in the fifth column, under its own heading.
    QStringList record = RowAt(w.sheet, r);
    while (record.size() < w.sheet.header.size()) record << QString();
    record << problemsOf.value(w.sheet.rowNumbers.value(r)).join(QStringLiteral("; "));
    records << record;
  }
  return WriteCsvFile(path, records);
}

// The checked rows written in one transaction, with the progress window and its Cancel.
ImportOutcome WritePlan(const ImportWindow& w, const ListNames& lists, const ImportPlan& plan) {
  // The bar counts assets here and not rows. The mapping is read from the boxes again and has to
  // be the one the plan was checked with: WriteImport makes the assets anew and writes nothing
  // when their count differs from the plan's.
  ui::BeginProgress(QStringLiteral("Importing Asset/Items"), plan.assetCount,
                    QStringLiteral("Asset/Item"));
  const ImportOutcome outcome =
      WriteImport(shell::App().DatabaseId, w.sheet, MappingOf(w), lists, plan,
                  QString::fromLatin1(w.hash), QFileInfo(w.path).fileName(), ImportDate().Shown(),
                  [](int done) { return ui::StepProgress(done); });
  ui::EndProgress();
  return outcome;
}

// Checked and written in one pass, with the progress window and its Cancel: kept only when
// nothing is to be asked or told first (ImportAtOnce says which). The rows with problems are
// set aside last, before the rows are kept; `asideWritten` and `asideFailed` tell whether they
// were.
ImportOutcome ImportInOnePass(const ImportWindow& w, const ListNames& lists, bool setAside,
                              const QString& asidePath, ImportPlan& plan, bool& asideWritten,
                              bool& asideFailed) {
  // The bar counts rows, since rows with problems are gone through here as well.
  ui::BeginProgress(QStringLiteral("Importing Asset/Items"), int(RowCount(w.sheet)),
                    QStringLiteral("Row"));
  const ImportOutcome outcome = ImportAtOnce(
      shell::App().DatabaseId, w.sheet, MappingOf(w), lists, setAside, QString::fromLatin1(w.hash),
      QFileInfo(w.path).fileName(), ImportDate().Shown(),
      [](int done) { return ui::StepProgress(done); },
      [&](const ImportPlan& done) {
        // Runs inside the transaction, after all rows. If the file of rows set aside cannot be
        // written, false rolls the import back, so no row is left out of the register without
        // being in that file.
        if (done.problems.isEmpty()) return true;
        asideWritten = WriteSetAside(w, done, asidePath);
        asideFailed = !asideWritten;
        return asideWritten;
      },
      &plan);
  ui::EndProgress();
  return outcome;
}

// There are two ways through. A file not imported before is checked and written in one pass; if
// that is withheld, or the file is already in the import log, the plan is looked at, the curator
// is asked where needed, and WritePlan writes it. At most one question is asked.
void ImportSheet(ImportWindow& w) {
  if (!SheetOpen(w) || !ChoicesValid(w)) return;
  store::Database& db = shell::App().DatabaseId;
  const ListNames lists = ReadListNames(db);
  // Index 1 is the second entry of the box, "Import The Others, Set Them Aside".
  const bool setAsideChosen = w.problemRowsBox->currentIndex() == 1;
  const QString asidePath = BesideSheet(w.path, "-set-aside.csv");
  // The log is searched by the hash and not by the file's name, so a renamed copy is still found.
  const std::optional<QString> importedOn = store::ImportedOn(db, QString::fromLatin1(w.hash));
  ImportPlan plan;
  // Starts as Withheld so that a file imported before, which skips the single pass, goes on to the
  // check and the questions below.
  ImportOutcome outcome = ImportOutcome::Withheld;
  bool asideWritten = false, asideFailed = false;
  // A file imported before is asked about after its check and before a row is written; any
  // other is checked and written at once, and only asked or told about when that is withheld.
  bool checked = false;
  if (!importedOn) {
    outcome = ImportInOnePass(w, lists, setAsideChosen, asidePath, plan, asideWritten, asideFailed);
    // A plan cut short by a failure is no check.
    checked = (outcome == ImportOutcome::Withheld && !plan.numberClash) ||
              outcome == ImportOutcome::Done || asideFailed;
  }
  // Reached by a file imported before and after a number clash; either way the plan that follows
  // comes from a full check.
  if (outcome == ImportOutcome::Withheld && !checked) {
    plan = CheckedPlan(w, lists);
    checked = true;
  }
  // A cancel shows in two ways: as the outcome of a writing pass, or as plan.cancelled after
  // CheckedPlan, where the outcome is still Withheld. Both leave before the problem list is
  // replaced by an incomplete one.
  if (outcome == ImportOutcome::Cancelled ||
      (outcome == ImportOutcome::Withheld && plan.cancelled)) {
    return shell::ShowMessage(QStringLiteral("Import Cancelled..Nothing Added To Database"));
  }
  // After Busy or another failure the list of the last check stays, as this plan may have stopped
  // partway.
  if (checked) {
    w.problems = plan.problems;
    w.checked = true;
    ShowProblems(w);
  }
  // Choosing to set rows aside means something only when there are such rows; without any, no file
  // is written and the final message does not speak of one.
  const bool setAside = setAsideChosen && !plan.problems.isEmpty();
  // Told here with the file's path, as the general messages further down do not name the file that
  // stopped the import.
  if (asideFailed) {
    shell::ShowError(QStringLiteral("The Rows With Problems Could Not Be Set Aside In\r") +
                     asidePath + QStringLiteral("\rNothing Imported"));
    return;
  }
  if (outcome == ImportOutcome::Withheld) {
    // The tests go from what forbids the import to what needs a question, so nobody is asked to
    // confirm an import that cannot take place.
    if (!plan.problems.isEmpty() && !setAside) {
      shell::ShowMessage(QStringLiteral("[%1] Rows With Problems..Nothing Imported\rCorrect The "
                                        "Rows In The Sheet (See The List) And Open It Again")
                             .arg(ProblemRows(plan.problems)));
      return;
    }
    // Problems without setting aside have returned above. No assets therefore means that every row
    // has problems when setAside is true, and that the sheet has no rows when it is false.
    if (plan.assetCount == 0) {
      shell::ShowError(setAside ? QStringLiteral("Every Row Has Problems..Nothing To Import\rSee "
                                                 "The List Of Problems")
                                : QStringLiteral("No Asset/Item Rows Below The Header "
                                                 "Row..Nothing To Import"));
      return;
    }
    // For a file imported before, this question stands in place of the one about rows already
    // held, as a yes to it covers them.
    if (importedOn) {
      if (shell::Confirm(QStringLiteral("This File Was Imported On ") + *importedOn +
                         QStringLiteral("\rImport Its Asset/Items Again (Twice)?")) != ui::kYes) {
        return;
      }
    } else if (plan.alreadyHeld > 0) {
      if (shell::Confirm(QStringLiteral("[%1] Of The [%2] Rows Are Already In The Register\r(Same "
                                        "Name, Category And Date)\rImport Them Again (Twice)?")
                             .arg(plan.alreadyHeld)
                             .arg(plan.assetCount)) != ui::kYes) {
        return;
      }
    }
    // Written only after the questions, so a "no" leaves no file behind, and before the import, so
    // that a failure here stops it with nothing added.
    asideWritten = setAside && WriteSetAside(w, plan, asidePath);
    if (setAside && !asideWritten) {
      shell::ShowError(QStringLiteral("The Rows With Problems Could Not Be Set Aside In\r") +
                       asidePath + QStringLiteral("\rNothing Imported"));
      return;
    }
    outcome = WritePlan(w, lists, plan);
  }
  // Only a file this import wrote is taken away again: an earlier import's stays.
  if (outcome != ImportOutcome::Done && asideWritten) QFile::remove(asidePath);
  switch (outcome) {
    case ImportOutcome::Done: {
      SaveMapping(w);
      QString text = QStringLiteral(
                         "Import Complete..[%1] Asset/Items Added\r[%2] Categories "
                         "Added\r[%3] Locations Added")
                         .arg(plan.assetCount)
                         .arg(plan.newCategories.size())
                         .arg(plan.newLocations.size());
      if (setAside) {
        text += QStringLiteral("\r[%1] Rows With Problems Set Aside In\r")
                    .arg(plan.problemRows.size()) +
                asidePath;
      }
      SuccessMessage(text);
      // The register has changed: the names just added are now offered, and the preview is made
      // against the new state, where a number the import used can count as taken.
      FillDefaultBoxes(w);
      RefreshPreview(w);
      return;
    }
    case ImportOutcome::Cancelled:
      shell::ShowMessage(QStringLiteral("Import Cancelled..Nothing Added To Database"));
      return;
    case ImportOutcome::Busy:
      shell::ShowError(QStringLiteral("Database Is In Use..Nothing Imported"));
      return;
    // A plan withheld earlier has been replaced by WritePlan's outcome by now. Should that be
    // Withheld too, nothing was written, and it is told as a failure.
    case ImportOutcome::Failed:
    case ImportOutcome::Withheld:
      shell::ShowError(QStringLiteral("Import Failed..Nothing Added To Database"));
      return;
  }
}

}  // namespace

// Turns the boxes from one choice per column into one column per field. If the third box names
// field 0, columnOf[0] becomes 2; a field no box names stays -1, and a column neither named nor
// ignored goes to the memo lines.
ImportMapping MappingOf(const ImportWindow& w) {
  ImportMapping mapping;
  mapping.columnOf = QList<int>(ImportFields().size(), -1);
  for (qsizetype c = 0; c < w.columnBoxes.size(); ++c) {
    const int f = FieldOfBox(w.columnBoxes[c]);
    // Should two boxes name the same field, the first column keeps it.
    if (f >= 0 && mapping.columnOf[f] < 0) mapping.columnOf[f] = int(c);
    if (f == -2) mapping.ignored.insert(int(c));
  }
  const int type = w.typeBox->currentIndex();
  // An index outside the table, such as -1 for nothing chosen, gives an empty type and not a read
  // past the end.
  mapping.defaultType = type >= 0 && type < 4 ? QString(kTypes[type].column) : QString();
  // Capitals, as the register keeps categories, so that a typed name meets the one on the list. A
  // location keeps its letters as typed.
  mapping.defaultCategory = w.categoryBox->text().trimmed().toUpper();
  mapping.defaultLocation = w.locationBox->text().trimmed();
  // A date the strict check refuses is never used: ChoicesValid stops first.
  const std::optional<records::Date> date = shell::TypedDate(w.dateBox);
  mapping.defaultDate = date ? date->Shown() : w.dateBox.box->text();
  // Words that cannot be read become an empty table, which stands for the default words. Only the
  // preview gets that far with them, since Check, Import and Recheck test the text first.
  mapping.typeWords =
      records::ParseTypeWords(w.typeWordsBox->text()).value_or(records::TypeWords());
  return mapping;
}

// Builds the controls and offers the lists' names, but reads no sheet: the mapping table, problem
// list and preview stay empty until OpenSheet fills them.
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
      {"Spreadsheet Column --> Register Field", {10, 42, 300, 20}},
      {"Problems Found By Check", {470, 42, 300, 20}},
      {"Acquired As When Not Given", {10, 337, 180, 20}},
      {"Category When Not Given", {10, 364, 180, 20}},
      {"Location When Not Given", {10, 391, 180, 20}},
      {"Date When Not Given", {10, 418, 180, 20}},
      {"Type Words", {470, 364, 90, 20}},
      {"Rows With Problems", {470, 391, 130, 20}},
      {"Preview Of The First Rows As They Will Be Stored", {10, 445, 400, 20}},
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
  w.sheetInfo = shell::TextLabel(w.window, {470, 337, 460, 20}, QString());
  w.sheetInfo->setObjectName(QStringLiteral("sheetInfo"));

  // One row a sheet column, its heading and the combo of the field it goes to (FillMapping).
  w.mappingTable = AddTable(w.window, {10, 64, 450, 266});
  w.mappingTable->setObjectName(QStringLiteral("mappingTable"));
  w.mappingTable->setAccessibleName(QStringLiteral("Spreadsheet Column --> Register Field"));
  w.mappingTable->setColumnCount(2);
  w.mappingTable->setHorizontalHeaderLabels(
      {QStringLiteral("Spreadsheet Column"), QStringLiteral("Register Field")});
  w.mappingTable->setColumnWidth(0, 200);
  w.mappingTable->horizontalHeader()->setStretchLastSection(true);

  // The headings stand in the order in which ShowProblems fills the cells.
  w.problemTable =
      shell::Table(w.window, {470, 64, 460, 266}, QStringLiteral("Problems Found By Check"),
                   {QStringLiteral("Row"), QStringLiteral("Column"), QStringLiteral("Problem"),
                    QStringLiteral("Value")});
  w.problemTable->setObjectName(QStringLiteral("problemTable"));
  w.problemTable->setColumnWidth(0, 50);
  w.problemTable->setColumnWidth(1, 110);
  w.problemTable->setColumnWidth(2, 200);

  // Made row by row, left to right, so that Tab follows the layout.
  QStringList types;
  // Filled from kTypes in its order, which lets MappingOf use the box's index in that table.
  for (const TypeChoice& type : kTypes) types << QLatin1String(type.caption);
  w.typeBox = shell::ComboBox(w.window, {195, 334, 120, 24},
                              QStringLiteral("Acquired As When Not Given"), types, kRefresh);
  w.typeBox->setObjectName(QStringLiteral("acquiredAsBox"));
  {
    // The starting choice, Gift, is not a change by the curator; with signals held it posts no
    // kRefresh.
    const QSignalBlocker quiet(w.typeBox);
    w.typeBox->setCurrentIndex(2);  // most of a society's objects were given
  }
  // Typed names not on the lists are added to them, as a sheet's own are; the lists' names are
  // offered as they are typed.
  w.categoryBox = shell::InputBox(w.window, {195, 361, 265, 24}, {.upper = true, .maxLength = 20});
  w.categoryBox->setObjectName(QStringLiteral("categoryBox"));
  w.typeWordsBox = shell::InputBox(w.window, {565, 361, 365, 24});
  w.typeWordsBox->setObjectName(QStringLiteral("typeWordsBox"));
  // The words start as the default ones; FillMapping replaces them when the mapping saved for a
  // sheet has words of its own.
  w.typeWordsBox->setText(records::DefaultTypeWordsText());
  // Setting the text leaves the cursor at its end, so it is moved to the front to show the
  // beginning of a long text.
  w.typeWordsBox->setCursorPosition(0);
  w.typeWordsBox->setToolTip(
      QStringLiteral("How the sheet's words are read as the four types: Type = Word, Word; ..."));
  w.locationBox = shell::InputBox(w.window, {195, 388, 265, 24}, {.maxLength = 40});
  w.locationBox->setObjectName(QStringLiteral("locationBox"));
  // ImportSheet goes by the position of the entry: the second, index 1, is the one that sets rows
  // aside.
  w.problemRowsBox =
      shell::ComboBox(w.window, {605, 388, 325, 24}, QStringLiteral("Rows With Problems"),
                      {QStringLiteral("Import Nothing Until They Are Corrected"),
                       QStringLiteral("Import The Others, Set Them Aside")},
                      kRefresh);
  w.problemRowsBox->setObjectName(QStringLiteral("problemRowsBox"));
  w.dateBox = shell::AddDateBox(w.window, {.name = "dateBox",
                                           .box = {195, 415, 90, 24},
                                           .buttonName = "datePickerButton",
                                           .buttonCaption = "&1",
                                           .button = {285, 415, 25, 24},
                                           .pickCommand = kDatePicker,
                                           .toolTip = "Date Picker",
                                           .altKey = Qt::Key_1});
  // The date the import itself is recorded under (WritePlan), unless the curator gives another.
  shell::ShowDate(w.dateBox, ImportDate());
  // A completer made from a string list has a QStringListModel, the kind FillDefaultBoxes looks
  // for when it puts the names in. Upper and lower case are not told apart while typing.
  for (QLineEdit* box : {w.categoryBox, w.locationBox}) {
    auto* completer = new QCompleter(QStringList(), box);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    box->setCompleter(completer);
  }
  // An edit counts as finished on Enter or when the box loses the focus, so the preview and the
  // check do not run at every key.
  for (QLineEdit* box : {w.categoryBox, w.locationBox, w.dateBox.box, w.typeWordsBox}) {
    QObject::connect(box, &QLineEdit::editingFinished, box, [frame = w.window.frame] {
      ui::Post({ui::EventKind::Control, frame, kRefresh});
    });
  }

  w.previewTable = AddTable(w.window, {10, 468, 920, 112});
  w.previewTable->setObjectName(QStringLiteral("previewTable"));
  w.previewTable->setAccessibleName(
      QStringLiteral("Preview Of The First Rows As They Will Be Stored"));

  // The letter after the & in a caption and the key at the end of its entry are the same, so a new
  // caption needs both changed.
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
       "Import Into Database",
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
  // Comes after the completers are made, and lets the curator choose a category or location before
  // a sheet is open.
  FillDefaultBoxes(w);
  shell::ShowStandardWindow(w.window, w.openButton);
}

// Handles one command at a time until the window closes. kExit has no case below because
// RunWindowLoop is given it as the closing command.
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
      // Harmless with no sheet open: RefreshPreview stops at the empty path, and Recheck stops
      // because nothing has been checked.
      case kRefresh:
        RefreshPreview(w);
        Recheck(w);
        break;
      case kDatePicker:
        // A date put into the box by code ends no edit and so posts no kRefresh; the preview and
        // the check are brought up to date here instead.
        if (const std::optional<records::Date> picked = preferences::PickDate(w.window.frame)) {
          shell::ShowDate(w.dateBox, *picked);
          RefreshPreview(w);
          Recheck(w);
        }
        // The focus goes back to the date box whether or not a date was picked.
        w.dateBox.box->setFocus();
        break;
      default:
        break;
    }
    return false;
  });
}

}  // namespace exchange
