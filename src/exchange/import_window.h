#pragma once
// The import window: a CSV sheet opened, its columns mapped to the register's fields, checked
// row by row with the asset window's own checks, and imported in one transaction.

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "exchange/csv_reader.h"
#include "exchange/import_rows.h"
#include "ui/window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace exchange {

inline constexpr const char kImportHelpSubject[] = "IMPORT SPREADSHEET";

struct ImportWindow {
  ui::Window window;
  QLineEdit* fileBox = nullptr;
  QLabel* sheetInfo = nullptr;
  QScrollArea* mappingArea = nullptr;  // a caption and a combo for each field
  QList<QComboBox*> mapBoxes;          // one for each of ImportFields()
  QComboBox* typeBox = nullptr;
  QTableWidget* previewTable = nullptr;
  QTableView* problemTable = nullptr;  // row, column and text of each problem
  QPushButton* openButton = nullptr;
  QPushButton* checkButton = nullptr;
  QPushButton* saveProblemsButton = nullptr;
  QPushButton* importButton = nullptr;
  QPushButton* exitButton = nullptr;

  QString path;  // the sheet read, "" before one is
  QByteArray hash;
  CsvSheet sheet;
  QList<ImportProblem> problems;  // of the last check
};

void OpenImportWindow(ImportWindow& w);
// Reads and writes the register; leaves the shared state as it found it.
void RunImportWindow(ImportWindow& w);

// The mapping the window's boxes show.
ImportMapping MappingOf(const ImportWindow& w);

}  // namespace exchange
