#pragma once
// The import window: a CSV sheet opened, each of its columns mapped to a register field (once at
// most), into the memo lines, or ignored; checked row by row with the asset window's own checks;
// and imported in one transaction, either whole or its good rows with the others set aside in a
// sheet of their own. The mapping used for a set of headings is kept and offered again.

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "exchange/csv_reader.h"
#include "exchange/import_rows.h"
#include "shell/window_conventions.h"
#include "ui/window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace exchange {

inline constexpr const char kImportHelpSubject[] = "IMPORT SPREADSHEET";

// The choices of a sheet column's box before the fields.
inline constexpr int kIntoMemoChoice = 0;
inline constexpr int kIgnoredChoice = 1;
inline constexpr int kFirstFieldChoice = 2;

struct ImportWindow {
  ui::Window window;
  QLineEdit* fileBox = nullptr;
  QLabel* sheetInfo = nullptr;
  QTableWidget* mappingTable = nullptr;
  QList<QComboBox*> columnBoxes;  // one for each sheet column, "column_1" onwards
  QComboBox* typeBox = nullptr;
  QLineEdit* categoryBox = nullptr;
  QLineEdit* locationBox = nullptr;
  shell::DateBox dateBox;  // "dateBox", with the date picker on "datePickerButton"
  QLineEdit* typeWordsBox = nullptr;
  QComboBox* problemRowsBox = nullptr;  // all or nothing, or the good rows in
  QTableWidget* previewTable = nullptr;
  QTableView* problemTable = nullptr;  // row, column, text and value of each problem
  QPushButton* openButton = nullptr;
  QPushButton* checkButton = nullptr;
  QPushButton* saveProblemsButton = nullptr;
  QPushButton* importButton = nullptr;
  QPushButton* exitButton = nullptr;

  QString path;  // the sheet read, "" before one is
  QByteArray hash;
  CsvSheet sheet;
  bool checked = false;           // a check ran for this sheet: a change of mapping checks again
  QList<ImportProblem> problems;  // of the last check
};

void OpenImportWindow(ImportWindow& w);
// Reads and writes the register; leaves the shared state as it found it.
void RunImportWindow(ImportWindow& w);

// The mapping the window's boxes show.
ImportMapping MappingOf(const ImportWindow& w);

}  // namespace exchange
