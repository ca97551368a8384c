#include "search/detail_search.h"

#include <QLabel>
#include <QListView>

#include "listings/find_asset.h"
#include "listings/line_pick.h"
#include "listings/listing_rows.h"
#include "records/object_record.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include "shell/records.h"
#include "shell/window_conventions.h"
#include "store/asset_rows.h"
#include "store/columns.h"
#include "store/search_index.h"
#include "ui/events.h"

namespace search {
namespace {

// The button trims the blanks at the ends, the shortcut takes the box as it is, as in find;
// for words blanks make no difference, except that a box of blanks is refused only by the button.
const listings::SearchWindowSpec& DetailSearch() {
  static const listings::SearchWindowSpec spec{
      .title = QStringLiteral("  SEARCH ALL ASSET/ITEM DETAILS >>>"),
      .width = 550,
      .prompt = QStringLiteral(">>> Enter Words Or \"A Phrase\" Found In Any Field Or Memo Line"),
      .objectName = QStringLiteral("detailSearchWindow"),
      .boxName = QStringLiteral("searchBox"),
      .boxWidth = 400,
      .boxOptions = {.maxLength = 75},
      .exitX = 360,
      .helpSubject = QLatin1String(kDetailSearchHelp),
      .emptyMessage = QStringLiteral("Cannot Accept Empty Search Criteria"),
      .buttonTrims = true};
  return spec;
}

// The caption the asset window gives the column at index position `position`.
QString FieldCaption(int position) {
  const auto columns = store::SearchIndexColumns();
  if (position < 0 || position >= int(columns.size())) return QString();
  const QLatin1String name = columns[std::size_t(position)]->Name();
  const store::Column* column = store::AssetsTable().Find(name);
  return column && *column->caption ? QString(column->Caption()) : QString(name);
}

// How many assets an object number's beginning may bring in ahead of the words' matches.
constexpr int kObjectNumberMatches = 200;

// What a result line shows at its end of an asset with an object number.
QString ObjectNumberTail(const QString& number) {
  return number.isEmpty() ? QString() : QStringLiteral("   Obj# ") + number;
}

// The second line of a match: where the words were found, and the words around them.
QString FoundLine(const store::SearchHit& hit) {
  if (hit.columns.isEmpty()) return QString();
  QStringList captions;
  for (int position : hit.columns) captions << FieldCaption(position);
  return QString(10, QLatin1Char(' ')) + QStringLiteral("Found In ") +
         captions.join(QStringLiteral(", ")) + QStringLiteral(" >>> ") + hit.snippet;
}

}  // namespace

void OpenDetailSearchWindow(DetailSearchWindow& w) {
  listings::OpenSearchWindow(w, DetailSearch());
}

void RunDetailSearchWindow(DetailSearchWindow& w) {
  shell::App().SelectedRecord = QStringLiteral("0");
  listings::RunSearchWindow(w, DetailSearch());
}

DetailResults FillDetailResults() {
  shell::AppState& app = shell::App();
  app.RecordsExist = shell::kTrue;
  DetailResults results;
  // The typed text reaches the query only as a bound value, and only as quoted words.
  results.expression = store::SearchExpression(app.SearchText);
  // Object numbers first: the museum's own number, or its beginning, is the surest match.
  for (const auto& [record, number] :
       records::ObjectNumbersStartingWith(app.DatabaseId, app.SearchText, kObjectNumberMatches)) {
    const std::optional<store::AssetRow> asset =
        store::ReadAssetRow(app.DatabaseId, QString::number(record));
    if (!asset) continue;
    results.records << record;
    results.lines.insert(
        record,
        {listings::FindResultRow(
             asset->value(store::col::AssetNo), asset->value(store::col::AssetName),
             asset->value(store::col::Location), asset->value(store::col::Deleted)) +
             ObjectNumberTail(number),
         QString(10, QLatin1Char(' ')) + QStringLiteral("Found In Object Number >>> ") + number});
  }
  if (const auto records = store::SearchAssets(app.DatabaseId, results.expression)) {
    for (const qint64 record : *records) {
      if (!results.lines.contains(record)) results.records << record;
    }
  }
  if (results.records.isEmpty()) {
    shell::ShowMessage(QStringLiteral("No Records Match Search Criteria\rSearch >>> ") +
                       app.SearchText);
    app.RecordsExist = shell::kFalse;
  }
  return results;
}

QString DetailResultLine(DetailResults& results, int row) {
  const int match = row / 2;
  if (row < 0 || match >= results.records.size()) return QString();
  const qint64 record = results.records[match];
  auto cached = results.lines.constFind(record);
  if (cached == results.lines.constEnd()) {
    const auto hit = store::ReadSearchHit(shell::App().DatabaseId, results.expression, record);
    const QString number = records::ReadObjectRecord(shell::App().DatabaseId, record).objectNumber;
    const QStringList pair =
        hit ? QStringList{listings::FindResultRow(hit->assetNo, hit->name, hit->location,
                                                  hit->deleted) +
                              ObjectNumberTail(number),
                          FoundLine(*hit)}
            : QStringList{QString(), QString()};
    cached = results.lines.insert(record, pair);
  }
  return cached->value(row % 2);
}

void OpenDetailResultsWindow(DetailResultsWindow& w) {
  w.resultsList = listings::OpenResultsWindow(
      w.window, QStringLiteral(" HISTORICAL/MUSEUM ASSET/ITEM DETAILS SEARCH RESULTS >>>"),
      QStringLiteral("detailResultsWindow"));
}

void RunDetailResultsWindow(DetailResultsWindow& w) {
  shell::AppState& app = shell::App();
  w.results = FillDetailResults();
  app.SelectedRecord = QStringLiteral("0");
  if (app.RecordsExist != shell::kTrue) {
    ui::DestroyWindow(w.window);
    return;
  }
  const int matches = int(w.results.records.size());
  w.window.statusPrompt->setText(
      QStringLiteral("---> %1 Asset/Items Found: Select One From List or Exit").arg(matches));
  ui::ShowLinesFrom(w.resultsList, 2 * matches,
                    [&w](int row) { return DetailResultLine(w.results, row); });
  ui::ShowWindow(w.window);
  shell::FocusFirst(w.resultsList);
  const listings::LinePick pick = listings::RunLinePick(
      w.window, w.resultsList, QLatin1String(kDetailSearchHelp), [&w](const QString&) -> QString {
        // Either line of a match stands for its asset; the question shows the first.
        const int row = ui::CurrentRow(w.resultsList);
        const QString first = row < 0 ? QString() : DetailResultLine(w.results, row - row % 2);
        return QStringLiteral("Asset/Item [ ") + first + QStringLiteral(" ] Selected ?.");
      });
  // The match's own record, set from the answer; Yes with no line chosen is no asset.
  const qint64 picked = pick.picked && pick.row >= 0 ? w.results.records.value(pick.row / 2) : 0;
  if (picked > 0) {
    app.SelectedRecord = QString::number(picked);
    app.NewRecordMode = shell::kFalse;
  } else {
    app.SelectedRecord = QStringLiteral("0");
  }
  ui::ShowLinesFrom(w.resultsList, 0, nullptr);
  ui::DestroyWindow(w.window);
}

void SearchAllDetails() {
  shell::AppState& app = shell::App();
  DetailSearchWindow search;
  OpenDetailSearchWindow(search);
  RunDetailSearchWindow(search);
  if (app.SearchText.isEmpty()) return;
  // An index whose build was cancelled at start-up is built now; a cancel again goes back.
  switch (shell::EnsureSearchIndex()) {
    case store::BuildResult::Built:
      break;
    case store::BuildResult::Failed:
      shell::ShowError(QStringLiteral(
          "Search All Asset/Item Details Cannot Prepare Its Index\rThe Register Is Unchanged"));
      [[fallthrough]];
    case store::BuildResult::Cancelled:
      app.SelectedRecord = QStringLiteral("0");
      return;
  }
  DetailResultsWindow results;
  OpenDetailResultsWindow(results);
  RunDetailResultsWindow(results);
}

}  // namespace search
