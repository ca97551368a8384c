/*
 * Finds an asset from typed text using two windows, one that takes the text and one that lists the
 * matches. FindAsset runs them in order, and they hand over through the shared AppState: the first
 * leaves SearchText, the second reads it and leaves the chosen record in SelectedRecord, where "0"
 * stands for no asset. A text that is an exact object number skips the list. Rows and records are
 * kept as parallel lists, so the row index of a pick leads straight to its record.
 */
#include "listings/find_asset.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "assets/asset_saving.h"
#include "help/help_view.h"
#include "listings/line_pick.h"
#include "listings/listing_rows.h"
#include "listings/listing_source.h"
#include "records/object_record.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/window_conventions.h"
#include "store/database.h"
#include "ui/events.h"

namespace listings {
namespace {

constexpr char kFindHelp[] = "FIND ASSET/ITEM";

// The button trims the blanks at the ends, the shortcut takes the box as it is.
const SearchWindowSpec& FindSearch() {
  // Built on the first call and kept, so opening, running and checking the window all work from
  // the same settings.
  static const SearchWindowSpec spec{
      .title = QStringLiteral("  FIND ASSET/ITEM IN DATABASE >>>"),
      .width = 550,
      .prompt = QStringLiteral(">>> Enter Asset/Item Number OR Name or Characters For Search"),
      .objectName = QStringLiteral("findAssetWindow"),
      .boxName = QStringLiteral("searchBox"),
      .boxWidth = 400,
      .boxOptions = {.upper = true, .maxLength = 35},
      .exitX = 360,
      .helpSubject = QLatin1String(kFindHelp),
      .emptyMessage = QStringLiteral("Cannot Accept Empty Search Criteria"),
      .buttonTrims = true};
  return spec;
}

}  // namespace

void OpenFindAssetWindow(FindAssetWindow& w) {
  OpenSearchWindow(w, FindSearch());
}

void CheckFindText(FindAssetWindow& w) {
  CheckSearchText(w, FindSearch().emptyMessage);
}

void RunFindAssetWindow(FindAssetWindow& w) {
  shell::App().SelectedRecord = QStringLiteral("0");
  RunSearchWindow(w, FindSearch());
}

namespace {

// Each row of an asset that has an object number shows it at its end.
void WithObjectNumbers(QStringList& rows, const QStringList* records) {
  if (!records) return;
  QList<qint64> keys;
  for (const QString& record : *records) keys << record.toLongLong();
  QHash<qint64, QString> numbers;
  for (const auto& [record, number] : records::ObjectNumbersOf(shell::App().DatabaseId, keys)) {
    numbers.insert(record, number);
  }
  // Both lists are filled in step, so index i is the same asset in each. A record without an
  // object number gives an empty string from the hash, and its row stays as it was.
  for (qsizetype i = 0; i < rows.size() && i < records->size(); ++i) {
    const QString number = numbers.value(records->at(i).toLongLong());
    if (!number.isEmpty()) rows[i] += QStringLiteral("   Obj# ") + number;
  }
}

}  // namespace

QStringList FillFindResults(QStringList* records) {
  shell::AppState& app = shell::App();
  app.RecordsExist = shell::kTrue;
  QStringList rows;
  if (records) records->clear();
  // The matching is done here, not in SQL: no typed text reaches a statement. The museum's own
  // object number finds its asset too, by a keyed read.
  const std::optional<qint64> numbered =
      records::RecordOfObjectNumber(app.DatabaseId, app.SearchText);
  const QString numberedRecord = numbered ? QString::number(*numbered) : QString();
  ListingSource source(FindStatement());
  ListingRow row;
  while (source.Next(row)) {
    // The number must be equal but the name need only contain the text: "12" finds asset 12 and a
    // name with "120" in it, but not asset 120. Case counts in names. An empty text would match
    // every name, which FindAsset prevents by returning before this runs.
    if (row.assetNo == app.SearchText || row.name.contains(app.SearchText, Qt::CaseSensitive) ||
        row.record == numberedRecord) {
      rows << FindResultRow(row.assetNo, row.name, row.location, row.deleted);
      if (records) *records << row.record;
    }
  }
  // Done after the loop so that one call fetches the object numbers of all matches, instead of one
  // lookup a row.
  WithObjectNumbers(rows, records);
  if (rows.isEmpty()) {
    shell::ShowMessage(QStringLiteral("No Records Match Search Criteria\rFind >>> ") +
                       app.SearchText);
    app.RecordsExist = shell::kFalse;
  }
  return rows;
}

QListView* OpenResultsWindow(ui::Window& window, const QString& title, const QString& objectName) {
  window = shell::OpenStandardWindow(
      {.title = title,
       .width = 920,
       .height = 390,
       .help = true,
       .prompt = QStringLiteral("---> Select an Asset/Item From List or Exit"),
       .objectName = objectName});
  shell::TextLabel(window, {10, 10, 470, 20},
                   QStringLiteral("Single Click an Asset/Item (or Arrow Keys Then Press ENTER)."));
  shell::TextLabel(
      window, {10, 40, 490, 20},
      QStringLiteral("Click [X] Close Box or ALT+F4 to Return With NO Asset/Item Selection."));
  shell::TextLabel(window, {10, 70, 900, 20},
                   QStringLiteral("Number") + QString(10, QLatin1Char(' ')) +
                       QStringLiteral("Asset/Item Name") + QString(68, QLatin1Char(' ')) +
                       QStringLiteral("Location") + QString(70, QLatin1Char(' ')) +
                       QStringLiteral("Disposal"));
  QListView* list = shell::LineList(window, {10, 90, 900, 240});
  list->setObjectName(QStringLiteral("resultsList"));
  // The pick loop acts on the command wired here, so a caller needs no input setup of its own
  // before RunLinePick.
  AddPickInput(window, list);
  return list;
}

void OpenFindResultsWindow(FindResultsWindow& w) {
  w.resultsList = OpenResultsWindow(
      w.window, QStringLiteral(" HISTORICAL/MUSEUM ASSET/ITEM SEARCH RESULTS >>>"),
      QStringLiteral("findResultsWindow"));
}

void RunFindResultsWindow(FindResultsWindow& w) {
  shell::AppState& app = shell::App();
  w.rows = FillFindResults(&w.records);
  // Set before the early return below, so a search without matches also leaves "0".
  app.SelectedRecord = QStringLiteral("0");
  // The window was already opened by OpenFindResultsWindow, so it has to be destroyed here even
  // though it was never shown.
  if (app.RecordsExist != shell::kTrue) {
    ui::DestroyWindow(w.window);
    return;
  }
  ui::ShowLines(w.resultsList, &w.rows);
  ui::ShowWindow(w.window);
  shell::FocusFirst(w.resultsList);
  const LinePick pick = RunLinePick(
      w.window, w.resultsList, QLatin1String(kFindHelp), [](const QString& row) -> QString {
        return QStringLiteral("Asset/Item [ ") + row + QStringLiteral(" ] Selected ?.");
      });
  // The row's own record, whatever its shown number.
  app.SelectedRecord = pick.picked ? w.records.value(pick.row) : QString();
  // Reading a row outside the list, such as -1, gives an empty string, so this one test covers
  // both a closed window and a Yes without a row.
  if (!app.SelectedRecord.isEmpty()) {
    app.NewRecordMode = shell::kFalse;
  } else {
    // Nothing picked, or Yes with no row selected: no asset to open.
    app.SelectedRecord = QStringLiteral("0");
  }
  ui::DestroyWindow(w.window);
}

void FindAsset() {
  shell::AppState& app = shell::App();
  FindAssetWindow find;
  OpenFindAssetWindow(find);
  RunFindAssetWindow(find);
  if (app.SearchText.isEmpty()) return;
  // An exact object number opens its asset at once.
  if (const std::optional<qint64> numbered =
          records::RecordOfObjectNumber(app.DatabaseId, app.SearchText)) {
    // The object number takes precedence: other assets whose number or name would match the same
    // text are not offered.
    app.SelectedRecord = QString::number(*numbered);
    app.NewRecordMode = shell::kFalse;
    return;
  }
  FindResultsWindow results;
  OpenFindResultsWindow(results);
  RunFindResultsWindow(results);
}

}  // namespace listings
